#include "dsp/TWKPartitionedConvolver.h"

#include "dsp/TWKDirectConvolver.h"
#include "dsp/TWKRingBuffers.h"
#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vDSPFFT.h"
#include "vector/TWKArray.h"
#include "vector/TWKFFT.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using RealFFT = vTWK_FFT::FFTData<vTWK_FFT::DataType::Real, float>;

constexpr std::uint32_t hop = TWKPartitionedConvolver::hop;
constexpr std::uint32_t numBins = hop;  // packed bins of a 256-point real spectrum
constexpr std::uint32_t headLength = 2 * hop;
constexpr std::uint32_t fftLog2 = 8;

// The near part needs the spectrum two blocks old (to rebuild its tail), so
// the history of P + 1 spectra must hold at least three: P >= 2.
constexpr std::uint32_t minimumPartitions = 2;

std::uint32_t partitionCountFor (std::uint32_t filterLength)
{
    const auto count = static_cast<std::uint32_t> (std::ceil (static_cast<float> (filterLength) * 0.0078125f));
    return std::max (count, minimumPartitions);
}

/** acc += x × h over a packed spectrum: complex products for bins 1..127,
    and bin 0's two real values (DC and Nyquist) multiplied separately. */
void multiplyAccumulate (const float* xRe, const float* xIm, const float* hRe, const float* hIm, float* accRe, float* accIm) noexcept
{
    const float dc = accRe[0] + xRe[0] * hRe[0];
    const float nyquist = accIm[0] + xIm[0] * hIm[0];
    vTWK_simd->zvMulAdd (xRe, xIm, hRe, hIm, accRe, accIm, numBins);
    accRe[0] = dc;
    accIm[0] = nyquist;
}

/** The same for two channels sharing one partition spectrum. */
void multiplyAccumulate2 (const float* x1Re, const float* x1Im, const float* x2Re, const float* x2Im, const float* hRe,
                          const float* hIm, float* acc1Re, float* acc1Im, float* acc2Re, float* acc2Im) noexcept
{
    const float dc1 = acc1Re[0] + x1Re[0] * hRe[0];
    const float nyquist1 = acc1Im[0] + x1Im[0] * hIm[0];
    const float dc2 = acc2Re[0] + x2Re[0] * hRe[0];
    const float nyquist2 = acc2Im[0] + x2Im[0] * hIm[0];
    vTWK_simd->zvMulAdd2 (x1Re, x1Im, x2Re, x2Im, hRe, hIm, acc1Re, acc1Im, acc2Re, acc2Im, numBins);
    acc1Re[0] = dc1;
    acc1Im[0] = nyquist1;
    acc2Re[0] = dc2;
    acc2Im[0] = nyquist2;
}
} // namespace

struct TWKPartitionedConvolver::Transforms
{
    RealFFT fft { fftSize };
};

std::shared_ptr<TWKPartitionedConvolver::Transforms> TWKPartitionedConvolver::makeTransforms()
{
    return std::make_shared<Transforms>();
}

struct TWKPartitionedConvolver::State
{
    struct Partition
    {
        Partition() : re (numBins, true), im (numBins, true) {}

        TWKArray<float> re;
        TWKArray<float> im;
        bool active = false;
    };

    State (std::uint32_t channelCount, std::uint32_t filterLength, std::shared_ptr<Transforms> sharedTransforms);

    void loadFilter (const float* taps, std::uint32_t length, float floorDb) noexcept;
    void reset() noexcept;
    void process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;

    void processChunk (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept;
    void processFarPartitions() noexcept;
    void transformInputBlock() noexcept;
    void computeNearPass (std::uint32_t ageOffset, bool writeBlock) noexcept;

    /** Forward real FFT of timeBlock-sized time data (256 values, the upper
        half zero), scaled to the true DFT. */
    void forwardTransform (const float* time, float* re, float* im) noexcept;
    /** Inverse real FFT of a packed spectrum into timeBlock, scaled by 1/256. */
    void inverseTransform (const float* re, const float* im) noexcept;

    Partition& partitionAt (std::uint32_t p) noexcept { return partitions[numPartitions - 1 - p]; }
    const float* spectrumRe (std::uint32_t channel, std::uint32_t age) const noexcept;
    const float* spectrumIm (std::uint32_t channel, std::uint32_t age) const noexcept;
    const float* outputRingChannel (std::uint32_t channel) const noexcept;

    std::uint32_t numChannels;
    std::uint32_t numPartitions;
    TWKDirectConvolver head;
    TWKArray<float> inputBlock;
    std::vector<Partition> partitions;  // partition p at index P − 1 − p
    TWKMultiBuffer<float> accRe;
    TWKMultiBuffer<float> accIm;
    TWKMultiBuffer<float> farTail;
    TWKMultiBuffer<float> nearTail;
    bool nearPending = false;
    TWKMultiBuffer<float> blockOut;
    bool farPending = false;
    std::uint32_t farProgress = 0;
    TWKArray<float> timeBlock;
    TWKMultiBuffer<float> spectrum;
    // One set-up serves both directions: each transform uses its buffers
    // only while it runs.
    std::shared_ptr<Transforms> transforms;
    std::vector<std::unique_ptr<TWKRingBuffers>> spectrumHistory;
    TWKRingBuffers inputRing;
    TWKRingBuffers outputRing;
};

TWKPartitionedConvolver::State::State (std::uint32_t channelCount, std::uint32_t filterLength,
                                       std::shared_ptr<Transforms> sharedTransforms)
    : numChannels (channelCount),
      numPartitions (partitionCountFor (filterLength)),
      head (channelCount, hop, headLength),
      inputBlock (fftSize, true),
      accRe (channelCount),
      accIm (channelCount),
      farTail (channelCount),
      nearTail (channelCount),
      blockOut (channelCount),
      timeBlock (fftSize, true),
      spectrum (2),
      transforms (sharedTransforms != nullptr ? std::move (sharedTransforms) : makeTransforms()),
      inputRing (channelCount, fftSize, false),
      outputRing (channelCount, fftSize, false)
{
    // Reserved first: TWKArray has no move, so a growing vector would copy.
    partitions.reserve (numPartitions);
    for (std::uint32_t p = 0; p < numPartitions; ++p)
        partitions.emplace_back();

    accRe.allocate (hop);
    accIm.allocate (hop);
    farTail.allocate (hop);
    nearTail.allocate (hop);
    blockOut.allocate (fftSize);
    spectrum.allocate (fftSize);

    spectrumHistory.reserve (numChannels);
    for (std::uint32_t c = 0; c < numChannels; ++c)
        spectrumHistory.push_back (std::make_unique<TWKRingBuffers> (2, (numPartitions + 1) * numBins, true));

    // Two blocks of silence line the far part up with the blocks it belongs to.
    outputRing.writeValue (fftSize, 0.0f);
}

const float* TWKPartitionedConvolver::State::spectrumRe (std::uint32_t channel, std::uint32_t age) const noexcept
{
    const TWKRingBuffers& ring = *spectrumHistory[channel];
    return ring.rings[0].data() + ring.readPosition + (numPartitions - age) * numBins;
}

const float* TWKPartitionedConvolver::State::spectrumIm (std::uint32_t channel, std::uint32_t age) const noexcept
{
    const TWKRingBuffers& ring = *spectrumHistory[channel];
    return ring.rings[1].data() + ring.readPosition + (numPartitions - age) * numBins;
}

const float* TWKPartitionedConvolver::State::outputRingChannel (std::uint32_t channel) const noexcept
{
    return outputRing.rings[channel].data() + outputRing.readPosition;
}

// The transforms run straight between the time block and the packed
// spectrum, with the factor folded into the platform's last pass: the values
// of the de-interleave, vDSP real transform and scaling steps (the factor is
// the same one multiplication, in the unpacking instead of after it), without
// their three separate passes over the data.

void TWKPartitionedConvolver::State::forwardTransform (const float* time, float* re, float* im) noexcept
{
    // The platform's forward real transform gives twice the DFT; the straight
    // one takes the scale of the DFT itself.
    const DSPSplitComplex packed { re, im };
    fftRealToPacked (transforms->fft.setup, time, &packed, fftLog2, 1.0f);
}

void TWKPartitionedConvolver::State::inverseTransform (const float* re, const float* im) noexcept
{
    const DSPSplitComplex packed { const_cast<float*> (re), const_cast<float*> (im) };
    fftPackedToReal (transforms->fft.setup, &packed, timeBlock.data(), fftLog2, 1.0f / static_cast<float> (fftSize));
}

void TWKPartitionedConvolver::State::loadFilter (const float* taps, std::uint32_t length, float floorDb) noexcept
{
    // Taps past the partitions are ignored; taps a short filter lacks are zero.
    const std::uint32_t numTaps = std::min (length, numPartitions * hop);

    float largestTap = 0.0f;
    vDSP_maxv (taps, 1, &largestTap, numTaps);
    const float threshold = std::exp (floorDb * 0.115129255f) * largestTap;

    timeBlock.clear();
    for (std::uint32_t p = 0; p < numPartitions; ++p)
    {
        const std::uint32_t first = p * hop;
        const std::uint32_t numHere = first < numTaps ? std::min (hop, numTaps - first) : 0;

        if (p == 0)
        {
            TWKFIRKernel& headKernel = *head.kernel;
            const std::uint32_t numHeadTaps = std::min (headLength, numTaps);
            std::memcpy (headKernel.taps.data(), taps, numHeadTaps * sizeof (float));
            std::fill (headKernel.taps.data() + numHeadTaps, headKernel.taps.data() + headLength, 0.0f);
            headKernel.isIdentity = false;
        }

        std::memcpy (timeBlock.data(), taps + first, numHere * sizeof (float));
        std::fill (timeBlock.data() + numHere, timeBlock.data() + hop, 0.0f);

        Partition& partition = partitionAt (p);
        partition.active = false;
        float magnitudeSum = 0.0f;
        for (std::uint32_t k = 0; k < hop; ++k)
        {
            magnitudeSum += std::fabs (timeBlock[k]);
            if (magnitudeSum > threshold)
            {
                partition.active = true;
                break;
            }
        }

        if (partition.active)
        {
            forwardTransform (timeBlock.data(), partition.re.data(), partition.im.data());
        }
        else
        {
            partition.re.clear();
            partition.im.clear();
        }
    }
}

void TWKPartitionedConvolver::State::reset() noexcept
{
    for (auto& ring : spectrumHistory)
        ring->reset();
    head.history.storage.clear();
    inputRing.reset();
    outputRing.reset();
    outputRing.writeValue (fftSize, 0.0f);
    farTail.storage.clear();
    nearTail.storage.clear();
    accRe.storage.clear();
    accIm.storage.clear();
    farPending = false;
    farProgress = 0;
    nearPending = false;
}

void TWKPartitionedConvolver::State::process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    if (n == 0)
        return;

    // Up to one block at once: the 256-sample input ring absorbs a call that
    // crosses a block boundary. Longer calls are cut at block boundaries.
    if (n <= hop)
    {
        processChunk (io, n, 0);
        return;
    }

    std::uint32_t offset = 0;
    std::uint32_t remaining = n;
    while (remaining > 0)
    {
        const std::uint32_t numWaiting = inputRing.fillLevel;
        if (remaining + numWaiting < hop)
        {
            processChunk (io, remaining, offset);
            return;
        }
        const std::uint32_t chunk = hop - numWaiting;
        processChunk (io, chunk, offset);
        remaining -= chunk;
        offset += chunk;
    }
}

void TWKPartitionedConvolver::State::processChunk (TWKMultiBuffer<float>& io, std::uint32_t n, std::uint32_t offset) noexcept
{
    inputRing.readWrite (io.channels.data(), offset, n);
    const bool wholeBlock = inputRing.fillLevel == hop && n == hop;

    processFarPartitions();

    if (inputRing.fillLevel >= hop)
    {
        transformInputBlock();
        farPending = true;
        farProgress = 0;
    }

    // The far part of every sample of this chunk is in the output ring by now.
    assert (outputRing.fillLevel >= n);

    if (wholeBlock)
    {
        // Near part by FFT. A block finished in the time domain left no FFT
        // tail behind, so rebuild it from the previous block first.
        if (nearPending)
            computeNearPass (1, false);
        computeNearPass (0, true);
        accRe.storage.clear();
        accIm.storage.clear();
        nearPending = false;

        head.appendHistory (io, n, offset);
        for (std::uint32_t c = 0; c < numChannels; ++c)
            vTWK_simd->vAdd (blockOut[c], outputRingChannel (c), io[c] + offset, n);
    }
    else
    {
        // Near part in the time domain, sample by sample.
        nearPending = true;
        head.process (io, n, offset);
        for (std::uint32_t c = 0; c < numChannels; ++c)
            vTWK_simd->vAdd (outputRingChannel (c), io[c] + offset, n);
    }

    outputRing.consume (n);
}

void TWKPartitionedConvolver::State::computeNearPass (std::uint32_t ageOffset, bool writeBlock) noexcept
{
    accRe.storage.clear();
    accIm.storage.clear();

    const Partition& first = partitionAt (0);
    const Partition& second = partitionAt (1);
    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        if (second.active)
            multiplyAccumulate (spectrumRe (c, ageOffset + 1), spectrumIm (c, ageOffset + 1), second.re, second.im, accRe[c], accIm[c]);
        if (first.active)
            multiplyAccumulate (spectrumRe (c, ageOffset), spectrumIm (c, ageOffset), first.re, first.im, accRe[c], accIm[c]);
    }

    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        inverseTransform (accRe[c], accIm[c]);
        if (writeBlock)
            vTWK_simd->vAdd (timeBlock.data(), nearTail[c], blockOut[c], hop);
        std::memcpy (nearTail[c], timeBlock.data() + hop, hop * sizeof (float));
    }
}

void TWKPartitionedConvolver::State::processFarPartitions() noexcept
{
    if (! farPending)
        return;

    if (farProgress < numPartitions - 2)
    {
        // Partition p of output block t + 2 meets the input block t + 2 − p,
        // which is p − 2 blocks older than the newest (t).
        for (std::uint32_t index = farProgress; index < numPartitions - 2; ++index)
        {
            const Partition& partition = partitions[index];
            if (! partition.active)
                continue;

            const std::uint32_t age = numPartitions - 1 - index - 2;
            std::uint32_t c = 0;
            for (; c + 1 < numChannels; c += 2)
                multiplyAccumulate2 (spectrumRe (c, age), spectrumIm (c, age), spectrumRe (c + 1, age), spectrumIm (c + 1, age),
                                     partition.re, partition.im, accRe[c], accIm[c], accRe[c + 1], accIm[c + 1]);
            if (c < numChannels)
                multiplyAccumulate (spectrumRe (c, age), spectrumIm (c, age), partition.re, partition.im, accRe[c], accIm[c]);
        }
        farProgress = numPartitions - 2;
    }

    // The inverse transforms wait until more than half of the next block is
    // in, spreading the far part's work over two calls.
    if (2.0 * inputRing.fillLevel / hop > 1.0)
    {
        farPending = false;
        for (std::uint32_t c = 0; c < numChannels; ++c)
        {
            inverseTransform (accRe[c], accIm[c]);
            vTWK_simd->vAdd (timeBlock.data(), farTail[c], blockOut[c], hop);
            std::memcpy (farTail[c], timeBlock.data() + hop, hop * sizeof (float));
        }
        outputRing.readWrite (blockOut.channels.data(), 0, hop);
        accRe.storage.clear();
        accIm.storage.clear();
    }
}

void TWKPartitionedConvolver::State::transformInputBlock() noexcept
{
    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        std::memcpy (inputBlock.data(), inputRing.rings[c].data() + inputRing.readPosition, hop * sizeof (float));
        forwardTransform (inputBlock.data(), spectrum[0], spectrum[1]);
        spectrumHistory[c]->readWrite (spectrum.channels.data(), 0, numBins);
    }
    inputRing.consume (hop);
}

//==============================================================================
TWKPartitionedConvolver::TWKPartitionedConvolver (std::uint32_t numChannels, std::uint32_t filterLength,
                                                  std::shared_ptr<Transforms> transforms)
    : state (std::make_unique<State> (numChannels, filterLength, std::move (transforms)))
{
}

TWKPartitionedConvolver::~TWKPartitionedConvolver() = default;

void TWKPartitionedConvolver::loadFilter (const float* taps, std::uint32_t length, float floorDb) noexcept
{
    bypassed = false;
    state->loadFilter (taps, length, floorDb);
}

std::uint32_t TWKPartitionedConvolver::getNumChannels() const noexcept
{
    return state->numChannels;
}

std::uint32_t TWKPartitionedConvolver::getNumPartitions() const noexcept
{
    return state->numPartitions;
}

bool TWKPartitionedConvolver::isPartitionActive (std::uint32_t partition) const noexcept
{
    return partition < state->numPartitions && state->partitionAt (partition).active;
}

void TWKPartitionedConvolver::reset() noexcept
{
    state->reset();
}

void TWKPartitionedConvolver::process (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    assert (io.numChannels >= state->numChannels);
    state->process (io, n);
}
