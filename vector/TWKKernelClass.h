#pragma once

#include <memory>

class TWKSIMD;

/** The kernel classes, one per instruction-set level, best last. */
enum class TWKKernelClass
{
    none,     // below SSE4.1: no class can run
    SSE41,    // TWKSSE41: 128-bit, levels 5 and 6
    AVX,      // TWKAVX: 256-bit without fused multiply-add
    AVXFMA,   // TWKAVXFMA: 256-bit with FMA3, no AVX2
    AVX2FMA,  // TWKAVX2FMA: AVX2 with FMA3
    AVX512F   // TWKAVX512F: AVX-512 foundation with FMA3
};

/** Every class that can run kernels, in enumeration order. */
constexpr TWKKernelClass kAllKernelClasses[] = { TWKKernelClass::SSE41, TWKKernelClass::AVX, TWKKernelClass::AVXFMA,
                                                 TWKKernelClass::AVX2FMA, TWKKernelClass::AVX512F };

/** The selection table: the class for an instruction-set level (0 to 9) and
    FMA3 choice. The first matching row decides:
    level 9+ with FMA → AVX512F; 8+ with FMA → AVX2FMA; 8+ without → AVX;
    7 with FMA → AVXFMA; 7 without → AVX; 5 or 6 → SSE41; below 5 → none. */
TWKKernelClass vTWK_selectKernelClass (int level, bool useFMA) noexcept;

/** The class's name as the code spells it ("TWKSSE41", ...; "none"), for test
    names and reports. */
const char* vTWK_kernelClassName (TWKKernelClass kernelClass) noexcept;

/** Whether this build can create objects of the class (tests, benchmarks). */
bool vTWK_isKernelClassBuilt (TWKKernelClass kernelClass) noexcept;

/** Whether the class is complete: a class is built only once it runs a kernel
    of its own in every slot, so this is whether it is built. Only complete
    classes are selected at load. */
bool vTWK_isKernelClassComplete (TWKKernelClass kernelClass) noexcept;

/** The best complete class that runs wherever `wanted` runs: `wanted` itself
    once it is complete, else the next class down whose needs are a subset
    (AVX512F → AVX2FMA → AVXFMA → AVX → SSE41). none for none. */
TWKKernelClass vTWK_selectableKernelClass (TWKKernelClass wanted) noexcept;

/** Whether this processor can run the class (by the detected level and
    FMA3), built or not. */
bool vTWK_canRunKernelClass (TWKKernelClass kernelClass) noexcept;

/** Whether the class's kernels use AVX2 (TWKAVX2FMA, TWKAVX512F); the
    platform's wide passes (platform/accelerate/vDSPPassSet.h) run their AVX2
    copies while such a class is active. */
bool vTWK_kernelClassUsesAVX2 (TWKKernelClass kernelClass) noexcept;

/** The class of a kernel object; none for null. */
TWKKernelClass vTWK_kernelClassOf (const TWKSIMD* kernel) noexcept;

/** A new object of exactly this class, or null when it is not built.
    Allocates; does not check that the processor can run it. */
std::unique_ptr<TWKSIMD> vTWK_createKernel (TWKKernelClass kernelClass);
