/*
 * Runs a small state machine around one eased gain, so that a switch happens only at zero level.
 * requestSwitch aims the gain at 0, advance notes when it arrives, and the next beginBlock reports
 * the switch and aims at 1. Each block needs beginBlock, then advance, then apply, which scales by
 * what advance rendered.
 */
#include "dsp/TWKFadeInFadeOut.h"

#include <algorithm>

namespace
{
constexpr double fadeSlopePerSecond = 10.0; // 100 ms per unit
constexpr double timeScale = 0.25;
} // namespace

template <typename T>
TWKFadeInFadeOut<T>::TWKFadeInFadeOut (std::uint32_t blockSize, double sampleRate)
    : TWKAudioBase (TWKAudioConfig { static_cast<std::int32_t> (blockSize), sampleRate, nullptr, 1 }),
      fade (TWKAudioConfig { static_cast<std::int32_t> (blockSize), sampleRate, getChildren(), 1 })
{
    fade.fullScale = 1;
    // At 48000 Hz this is 10 / 48000, about 0.000208 per sample, or 4800 samples from 0 to 1.
    fade.maxSlope = static_cast<T> (fadeSlopePerSecond / sampleRate);
    fade.setLimits (0, 1);
    fade.resetPending = true;
}

template <typename T>
void TWKFadeInFadeOut<T>::requestSwitch() noexcept
{
    // Without this return the state would fall back to fadingOut and beginBlock would refuse the
    // switch, so a request before every block could postpone it forever.
    if (state == silent && switchStates.front() == switchPending)
        return;

    switchStates.front() = switchPending;
    state = fadingOut;
    fade.setTarget (0, static_cast<T> (timeScale));
}

template <typename T>
bool TWKFadeInFadeOut<T>::beginBlock() noexcept
{
    if (! (state == silent && switchStates.front() == switchPending))
        return false;

    switchStates.front() = switchMade;
    // The fade-in waits until every entry is made; with the single default entry that is at once.
    if (std::all_of (switchStates.begin(), switchStates.end(), [] (int s) { return s == switchMade; }))
    {
        state = fadingIn;
        fade.setTarget (1, static_cast<T> (timeScale));
    }
    return true;
}

template <typename T>
void TWKFadeInFadeOut<T>::advance (std::uint32_t n) noexcept
{
    fade.process (n);
    if (state == fadingIn && fade.getOutput() == T (1))
        state = open;
    else if (state == fadingOut && fade.getOutput() == T (0))
        state = silent;
}

template <typename T>
void TWKFadeInFadeOut<T>::apply (T* channel, std::uint32_t n) const noexcept
{
    fade.scale (channel, n);
}

template <typename T>
void TWKFadeInFadeOut<T>::reset()
{
    fade.resetPending = true;
    TWKResettable::reset();
}

template class TWKFadeInFadeOut<double>;
