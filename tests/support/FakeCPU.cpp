/*
 * Builds processor profiles as CPUID and XCR0 values, and swaps them in for the real processor.
 * atLevel fills the table, cpuid and xgetbv answer from it and count the calls, and ScopedFakeCPU
 * installs a profile as the detection probe until its scope ends.
 */
#include "tests/support/FakeCPU.h"

#include "vector/TWKKernelSelection.h"

namespace
{
constexpr std::uint32_t kBaselineEdx = 0x3808001u;
constexpr std::uint32_t kSSE2Edx = 1u << 26;
constexpr std::uint32_t kSSE3Ecx = 1u << 0;
constexpr std::uint32_t kSSSE3Ecx = 1u << 9;
constexpr std::uint32_t kFMA3Ecx = 1u << 12;
constexpr std::uint32_t kSSE41Ecx = 1u << 19;
constexpr std::uint32_t kSSE42PopcntEcx = (1u << 20) | (1u << 23);
constexpr std::uint32_t kOSXSAVEAndAVXEcx = (1u << 27) | (1u << 28);
constexpr std::uint32_t kAVX2Ebx = 1u << 5;
constexpr std::uint32_t kAVX512FEbx = 1u << 16;
constexpr std::uint64_t kX87SseAvxState = 0x7u;
constexpr std::uint64_t kAVX512State = 0xE0u;
} // namespace

FakeCPU FakeCPU::atLevel (int level, bool fma3)
{
    FakeCPU cpu;
    // Leaf 0 reports the highest basic leaf; 0xD covers leaves 7 and 0xD, which the upper levels
    // fill.
    cpu.leaf (0).eax = level > 0 ? 0xDu : 0u;
    TWKCPUDetect::Registers& leaf1 = cpu.leaf (1);
    const std::uint32_t edxBits[] = { kBaselineEdx, kSSE2Edx };
    const std::uint32_t ecxBits[] = { kSSE3Ecx, kSSSE3Ecx, kSSE41Ecx, kSSE42PopcntEcx, kOSXSAVEAndAVXEcx };
    // Levels are cumulative. Level 5 takes both EDX entries here and the first three ECX entries
    // below, up to SSE4.1.
    for (int i = 0; i < 2 && i < level; ++i)
        leaf1.edx |= edxBits[i];
    for (int i = 0; i < 5 && i + 2 < level; ++i)
        leaf1.ecx |= ecxBits[i];
    if (fma3)
        leaf1.ecx |= kFMA3Ecx;
    // AVX also needs the operating system's consent, given through XCR0. Level 9 extends this 0x7
    // to 0xE7.
    if (level >= 7)
    {
        cpu.xcr0 = kX87SseAvxState;
        cpu.leaf (0xD).eax = kX87SseAvxState;
    }
    if (level >= 8)
        cpu.leaf (7).ebx |= kAVX2Ebx;
    if (level >= 9)
    {
        cpu.leaf (7).ebx |= kAVX512FEbx;
        cpu.leaf (0xD).eax |= kAVX512State;
        cpu.xcr0 |= kAVX512State;
    }
    return cpu;
}

TWKCPUDetect::Registers FakeCPU::cpuid (std::uint32_t leafNumber, std::uint32_t subleaf) const
{
    ++numCpuidCalls;
    const auto found = leaves.find ({ leafNumber, subleaf });
    return found != leaves.end() ? found->second : TWKCPUDetect::Registers {};
}

std::uint64_t FakeCPU::xgetbv (std::uint32_t) const
{
    ++numXgetbvCalls;
    return xcr0;
}

ScopedFakeCPU::ScopedFakeCPU (const FakeCPU& cpu) { TWKCPUDetect::setProbeForTesting (&cpu); }

ScopedFakeCPU::~ScopedFakeCPU()
{
    // The probe is removed first, so that the reload does not consult the fake.
    TWKCPUDetect::setProbeForTesting (nullptr);
    vTWK_initialiseAtLoad();
}
