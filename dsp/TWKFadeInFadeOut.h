#pragma once

#include "dsp/TWKAudioBase.h"
#include "dsp/TWKEasingFloat.h"

#include <cstdint>
#include <vector>

/** Switches something at silence: a switch request fades the signal out
    (100 ms for a full fade), the owner makes the switch in the first block
    after the fade has reached exactly 0, and the signal fades back in
    (100 ms). A request while a switch already waits at silence changes
    nothing; a request during a fade-in fades out again from where it is.

    It starts silent with one switch pending, so the owner's first block makes
    its first switch and opens at once (the fade takes its first target
    without a ramp).

    Threading: construction allocates (while the DSP is built); it is not
    registered in the DSP's resetter, so a reset of the DSP leaves a running
    fade as it is. Everything else on the audio thread, where nothing
    allocates, locks or throws. */
template <typename T>
class TWKFadeInFadeOut : public TWKAudioBase
{
public:
    enum State : int
    {
        fadingOut = 0,
        fadingIn = 1,
        silent = 2,
        open = 3
    };

    enum SwitchState : int
    {
        switchPending = 2,
        switchMade = 3
    };

    /** Blocks of up to blockSize frames at sampleRate (Hz). */
    TWKFadeInFadeOut (std::uint32_t blockSize, double sampleRate);

    /** Asks for a switch: fades out, unless a switch already waits at
        silence. */
    void requestSwitch() noexcept;

    /** Once per block, before advance: true when the switch is to be made in
        this block (the signal is silent); the fade-in then begins. */
    bool beginBlock() noexcept;

    /** Renders the fade for n frames (1 <= n <= blockSize) and notes when it
        has come to rest open or silent. */
    void advance (std::uint32_t n) noexcept;

    /** Multiplies n frames of channel by the fade rendered by advance;
        nothing to do while open. */
    void apply (T* channel, std::uint32_t n) const noexcept;

    /** Makes the fade's next target take effect at once. The state and the
        pending switch are kept. */
    void reset() override;

    int state = silent;
    TWKEasingFloat<T> fade;                          // 0 silent .. 1 open, 100 ms per unit
    std::vector<int> switchStates { switchPending };
};

extern template class TWKFadeInFadeOut<double>;
