#pragma once

/** Which instruction set the platform's own wide passes run on: the passes
    around the FFT plans, the float/double conversions, and the passes that
    other layers build the same way (vDSPWidePasses.h).

    Each such pass is compiled twice from one body, for baseline x86-64 and for
    AVX2. The build never contracts multiplies and adds into fused ones, so
    both copies compute every value with the same operations in the same
    order and give the same bits: the choice is speed alone. It is not the
    platform's to make. The vector library's kernel selection sets it with
    every kernel object it makes active (AVX2 with the classes whose kernels
    use AVX2, baseline with the others), so one place answers what this
    process runs, and forcing a kernel class (tests, the benchmarks' and the
    tools' --kernel) forces these passes with it. Until the selection sets it,
    and in programs without the vector library, the baseline copies run.

    Threading: any thread reads it; it changes only where the kernel object
    changes (at load, and in test set-ups while no other thread uses the
    library). */
enum class vDSP_PassSet : int
{
    baseline = 0,  // x86-64 as every build targets it
    avx2 = 1       // AVX2, without fused multiply-adds
};

void vDSP_setPassSet (vDSP_PassSet passSet) noexcept;
vDSP_PassSet vDSP_getPassSet() noexcept;
