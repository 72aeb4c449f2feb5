#include "dsp/TWKDirectConvolver.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cstring>

TWKDirectConvolver::TWKDirectConvolver (std::uint32_t channelCount, std::uint32_t maxBlockSize, std::uint32_t kernelLength)
    : kernel (std::make_unique<TWKFIRKernel> (kernelLength)),
      numChannels (channelCount),
      blockSize (std::max (maxBlockSize, 1u)),
      history (channelCount),
      // Room for several calls behind the window, so that the L kept inputs
      // move back to the start once every few calls (a short host block
      // would otherwise move all of them at every call).
      historyCapacity (kernelLength + 5 * blockSize)
{
    history.allocate (historyCapacity);
}

TWKDirectConvolver::~TWKDirectConvolver() = default;

void TWKDirectConvolver::process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    process (io, n, 0);
}

void TWKDirectConvolver::process (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept
{
    while (n > 0)
    {
        const std::uint32_t piece = std::min (n, blockSize);
        processPiece (io, piece, offset);
        n -= piece;
        offset += piece;
    }
}

void TWKDirectConvolver::processPiece (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept
{
    assert (io.numChannels >= numChannels);
    const std::uint32_t length = kernel->length;
    const std::uint32_t channelCount = std::min (numChannels, io.numChannels);
    if (length == 0)
    {
        // An empty sum: a filter without taps passes nothing.
        for (std::uint32_t c = 0; c < channelCount; ++c)
            std::memset (io[c] + offset, 0, n * sizeof (float));
        return;
    }

    // Reversed-kernel correlation: the filter pointer sits on the last tap
    // and walks backwards, so output k pairs taps[m] with input k − m. It is
    // the kernel class's vConv (vDSP_conv's sum, through the widest class the
    // processor has): this is the zero-latency convolver's time-domain path,
    // 256 taps per sample while a host's blocks are short.
    const float* lastTap = kernel->taps.data() + (length - 1);
    const std::uint32_t start = windowFor (n);

    for (std::uint32_t c = 0; c < channelCount; ++c)
    {
        float* past = history[c] + start;
        float* samples = io[c] + offset;
        std::memcpy (past + length, samples, n * sizeof (float));
        vTWK_simd->vConv (past + 1, 1, lastTap, -1, samples, 1, n, length);
    }
    keepUnseenChannels (channelCount, start, n);
    historyStart = start + n;
}

void TWKDirectConvolver::keepUnseenChannels (std::uint32_t channelCount, std::uint32_t start, std::uint32_t n) noexcept
{
    // Channels the caller's buffer lacks keep their past as it was.
    for (std::uint32_t c = channelCount; c < numChannels; ++c)
        std::memmove (history[c] + start + n, history[c] + start, kernel->length * sizeof (float));
}

std::uint32_t TWKDirectConvolver::windowFor (std::uint32_t n) noexcept
{
    const std::uint32_t length = kernel->length;
    if (historyStart + length + n > historyCapacity)
    {
        for (std::uint32_t c = 0; c < numChannels; ++c)
            std::memmove (history[c], history[c] + historyStart, length * sizeof (float));
        historyStart = 0;
    }
    return historyStart;
}

void TWKDirectConvolver::appendHistory (const TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept
{
    assert (n <= blockSize);
    assert (io.numChannels >= numChannels);
    const std::uint32_t length = kernel->length;
    const std::uint32_t channelCount = std::min (numChannels, io.numChannels);

    const std::uint32_t start = windowFor (n);

    for (std::uint32_t c = 0; c < channelCount; ++c)
        std::memcpy (history[c] + start + length, io[c] + offset, n * sizeof (float));
    keepUnseenChannels (channelCount, start, n);
    historyStart = start + n;
}
