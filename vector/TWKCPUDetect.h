#pragma once

#include <cstdint>

/** Detects the processor's instruction-set level (0 to 9) and its FMA3, FMA4
    and XOP support from CPUID and XGETBV.

    Levels: 0 none, 1 SSE, 2 SSE2, 3 SSE3, 4 SSSE3, 5 SSE4.1, 6 SSE4.2 with
    POPCNT, 7 AVX (with the operating system saving the AVX registers), 8 AVX2,
    9 AVX-512F (with the operating system saving the opmask and ZMM registers).

    Every CPUID and XGETBV goes through a Probe. The processor itself answers
    unless a test has installed its own probe, so that every processor profile
    can be checked on one machine.

    Threading: the level is detected once, during the library's static
    initialisation, and cached; later calls from any thread read the cache.
    The feature queries run one CPUID each, uncached. setProbeForTesting is for
    test set-ups only, while no other thread uses the library. Nothing here
    allocates. */
class TWKCPUDetect
{
public:
    /** The four registers one CPUID leaf answers with. */
    struct Registers
    {
        std::uint32_t eax = 0;
        std::uint32_t ebx = 0;
        std::uint32_t ecx = 0;
        std::uint32_t edx = 0;
    };

    /** Where detection gets its CPUID and XGETBV answers. */
    class Probe
    {
    public:
        virtual ~Probe();
        virtual Registers cpuid (std::uint32_t leaf, std::uint32_t subleaf) const = 0;
        /** The extended control register `index`; only called when CPUID
            leaf 1 reports OSXSAVE. */
        virtual std::uint64_t xgetbv (std::uint32_t index) const = 0;
    };

    /** The processor's level, 0 to 9. CPUID and XGETBV run on the first call
        only; later calls return the cached level. */
    static int instrset_detect();

    /** 1 when the processor has FMA3, else 0; always 0 below level 7. */
    static int hasFMA3();
    /** 1 when the processor has FMA4, else 0; always 0 below level 7. */
    static int hasFMA4();
    /** 1 when the processor has XOP, else 0; always 0 below level 7. */
    static int hasXOP();

    /** The level that `probe` describes, uncached: what instrset_detect
        caches for the active probe. */
    static int detectLevel (const Probe& probe);

    /** A short name for a level ("SSE4.1", "AVX2", ...), for reports. */
    static const char* levelName (int level);

    /** Routes every later detection through `probe` (null: the processor
        itself) and forgets the cached level. The probe must outlive its use.
        Test set-ups only. */
    static void setProbeForTesting (const Probe* probe);
};
