// lumenfold-vecinfo: prints what the vector library detected and chose for
// this processor. Exits with 1 when the library cannot run here.
#include "vector/TWKCPUDetect.h"
#include "vector/TWKKernelClass.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <cstdio>

int main()
{
    // The raw level and the FMA3 flag are kept because the kernel choice further down is made from
    // these two values alone.
    const int level = TWKCPUDetect::instrset_detect();
    const bool fma3 = TWKCPUDetect::hasFMA3() != 0;
    std::printf ("instruction-set level: %d (%s)\n", level, TWKCPUDetect::levelName (level));
    std::printf ("FMA3: %s\n", fma3 ? "yes" : "no");

    // This check stands before every use of vTWK_simd. When it fails, the two detection lines are
    // already out, the error text follows and the exit code is 1.
    if (! vTWK_isUsable())
    {
        std::printf ("kernel class: none (%s)\n", vTWK_loadErrorText());
        return 1;
    }

    const TWKKernelClass selected = vTWK_selectKernelClass (level, fma3);
    const TWKKernelClass active = vTWK_kernelClassOf (vTWK_simd.get());
    std::printf ("selected kernel class: %s\n", vTWK_kernelClassName (selected));
    if (active != selected)
        std::printf ("active kernel class: %s (%s is not built)\n", vTWK_kernelClassName (active), vTWK_kernelClassName (selected));
    else
        std::printf ("active kernel class: %s\n", vTWK_kernelClassName (active));

    // These null pointers carry a type and no data: they tell getNumParallel whether to count
    // float or double lanes.
    const float* floatLanes = nullptr;
    const double* doubleLanes = nullptr;
    std::printf ("alignment: %u bytes\n", vTWK_alignment());
    std::printf ("lanes per vector: %u float, %u double\n", vTWK_simd->getNumParallel (floatLanes), vTWK_simd->getNumParallel (doubleLanes));
    return 0;
}
