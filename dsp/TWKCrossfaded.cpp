#include "dsp/TWKCrossfaded.h"

#include <limits>

TWKCrossfaded<float, bool>::TWKCrossfaded (const TWKAudioConfig& config)
    : position (config)
{
    position.setLimits (0.0f, 1.0f);
    position.resetPending = true;
    setFadeTime (100.0f);
}

void TWKCrossfaded<float, bool>::reset (bool newState) noexcept
{
    position.snapTo (0.0f);
    state = newState;
    requestedState = newState;
    nextState = newState;
    fading = false;
    pending = false;
}

void TWKCrossfaded<float, bool>::setFadeTime (float milliseconds) noexcept
{
    position.fullScale = 1.0f;
    position.maxSlope = milliseconds == 0.0f
                            ? std::numeric_limits<float>::infinity()
                            : static_cast<float> (1000.0 / static_cast<double> (milliseconds) / position.sampleRate);
    fadeTimeMs = milliseconds;
}

void TWKCrossfaded<float, bool>::setState (bool newState) noexcept
{
    // Where the switch ends up if nothing else is asked: the end of the
    // running fade, or the settled state.
    const bool headingFor = fading ? nextState : state;

    requestedState = newState;
    // Asking for that same state again withdraws a waiting request, so an
    // off -> on -> off within one fade never queues a fade back and forth.
    pending = newState != headingFor;
}

void TWKCrossfaded<float, bool>::advance (std::uint32_t n) noexcept
{
    if (fading)
    {
        // A request made meanwhile waits: it starts one block after the
        // running fade has closed.
        if (! position.isMoving())
        {
            fading = false;
            state = nextState;
            position.snapTo (0.0f);
        }
    }
    else if (pending)
    {
        pending = false;
        if (requestedState != state)
        {
            fading = true;
            nextState = requestedState;
            position.setTarget (1.0f, 0.25f);
        }
    }

    position.process (n);
}
