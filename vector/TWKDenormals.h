#pragma once

/** Denormal control for the calling thread: denormals-are-zero (subnormal
    inputs read as zero) and flush-to-zero (subnormal results written as zero),
    bits 0x40 and 0x8000 of the SSE control register MXCSR.

    Threading: MXCSR belongs to a thread, so everything here acts on the
    calling thread only and takes no lock. Nothing allocates or throws. */

/** Switches both modes on or off; every other MXCSR bit stays. */
void vTWK_setDAZFTZ (bool on);

/** Executes the processor's spin-wait hint (PAUSE) once. */
void vTWK_pause();

/** Switches both modes on for the life of a scope, then puts back the whole
    register as it was at construction (exception flags raised inside the
    scope included). When both modes were already on, it never writes the
    register, so nested sentries cost one register read.

    Hold it on the thread that made it: the audio thread holds one around each
    block, the render thread around each frame's work. */
class vTWK_dazftzSentry
{
public:
    vTWK_dazftzSentry();
    ~vTWK_dazftzSentry();

    vTWK_dazftzSentry (const vTWK_dazftzSentry&) = delete;
    vTWK_dazftzSentry& operator= (const vTWK_dazftzSentry&) = delete;

    /** Whether the scope rounds to nearest (MXCSR's rounding field 0), the
        mode a host's thread nearly always runs in; known from the register
        read at construction, so asking costs no second read. */
    bool roundsToNearest() const noexcept;

private:
    long saved;    // MXCSR at construction
    long applied;  // saved with both modes on
};
