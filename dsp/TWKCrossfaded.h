#pragma once

#include "dsp/TWKAudioBase.h"
#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKMultiBuffer.h"

#include <cstdint>

/** A switch between states of type S whose changes take a fade time in
    milliseconds of type T. */
template <typename T, typename S>
class TWKSwitcheroo
{
public:
    virtual ~TWKSwitcheroo() = default;
    virtual void reset (S newState) = 0;
    virtual void setFadeTime (T milliseconds) = 0;
};

template <typename T, typename S> class TWKCrossfaded;

/** A two-state switch with a timed linear crossfade between the signal of the
    old state and that of the new one. While `fading`, readers mix the two
    signals with mix (or with `position` itself: 0 at the start of a fade, 1 at
    its end), from `state` towards `nextState`; otherwise they output the
    signal of `state`.

    A request that arrives while a fade runs waits for it to end, and the next
    fade starts one block after the running one closed. A request back to the
    state a running fade is already heading for cancels any waiting request;
    no fade ever runs from a state to itself.

    Threading: construction and setFadeTime while the DSP is built (they
    allocate or are not atomic); setState, advance, mix and reset on the audio
    thread, where nothing allocates, locks or throws. */
template <>
class TWKCrossfaded<float, bool> : public TWKSwitcheroo<float, bool>
{
public:
    /** Idle in state false, 100 ms fades; position is built on config. */
    explicit TWKCrossfaded (const TWKAudioConfig& config);
    ~TWKCrossfaded() override = default;

    /** Idle in newState at once, position 0. */
    void reset (bool newState) noexcept override;

    /** Fade time in ms; 0 makes every switch instant. */
    void setFadeTime (float milliseconds) noexcept override;

    /** Asks for a state; it takes effect at the next advance that is not
        closing a fade. */
    void setState (bool newState) noexcept;

    /** Once per block of n samples (1 <= n <= block size): closes a fade that
        has ended, or starts a waiting one, then renders the position. */
    void advance (std::uint32_t n) noexcept;

    /** While fading, after advance (n): out = the signal of the state being
        left crossfaded by `position` into that of the state being entered,
        over the channels all three buffers have; out may be either signal.
        Frames at position 1 are the entered signal exactly, and a position
        held at 0 gives the left signal exactly. */
    void mix (const TWKMultiBuffer<float>& signalOfFalse, const TWKMultiBuffer<float>& signalOfTrue,
              TWKMultiBuffer<float>& out, std::uint32_t n) const noexcept;

    bool state = false;           // output when no fade runs
    bool requestedState = false;  // asked for last
    bool fading = false;
    bool pending = false;         // a request waits for its fade to start
    float fadeTimeMs = 0.0f;
    TWKEasingFloat<float> position;
    bool nextState = false;       // where the running fade leads
};
