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
      history (channelCount)
{
    history.allocate (kernelLength + blockSize);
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

    for (std::uint32_t c = 0; c < channelCount; ++c)
    {
        float* past = history[c];
        float* samples = io[c] + offset;
        std::memcpy (past + length, samples, n * sizeof (float));
        vTWK_simd->vConv (past + 1, 1, lastTap, -1, samples, 1, n, length);
        std::memmove (past, past + n, length * sizeof (float));
    }
}

void TWKDirectConvolver::appendHistory (const TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept
{
    assert (n <= blockSize);
    assert (io.numChannels >= numChannels);
    const std::uint32_t length = kernel->length;
    const std::uint32_t channelCount = std::min (numChannels, io.numChannels);

    for (std::uint32_t c = 0; c < channelCount; ++c)
    {
        float* past = history[c];
        std::memcpy (past + length, io[c] + offset, n * sizeof (float));
        std::memmove (past, past + n, length * sizeof (float));
    }
}
