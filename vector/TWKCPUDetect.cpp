#include "vector/TWKCPUDetect.h"

#include <atomic>
#include <cpuid.h>

namespace
{
// CPUID leaf 1, EDX: FPU, CMOV, MMX, FXSR and SSE, the baseline of level 1.
constexpr std::uint32_t kLeaf1EdxBaseline = 0x3808001u;
constexpr std::uint32_t kLeaf1EdxSSE2 = 1u << 26;

// CPUID leaf 1, ECX.
constexpr std::uint32_t kLeaf1EcxSSE3 = 1u << 0;
constexpr std::uint32_t kLeaf1EcxSSSE3 = 1u << 9;
constexpr std::uint32_t kLeaf1EcxFMA3 = 1u << 12;
constexpr std::uint32_t kLeaf1EcxSSE41 = 1u << 19;
constexpr std::uint32_t kLeaf1EcxSSE42AndPopcnt = (1u << 20) | (1u << 23);
constexpr std::uint32_t kLeaf1EcxOSXSAVE = 1u << 27;
constexpr std::uint32_t kLeaf1EcxAVX = 1u << 28;

// CPUID leaf 7 sub-leaf 0, EBX.
constexpr std::uint32_t kLeaf7EbxAVX2 = 1u << 5;
constexpr std::uint32_t kLeaf7EbxAVX512F = 1u << 16;

// CPUID leaf 0xD sub-leaf 0, EAX: the processor can save opmask and upper-ZMM state.
constexpr std::uint32_t kLeafDEaxOpmaskAndZmm = 0x60u;

// CPUID leaf 0x80000001, ECX.
constexpr std::uint32_t kExtendedEcxXOP = 1u << 11;
constexpr std::uint32_t kExtendedEcxFMA4 = 1u << 16;

// XCR0: the operating system saves SSE and AVX state (bits 1, 2), and for
// AVX-512 also opmask, upper-ZMM and high-ZMM state (bits 5 to 7).
constexpr std::uint64_t kXcr0SseAndAvx = 0x6u;
constexpr std::uint64_t kXcr0AVX512 = kXcr0SseAndAvx | 0xE0u;

constexpr std::uint32_t kExtendedFeaturesLeaf = 7;
constexpr std::uint32_t kXsaveLeaf = 0xD;
constexpr std::uint32_t kExtendedSignatureLeaf = 0x80000001u;

class HardwareProbe final : public TWKCPUDetect::Probe
{
public:
    TWKCPUDetect::Registers cpuid (std::uint32_t leaf, std::uint32_t subleaf) const override
    {
        TWKCPUDetect::Registers r;
        __cpuid_count (leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
        return r;
    }

    std::uint64_t xgetbv (std::uint32_t index) const override
    {
        // Spelled as an instruction: the intrinsic would need -mxsave, and
        // this file is baseline x86-64.
        std::uint32_t low = 0, high = 0;
        __asm__ volatile ("xgetbv" : "=a"(low), "=d"(high) : "c"(index));
        return (std::uint64_t (high) << 32) | low;
    }
};

const TWKCPUDetect::Probe& hardwareProbe()
{
    static const HardwareProbe probe;
    return probe;
}

// Both are constant-initialised, so detection works from any static
// initialiser, whatever the order of initialisation between files.
std::atomic<const TWKCPUDetect::Probe*> testProbe { nullptr };
std::atomic<int> cachedLevel { -1 };

const TWKCPUDetect::Probe& activeProbe()
{
    const TWKCPUDetect::Probe* probe = testProbe.load (std::memory_order_acquire);
    return probe != nullptr ? *probe : hardwareProbe();
}

bool hasAll (std::uint64_t bits, std::uint64_t mask) { return (bits & mask) == mask; }

int featureBitAboveLevel6 (std::uint32_t leaf, std::uint32_t TWKCPUDetect::Registers::*reg, std::uint32_t mask)
{
    if (TWKCPUDetect::instrset_detect() < 7)
        return 0;
    return (activeProbe().cpuid (leaf, 0).*reg & mask) != 0 ? 1 : 0;
}
} // namespace

TWKCPUDetect::Probe::~Probe() = default;

int TWKCPUDetect::detectLevel (const Probe& probe)
{
    const std::uint32_t highestLeaf = probe.cpuid (0, 0).eax;
    if (highestLeaf == 0)
        return 0;

    const Registers leaf1 = probe.cpuid (1, 0);
    if (! hasAll (leaf1.edx, kLeaf1EdxBaseline))
        return 0;
    if (! hasAll (leaf1.edx, kLeaf1EdxSSE2))
        return 1;
    if (! hasAll (leaf1.ecx, kLeaf1EcxSSE3))
        return 2;
    if (! hasAll (leaf1.ecx, kLeaf1EcxSSSE3))
        return 3;
    if (! hasAll (leaf1.ecx, kLeaf1EcxSSE41))
        return 4;
    if (! hasAll (leaf1.ecx, kLeaf1EcxSSE42AndPopcnt))
        return 5;

    // XGETBV faults unless the operating system has enabled XSAVE, which
    // OSXSAVE reports: never execute it without that bit.
    if (! hasAll (leaf1.ecx, kLeaf1EcxOSXSAVE))
        return 6;
    const std::uint64_t xcr0 = probe.xgetbv (0);
    if (! hasAll (xcr0, kXcr0SseAndAvx) || ! hasAll (leaf1.ecx, kLeaf1EcxAVX))
        return 6;

    // A leaf above the highest one answers with the highest leaf's data, which
    // could pass for feature bits.
    if (highestLeaf < kExtendedFeaturesLeaf)
        return 7;
    const Registers leaf7 = probe.cpuid (kExtendedFeaturesLeaf, 0);
    if (! hasAll (leaf7.ebx, kLeaf7EbxAVX2))
        return 7;

    if (highestLeaf < kXsaveLeaf)
        return 8;
    // The AVX-512 kernels need the foundation instructions and an operating
    // system that saves the opmask and ZMM registers, not only a processor
    // able to save them.
    const Registers leafD = probe.cpuid (kXsaveLeaf, 0);
    if (! hasAll (leafD.eax, kLeafDEaxOpmaskAndZmm) || ! hasAll (leaf7.ebx, kLeaf7EbxAVX512F) || ! hasAll (xcr0, kXcr0AVX512))
        return 8;
    return 9;
}

int TWKCPUDetect::instrset_detect()
{
    const int cached = cachedLevel.load (std::memory_order_relaxed);
    if (cached >= 0)
        return cached;
    // Two threads racing here both detect the same level: no lock needed.
    const int level = detectLevel (activeProbe());
    cachedLevel.store (level, std::memory_order_relaxed);
    return level;
}

int TWKCPUDetect::hasFMA3() { return featureBitAboveLevel6 (1, &Registers::ecx, kLeaf1EcxFMA3); }
int TWKCPUDetect::hasFMA4() { return featureBitAboveLevel6 (kExtendedSignatureLeaf, &Registers::ecx, kExtendedEcxFMA4); }
int TWKCPUDetect::hasXOP() { return featureBitAboveLevel6 (kExtendedSignatureLeaf, &Registers::ecx, kExtendedEcxXOP); }

const char* TWKCPUDetect::levelName (int level)
{
    static const char* const names[] = { "no SSE", "SSE", "SSE2", "SSE3", "SSSE3", "SSE4.1", "SSE4.2", "AVX", "AVX2", "AVX-512F" };
    if (level < 0 || level > 9)
        return "unknown";
    return names[level];
}

void TWKCPUDetect::setProbeForTesting (const Probe* probe)
{
    testProbe.store (probe, std::memory_order_release);
    cachedLevel.store (-1, std::memory_order_relaxed);
}
