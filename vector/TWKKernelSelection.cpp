#include "vector/TWKKernelSelection.h"

#include "platform/accelerate/vDSPPassSet.h"
#include "vector/TWKCPUDetect.h"
#include "vector/kernels/TWKSIMD.h"

#include <cstring>
#include <stdexcept>

namespace
{
constexpr unsigned kMaxErrorTextLength = 127;

// Constant-initialised, so it holds before vTWK_simd's dynamic initialiser
// below writes it.
char loadErrorText[kMaxErrorTextLength + 1] = {};

void recordLoadError (const char* text)
{
    std::strncpy (loadErrorText, text, kMaxErrorTextLength);
    loadErrorText[kMaxErrorTextLength] = '\0';
}

TWKSIMD* newKernelFor (int level, bool useFMA)
{
    // A class a build leaves out would be stood in for by the best complete
    // class that runs wherever the table's class runs.
    return vTWK_createKernel (vTWK_selectableKernelClass (vTWK_selectKernelClass (level, useFMA))).release();
}

bool processorHasFMA3()
{
    // hasFMA3 is 0 below level 7 without executing CPUID.
    return TWKCPUDetect::hasFMA3() != 0;
}

/** The platform's wide passes follow the kernel object that becomes active,
    so that what runs is decided in this one place. */
std::unique_ptr<TWKSIMD> withPassesFollowing (std::unique_ptr<TWKSIMD> kernel) noexcept
{
    vDSP_setPassSet (vTWK_kernelClassUsesAVX2 (vTWK_kernelClassOf (kernel.get())) ? vDSP_PassSet::avx2
                                                                                   : vDSP_PassSet::baseline);
    return kernel;
}

// The load-time failure (a processor below SSE4.1) stops here: an exception
// escaping a static initialiser would end the host process.
std::unique_ptr<TWKSIMD> defaultKernelOrNone() noexcept
{
    try
    {
        std::unique_ptr<TWKSIMD> kernel = withPassesFollowing (vTWK_createDefaultSIMD());
        loadErrorText[0] = '\0';
        return kernel;
    }
    catch (const std::exception& e)
    {
        recordLoadError (e.what());
    }
    catch (...)
    {
        recordLoadError ("vTWK: kernel selection failed");
    }
    return withPassesFollowing (nullptr);
}
} // namespace

std::unique_ptr<TWKSIMD> vTWK_simd = defaultKernelOrNone();

std::unique_ptr<TWKSIMD> vTWK_createDefaultSIMD()
{
    const int level = TWKCPUDetect::instrset_detect();
    const bool fma3 = processorHasFMA3();
    if (level < 5)
        throw std::runtime_error ("vTWK: CPU does not support SSE3");
    return std::unique_ptr<TWKSIMD> (newKernelFor (level, fma3));
}

bool vTWK_initialiseAtLoad() noexcept
{
    vTWK_simd = defaultKernelOrNone();
    return vTWK_isUsable();
}

bool vTWK_isUsable() noexcept { return vTWK_simd != nullptr; }

const char* vTWK_loadErrorText() noexcept { return loadErrorText; }

TWKSIMD* GetSIMDFor (int level, bool useFMA)
{
    if (level < 5)
        return nullptr;
    return newKernelFor (level, useFMA);
}

bool vTWK_vSSETestInit (int level, bool useFMA)
{
    if (TWKCPUDetect::instrset_detect() < level)
        return false;
    if (useFMA && ! processorHasFMA3())
        return false;
    if (level < 5)
        return false;
    // Created before the swap: if new throws, the active object stays.
    std::unique_ptr<TWKSIMD> replacement (GetSIMDFor (level, useFMA));
    vTWK_simd = withPassesFollowing (std::move (replacement));
    return true;
}

bool vTWK_wrapperReset()
{
    return vTWK_vSSETestInit (TWKCPUDetect::instrset_detect(), processorHasFMA3());
}

void vTWK_vInit() {}

unsigned vTWK_alignment() { return vTWK_simd->getAlignment(); }

bool vTWK_forceKernelClassForTesting (TWKKernelClass kernelClass)
{
    if (! vTWK_isKernelClassBuilt (kernelClass) || ! vTWK_canRunKernelClass (kernelClass))
        return false;
    vTWK_simd = withPassesFollowing (vTWK_createKernel (kernelClass));
    return true;
}
