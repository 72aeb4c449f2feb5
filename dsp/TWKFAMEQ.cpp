/*
 * Filters audio with an FIR designed from a dB gain curve and crossfades between two convolver
 * slots when the curve changes. A curve comes in through setCurve or setCurveFromPoints,
 * applyCurve turns it into taps in kernel, and the next block's updateFilter loads those taps into
 * the idle slot. useA tells which slot is heard; it flips at once for a hard switch, or when the
 * fade ends. A curve that arrives during a fade waits in curveDb, so kernel and both filters stay
 * fixed until then. prepare must run first: while kernel is null, the curve and process calls do
 * nothing.
 */
#include "dsp/TWKFAMEQ.h"

#include "dsp/TWKDirectConvolver.h"
#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKFIRDesigner.h"
#include "dsp/TWKFIRKernel.h"
#include "dsp/TWKKaiserWindow.h"
#include "dsp/TWKNonFinite.h"
#include "dsp/TWKPartitionedConvolver.h"
#include "dsp/TWKRingBuffers.h"
#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vForce.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
// A curve whose largest absolute gain stays below this many dB counts as flat and becomes a unit
// impulse without a design.
constexpr double flatPeakDb = 1e-6;
constexpr double designLimitDb = 300.0;
constexpr double defaultCrossfadeRatePerSecond = 13.333333333333334; // one unit in 75 ms
// Longest filter, in taps, that runs in the direct convolvers instead of the partitioned ones.
constexpr std::uint32_t largestDirectFilter = 256;

bool isPowerOfTwo (unsigned n) noexcept
{
    // n & (n - 1) clears the lowest set bit: 8 & 7 gives 0, while 12 & 11 gives 8. Zero would pass
    // that test too, so it is excluded first.
    return n != 0 && (n & (n - 1)) == 0;
}

/** Copies n frames between buffers of different precision by the channel
    rule of TWKMultiBuffer::copyChannels: channel by channel when the counts
    match, a one-channel source into every destination channel, otherwise the
    first min (source, destination) channels. */
void convertChannels (const TWKMultiBuffer<double>& source, TWKMultiBuffer<float>& destination,
                      std::uint32_t sourceOffset, std::uint32_t n) noexcept
{
    // The offset applies to the source alone; the float side starts at sample 0. With one filter
    // channel and a stereo io, the way back puts the result in both io channels.
    if (source.numChannels == 1)
    {
        for (std::uint32_t c = 0; c < destination.numChannels; ++c)
            vDSP_vdpsp (source[0] + sourceOffset, 1, destination[c], 1, n);
        return;
    }
    const std::uint32_t count = std::min (source.numChannels, destination.numChannels);
    for (std::uint32_t c = 0; c < count; ++c)
        vDSP_vdpsp (source[c] + sourceOffset, 1, destination[c], 1, n);
}

// The opposite direction: here the offset moves along the double buffer being written, and the
// float source is read from its start.
void convertChannels (const TWKMultiBuffer<float>& source, TWKMultiBuffer<double>& destination,
                      std::uint32_t destinationOffset, std::uint32_t n) noexcept
{
    if (source.numChannels == 1)
    {
        for (std::uint32_t c = 0; c < destination.numChannels; ++c)
            vDSP_vspdp (source[0], 1, destination[c] + destinationOffset, 1, n);
        return;
    }
    const std::uint32_t count = std::min (source.numChannels, destination.numChannels);
    for (std::uint32_t c = 0; c < count; ++c)
        vDSP_vspdp (source[c], 1, destination[c] + destinationOffset, 1, n);
}
} // namespace

// The result can serve several equalizers of the same length and phase type. applyCurve writes
// into the designer's own spectrum array, so equalizers that share one must not design at the same
// time.
TWKFAMEQ<float, double>::SharedWork TWKFAMEQ<float, double>::makeSharedWork (unsigned fftSize, bool linearPhase)
{
    return { std::make_shared<TWKFIRDesigner> (fftSize, linearPhase), TWKPartitionedConvolver::makeTransforms() };
}

TWKFAMEQ<float, double>::TWKFAMEQ() = default;

TWKFAMEQ<float, double>::~TWKFAMEQ() = default;

void TWKFAMEQ<float, double>::prepare (const TWKAudioConfig& config, unsigned newFftSize, bool newLinearPhase, double windowScale)
{
    // Checked before anything is built: the designer would silently round
    // the length up, and a single tap leaves no bins to design.
    if (! isPowerOfTwo (newFftSize) || newFftSize < 2)
        throw std::runtime_error ("vTWK_FFT: FFT length is not a power of two");

    linearPhase = newLinearPhase;
    fftSize = newFftSize;
    numBins = fftSize / 2;
    numChannels = config.numChannels > 0 ? static_cast<std::uint32_t> (config.numChannels) : 0u;
    blockSize = config.blockSize > 0 ? static_cast<std::uint32_t> (config.blockSize) : 0u;
    sampleRate = config.sampleRate;

    fadeInGain = TWKArray<float> (blockSize, true);

    crossfade = std::make_unique<TWKEasingFloat<float>> (TWKAudioConfig { config.blockSize, config.sampleRate, nullptr, 1 });
    crossfade->fullScale = 1.0f;
    // At 48 kHz this is about 0.000278 per sample, so the nominal full fade spans 3600 samples.
    crossfade->maxSlope = static_cast<float> (defaultCrossfadeRatePerSecond / sampleRate);
    crossfade->setLimits (0.0f, 1.0f);

    // Both slots transform with one set-up: they run one after the other.
    auto convolverTransforms = sharedWork.convolverTransforms != nullptr ? sharedWork.convolverTransforms
                                                                         : TWKPartitionedConvolver::makeTransforms();
    convolverA = std::make_unique<TWKPartitionedConvolver> (numChannels, fftSize, convolverTransforms);
    convolverB = std::make_unique<TWKPartitionedConvolver> (numChannels, fftSize, convolverTransforms);

    // The partitioned convolvers are built either way, but filterWithSlot and loadIdleSlot use the
    // direct pair whenever this is true.
    useDirect = fftSize <= largestDirectFilter;
    directA.reset();
    directB.reset();
    if (useDirect)
    {
        directA = std::make_unique<TWKDirectConvolver> (numChannels, blockSize, fftSize);
        directB = std::make_unique<TWKDirectConvolver> (numChannels, blockSize, fftSize);
    }

    kernel = std::make_unique<TWKFIRKernel> (fftSize);
    // Depends on linearPhase and numBins, set above, to place the unit tap.
    makeIdentityKernel();

    fadeOutBuffer = std::make_unique<TWKMultiBuffer<float>> (numChannels);
    fadeOutBuffer->allocate (blockSize);
    floatBuffer = TWKMultiBuffer<float> (numChannels);
    floatBuffer.allocate (blockSize);
    // Gets no storage of its own: process points its channels into the caller's buffer, one piece
    // at a time.
    pieceView = TWKMultiBuffer<float> (numChannels);

    impulse = TWKArray<double> (fftSize, true);
    curveDb = TWKArray<double> (numBins, true);
    fadeOutGain = TWKArray<float> (blockSize, true);
    window = TWKArray<double> (fftSize, true);
    impulseFloat = TWKArray<float> (fftSize, true);

    // Longer filters get a smaller beta. With windowScale 1 and 4096 taps, it is 7.5 for linear
    // phase and 15 for minimum phase.
    const double beta = windowScale * (linearPhase ? 30720.0 : 61440.0) / static_cast<double> (fftSize);
    fillKaiserWindow (window.data(), fftSize, ! linearPhase, beta);

    const TWKFIRDesigner* offered = sharedWork.designer.get();
    // An offered designer of another length or phase type is passed over for a private one, since
    // applyCurve relies on both matching.
    if (offered != nullptr && offered->size == fftSize && offered->linearPhase == linearPhase)
        designer = sharedWork.designer;
    else
        designer = std::make_shared<TWKFIRDesigner> (fftSize, linearPhase);

    rampDelay.reset();
    if (linearPhase)
    {
        // Holds the crossfade positions of the last numBins samples. The zeros written up front
        // make reads lag writes by numBins, which is the delay of a linear-phase filter's centre
        // tap.
        rampDelay = std::make_unique<TWKRingBuffers> (1u, blockSize + fftSize, false);
        rampDelay->writeValue (numBins, 0.0f);
    }

    curvePending = false;
    // Makes the first block load the identity kernel into slot B. Since firstBlock is set, it
    // switches there without a fade.
    designReady = true;
    crossfading = false;
    useA = true;
    firstBlock = true;
    currentIsIdentity = false;
    settleCount = 0;
}

void TWKFAMEQ<float, double>::makeIdentityKernel() noexcept
{
    kernel->taps.clear();
    // A linear-phase identity still delays by numBins samples, so its unit tap sits in the middle;
    // the minimum-phase one has no delay.
    kernel->taps[linearPhase ? numBins : 0] = 1.0f;
    kernel->isIdentity = true;
}

void TWKFAMEQ<float, double>::reset()
{
    if (kernel == nullptr)
        return;

    // Switches to a waiting design without a fade, unless a crossfade is running, which goes on.
    // updateFilter clears firstBlock, so the flag has to be set after this call.
    updateFilter (false);
    clearHistory();

    // After a reset the owner starts settled: its first curves switch in at
    // once instead of fading in.
    firstBlock = true;
}

void TWKFAMEQ<float, double>::clearHistory() noexcept
{
    // Both slots: during a crossfade the idle one runs too.
    if (useDirect)
    {
        directA->history.storage.clear();
        directB->history.storage.clear();
    }
    convolverA->reset();
    convolverB->reset();
}

void TWKFAMEQ<float, double>::setCrossfadeTime (double milliseconds)
{
    if (crossfade == nullptr)
        return;

    const float ms = static_cast<float> (milliseconds);
    crossfade->fullScale = 1.0f;
    // Zero, negative or NaN times switch at once rather than giving a slope
    // that never arrives.
    crossfade->maxSlope = ms > 0.0f ? static_cast<float> (1000.0 / (static_cast<double> (ms) * sampleRate))
                                    : std::numeric_limits<float>::infinity();
}

void TWKFAMEQ<float, double>::getBinFrequencies (double* out) const
{
    if (fftSize == 0)
        return;

    const double start = 0.0;
    // Bin k lies at k * sampleRate / fftSize, so the last bin is one step below the Nyquist
    // frequency. out must hold numBins values.
    const double step = sampleRate / static_cast<double> (fftSize);
    vDSP_vrampD (&start, &step, out, 1, numBins);
}

// Takes numBins gains in dB, or null for a flat curve. Without a running fade the design is done
// right here, in the caller's time; during one, the curve is stored and designed by the first
// updateFilter after the fade. Passing curveDb's own data is allowed and skips the copy.
void TWKFAMEQ<float, double>::setCurve (const double* gainsDb)
{
    if (kernel == nullptr)
        return;

    if (gainsDb == nullptr)
        curveDb.clear();
    else if (gainsDb != curveDb.data())
        std::memcpy (curveDb.data(), gainsDb, numBins * sizeof (double));

    if (crossfading)
        curvePending = true; // only the latest waiting curve survives
    else
        applyCurve();
}

// Interpolates the points linearly in dB over log frequency: between 100 Hz and 10 kHz, 1 kHz gets
// the mean of both gains. Frequencies must ascend, and the caller's array is clipped in place to 1
// Hz up to the Nyquist frequency. Bins outside the points take the nearest end point's gain.
void TWKFAMEQ<float, double>::setCurveFromPoints (double* frequenciesHz, const double* gainsDb, unsigned count)
{
    if (kernel == nullptr)
        return;
    if (count == 0)
    {
        setCurve (nullptr);
        return;
    }

    const double lowest = 1.0;
    const double highest = sampleRate / 2.0;
    vDSP_vclipD (frequenciesHz, 1, &lowest, &highest, frequenciesHz, 1, count);

    // This axis runs from 0 to the Nyquist frequency over the bins.
    const double hzPerBin = numBins > 1 ? highest / static_cast<double> (numBins - 1) : 0.0;
    // impulse serves as scratch here. This works because setCurve copies the gains into curveDb
    // before applyCurve overwrites impulse with the new design.
    double* gains = impulse.data();
    unsigned j = 1;

    for (std::uint32_t k = 0; k < numBins; ++k)
    {
        // The floor of 1 Hz keeps bin 0 away from the logarithm of zero.
        const double f = std::max (1.0, static_cast<double> (k) * hzPerBin);

        if (f <= frequenciesHz[0])
        {
            gains[k] = gainsDb[0];
        }
        else if (f > frequenciesHz[count - 1])
        {
            gains[k] = gainsDb[count - 1];
        }
        else
        {
            // j keeps its place between bins because f does not fall. The search stops by count -
            // 1, since f is at most the last frequency here. The point before j lies strictly
            // below f, so equal neighbouring frequencies cannot make the divisor zero.
            while (frequenciesHz[j] < f)
                ++j;
            const double lowLog = std::log (frequenciesHz[j - 1]);
            const double t = (std::log (f) - lowLog) / (std::log (frequenciesHz[j]) - lowLog);
            gains[k] = (1.0 - t) * gainsDb[j - 1] + t * gainsDb[j];
        }
    }

    setCurve (gains);
}

void TWKFAMEQ<float, double>::applyCurve() noexcept
{
    // NaN gains count as 0 dB: one NaN tap would poison the convolution
    // history until the next reset.
    double peakDb = 0.0;
    double* designInput = designer->spectrumRe.data();
    for (std::uint32_t k = 0; k < numBins; ++k)
    {
        const double gainDb = curveDb[k];
        // A NaN fails both limit comparisons and also differs from itself, so it falls through to
        // 0.
        const double clipped = gainDb > designLimitDb ? designLimitDb
                             : gainDb < -designLimitDb ? -designLimitDb
                             : gainDb == gainDb ? gainDb : 0.0;
        designInput[k] = clipped;
        peakDb = std::max (peakDb, std::fabs (clipped));
    }

    if (peakDb < flatPeakDb)
    {
        makeIdentityKernel();
    }
    else
    {
        designer->design (impulse.data(), true);
        // The window works in place on the double-precision taps, before they are narrowed to
        // float for the kernel.
        vTWK_simd->vMul (window.data(), impulse.data(), fftSize);
        vDSP_vdpsp (impulse.data(), 1, impulseFloat.data(), 1, fftSize);
        std::memcpy (kernel->taps.data(), impulseFloat.data(), fftSize * sizeof (float));
        kernel->isIdentity = false;
    }

    curvePending = false;
    designReady = true;
}

void TWKFAMEQ<float, double>::loadIdleSlot() noexcept
{
    if (useDirect)
    {
        TWKDirectConvolver& idle = useA ? *directB : *directA;
        // The slot last ran with an older filter and older input; that history must not sound
        // through the new taps.
        idle.history.storage.clear();
        std::memcpy (idle.kernel->taps.data(), kernel->taps.data(), fftSize * sizeof (float));
        idle.kernel->isIdentity = false;
        return;
    }

    TWKPartitionedConvolver& idle = useA ? *convolverB : *convolverA;
    idle.reset();
    // A linear-phase identity has to be loaded like any filter, because bypassing it would drop
    // its delay of numBins samples and shift the audio in time.
    if (! kernel->isIdentity || linearPhase)
        idle.loadFilter (kernel->taps.data(), fftSize, floorDb);
    else
        idle.setBypassed (true); // a minimum-phase unit impulse is skipped altogether
}

// Brings the latest design into use, at most once per design. It does nothing while a crossfade
// runs, because both slots are then being heard and neither may be reloaded.
void TWKFAMEQ<float, double>::updateFilter (bool withCrossfade) noexcept
{
    firstBlock = false;

    if (curvePending && ! crossfading)
        applyCurve();

    if (! designReady || crossfading)
        return;

    // Describes the incoming filter from here on, even while the old one is still fading out; its
    // readers therefore check crossfading as well.
    currentIsIdentity = kernel->isIdentity;
    loadIdleSlot();

    if (withCrossfade)
    {
        // The ramp must start from 0, where the old slot has full weight. useA stays as it is
        // until filterBlock sees the fade finished.
        crossfade->snapTo (0.0f);
        crossfade->setTarget (1.0f, 0.25f);
        crossfading = true;
    }
    else
    {
        crossfade->snapTo (1.0f);
        useA = ! useA;
    }

    if (linearPhase)
    {
        // Drops the positions of the last fade and primes numBins zeros again, so the output gains
        // of the next fade hold the old slot at full weight until the first faded input emerges.
        rampDelay->reset();
        rampDelay->writeValue (numBins, 0.0f);
        settleCount = 0;
    }

    designReady = false;
}

void TWKFAMEQ<float, double>::filterWithSlot (bool slotA, TWKMultiBuffer<float>& buffer, std::uint32_t n) noexcept
{
    if (useDirect)
    {
        (slotA ? *directA : *directB).process (buffer, n);
        return;
    }

    TWKPartitionedConvolver& convolver = slotA ? *convolverA : *convolverB;
    // A bypassed slot leaves the buffer as it is, which is the correct result of a minimum-phase
    // unit impulse.
    if (! convolver.isBypassed())
        convolver.process (buffer, n);
}

// Returns whether io was written; false means the output equals the input.
bool TWKFAMEQ<float, double>::process (TWKMultiBuffer<float>& io, unsigned n)
{
    if (kernel == nullptr || n == 0 || blockSize == 0)
        return false;
    if (n <= blockSize)
        return processBlock (io, n);

    // Longer than prepared for: in pieces, through a view of each piece.
    bool wroteAny = false;
    // A call of 1200 samples with blockSize 512 runs as 512, 512 and 176. Below, processBlock
    // stands first in the || so that it still runs after an earlier piece has returned true.
    for (std::uint32_t offset = 0; offset < n; offset += blockSize)
    {
        const std::uint32_t piece = std::min (blockSize, n - offset);
        for (std::uint32_t c = 0; c < numChannels; ++c)
            pieceView.channels[c] = io[c] + offset;
        // A piece left untouched already holds its output.
        wroteAny = processBlock (pieceView, piece) || wroteAny;
    }
    return wroteAny;
}

// firstBlock matters here too: if process were skipped while it is set, it would stay set, and the
// next curve would switch in without a fade.
bool TWKFAMEQ<float, double>::passesUntouched() const noexcept
{
    // What processBlock's updateFilter and its unfiltered return would find.
    return currentIsIdentity && ! linearPhase && ! crossfading && ! designReady && ! curvePending && ! firstBlock;
}

bool TWKFAMEQ<float, double>::processBlock (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    const bool filtered = filterBlock (io, n);
    if (filtered)
        clearIfPoisoned (io, n);
    return filtered;
}

void TWKFAMEQ<float, double>::clearIfPoisoned (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    // A NaN or an infinity that enters a slot shows in the output sample it
    // arrived with (even a zero tap times NaN is NaN), so the output alone
    // tells whether a history was poisoned.
    bool finite = true;
    for (std::uint32_t c = 0; c < numChannels && finite; ++c)
        finite = TWKNonFinite::allFinite (io[c], n);
    if (finite)
        return;

    // Clearing the histories stops the bad value from spreading into later blocks. The current
    // block is then silenced in every filtered channel, not just the one that failed.
    clearHistory();
    for (std::uint32_t c = 0; c < numChannels; ++c)
        vTWK_simd->vClr (io[c], n);
}

// Returns false, with io untouched, when a settled minimum-phase identity is in use. During a fade
// both slots run, each weighted by a square root before and again after its filter. At position
// 0.25 the old slot gets 0.866 twice, which is 0.75, and the new one 0.5 twice, which is 0.25, so
// the weights add up to 1.
bool TWKFAMEQ<float, double>::filterBlock (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept
{
    assert (io.numChannels >= numChannels);

    // The argument is read before updateFilter clears the flag, so the first block switches hard
    // and later ones fade.
    updateFilter (! firstBlock);

    const bool current = useA;
    const bool idle = ! useA;

    if (! crossfading)
    {
        if (currentIsIdentity && ! linearPhase)
            return false;
        filterWithSlot (current, io, n);
        return true;
    }

    crossfade->process (n);
    const float* position = crossfade->getBuffer();
    const int count = static_cast<int> (n);
    float* inGain = fadeInGain.data();
    float* outGain = fadeOutGain.data();

    if (linearPhase)
        rampDelay->readWrite (&position, 0, n);

    const float minusOne = -1.0f;
    const float one = 1.0f;
    vDSP_vsmsa (position, 1, &minusOne, &one, outGain, 1, n);
    vvsqrtf (outGain, outGain, &count);
    vvsqrtf (inGain, position, &count);

    TWKMultiBuffer<float>& fadeOut = *fadeOutBuffer;
    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        // The old slot's input must be taken before the next line scales io in place for the new
        // slot.
        vTWK_simd->vMul (outGain, io[c], fadeOut[c], n);
        vTWK_simd->vMul (inGain, io[c], n);
    }

    filterWithSlot (current, fadeOut, n);
    filterWithSlot (idle, io, n);

    // Minimum phase skips this and reuses the input gains for the output.
    if (linearPhase)
    {
        // The second factor uses the position that the first had when the
        // sample entered the filter, numBins samples ago.
        const float* delayed = rampDelay->rings[0].data() + rampDelay->readPosition;
        vDSP_vsmsa (delayed, 1, &minusOne, &one, outGain, 1, n);
        vvsqrtf (outGain, outGain, &count);
        vvsqrtf (inGain, delayed, &count);
    }

    for (std::uint32_t c = 0; c < numChannels; ++c)
        vTWK_simd->vMulMulAdd (io[c], inGain, fadeOut[c], outGain, io[c], n);

    if (! crossfade->isMoving())
    {
        // The ramp has arrived, but the delayed positions still lag by numBins samples. With
        // numBins 2048 and blocks of 512, the block that ends the ramp and the next three count up
        // to 2048, and the one after that switches. Ending sooner would cut off the tail of the
        // output fade.
        if (linearPhase && settleCount < numBins)
        {
            settleCount += n;
        }
        else
        {
            useA = ! useA;
            crossfading = false;
        }
    }

    // Advances past the positions just used, so it has to follow their last use above.
    if (linearPhase)
        rampDelay->consume (n);

    return true;
}

// Works in single precision, piece by piece. Pieces that come back unfiltered are not converted
// back, so io keeps its full double precision there.
void TWKFAMEQ<float, double>::process (TWKMultiBuffer<double>& io, unsigned n)
{
    if (kernel == nullptr || blockSize == 0)
        return;

    for (std::uint32_t offset = 0; offset < n; offset += blockSize)
    {
        const std::uint32_t piece = std::min (blockSize, n - offset);
        convertChannels (io, floatBuffer, offset, piece);
        if (processBlock (floatBuffer, piece))
            convertChannels (floatBuffer, io, offset, piece);
    }
}
