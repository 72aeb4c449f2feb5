#include "dsp/TWKCrossfaded.h"

#include "platform/accelerate/vDSP.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cstring>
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

void TWKCrossfaded<float, bool>::mix (const TWKMultiBuffer<float>& signalOfFalse, const TWKMultiBuffer<float>& signalOfTrue,
                                      TWKMultiBuffer<float>& out, std::uint32_t n) const noexcept
{
    const TWKMultiBuffer<float>& leaving = state ? signalOfTrue : signalOfFalse;
    const TWKMultiBuffer<float>& entering = state ? signalOfFalse : signalOfTrue;
    const std::uint32_t numChannels = std::min ({ out.numChannels, leaving.numChannels, entering.numChannels });

    // Frames [first, n) of out become the signal given.
    const auto take = [n] (const float* signal, float* destination, std::uint32_t first)
    {
        if (signal != destination)
            std::memcpy (destination + first, signal + first, (n - first) * sizeof (float));
    };

    if (position.isMoving())
    {
        const float* x = position.getBuffer();

        // The kernel's crossfade is not exact at position 1, so the frames
        // after the ramp has arrived take the entered signal as it is: a fade
        // to dry output is then the input bit for bit from its last frame on,
        // not only from the next block.
        std::uint32_t numMixed = n;
        while (numMixed > 0 && x[numMixed - 1] == 1.0f)
            --numMixed;

        for (std::uint32_t channel = 0; channel < numChannels; ++channel)
        {
            if (numMixed > 0)
                vTWK_simd->vCrossfade (entering[channel], leaving[channel], x, out[channel], numMixed);
            take (entering[channel], out[channel], numMixed);
        }
        return;
    }

    const float x = position.getOutput();
    for (std::uint32_t channel = 0; channel < numChannels; ++channel)
    {
        if (x == 0.0f)
            take (leaving[channel], out[channel], 0);
        else if (x == 1.0f)
            take (entering[channel], out[channel], 0);
        else
            vDSP_vintb (leaving[channel], 1, entering[channel], 1, &x, out[channel], 1, n);
    }
}
