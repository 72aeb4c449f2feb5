#pragma once

#include "dsp/TWKAudioBase.h"
#include "vector/TWKArray.h"

#include <cmath>
#include <cstdint>
#include <vector>

/** A smoothed control value: turns a stream of targets into a per-sample
    signal that consumers multiply audio by without clicks. Every gain, pan,
    mix and crossfade position of the DSP engine moves through one.

    A new target starts a cubic (Hermite) ramp from the current value, with
    the running ramp's slope as its start slope and zero slope at its end. The
    ramp lasts at least fullScale / maxSlope * timeScale samples and never
    changes the raw value by more than maxSlope per sample on average. Optional
    fixed limits clamp the raw value; when a ramp is redirected, overshoot
    guards keep the cubic from swinging past the old target. A chain of
    transforms (dB to gain, exp, roots, ln, 1 - y, ...) and combines with other
    easing values turns the raw value into the output signal.

    Units: whatever the owner puts in (dB, a 0..1 position, ...); maxSlope is
    in those units per sample.

    Threading: construction, addTransform, addCombine and the slope and limit
    fields are set while the DSP is built (they allocate or are not atomic).
    Everything else runs on the audio thread of the owning DSP and neither
    allocates, locks nor throws. */
template <typename T>
class TWKEasingFloat : public TWKAudioBase
{
public:
    /** Transform codes of the chain; any other code is skipped. */
    enum TransformCode : int
    {
        dbToGain = 0,   // 10^(y/20)
        exponential = 1,// e^y
        powerOfTwo = 2, // 2^y
        absolute = 3,   // |y|
        square = 4,     // y^2
        squareRoot = 5, // sqrt (y)
        cubeRoot = 6,   // y^(1/3)
        fourthRoot = 7, // y^(1/4)
        oneMinus = 8,   // 1 - y
        naturalLog = 9  // ln (y)
    };

    /** Combine codes, with p the partner's value; any other code is skipped. */
    enum CombineCode : int
    {
        multiplyByPartner = 0, // y * p
        divideByPartner = 1,   // y / p
        raiseToPartner = 2,    // y^p
        raisePartnerTo = 3     // p^y
    };

    struct CombineEntry
    {
        int code;
        const TWKEasingFloat* partner; // not owned; processed before this one in every block
    };

    struct ChainEntry
    {
        bool isCombine;
        std::uint32_t index; // into transforms or combines
    };

    /** Allocates the output buffer (std::bad_alloc on failure) and registers
        in the config's resetter. */
    explicit TWKEasingFloat (const TWKAudioConfig& config);

    void addTransform (int code);                                      // allocates
    void addCombine (int code, const TWKEasingFloat* partner);        // allocates
    void setLimits (T lowest, T highest) noexcept;

    /** Moves towards value over at least fullScale / maxSlope * timeScale
        samples; snaps instead right after a reset or with an unlimited slope.
        A NaN or infinite value is ignored. */
    void setTarget (T value, T timeScale) noexcept;

    /** Jumps to value: no ramp, guards cleared, output re-evaluated. */
    void snapTo (T value) noexcept;

    /** Arms the next setTarget to snap; the running ramp goes on. */
    void reset() override;

    /** Renders the next n samples (1 <= n <= blockSize) into buffer; output
        is then the last of them. */
    void process (std::uint32_t n) noexcept
    {
        // Most values rest in most blocks, with the chain's result and the
        // buffer that the last block left: what renderBlock would find then
        // is answered here, without a call.
        if (! ramping && combines.empty() && chainRemembers (current) && bufferFilled && n != 0 && fillCount >= n
            && fillValue == chainOutput)
        {
            output = chainOutput;
            resetPending = false;
            return;
        }
        renderBlock (n);
    }

    /** Evaluates the transform chain on the first n buffer samples when
        moving, on the scalar output otherwise. */
    void applyTransforms (std::uint32_t n) noexcept;

    /** True while ramping or while any combine partner moves. Asked several
        times per block by every owner, so the common answers come inline. */
    bool isMoving() const noexcept { return ramping || (! combines.empty() && anyPartnerMoving()); }

    const T* getBuffer() const noexcept { return buffer.data(); }
    T getOutput() const noexcept { return output; }

    /** Multiplies n samples of a channel by this value, after process: by its
        buffer while it moves, by its constant output otherwise, and not at all
        when that output is exactly 1 (so a settled unity gain is bit-exact). */
    void scale (T* channel, std::uint32_t n) const noexcept
    {
        if (isMoving() || output != T (1))
            scaleBy (channel, n);
    }

    /** Dip crossfade at this value's position x (double only):
        dst = b * max (1 - 2x, 0) + a * max (2x - 1, 0). b fades out over the
        first half of the range, a fades in over the second, silence at 0.5.
        a is overwritten when moving (pass a working buffer); scratch needs n
        values; dst may be a or b. */
    void dipCrossfade (double* scratch, double* a, const double* b, double* dst, std::uint32_t n) const noexcept;

    // The signal of the last process, blockSize samples, kernel-aligned.
    TWKArray<T> buffer;

    // The buffer holds fillValue in its first fillCount samples.
    T fillValue = 0;
    std::uint32_t fillCount = 0;
    bool bufferFilled = false;

    T current = 0;   // raw value at the last rendered sample
    T target = 0;
    bool ramping = false;

    T fullScale = 1; // the change whose traversal at maxSlope is the nominal ramp
    T maxSlope = 0;  // largest raw change per sample; +infinity: no smoothing

    std::uint32_t rampLength = 0;
    std::uint32_t rampPosition = 0;
    T a = 0, b = 0, c = 0, d = 0; // running cubic over u in [0, 1]; d is the start value

    bool resetPending = false;

    T lowerLimit = 0;
    bool hasLowerLimit = false;
    T upperLimit = 0;
    bool hasUpperLimit = false;

    // Overshoot guards of a redirected ramp.
    T rampFloor = 0;
    bool hasRampFloor = false;
    T rampCeiling = 0;
    bool hasRampCeiling = false;

    T output = 0;    // transformed value at the last rendered sample

    // The settled chain's last result: the transforms of chainInput give
    // chainOutput. Used when no combine takes part, so that a value at rest
    // does not evaluate its chain (an exponential, say) again every block.
    T chainInput = 0;
    T chainOutput = 0;
    bool chainResultValid = false;

    std::vector<int> transforms;
    std::vector<CombineEntry> combines;
    std::vector<ChainEntry> chain;

private:
    /** process for any state. */
    void renderBlock (std::uint32_t n) noexcept;
    /** scale for a value that moves or is not exactly 1. */
    void scaleBy (T* channel, std::uint32_t n) const noexcept;
    /** Whether the chain's remembered result is the one for this input: the
        same input to the bit, signed zeros told apart. */
    bool chainRemembers (T input) const noexcept
    {
        return chainResultValid && input == chainInput && std::signbit (input) == std::signbit (chainInput);
    }
    bool anyPartnerMoving() const noexcept;
    void startRamp (T newTarget, std::uint32_t minimumLength) noexcept;
    T clampValue (T value) const noexcept;
    void clampBlock (T* samples, std::uint32_t n) const noexcept;
    void fillBuffer (T value, std::uint32_t n) noexcept;
};

template <>
void TWKEasingFloat<double>::dipCrossfade (double* scratch, double* a, const double* b, double* dst, std::uint32_t n) const noexcept;

extern template class TWKEasingFloat<float>;
extern template class TWKEasingFloat<double>;
