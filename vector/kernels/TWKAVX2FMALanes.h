// The lane vocabulary of TWKAVX2FMA's float and integer kernels: loads,
// stores, arithmetic, fused multiply-adds, comparisons and selection on
// 256-bit vectors, under the same names as the other classes' lane headers,
// so that a kernel body reads the same in each class. Private to the class:
// only the TWKAVX2FMA*.cpp files include it. The class's double kernels are
// the ones it shares with TWKAVXFMA, built from AVX and FMA3 alone on
// TWKAVXFMADoubleLanes.h.
//
// Everything sits in an anonymous namespace, for the reasons TWKSSE41Lanes.h
// gives: each kernel file keeps its own copy, which the linker can never swap
// for a baseline or differently compiled one, and nothing here uses a
// standard-library template (std::fma included: its out-of-line copy would
// carry FMA3 instructions). Constants are built inside the functions that use
// them, never as namespace-scope vectors, which would be initialised at load
// time on whatever processor that is. Two classes' lane headers in one file
// fail to compile: both define Lanes.
//
// Products and sums round on their own (-ffp-contract=off); mulAdd,
// negMulAdd, mulSub and mulSubAdd are the only fused operations, used exactly
// where a kernel's contract fuses.
#pragma once

#if ! defined(__AVX2__) || ! defined(__FMA__) || defined(__AVX512F__)
#error "TWKAVX2FMALanes.h belongs to the TWKAVX2FMA kernel files, which are compiled with -mavx2 -mfma and nothing wider"
#endif

#define TWK_KERNEL_LANES_INCLUDED 1

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace
{
template <typename T>
struct Lanes;

/** Eight floats. The scalar overloads compute one element the way one lane
    does, for the tails of the elementwise kernels. */
template <>
struct Lanes<float>
{
    using Scalar = float;
    using Vector = __m256;
    static constexpr unsigned numLanes = 8;

    static Vector loadAligned (const float* p) { return _mm256_load_ps (p); }
    static Vector loadUnaligned (const float* p) { return _mm256_loadu_ps (p); }
    static void storeAligned (float* p, Vector v) { _mm256_store_ps (p, v); }
    static void storeUnaligned (float* p, Vector v) { _mm256_storeu_ps (p, v); }
    // Element 0 alone; the other lanes are zero on load and untouched on store.
    static Vector loadOne (const float* p) { return _mm256_zextps128_ps256 (_mm_load_ss (p)); }
    // p[7], p[6], ..., p[0]: a filter read backwards.
    static Vector loadReversed (const float* p) { return _mm256_permutevar8x32_ps (_mm256_loadu_ps (p), _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0)); }
    // No gathers in this class: table neighbours are fetched one by one.
    static constexpr bool gathersTables = false;
    static void storeOne (float* p, Vector v) { _mm_store_ss (p, _mm256_castps256_ps128 (v)); }

    static Vector zero() { return _mm256_setzero_ps(); }
    static Vector broadcast (float s) { return _mm256_set1_ps (s); }
    static Vector single (float s) { return _mm256_zextps128_ps256 (_mm_set_ss (s)); }
    static float first (Vector v) { return _mm256_cvtss_f32 (v); }
    static Vector signMask() { return _mm256_set1_ps (-0.0f); }
    static Vector magnitudeMask() { return _mm256_castsi256_ps (_mm256_set1_epi32 (0x7FFFFFFF)); }

    static Vector add (Vector a, Vector b) { return _mm256_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm256_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm256_mul_ps (a, b); }
    static Vector div (Vector a, Vector b) { return _mm256_div_ps (a, b); }
    static float add (float a, float b) { return a + b; }
    static float sub (float a, float b) { return a - b; }
    static float mul (float a, float b) { return a * b; }
    static float div (float a, float b) { return a / b; }
    // a × b + c and c − a × b, each rounded once.
    static Vector mulAdd (Vector a, Vector b, Vector c) { return _mm256_fmadd_ps (a, b, c); }
    static Vector negMulAdd (Vector a, Vector b, Vector c) { return _mm256_fnmadd_ps (a, b, c); }
    static float mulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    static float negMulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fnmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    // a × b − c, rounded once.
    static Vector mulSub (Vector a, Vector b, Vector c) { return _mm256_fmsub_ps (a, b, c); }
    static float mulSub (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmsub_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }

    // Interleaved complex values, (re, im) pairs: each pair's real or
    // imaginary part in both of its lanes, the pair's parts swapped, and a × b
    // minus c in the real lanes, plus c in the imaginary ones, rounded once.
    static Vector realsDuplicated (Vector a) { return _mm256_moveldup_ps (a); }
    static Vector imagsDuplicated (Vector a) { return _mm256_movehdup_ps (a); }
    static Vector pairsSwapped (Vector a) { return _mm256_permute_ps (a, _MM_SHUFFLE (2, 3, 0, 1)); }
    static Vector mulSubAdd (Vector a, Vector b, Vector c) { return _mm256_fmaddsub_ps (a, b, c); }

    // Rounding to an integral value in a fixed direction, whatever MXCSR's
    // rounding control says. The vector forms report the inexact result in
    // MXCSR's precision flag, the scalar forms (tails) suppress it.
    static Vector floor (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_NEG_INF); }
    static Vector trunc (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_ZERO); }
    static float floor (float a) { return _mm_cvtss_f32 (_mm_round_ss (_mm_setzero_ps(), _mm_set_ss (a), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)); }
    static float trunc (float a) { return _mm_cvtss_f32 (_mm_round_ss (_mm_setzero_ps(), _mm_set_ss (a), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)); }
    // Toward zero; NaN and values outside the int range give -2^31.
    static int truncateToInt (float s) { return _mm_cvttss_si32 (_mm_set_ss (s)); }

    // Round to nearest, ties to even, whatever MXCSR's rounding control says.
    static Vector nearest (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }

    // vmaxps/vminps return the second operand unless the comparison holds, so
    // a NaN in either operand, and equal values (+0 and -0), give b.
    static Vector max (Vector a, Vector b) { return _mm256_max_ps (a, b); }
    static Vector min (Vector a, Vector b) { return _mm256_min_ps (a, b); }
    // Comparisons give all-ones lanes where they hold; an ordered one is false
    // when either side is a NaN.
    static Vector lessEqual (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_LE_OQ); }
    static Vector less (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_LT_OQ); }
    static Vector unordered (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_UNORD_Q); }
    /** mask ? whenSet : whenClear, lane by lane; only each mask lane's sign
        bit counts, as a comparison's result gives. */
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm256_blendv_ps (whenClear, whenSet, mask); }

    static Vector bitAnd (Vector a, Vector b) { return _mm256_and_ps (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm256_andnot_ps (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm256_or_ps (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm256_xor_ps (a, b); }

    // Summed ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7)).
    static float horizontalSum (Vector v)
    {
        alignas (32) float s[8];
        _mm256_store_ps (s, v);
        return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    }
};

/** Eight ints. Arithmetic wraps around in two's complement; the packed low
    multiply keeps the low 32 bits of each product, as the scalar overloads
    do. */
template <>
struct Lanes<int>
{
    using Scalar = int;
    using Vector = __m256i;
    static constexpr unsigned numLanes = 8;

    static Vector loadAligned (const int* p) { return _mm256_load_si256 (reinterpret_cast<const __m256i*> (p)); }
    static Vector loadUnaligned (const int* p) { return _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (p)); }
    static void storeAligned (int* p, Vector v) { _mm256_store_si256 (reinterpret_cast<__m256i*> (p), v); }
    static void storeUnaligned (int* p, Vector v) { _mm256_storeu_si256 (reinterpret_cast<__m256i*> (p), v); }
    static Vector broadcast (int s) { return _mm256_set1_epi32 (s); }

    static Vector add (Vector a, Vector b) { return _mm256_add_epi32 (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm256_mullo_epi32 (a, b); }
    static int add (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) + static_cast<std::uint32_t> (b)); }
    static int mul (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) * static_cast<std::uint32_t> (b)); }
};

/** True when every array starts on a 32-byte boundary: one test per call picks
    the loop copy. */
template <typename... Elements>
bool allAligned (const Elements*... arrays)
{
    constexpr std::uintptr_t alignmentMask = 31;
    return ((reinterpret_cast<std::uintptr_t> (arrays) | ... | std::uintptr_t (0)) & alignmentMask) == 0;
}
} // namespace
