#pragma once

#include "vector/TWKCPUDetect.h"

#include <cstdint>
#include <map>
#include <utility>

/** A processor profile for TWKCPUDetect: answers CPUID from a table (zeros
    for leaves it lacks) and XGETBV from one XCR0 value, and counts the
    instructions it was asked to execute. */
class FakeCPU final : public TWKCPUDetect::Probe
{
public:
    /** A profile that detects as `level` (0 to 9), with FMA3 reported in CPUID
        leaf 1 when `fma3` is set, whatever the level. */
    static FakeCPU atLevel (int level, bool fma3);

    TWKCPUDetect::Registers cpuid (std::uint32_t leaf, std::uint32_t subleaf) const override;
    std::uint64_t xgetbv (std::uint32_t index) const override;

    TWKCPUDetect::Registers& leaf (std::uint32_t leafNumber, std::uint32_t subleaf = 0) { return leaves[{ leafNumber, subleaf }]; }

    std::uint64_t xcr0 = 0;
    mutable int numCpuidCalls = 0;
    mutable int numXgetbvCalls = 0;

private:
    std::map<std::pair<std::uint32_t, std::uint32_t>, TWKCPUDetect::Registers> leaves;
};

/** Routes detection through a fake processor for one scope; afterwards the
    real processor is detected again and the library reloaded for it. */
class ScopedFakeCPU
{
public:
    explicit ScopedFakeCPU (const FakeCPU& cpu);
    ~ScopedFakeCPU();

    ScopedFakeCPU (const ScopedFakeCPU&) = delete;
    ScopedFakeCPU& operator= (const ScopedFakeCPU&) = delete;
};
