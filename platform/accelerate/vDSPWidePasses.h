#pragma once

/** How a translation unit builds a pass twice and runs the copy that the pass
    set names (vDSPPassSet.h): the pass is a function template marked
    VDSP_PASS_INLINE, and vdsp_wide::run<pass> (args...) calls it, inlined into
    a baseline caller or into one compiled for AVX2. Everything here has
    internal linkage, so no AVX2 copy of a function is ever shared with
    baseline code through the linker.

    (A flag and not the compilers' function cloning, whose load-time resolvers
    crash in sanitized builds and which clang does not offer for templates.) */

#include "vDSPPassSet.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 #define VDSP_HAS_AVX2_PASSES 1
 #define VDSP_AVX2_TARGET __attribute__ ((target ("avx2")))
#else
 #define VDSP_HAS_AVX2_PASSES 0
 #define VDSP_AVX2_TARGET
#endif

// A pass must be inlined into each copy to be built for its instruction set.
#define VDSP_PASS_INLINE __attribute__ ((always_inline)) inline

namespace // NOLINT: internal linkage on purpose, see above
{
namespace vdsp_wide
{
template <auto pass, typename... Args>
VDSP_AVX2_TARGET auto runOnAvx2 (Args... args) noexcept
{
    return pass (args...);
}

/** pass (args...) in the copy the pass set names. */
template <auto pass, typename... Args>
inline auto run (Args... args) noexcept
{
    if (VDSP_HAS_AVX2_PASSES && vDSP_getPassSet() == vDSP_PassSet::avx2)
        return runOnAvx2<pass> (args...);
    return pass (args...);
}
} // namespace vdsp_wide
} // namespace
