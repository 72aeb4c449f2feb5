#pragma once

#include "dsp/FilterDesign.h"
#include "dsp/TWKAudioBase.h"
#include "dsp/TWKEasingFloat.h"
#include "vector/TWKArray.h"
#include "vector/TWKBiquad.h"

#include <cstdint>
#include <memory>
#include <vector>

/** A biquad cascade whose coefficient changes never click: a new design goes
    into a second cascade that starts from rest, both run on the same input
    while the output fades from the old cascade to the new one over 150 ms
    (a slope-limited cubic, see TWKEasingFloat), and when the fade has ended
    the first cascade takes over the second's coefficients and state, so
    processing goes on with one cascade.

    A design that arrives during a fade waits until that fade has ended; only
    the last design before a fade starts is heard. Right after a reset, before
    any idle block, the next design is switched in at once.

    Units: frequency in Hz, gain in dB, sample rate and block size from the
    TWKAudioConfig. Only double is provided.

    Threading: construction (allocates; std::bad_alloc on failure) while the
    DSP is built; design, setSections, setPassThrough, process and reset on
    the audio thread only, where nothing allocates, locks or throws. */
template <typename T>
class TWKBiquad : public TWKAudioBase
{
public:
    /** numMaxStages second-order stages; registers in the config's resetter.
        Without the crossfade a new design is switched in at the next block. */
    TWKBiquad (const TWKAudioConfig& config, std::uint32_t numMaxStages, bool enableCrossfade);
    ~TWKBiquad() override;

    /** Replaces the pending coefficients with a designFilterSections design
        (type, frequency Hz, gain dB, Q or shelf slope, order) at this object's
        sample rate, without inversion. At most maxStages stages are kept. */
    void design (unsigned type, double frequency, double gainDb, double qOrSlope, double order) noexcept;

    /** Replaces the pending coefficients with the given unnormalised sections
        (each divided by its own a0), at most maxStages of them. */
    void setSections (const FilterSection* newSections, unsigned numSections) noexcept;

    /** Replaces the pending coefficients with the identity (no active stage),
        so that the filter fades out to a plain copy of its input. */
    void setPassThrough() noexcept;

    /** Zeroes both cascades' state and makes the next fade instant. Pending
        coefficients and a running fade survive. */
    void reset() override;

    /** Filters n samples in place. Blocks longer than blockSize are taken in
        pieces; n = 0 does nothing. A piece that leaves a NaN or an infinity in
        the output or in a cascade's memory (non-finite input) clears the
        memory of both cascades and comes out silent, so the filter recovers
        with the next piece instead of staying poisoned; the coefficients and
        a running fade are kept. */
    void process (T* buffer, std::uint32_t n) noexcept;

    /** first.process (x, n) and second.process (y, n), with the same values
        and states, in one pass over both where both run one section without
        a fade or a pending design (the vector kernel's two cascades side by
        side); otherwise one after the other. The filters must differ and
        share the block size. */
    static void processPair (TWKBiquad& first, T* x, TWKBiquad& second, T* y, std::uint32_t n) noexcept;

    bool isFading() const noexcept { return fade != nullptr && fade->isMoving(); }
    bool hasPendingCoefficients() const noexcept { return coefficientsPending; }

    std::uint32_t maxStages;
    bool crossfadeEnabled;
    std::uint32_t activeStages = 0;
    TWKArray<double> coefficients;        // maxStages x {b0, b1, b2, a1, a2}, a0 = 1: the set waiting to be faded in
    TWKArray<T> scratch;                  // the incoming cascade's copy of the input
    std::vector<FilterSection> sections;  // design workspace, maxStages sections
    vTWK_biquad::Vectorized<T> filterA;   // the cascade in use
    vTWK_biquad::Vectorized<T> filterB;   // the incoming cascade
    std::unique_ptr<TWKEasingFloat<T>> fade; // filterB's share of the output; only with the crossfade
    bool coefficientsPending = true;
    TWKArray<T> delayCheck;               // a cascade's delays, read back for the finiteness check

private:
    void clearIfPoisoned (T* buffer, std::uint32_t n) noexcept;
    bool delaysAreFinite (const vTWK_biquad::Vectorized<T>& cascade) noexcept;
    /** One piece of at most blockSize samples, without the poison check. */
    void processPieceAlone (T* buffer, std::uint32_t n) noexcept;
    void processPiece (T* buffer, std::uint32_t n) noexcept;
    /** Whether the next piece runs filterA alone, as it stands. */
    bool runsOneCascadeAsItIs() const noexcept;
    /** What a piece that ran filterA alone does besides filtering. */
    void finishPieceOfOneCascade() noexcept;
    void processWithoutCrossfade (T* buffer, std::uint32_t n) noexcept;
    void startFade() noexcept;
};

extern template class TWKBiquad<double>;
