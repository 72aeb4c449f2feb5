#pragma once

#include "vector/TWKKernelClass.h"

#include <memory>

class TWKSIMD;

/** The one kernel object of the process, chosen during the library's static
    initialisation for this processor (its level and FMA3, by the selection
    table of TWKKernelClass.h, falling back to the best complete class), and
    deleted at process exit.

    Empty only when the processor is below SSE4.1: then vTWK_isUsable() is
    false and nothing may call the library. Every kernel call dereferences it
    without a test.

    Threading: any thread may call kernels through it at any time. The hooks
    that replace it (vTWK_vSSETestInit, vTWK_wrapperReset,
    vTWK_forceKernelClassForTesting, vTWK_initialiseAtLoad) may run only while
    no other thread uses the library; they are meant for test set-ups. */
extern std::unique_ptr<TWKSIMD> vTWK_simd;

/** A new kernel object for this processor. Throws std::runtime_error
    "vTWK: CPU does not support SSE3" below level 5 (SSE4.1). Allocates. */
std::unique_ptr<TWKSIMD> vTWK_createDefaultSIMD();

/** Fills vTWK_simd with vTWK_createDefaultSIMD()'s object, or empties it and
    records the error text when that fails; throws nothing. The library's
    static initialisation calls it once; tests call it again under an injected
    processor profile. Returns vTWK_isUsable(). */
bool vTWK_initialiseAtLoad() noexcept;

/** Whether the library has a kernel object; false only after a failed load. */
bool vTWK_isUsable() noexcept;

/** Why the library is not usable ("vTWK: CPU does not support SSE3"), or an
    empty text when it is. Creating a plug-in instance fails with this text. */
const char* vTWK_loadErrorText() noexcept;

/** A new kernel object for `level` and `useFMA` by the selection table, or
    null below level 5. The processor is not consulted. The caller owns it and
    deletes it through TWKSIMD. Allocates. */
TWKSIMD* GetSIMDFor (int level, bool useFMA);

/** Makes the object for `level` and `useFMA` the active one if this processor
    can run it and returns true; otherwise returns false and keeps the active
    object (level above the detected one, FMA asked for but absent, level
    below 5). Allocates. */
bool vTWK_vSSETestInit (int level, bool useFMA);

/** Makes the object for this processor's own level and FMA3 active again;
    returns what vTWK_vSSETestInit returns. */
bool vTWK_wrapperReset();

/** Does nothing: the kernel object already exists from load. */
void vTWK_vInit();

/** The active kernel's alignment unit in bytes. */
unsigned vTWK_alignment();

/** Makes a new object of exactly `kernelClass` active, if it is built and
    this processor can run it; returns false otherwise and keeps the active
    object. For test set-ups, benchmarks and the command-line tools (their
    --kernel option), before other threads use the library. Allocates. */
bool vTWK_forceKernelClassForTesting (TWKKernelClass kernelClass);
