// The lane vocabulary of the double-precision kernels that TWKAVX2FMA and
// TWKAVXFMA share (and TWKAVX512F where it keeps their 256-bit loops):
// loads, stores, arithmetic, fused multiply-adds, comparisons and selection
// on four doubles, under the names of TWKAVX2FMALanes.h, so that the fused
// kernel bodies run on it unchanged. Private to the TWKAVXFMADouble*.cpp
// files.
//
// The kernels must run on processors with AVX and FMA3 but without AVX2, so
// this header refuses any build that enables AVX2: broadcasts, lane
// reversals and every other move are built from AVX instructions, which move
// the same bits as the AVX2 ones would. Everything sits in an anonymous
// namespace and nothing here is a namespace-scope vector or a
// standard-library template, for the reasons TWKAVX2FMALanes.h gives.
//
// Products and sums round on their own (-ffp-contract=off); mulAdd,
// negMulAdd, mulSub and mulSubAdd are the only fused operations, used exactly
// where a kernel's contract fuses.
#pragma once

#if ! defined(__AVX__) || ! defined(__FMA__) || defined(__AVX2__) || defined(__AVX512F__)
#error "TWKAVXFMADoubleLanes.h belongs to the TWKAVXFMADouble kernel files, which are compiled with -mavx -mfma and nothing wider"
#endif

#define TWK_KERNEL_LANES_INCLUDED 1

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace
{
template <typename T>
struct Lanes;

/** Four doubles. The scalar overloads compute one element the way one lane
    does, for the tails. */
template <>
struct Lanes<double>
{
    using Scalar = double;
    using Vector = __m256d;
    static constexpr unsigned numLanes = 4;

    static Vector loadAligned (const double* p) { return _mm256_load_pd (p); }
    static Vector loadUnaligned (const double* p) { return _mm256_loadu_pd (p); }
    static void storeAligned (double* p, Vector v) { _mm256_store_pd (p, v); }
    static void storeUnaligned (double* p, Vector v) { _mm256_storeu_pd (p, v); }
    static Vector loadOne (const double* p) { return _mm256_zextpd128_pd256 (_mm_load_sd (p)); }
    // p[3], p[2], p[1], p[0]: a filter read backwards. AVX has no cross-lane
    // permute of single doubles: the halves trade places, then each half
    // swaps its two doubles.
    static Vector loadReversed (const double* p)
    {
        const Vector v = _mm256_loadu_pd (p);
        return _mm256_permute_pd (_mm256_permute2f128_pd (v, v, 1), 0x5);
    }
    static constexpr bool gathersTables = false;
    static void storeOne (double* p, Vector v) { _mm_store_sd (p, _mm256_castpd256_pd128 (v)); }

    static Vector zero() { return _mm256_setzero_pd(); }
    static Vector broadcast (double s) { return _mm256_set1_pd (s); }
    static Vector single (double s) { return _mm256_zextpd128_pd256 (_mm_set_sd (s)); }
    static double first (Vector v) { return _mm256_cvtsd_f64 (v); }
    static Vector signMask() { return _mm256_set1_pd (-0.0); }
    static Vector magnitudeMask() { return _mm256_castsi256_pd (_mm256_set1_epi64x (0x7FFFFFFFFFFFFFFF)); }

    static Vector add (Vector a, Vector b) { return _mm256_add_pd (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm256_sub_pd (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm256_mul_pd (a, b); }
    static Vector div (Vector a, Vector b) { return _mm256_div_pd (a, b); }
    static double add (double a, double b) { return a + b; }
    static double sub (double a, double b) { return a - b; }
    static double mul (double a, double b) { return a * b; }
    static double div (double a, double b) { return a / b; }
    static Vector mulAdd (Vector a, Vector b, Vector c) { return _mm256_fmadd_pd (a, b, c); }
    static Vector negMulAdd (Vector a, Vector b, Vector c) { return _mm256_fnmadd_pd (a, b, c); }
    static double mulAdd (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }
    static double negMulAdd (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fnmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }
    static Vector mulSub (Vector a, Vector b, Vector c) { return _mm256_fmsub_pd (a, b, c); }
    static double mulSub (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fmsub_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }

    static Vector realsDuplicated (Vector a) { return _mm256_movedup_pd (a); }
    static Vector imagsDuplicated (Vector a) { return _mm256_permute_pd (a, 0xF); }
    static Vector pairsSwapped (Vector a) { return _mm256_permute_pd (a, 0x5); }
    static Vector mulSubAdd (Vector a, Vector b, Vector c) { return _mm256_fmaddsub_pd (a, b, c); }

    static Vector floor (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_NEG_INF); }
    static Vector trunc (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_ZERO); }
    static double floor (double a) { return _mm_cvtsd_f64 (_mm_round_sd (_mm_setzero_pd(), _mm_set_sd (a), _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC)); }
    static double trunc (double a) { return _mm_cvtsd_f64 (_mm_round_sd (_mm_setzero_pd(), _mm_set_sd (a), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)); }
    static int truncateToInt (double s) { return _mm_cvttsd_si32 (_mm_set_sd (s)); }

    static Vector nearest (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }

    static Vector max (Vector a, Vector b) { return _mm256_max_pd (a, b); }
    static Vector min (Vector a, Vector b) { return _mm256_min_pd (a, b); }
    static Vector lessEqual (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_LE_OQ); }
    static Vector less (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_LT_OQ); }
    static Vector unordered (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_UNORD_Q); }
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm256_blendv_pd (whenClear, whenSet, mask); }

    static Vector bitAnd (Vector a, Vector b) { return _mm256_and_pd (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm256_andnot_pd (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm256_or_pd (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm256_xor_pd (a, b); }

    // Summed (s0 + s1) + (s2 + s3).
    static double horizontalSum (Vector v)
    {
        alignas (32) double s[4];
        _mm256_store_pd (s, v);
        return (s[0] + s[1]) + (s[2] + s[3]);
    }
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
