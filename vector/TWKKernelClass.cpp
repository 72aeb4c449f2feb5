#include "vector/TWKKernelClass.h"

#include "vector/TWKCPUDetect.h"
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKSSE41.h"

namespace
{
template <class Kernel>
TWKSIMD* create()
{
    return new Kernel();
}

template <class Kernel>
bool isInstance (const TWKSIMD* kernel)
{
    return dynamic_cast<const Kernel*> (kernel) != nullptr;
}

struct KernelClassEntry
{
    TWKKernelClass kernelClass;
    const char* name;
    int minimumLevel;
    bool needsFMA3;
    TWKSIMD* (*create)();  // null while the class is not built
    bool (*isInstance) (const TWKSIMD*);
};

// Best first; each class needs a superset of what the ones below it need, so
// the first row whose needs are met is the selection table's class, and
// falling down the list never picks a class the processor cannot run.
// Building a class means filling its two functions here (and its include),
// once it runs a kernel of its own in every slot: a built class is complete
// and selectable.
constexpr KernelClassEntry kKernelClasses[] = {
    { TWKKernelClass::AVX512F, "TWKAVX512F", 9, true, &create<TWKAVX512F>, &isInstance<TWKAVX512F> },
    { TWKKernelClass::AVX2FMA, "TWKAVX2FMA", 8, true, &create<TWKAVX2FMA>, &isInstance<TWKAVX2FMA> },
    { TWKKernelClass::AVXFMA, "TWKAVXFMA", 7, true, &create<TWKAVXFMA>, &isInstance<TWKAVXFMA> },
    { TWKKernelClass::AVX, "TWKAVX", 7, false, &create<TWKAVX>, &isInstance<TWKAVX> },
    { TWKKernelClass::SSE41, "TWKSSE41", 5, false, &create<TWKSSE41>, &isInstance<TWKSSE41> },
};

const KernelClassEntry* entryFor (TWKKernelClass kernelClass)
{
    for (const KernelClassEntry& entry : kKernelClasses)
        if (entry.kernelClass == kernelClass)
            return &entry;
    return nullptr;
}
} // namespace

TWKKernelClass vTWK_selectKernelClass (int level, bool useFMA) noexcept
{
    for (const KernelClassEntry& entry : kKernelClasses)
        if (level >= entry.minimumLevel && (useFMA || ! entry.needsFMA3))
            return entry.kernelClass;
    return TWKKernelClass::none;
}

const char* vTWK_kernelClassName (TWKKernelClass kernelClass) noexcept
{
    const KernelClassEntry* entry = entryFor (kernelClass);
    return entry != nullptr ? entry->name : "none";
}

bool vTWK_isKernelClassBuilt (TWKKernelClass kernelClass) noexcept
{
    const KernelClassEntry* entry = entryFor (kernelClass);
    return entry != nullptr && entry->create != nullptr;
}

bool vTWK_isKernelClassComplete (TWKKernelClass kernelClass) noexcept
{
    return vTWK_isKernelClassBuilt (kernelClass);
}

TWKKernelClass vTWK_selectableKernelClass (TWKKernelClass wanted) noexcept
{
    bool atOrBelowWanted = false;
    for (const KernelClassEntry& entry : kKernelClasses)
    {
        atOrBelowWanted = atOrBelowWanted || entry.kernelClass == wanted;
        if (atOrBelowWanted && vTWK_isKernelClassComplete (entry.kernelClass))
            return entry.kernelClass;
    }
    return TWKKernelClass::none;
}

bool vTWK_canRunKernelClass (TWKKernelClass kernelClass) noexcept
{
    const KernelClassEntry* entry = entryFor (kernelClass);
    if (entry == nullptr || TWKCPUDetect::instrset_detect() < entry->minimumLevel)
        return false;
    return ! entry->needsFMA3 || TWKCPUDetect::hasFMA3() != 0;
}

bool vTWK_kernelClassUsesAVX2 (TWKKernelClass kernelClass) noexcept
{
    constexpr int avx2Level = 8;
    const KernelClassEntry* entry = entryFor (kernelClass);
    return entry != nullptr && entry->minimumLevel >= avx2Level;
}

TWKKernelClass vTWK_kernelClassOf (const TWKSIMD* kernel) noexcept
{
    if (kernel != nullptr)
        for (const KernelClassEntry& entry : kKernelClasses)
            if (entry.isInstance != nullptr && entry.isInstance (kernel))
                return entry.kernelClass;
    return TWKKernelClass::none;
}

std::unique_ptr<TWKSIMD> vTWK_createKernel (TWKKernelClass kernelClass)
{
    const KernelClassEntry* entry = entryFor (kernelClass);
    if (entry == nullptr || entry->create == nullptr)
        return nullptr;
    return std::unique_ptr<TWKSIMD> (entry->create());
}
