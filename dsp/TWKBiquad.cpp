/*
 * Filters a buffer in place through a cascade of second-order sections and can fade from the old
 * cascade to a new one instead of switching abruptly. Setting sections only stores coefficients
 * and marks them pending; the next processed piece that finds no fade running takes them up. With
 * crossfading, filterB then runs the new cascade beside filterA until the fade ends and is copied
 * into filterA. Buffers are cut into pieces of at most blockSize frames, and after each piece the
 * output and the filter memories are checked for non-finite values.
 */
#include "dsp/TWKBiquad.h"

#include "dsp/TWKNonFinite.h"

#include "platform/accelerate/vDSP.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
    // The order within a stage is b0, b1, b2, a1, a2, all divided by a0.
    constexpr std::uint32_t coefficientsPerStage = 5;

    // 1 / 0.15 s: a full fade from the old cascade to the new one lasts 150 ms.
    constexpr double fadeSlopePerSecond = 6.666666666666667;
    constexpr double fadeTimeScale = 0.25;

    TWKAudioConfig unregisteredConfig (std::uint32_t blockSize, double sampleRate)
    {
        TWKAudioConfig config;
        config.blockSize = static_cast<std::int32_t> (blockSize);
        config.sampleRate = sampleRate;
        return config;
    }
}

template <typename T>
TWKBiquad<T>::TWKBiquad (const TWKAudioConfig& config, std::uint32_t numMaxStages, bool enableCrossfade)
    : TWKAudioBase (config),
      maxStages (numMaxStages),
      crossfadeEnabled (enableCrossfade),
      coefficients (numMaxStages * coefficientsPerStage, true),
      scratch (blockSize, true),
      sections (numMaxStages),
      filterA (numMaxStages),
      delayCheck (std::max (filterA.getMaxDelayLength(), 1u), true)
{
    if (crossfadeEnabled)
    {
        filterB = vTWK_biquad::Vectorized<T> (maxStages);

        // Not registered anywhere: this object resets its fade itself.
        fade = std::make_unique<TWKEasingFloat<T>> (unregisteredConfig (blockSize, sampleRate));
        fade->fullScale = 1;
        // Turns the slope per second into one per sample: at 48000 Hz about 0.000139, which covers
        // 0 to 1 in 7200 samples.
        fade->maxSlope = static_cast<T> (fadeSlopePerSecond / sampleRate);
        fade->resetPending = true;

        getChildren();
    }

    setPassThrough();
}

template <typename T>
TWKBiquad<T>::~TWKBiquad() = default;

// A stage with b0 = 1 and zeros elsewhere returns its input unchanged. No stage counts as active
// until setSections raises the number.
template <typename T>
void TWKBiquad<T>::setPassThrough() noexcept
{
    coefficients.clear();
    for (std::uint32_t stage = 0; stage < maxStages; ++stage)
        coefficients[stage * coefficientsPerStage] = 1.0;

    activeStages = 0;
    coefficientsPending = true;
}

// Sections beyond maxStages are dropped. Each a0 must be nonzero, as it is the divisor for its
// whole stage. The filters themselves are untouched, so the running cascade keeps its coefficients
// until a later piece is processed.
template <typename T>
void TWKBiquad<T>::setSections (const FilterSection* newSections, unsigned numSections) noexcept
{
    setPassThrough();

    const std::uint32_t count = std::min<std::uint32_t> (numSections, maxStages);
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const FilterSection& s = newSections[k];
        // activeStages was just set to 0 by setPassThrough, so the sections fill the stages from
        // the first one on.
        double* stage = coefficients.data() + (activeStages + k) * coefficientsPerStage;
        stage[0] = s.b0 / s.a0;
        stage[1] = s.b1 / s.a0;
        stage[2] = s.b2 / s.a0;
        stage[3] = s.a1 / s.a0;
        stage[4] = s.a2 / s.a0;
    }

    activeStages += count;
    coefficientsPending = true;
}

template <typename T>
void TWKBiquad<T>::design (unsigned type, double frequency, double gainDb, double qOrSlope, double order) noexcept
{
    // sections holds maxStages entries, so the designer cannot go beyond them.
    const unsigned count = designFilterSections (sections, type, false, sampleRate, frequency, gainDb, qOrSlope, order);
    setSections (sections.data(), count);
}

template <typename T>
void TWKBiquad<T>::reset()
{
    // Filter memories go, but stored coefficients and the pending mark stay: a design set before
    // the reset still comes into use.
    filterA.clear();

    if (crossfadeEnabled)
    {
        filterB.clear();
        fade->reset();
    }

    TWKResettable::reset();
}

template <typename T>
void TWKBiquad<T>::process (T* buffer, std::uint32_t n) noexcept
{
    // A block size of 0 would give pieces of 0 frames and never end, so the buffer is then left as
    // it is.
    while (n > 0 && blockSize > 0)
    {
        const std::uint32_t piece = std::min (n, blockSize);

        processPieceAlone (buffer, piece);
        clearIfPoisoned (buffer, piece);

        buffer += piece;
        n -= piece;
    }
}

// True when the next piece needs filterA alone: nothing waits to be taken up and no fade is under
// way.
template <typename T>
bool TWKBiquad<T>::runsOneCascadeAsItIs() const noexcept
{
    return ! coefficientsPending && ! (crossfadeEnabled && fade->isMoving());
}

template <typename T>
void TWKBiquad<T>::finishPieceOfOneCascade() noexcept
{
    // What an idle one-sample advance does: the output is re-evaluated and a
    // pending reset is used up, so the next fade is smooth again.
    if (crossfadeEnabled)
        fade->process (1);
}

// Runs two filters over two buffers, sharing one kernel call for a piece when both have a single
// stage and neither is changing. Eligibility is tested anew for each piece, so a pair can fall
// back to separate runs during a fade and share again afterwards.
template <typename T>
void TWKBiquad<T>::processPair (TWKBiquad& first, T* x, TWKBiquad& second, T* y, std::uint32_t n) noexcept
{
    assert (&first != &second);
    // With unequal block sizes the pieces would not line up, so each filter cuts its own.
    if (first.blockSize != second.blockSize)
    {
        first.process (x, n);
        second.process (y, n);
        return;
    }

    // Piece by piece as process takes them, each piece's poison check
    // included; only the two cascades' filtering shares a pass.
    while (n > 0 && first.blockSize > 0)
    {
        const std::uint32_t piece = std::min (n, first.blockSize);
        if (first.runsOneCascadeAsItIs() && second.runsOneCascadeAsItIs() && first.filterA.numStages == 1
            && second.filterA.numStages == 1)
        {
            vTWK_simd->vBiquadProcess2 (x, y, piece, first.filterA.coefficients.data(), first.filterA.delays.data(),
                                        second.filterA.coefficients.data(), second.filterA.delays.data());
            first.finishPieceOfOneCascade();
            second.finishPieceOfOneCascade();
        }
        else
        {
            first.processPieceAlone (x, piece);
            second.processPieceAlone (y, piece);
        }
        first.clearIfPoisoned (x, piece);
        second.clearIfPoisoned (y, piece);

        x += piece;
        y += piece;
        n -= piece;
    }
}

template <typename T>
void TWKBiquad<T>::startFade() noexcept
{
    // The incoming cascade starts from silent memories, so its output needs time to settle while
    // the outgoing one is still heard.
    filterB.setCoefficients (activeStages, coefficients.data());
    filterB.clear();

    // Right after a reset the target is adopted at once: the switch is instant.
    fade->snapTo (0);
    fade->setTarget (1, static_cast<T> (fadeTimeScale));
    // Cleared at the start of the fade, not its end: coefficients set while it runs raise the mark
    // again and get a fade of their own once this one is over.
    coefficientsPending = false;
}

template <typename T>
void TWKBiquad<T>::processPieceAlone (T* buffer, std::uint32_t n) noexcept
{
    if (crossfadeEnabled)
        processPiece (buffer, n);
    else
        processWithoutCrossfade (buffer, n);
}

// n must not exceed blockSize, the length of scratch.
template <typename T>
void TWKBiquad<T>::processPiece (T* buffer, std::uint32_t n) noexcept
{
    if (! fade->isMoving())
    {
        if (coefficientsPending)
        {
            startFade();
        }
        else
        {
            filterA.process (buffer, n);
            finishPieceOfOneCascade();
            return;
        }
    }

    // The input has to be copied first, because filterA overwrites buffer and filterB needs the
    // same unfiltered samples.
    std::memcpy (scratch.data(), buffer, n * sizeof (T));

    filterA.process (buffer, n);
    filterB.process (scratch.data(), n);

    fade->process (n);

    const T* incoming = scratch.data();

    if (fade->isMoving())
    {
        // buffer = incoming * x + outgoing * (1 - x)
        vTWK_simd->vCrossfade (incoming, buffer, fade->getBuffer(), buffer, n);
        return;
    }

    // The fade has ended (or was adopted at once): finish the mix at its last
    // position and hand the new cascade over to filterA.
    const T x = fade->getBuffer()[0];

    // At 1 only the new cascade is heard, and at 0 the buffer already holds the result. In
    // between, 0.25 would give a quarter of incoming and three quarters of buffer.
    if (x == 1)
        std::memcpy (buffer, incoming, n * sizeof (T));
    else if (x != 0)
        vDSP_vintbD (buffer, 1, incoming, 1, &x, buffer, 1, n);

    // Copies the memories along with the coefficients, so the new cascade goes on without a break
    // in the next piece.
    filterA = filterB;
}

template <typename T>
void TWKBiquad<T>::processWithoutCrossfade (T* buffer, std::uint32_t n) noexcept
{
    // Without a fade the new coefficients apply from the first sample of this piece, and the
    // filter memories are not cleared here.
    if (coefficientsPending)
    {
        filterA.setCoefficients (activeStages, coefficients.data());
        coefficientsPending = false;
    }

    filterA.process (buffer, n);
}

template <typename T>
bool TWKBiquad<T>::delaysAreFinite (const vTWK_biquad::Vectorized<T>& cascade) noexcept
{
    cascade.getDelays (delayCheck.data());
    // getDelays writes the active stages' delays (zeros of the whole capacity
    // when none is active); only those are read back.
    return TWKNonFinite::allFinite (delayCheck.data(), cascade.getDelayLength());
}

// A recursive filter feeds its memory back, so one NaN there would spoil all later output.
// Clearing the memories lets the next piece start afresh, at the price of one silent piece. The
// memories are checked as well because they can be bad while the output still looks finite.
template <typename T>
void TWKBiquad<T>::clearIfPoisoned (T* buffer, std::uint32_t n) noexcept
{
    const bool finite = TWKNonFinite::allFinite (buffer, n) && delaysAreFinite (filterA)
                        && (! crossfadeEnabled || delaysAreFinite (filterB));
    if (finite)
        return;

    filterA.clear();
    if (crossfadeEnabled)
        filterB.clear();
    vTWK_simd->vClr (buffer, n);
}

// The members are defined in this source file, so only the types instantiated here can be linked.
// The mix above also calls a double-precision vDSP routine.
template class TWKBiquad<double>;
