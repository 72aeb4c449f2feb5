// The lane vocabulary of TWKAVX: loads, stores, arithmetic, comparisons and
// selection on 256-bit vectors, under the same names as TWKSSE41Lanes.h, so
// that the shared kernel bodies (TWKKernelBodies*.h) run unchanged on either.
// Private to the class: only the TWKAVX*.cpp files include it.
//
// Everything sits in an anonymous namespace, for the reasons TWKSSE41Lanes.h
// gives: each kernel file keeps its own copy, which the linker can never swap
// for a baseline or differently compiled one. Constants are built inside the
// functions that use them. Two classes' lane headers in one file fail to
// compile: both define Lanes.
//
// The class has no fused multiply-add, and AVX has no 256-bit integer
// arithmetic: the guard below refuses any build that would let the compiler
// fuse a product or reach for AVX2, so every product and sum here rounds on
// its own and the integer kernels stay on 128-bit halves.
//
// TWKAVXFMA's float kernels are TWKAVX's with listed products fused: its
// lanes header (TWKAVXFMALanes.h) includes this one with
// TWK_AVX_LANES_FUSE_LISTED_PRODUCTS defined, which adds the fused
// operations to Lanes<float>, marks it fusesListedProducts for the kernel
// bodies (TWKKernelBodiesCommon.h) and leaves out the double and integer
// lanes, whose kernels that class takes from elsewhere.
#pragma once

#if defined(TWK_AVX_LANES_FUSE_LISTED_PRODUCTS)
#if ! defined(__AVX__) || ! defined(__FMA__) || defined(__AVX2__) || defined(__AVX512F__)
#error "TWKAVXLanes.h with fused products belongs to the TWKAVXFMA kernel files, which are compiled with -mavx -mfma and nothing wider"
#endif
#elif ! defined(__AVX__) || defined(__AVX2__) || defined(__FMA__) || defined(__AVX512F__)
#error "TWKAVXLanes.h belongs to the TWKAVX kernel files, which are compiled with -mavx and nothing wider"
#endif

#define TWK_KERNEL_LANES_INCLUDED 1

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace
{
template <typename T>
struct Lanes;

/** Eight floats. The scalar overloads of the arithmetic compute one element
    the way one lane does, for the tails of the elementwise kernels. */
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
    static Vector loadOne (const float* p) { return _mm256_insertf128_ps (_mm256_setzero_ps(), _mm_load_ss (p), 0); }
    static void storeOne (float* p, Vector v) { _mm_store_ss (p, _mm256_castps256_ps128 (v)); }
    // The eight elements ending at `last`, last one first.
    static Vector loadReversed (const float* last)
    {
        const Vector v = _mm256_loadu_ps (last - 7);
        const Vector halvesSwapped = _mm256_permute2f128_ps (v, v, 1);
        return _mm256_permute_ps (halvesSwapped, _MM_SHUFFLE (0, 1, 2, 3));
    }
    static Vector gather (const float* p, std::ptrdiff_t stride)
    {
        return _mm256_setr_ps (p[0], p[stride], p[2 * stride], p[3 * stride], p[4 * stride], p[5 * stride], p[6 * stride], p[7 * stride]);
    }

    static Vector zero() { return _mm256_setzero_ps(); }
    static Vector broadcast (float s) { return _mm256_set1_ps (s); }
    static Vector single (float s) { return _mm256_setr_ps (s, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }
    static float first (Vector v) { return _mm256_cvtss_f32 (v); }
    static Vector signMask() { return _mm256_set1_ps (-0.0f); }
    static Vector magnitudeMask() { return _mm256_castsi256_ps (_mm256_set1_epi32 (0x7FFFFFFF)); }
    // The largest float below one half: x plus this, truncated, rounds x half
    // away from zero without the carry that adding exactly 0.5 can cause.
    static Vector justBelowHalf() { return _mm256_set1_ps (0x1.fffffep-2f); }

    static Vector add (Vector a, Vector b) { return _mm256_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm256_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm256_mul_ps (a, b); }
    static Vector div (Vector a, Vector b) { return _mm256_div_ps (a, b); }
    static float add (float a, float b) { return a + b; }
    static float sub (float a, float b) { return a - b; }
    static float mul (float a, float b) { return a * b; }
    static float div (float a, float b) { return a / b; }
    // vmaxps/vminps return the second operand unless the comparison holds, so
    // a NaN in either operand, and equal values (+0 and -0), give b.
    static Vector max (Vector a, Vector b) { return _mm256_max_ps (a, b); }
    static Vector min (Vector a, Vector b) { return _mm256_min_ps (a, b); }
    static Vector floor (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Vector trunc (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static Vector nearest (Vector a) { return _mm256_round_ps (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    // Toward zero; NaN and values outside the int range give -2^31.
    static int truncateToInt (float s) { return _mm_cvttss_si32 (_mm_set_ss (s)); }

    // Interleaved pairs (re, im): the real parts in both lanes of each pair,
    // the imaginary parts likewise, and each pair with its lanes swapped.
    static Vector realsDuplicated (Vector a) { return _mm256_moveldup_ps (a); }
    static Vector imagsDuplicated (Vector a) { return _mm256_movehdup_ps (a); }
    static Vector pairsSwapped (Vector a) { return _mm256_permute_ps (a, _MM_SHUFFLE (2, 3, 0, 1)); }
    // Subtracts in the real lanes, adds in the imaginary lanes.
    static Vector subAdd (Vector a, Vector b) { return _mm256_addsub_ps (a, b); }

    // Comparisons give all-ones lanes where they hold; NaN compares false.
    static Vector equal (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_EQ_OQ); }
    static Vector less (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_LT_OS); }
    static Vector greaterEqual (Vector a, Vector b) { return _mm256_cmp_ps (a, b, _CMP_GE_OS); }
    static bool any (Vector mask) { return _mm256_movemask_ps (mask) != 0; }

    static Vector bitAnd (Vector a, Vector b) { return _mm256_and_ps (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm256_andnot_ps (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm256_or_ps (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm256_xor_ps (a, b); }
    /** mask ? whenSet : whenClear, lane by lane, in the order of the
        conditional operator, as in every class. Only the sign bit of each
        mask lane counts, as a comparison's result gives. */
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm256_blendv_ps (whenClear, whenSet, mask); }

    // Summed ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7)).
    static float horizontalSum (Vector v)
    {
        alignas (32) float s[8];
        _mm256_store_ps (s, v);
        return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    }

    /** horizontalSum of each of the eight vectors from v into out[0..7], the
        additions of the eight side by side. */
    static void horizontalSums (const Vector* v, float* out)
    {
        // Per 128-bit half: a's two pair sums, then b's.
        const auto pairSums = [] (Vector a, Vector b) {
            return _mm256_add_ps (_mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)), _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
        };
        // Low halves: (s0 + s1) + (s2 + s3) of four vectors; high halves the
        // same of s4 .. s7.
        const Vector first = pairSums (pairSums (v[0], v[1]), pairSums (v[2], v[3]));
        const Vector second = pairSums (pairSums (v[4], v[5]), pairSums (v[6], v[7]));
        _mm256_storeu_ps (out, _mm256_add_ps (_mm256_permute2f128_ps (first, second, 0x20), _mm256_permute2f128_ps (first, second, 0x31)));
    }

#if defined(TWK_AVX_LANES_FUSE_LISTED_PRODUCTS)
    // a × b + c, c − a × b and a × b − c, each rounded once; a × b − c in
    // the real lanes of interleaved complex values and a × b + c in the
    // imaginary ones, rounded once.
    static constexpr bool fusesListedProducts = true;
    static Vector mulAdd (Vector a, Vector b, Vector c) { return _mm256_fmadd_ps (a, b, c); }
    static Vector negMulAdd (Vector a, Vector b, Vector c) { return _mm256_fnmadd_ps (a, b, c); }
    static Vector mulSub (Vector a, Vector b, Vector c) { return _mm256_fmsub_ps (a, b, c); }
    static Vector mulSubAdd (Vector a, Vector b, Vector c) { return _mm256_fmaddsub_ps (a, b, c); }
    static float mulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    static float negMulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fnmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    static float mulSub (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmsub_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
#endif
};

#if ! defined(TWK_AVX_LANES_FUSE_LISTED_PRODUCTS)

/** Four doubles; the same operations as Lanes<float>. */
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
    static Vector loadOne (const double* p) { return _mm256_insertf128_pd (_mm256_setzero_pd(), _mm_load_sd (p), 0); }
    static void storeOne (double* p, Vector v) { _mm_store_sd (p, _mm256_castpd256_pd128 (v)); }
    static Vector loadReversed (const double* last)
    {
        const Vector v = _mm256_loadu_pd (last - 3);
        const Vector halvesSwapped = _mm256_permute2f128_pd (v, v, 1);
        return _mm256_permute_pd (halvesSwapped, 0x5);
    }
    static Vector gather (const double* p, std::ptrdiff_t stride) { return _mm256_setr_pd (p[0], p[stride], p[2 * stride], p[3 * stride]); }

    static Vector zero() { return _mm256_setzero_pd(); }
    static Vector broadcast (double s) { return _mm256_set1_pd (s); }
    static Vector single (double s) { return _mm256_setr_pd (s, 0.0, 0.0, 0.0); }
    static double first (Vector v) { return _mm256_cvtsd_f64 (v); }
    static Vector signMask() { return _mm256_set1_pd (-0.0); }
    static Vector magnitudeMask() { return _mm256_castsi256_pd (_mm256_set1_epi64x (0x7FFFFFFFFFFFFFFF)); }
    static Vector justBelowHalf() { return _mm256_set1_pd (0x1.fffffffffffffp-2); }

    static Vector add (Vector a, Vector b) { return _mm256_add_pd (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm256_sub_pd (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm256_mul_pd (a, b); }
    static Vector div (Vector a, Vector b) { return _mm256_div_pd (a, b); }
    static double add (double a, double b) { return a + b; }
    static double sub (double a, double b) { return a - b; }
    static double mul (double a, double b) { return a * b; }
    static double div (double a, double b) { return a / b; }
    static Vector max (Vector a, Vector b) { return _mm256_max_pd (a, b); }
    static Vector min (Vector a, Vector b) { return _mm256_min_pd (a, b); }
    static Vector floor (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Vector trunc (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    static Vector nearest (Vector a) { return _mm256_round_pd (a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC); }
    static int truncateToInt (double s) { return _mm_cvttsd_si32 (_mm_set_sd (s)); }

    // Within each 128-bit half: (re, re), (im, im) and (im, re).
    static Vector realsDuplicated (Vector a) { return _mm256_movedup_pd (a); }
    static Vector imagsDuplicated (Vector a) { return _mm256_permute_pd (a, 0xF); }
    static Vector pairsSwapped (Vector a) { return _mm256_permute_pd (a, 0x5); }
    static Vector subAdd (Vector a, Vector b) { return _mm256_addsub_pd (a, b); }

    static Vector equal (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_EQ_OQ); }
    static Vector less (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_LT_OS); }
    static Vector greaterEqual (Vector a, Vector b) { return _mm256_cmp_pd (a, b, _CMP_GE_OS); }
    static bool any (Vector mask) { return _mm256_movemask_pd (mask) != 0; }

    static Vector bitAnd (Vector a, Vector b) { return _mm256_and_pd (a, b); }
    static Vector bitAndNot (Vector notThis, Vector b) { return _mm256_andnot_pd (notThis, b); }
    static Vector bitOr (Vector a, Vector b) { return _mm256_or_pd (a, b); }
    static Vector bitXor (Vector a, Vector b) { return _mm256_xor_pd (a, b); }
    static Vector select (Vector mask, Vector whenSet, Vector whenClear) { return _mm256_blendv_pd (whenClear, whenSet, mask); }

    // Summed (s0 + s1) + (s2 + s3).
    static double horizontalSum (Vector v)
    {
        alignas (32) double s[4];
        _mm256_store_pd (s, v);
        return (s[0] + s[1]) + (s[2] + s[3]);
    }

    /** horizontalSum of each of the four vectors from v into out[0..3]. */
    static void horizontalSums (const Vector* v, double* out)
    {
        // s0 + s1 of a, of b, then s2 + s3 of a, of b; the same of c and d.
        const Vector ab = _mm256_add_pd (_mm256_unpacklo_pd (v[0], v[1]), _mm256_unpackhi_pd (v[0], v[1]));
        const Vector cd = _mm256_add_pd (_mm256_unpacklo_pd (v[2], v[3]), _mm256_unpackhi_pd (v[2], v[3]));
        _mm256_storeu_pd (out, _mm256_add_pd (_mm256_permute2f128_pd (ab, cd, 0x20), _mm256_permute2f128_pd (ab, cd, 0x31)));
    }
};

/** Four ints on 128-bit vectors: AVX has no 256-bit integer arithmetic. The
    integer kernels run four of these per block and keep the class's 32-byte
    alignment test. Arithmetic wraps around in two's complement; the packed
    low multiply keeps the low 32 bits of each product, as the scalar
    overloads do. */
template <>
struct Lanes<int>
{
    using Scalar = int;
    using Vector = __m128i;
    static constexpr unsigned numLanes = 4;

    static Vector loadAligned (const int* p) { return _mm_load_si128 (reinterpret_cast<const __m128i*> (p)); }
    static Vector loadUnaligned (const int* p) { return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p)); }
    static void storeAligned (int* p, Vector v) { _mm_store_si128 (reinterpret_cast<__m128i*> (p), v); }
    static void storeUnaligned (int* p, Vector v) { _mm_storeu_si128 (reinterpret_cast<__m128i*> (p), v); }
    static Vector broadcast (int s) { return _mm_set1_epi32 (s); }

    static Vector add (Vector a, Vector b) { return _mm_add_epi32 (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm_mullo_epi32 (a, b); }
    static int add (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) + static_cast<std::uint32_t> (b)); }
    static int mul (int a, int b) { return static_cast<int> (static_cast<std::uint32_t> (a) * static_cast<std::uint32_t> (b)); }
};

#endif

/** True when every array starts on a 32-byte boundary: one test per call picks
    the loop copy. */
template <typename... Elements>
bool allAligned (const Elements*... arrays)
{
    constexpr std::uintptr_t alignmentMask = 31;
    return ((reinterpret_cast<std::uintptr_t> (arrays) | ... | std::uintptr_t (0)) & alignmentMask) == 0;
}
} // namespace
