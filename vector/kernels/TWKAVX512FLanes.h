// The lane vocabulary of TWKAVX512F's 512-bit kernels: loads, stores and
// arithmetic on 512-bit vectors, under the same names as the other classes'
// lane headers, so that a kernel body reads the same in each class. Private to
// the class: only the TWKAVX512F*.cpp files include it. (The class's 256-bit
// kernels are TWKAVX2FMA's loops and live in that class's file.)
//
// Everything sits in an anonymous namespace, for the reasons TWKSSE41Lanes.h
// gives: each kernel file keeps its own copy, which the linker can never swap
// for a baseline or differently compiled one, and nothing here uses a
// standard-library template. Constants are built inside the functions that use
// them, never as namespace-scope vectors, which would be initialised at load
// time on whatever processor that is. Two classes' lane headers in one file
// fail to compile: both define Lanes.
//
// Only AVX-512 Foundation: the guard refuses a build that would let the
// compiler reach for VL, DQ, BW or CD instructions.
#pragma once

#if ! defined(__AVX512F__) || ! defined(__FMA__) || defined(__AVX512VL__) || defined(__AVX512DQ__) || defined(__AVX512BW__) \
    || defined(__AVX512CD__)
#error "TWKAVX512FLanes.h belongs to the TWKAVX512F kernel files, which are compiled with -mavx2 -mfma -mavx512f and nothing wider"
#endif

#define TWK_KERNEL_LANES_INCLUDED 1

#include <cstdint>
#include <immintrin.h>

namespace
{
template <typename T>
struct Lanes;

/** Sixteen floats. The scalar overloads compute one element the way one lane
    does, for the tails of the elementwise kernels. */
template <>
struct Lanes<float>
{
    using Scalar = float;
    using Vector = __m512;
    static constexpr unsigned numLanes = 16;

    static Vector loadAligned (const float* p) { return _mm512_load_ps (p); }
    static Vector loadUnaligned (const float* p) { return _mm512_loadu_ps (p); }
    static void storeAligned (float* p, Vector v) { _mm512_store_ps (p, v); }
    static void storeUnaligned (float* p, Vector v) { _mm512_storeu_ps (p, v); }
    // Element 0 alone; the other lanes are zero on load and untouched on store.
    static Vector loadOne (const float* p) { return _mm512_zextps128_ps512 (_mm_load_ss (p)); }
    static void storeOne (float* p, Vector v) { *p = _mm512_cvtss_f32 (v); }

    static Vector broadcast (float s) { return _mm512_set1_ps (s); }

    static Vector add (Vector a, Vector b) { return _mm512_add_ps (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm512_sub_ps (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm512_mul_ps (a, b); }
    static Vector div (Vector a, Vector b) { return _mm512_div_ps (a, b); }
    static float add (float a, float b) { return a + b; }
    static float sub (float a, float b) { return a - b; }
    static float mul (float a, float b) { return a * b; }
    static float div (float a, float b) { return a / b; }
    // a × b + c, c − a × b and a × b − c, each rounded once; the scalar forms
    // for the tails.
    static Vector mulAdd (Vector a, Vector b, Vector c) { return _mm512_fmadd_ps (a, b, c); }
    static Vector negMulAdd (Vector a, Vector b, Vector c) { return _mm512_fnmadd_ps (a, b, c); }
    static Vector mulSub (Vector a, Vector b, Vector c) { return _mm512_fmsub_ps (a, b, c); }
    static float mulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    static float negMulAdd (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fnmadd_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }
    static float mulSub (float a, float b, float c) { return _mm_cvtss_f32 (_mm_fmsub_ss (_mm_set_ss (a), _mm_set_ss (b), _mm_set_ss (c))); }

    static Vector zero() { return _mm512_setzero_ps(); }

    // As vmaxps/vminps: the second operand unless the comparison holds, so a
    // NaN in either operand gives b. (Here and below the zero-masked forms
    // with every lane enabled: the plain forms pass GCC 12 an undefined
    // operand that it warns about.)
    static Vector max (Vector a, Vector b) { return _mm512_maskz_max_ps (0xFFFF, a, b); }
    static Vector min (Vector a, Vector b) { return _mm512_maskz_min_ps (0xFFFF, a, b); }
    // Toward zero whatever MXCSR's rounding control says.
    static Vector trunc (Vector a) { return _mm512_maskz_roundscale_ps (0xFFFF, a, _MM_FROUND_TO_ZERO); }

    /** The table entries at the whole positions `whole` (never negative, not
        NaN) and their upper neighbours, both indices clamped to `last` in
        the integer domain, so no lane reads past the table: one 16-lane
        gather on 32-bit indices for the lower entries, two 8-lane gathers on
        sign-extended 64-bit indices for the upper ones. `last` must fit a
        signed 32-bit index. */
    static constexpr bool gathersTables = true;
    static void gatherNeighbours (const float* table, std::uint32_t last, Vector whole, Vector& lower, Vector& upper)
    {
        constexpr __mmask16 all16 = 0xFFFF;
        constexpr __mmask8 all8 = 0xFF;
        const __m512i lastV = _mm512_set1_epi32 (static_cast<int> (last));
        const __m512i k = _mm512_maskz_min_epu32 (all16, _mm512_maskz_cvttps_epu32 (all16, whole), lastV);
        const __m512i above = _mm512_maskz_min_epu32 (all16, _mm512_add_epi32 (k, _mm512_set1_epi32 (1)), lastV);
        lower = _mm512_mask_i32gather_ps (_mm512_setzero_ps(), all16, k, table, 4);
        const __m512i aboveLow = _mm512_maskz_cvtepi32_epi64 (all8, _mm512_maskz_extracti64x4_epi64 (0xF, above, 0));
        const __m512i aboveHigh = _mm512_maskz_cvtepi32_epi64 (all8, _mm512_maskz_extracti64x4_epi64 (0xF, above, 1));
        const __m256 upperLow = _mm512_mask_i64gather_ps (_mm256_setzero_ps(), all8, aboveLow, table, 4);
        const __m256 upperHigh = _mm512_mask_i64gather_ps (_mm256_setzero_ps(), all8, aboveHigh, table, 4);
        upper = _mm512_castpd_ps (_mm512_maskz_insertf64x4 (all8, _mm512_maskz_insertf64x4 (all8, _mm512_setzero_pd(), _mm256_castps_pd (upperLow), 0), _mm256_castps_pd (upperHigh), 1));
    }

    // Lane j plus lane j + 8 first, then the eight sums
    // ((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7)). (Through memory:
    // this compiler's 512-to-256-bit casts warn of an undefined upper half.)
    static float horizontalSum (Vector v)
    {
        alignas (64) float c[16];
        _mm512_store_ps (c, v);
        float s[8];
        for (unsigned l = 0; l < 8; ++l)
            s[l] = c[l] + c[l + 8];
        return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
    }
};

/** Eight doubles; the same operations as Lanes<float>. */
template <>
struct Lanes<double>
{
    using Scalar = double;
    using Vector = __m512d;
    static constexpr unsigned numLanes = 8;

    static Vector loadAligned (const double* p) { return _mm512_load_pd (p); }
    static Vector loadUnaligned (const double* p) { return _mm512_loadu_pd (p); }
    static void storeAligned (double* p, Vector v) { _mm512_store_pd (p, v); }
    static void storeUnaligned (double* p, Vector v) { _mm512_storeu_pd (p, v); }
    static Vector loadOne (const double* p) { return _mm512_zextpd128_pd512 (_mm_load_sd (p)); }
    static void storeOne (double* p, Vector v) { *p = _mm512_cvtsd_f64 (v); }

    static Vector broadcast (double s) { return _mm512_set1_pd (s); }

    static Vector add (Vector a, Vector b) { return _mm512_add_pd (a, b); }
    static Vector sub (Vector a, Vector b) { return _mm512_sub_pd (a, b); }
    static Vector mul (Vector a, Vector b) { return _mm512_mul_pd (a, b); }
    static Vector div (Vector a, Vector b) { return _mm512_div_pd (a, b); }
    static double add (double a, double b) { return a + b; }
    static double sub (double a, double b) { return a - b; }
    static double mul (double a, double b) { return a * b; }
    static double div (double a, double b) { return a / b; }
    static Vector mulAdd (Vector a, Vector b, Vector c) { return _mm512_fmadd_pd (a, b, c); }
    static Vector negMulAdd (Vector a, Vector b, Vector c) { return _mm512_fnmadd_pd (a, b, c); }
    static Vector mulSub (Vector a, Vector b, Vector c) { return _mm512_fmsub_pd (a, b, c); }
    static double mulAdd (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }
    static double negMulAdd (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fnmadd_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }
    static double mulSub (double a, double b, double c) { return _mm_cvtsd_f64 (_mm_fmsub_sd (_mm_set_sd (a), _mm_set_sd (b), _mm_set_sd (c))); }

    static Vector zero() { return _mm512_setzero_pd(); }

    static Vector max (Vector a, Vector b) { return _mm512_maskz_max_pd (0xFF, a, b); }
    static Vector min (Vector a, Vector b) { return _mm512_maskz_min_pd (0xFF, a, b); }
    static Vector trunc (Vector a) { return _mm512_maskz_roundscale_pd (0xFF, a, _MM_FROUND_TO_ZERO); }

    // The double tables' neighbours are fetched one by one.
    static constexpr bool gathersTables = false;

    // Lane j plus lane j + 4 first, then (s0 + s1) + (s2 + s3).
    static double horizontalSum (Vector v)
    {
        alignas (64) double c[8];
        _mm512_store_pd (c, v);
        double s[4];
        for (unsigned l = 0; l < 4; ++l)
            s[l] = c[l] + c[l + 4];
        return (s[0] + s[1]) + (s[2] + s[3]);
    }
};

/** True when every array starts on a 64-byte boundary: one test per call picks
    the loop copy of a 512-bit kernel. */
template <typename... Elements>
bool allAligned (const Elements*... arrays)
{
    constexpr std::uintptr_t alignmentMask = 63;
    return ((reinterpret_cast<std::uintptr_t> (arrays) | ... | std::uintptr_t (0)) & alignmentMask) == 0;
}
} // namespace
