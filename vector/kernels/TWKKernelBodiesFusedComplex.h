// The complex kernels of the classes with FMA3 (TWKAVX2FMA, TWKAVX512F): the
// products, the accumulations and the splitting of interleaved arrays, shared
// through the classes' lanes headers (TWKAVX2FMALanes.h, TWKAVX512FLanes.h)
// as TWKKernelBodiesArithmetic.h describes. The sum zvAdd and the
// element-loop copy come from TWKKernelBodiesComplex.h, which a kernel file
// includes first.
//
// Every product fuses one of its two products into the final sum. The
// accumulations use one formula in the blocks and another in the tail, and
// both are the contract:
//   S (split blocks)        re = fma(ar, br, fma(-ai, bi, cr))
//                           im = fma(ar, bi, fma(ai, br, ci))
//   I (interleaved blocks)  re = fma(ar, br, -(ai bi)) + cr
//                           im = fma(ar, bi, ai br) + ci
//   T (every tail)          re = fma(-ai, bi, fma(ar, br, cr))
//                           im = fma(ar, bi, ai br) + ci
// so an element's last bits depend on whether it falls in a block, and on
// the class's block size.
//
// Every element's inputs are read before any of its outputs is written, in
// the blocks and in the tails alike, so an output may be the very same array
// as any input, in zvMulAdd2 as well.
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

#include <cstdint>
#include <immintrin.h>

namespace
{
template <typename T>
struct ComplexValue
{
    T re, im;
};

//==============================================================================
// Products.

/** The product of one element: p = ai bi and q = ai br rounded, then
    re = fma(ar, br, -p) and im = fma(ar, bi, q). */
template <typename T>
ComplexValue<T> fusedProduct (T ar, T ai, T br, T bi)
{
    using S = Lanes<T>;
    const T re = S::mulSub (ar, br, S::mul (ai, bi));
    const T im = S::mulAdd (ar, bi, S::mul (ai, br));
    return { re, im };
}

/** Interleaved (re, im) pairs, lane-wise: (ai bi, ai br) rounded, then
    ar times b minus it in the real lanes and plus it in the imaginary ones,
    rounded once. */
template <typename T>
typename Lanes<T>::Vector fusedInterleavedProduct (typename Lanes<T>::Vector a, typename Lanes<T>::Vector b)
{
    using S = Lanes<T>;
    const auto imagTimesSwappedB = S::mul (S::imagsDuplicated (a), S::pairsSwapped (b));
    return S::mulSubAdd (S::realsDuplicated (a), b, imagTimesSwappedB);
}

/** The interleaved product's tail forms -p as bi (-ai), rounded, which is
    -(ai bi) only when rounding to nearest: under the directed modes the
    tail's real part may differ from a block's in the last bit. */
template <typename T>
ComplexValue<T> fusedInterleavedTailProduct (T ar, T ai, T br, T bi)
{
    using S = Lanes<T>;
    const T re = S::mulAdd (ar, br, S::mul (bi, -ai));
    const T im = S::mulAdd (ar, bi, S::mul (ai, br));
    return { re, im };
}

template <typename T, bool aligned>
void fusedInterleavedProductBlocks (const T* a, const T* b, T* out, unsigned nv)
{
    constexpr unsigned W = Lanes<T>::numLanes;
    // nv complex values are 2 nv scalars: two vectors per block.
    for (unsigned i = 0; i < 2 * nv; i += 2 * W)
    {
        const auto a0 = load<aligned> (a + i), a1 = load<aligned> (a + i + W);
        const auto b0 = load<aligned> (b + i), b1 = load<aligned> (b + i + W);
        const auto r0 = fusedInterleavedProduct<T> (a0, b0);
        const auto r1 = fusedInterleavedProduct<T> (a1, b1);
        store<aligned> (out + i, r0);
        store<aligned> (out + i + W, r1);
    }
}

/** zvMul on interleaved arrays: blocks of two vectors (W complex values). */
template <typename T>
void fusedMulInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* out, unsigned n)
{
    constexpr unsigned B = Lanes<T>::numLanes;
    const unsigned nv = n - n % B;
    if (allAligned (a, b, out))
        fusedInterleavedProductBlocks<T, true> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);
    else
        fusedInterleavedProductBlocks<T, false> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const auto r = fusedInterleavedTailProduct (a[i].real, a[i].imag, b[i].real, b[i].imag);
        out[i].real = r.re;
        out[i].imag = r.im;
    }
}

template <typename T, bool aligned>
void fusedSplitProductBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned nv)
{
    using S = Lanes<T>;
    for (unsigned i = 0; i < nv; i += S::numLanes)
    {
        const auto ar = load<aligned> (aRe + i), ai = load<aligned> (aIm + i);
        const auto br = load<aligned> (bRe + i), bi = load<aligned> (bIm + i);
        const auto re = S::mulSub (ar, br, S::mul (ai, bi));
        const auto im = S::mulAdd (ar, bi, S::mul (ai, br));
        store<aligned> (outRe + i, re);
        store<aligned> (outIm + i, im);
    }
}

/** zvMul on split arrays, one vector per block; blocks and tail agree. */
template <typename T>
void fusedMulSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n)
{
    const unsigned nv = n - n % Lanes<T>::numLanes;
    if (allAligned (aRe, aIm, bRe, bIm, outRe, outIm))
        fusedSplitProductBlocks<T, true> (aRe, aIm, bRe, bIm, outRe, outIm, nv);
    else
        fusedSplitProductBlocks<T, false> (aRe, aIm, bRe, bIm, outRe, outIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const auto r = fusedProduct (aRe[i], aIm[i], bRe[i], bIm[i]);
        outRe[i] = r.re;
        outIm[i] = r.im;
    }
}

//==============================================================================
// Accumulations c += a b.

/** Formula S on whole vectors: the accumulator enters the inner fused step. */
template <typename T>
void accumulateSplitVectors (typename Lanes<T>::Vector ar, typename Lanes<T>::Vector ai, typename Lanes<T>::Vector br, typename Lanes<T>::Vector bi,
                             typename Lanes<T>::Vector& cr, typename Lanes<T>::Vector& ci)
{
    using S = Lanes<T>;
    cr = S::mulAdd (ar, br, S::negMulAdd (ai, bi, cr));
    ci = S::mulAdd (ar, bi, S::mulAdd (ai, br, ci));
}

/** Formula T on one element, from values already read. */
template <typename T>
ComplexValue<T> accumulateTail (T ar, T ai, T br, T bi, T cr, T ci)
{
    using S = Lanes<T>;
    const T re = S::negMulAdd (ai, bi, S::mulAdd (ar, br, cr));
    const T im = S::add (S::mulAdd (ar, bi, S::mul (ai, br)), ci);
    return { re, im };
}

/** Vectors of each array per block of the split zvMulAdd: as many elements
    as one float vector holds, so one vector for float, two for double. */
template <typename T>
constexpr unsigned fusedMulAddSplitVectors()
{
    return sizeof (T) == sizeof (float) ? 1 : 2;
}

template <typename T, bool aligned>
void fusedMulAddSplitBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned nv)
{
    constexpr unsigned W = Lanes<T>::numLanes;
    constexpr unsigned numVectors = fusedMulAddSplitVectors<T>();
    for (unsigned i = 0; i < nv; i += numVectors * W)
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const unsigned e = i + j * W;
            auto cr = load<aligned> (ioRe + e), ci = load<aligned> (ioIm + e);
            accumulateSplitVectors<T> (load<aligned> (aRe + e), load<aligned> (aIm + e), load<aligned> (bRe + e), load<aligned> (bIm + e), cr, ci);
            store<aligned> (ioRe + e, cr);
            store<aligned> (ioIm + e, ci);
        }
}

/** zvMulAdd on split arrays: formula S in the blocks, T in the tail. */
template <typename T>
void fusedMulAddSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned n)
{
    constexpr unsigned B = fusedMulAddSplitVectors<T>() * Lanes<T>::numLanes;
    const unsigned nv = n - n % B;
    if (allAligned (aRe, aIm, bRe, bIm, ioRe, ioIm))
        fusedMulAddSplitBlocks<T, true> (aRe, aIm, bRe, bIm, ioRe, ioIm, nv);
    else
        fusedMulAddSplitBlocks<T, false> (aRe, aIm, bRe, bIm, ioRe, ioIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const auto r = accumulateTail (aRe[i], aIm[i], bRe[i], bIm[i], ioRe[i], ioIm[i]);
        ioRe[i] = r.re;
        ioIm[i] = r.im;
    }
}

template <typename T, bool aligned>
void fusedMulAddInterleavedBlocks (const T* a, const T* b, T* io, unsigned nv)
{
    using S = Lanes<T>;
    constexpr unsigned W = S::numLanes;
    for (unsigned i = 0; i < 2 * nv; i += 2 * W)
    {
        const auto a0 = load<aligned> (a + i), a1 = load<aligned> (a + i + W);
        const auto b0 = load<aligned> (b + i), b1 = load<aligned> (b + i + W);
        const auto c0 = load<aligned> (io + i), c1 = load<aligned> (io + i + W);
        // Formula I: the product rounded once, then the accumulator added.
        const auto r0 = S::add (fusedInterleavedProduct<T> (a0, b0), c0);
        const auto r1 = S::add (fusedInterleavedProduct<T> (a1, b1), c1);
        store<aligned> (io + i, r0);
        store<aligned> (io + i + W, r1);
    }
}

/** zvMulAdd on interleaved arrays: formula I in blocks of two vectors, T in
    the tail. */
template <typename T>
void fusedMulAddInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* io, unsigned n)
{
    constexpr unsigned B = Lanes<T>::numLanes;
    const unsigned nv = n - n % B;
    if (allAligned (a, b, io))
        fusedMulAddInterleavedBlocks<T, true> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);
    else
        fusedMulAddInterleavedBlocks<T, false> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const auto r = accumulateTail (a[i].real, a[i].imag, b[i].real, b[i].imag, io[i].real, io[i].imag);
        io[i].real = r.re;
        io[i].imag = r.im;
    }
}

template <typename T, bool aligned>
void fusedMulAdd2Blocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* hRe, const T* hIm, T* cRe, T* cIm, T* dRe, T* dIm,
                         unsigned nv)
{
    for (unsigned i = 0; i < nv; i += Lanes<T>::numLanes)
    {
        // The shared operand is loaded once for both accumulations, and all
        // ten vectors before the first store.
        const auto hr = load<aligned> (hRe + i), hi = load<aligned> (hIm + i);
        const auto ar = load<aligned> (aRe + i), ai = load<aligned> (aIm + i);
        const auto br = load<aligned> (bRe + i), bi = load<aligned> (bIm + i);
        auto cr = load<aligned> (cRe + i), ci = load<aligned> (cIm + i);
        auto dr = load<aligned> (dRe + i), di = load<aligned> (dIm + i);
        accumulateSplitVectors<T> (ar, ai, hr, hi, cr, ci);
        accumulateSplitVectors<T> (br, bi, hr, hi, dr, di);
        store<aligned> (cRe + i, cr);
        store<aligned> (cIm + i, ci);
        store<aligned> (dRe + i, dr);
        store<aligned> (dIm + i, di);
    }
}

/** zvMulAdd2: c += a h and d += b h, one vector per block (formula S), then
    the tail (formula T). The tail reads all ten values of an element before
    it writes any, as the blocks do: so c may lie over a, b or h and d over
    a, b or h, each the very same array, and every element still gets the
    result of separate arrays. (Writing c's pair before reading the d pair's
    inputs would hand d a product of the new c wherever c lies over b or h.) */
template <typename T>
void fusedMulAdd2 (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* hRe, const T* hIm, T* cRe, T* cIm, T* dRe, T* dIm, unsigned n)
{
    const unsigned nv = n - n % Lanes<T>::numLanes;
    if (allAligned (aRe, aIm, bRe, bIm, hRe, hIm, cRe, cIm, dRe, dIm))
        fusedMulAdd2Blocks<T, true> (aRe, aIm, bRe, bIm, hRe, hIm, cRe, cIm, dRe, dIm, nv);
    else
        fusedMulAdd2Blocks<T, false> (aRe, aIm, bRe, bIm, hRe, hIm, cRe, cIm, dRe, dIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T ar = aRe[i], ai = aIm[i], br = bRe[i], bi = bIm[i], hr = hRe[i], hi = hIm[i];
        const T cr = cRe[i], ci = cIm[i], dr = dRe[i], di = dIm[i];
        const auto c = accumulateTail (ar, ai, hr, hi, cr, ci);
        const auto d = accumulateTail (br, bi, hr, hi, dr, di);
        cIm[i] = c.im;
        cRe[i] = c.re;
        dIm[i] = d.im;
        dRe[i] = d.re;
    }
}

//==============================================================================
// vComplexToReal: whole vectors when the three arrays are apart, otherwise
// (or for short arrays) the ascending element loop of complexToReal, whose
// results the vectors reproduce bit for bit.

/** Whether the byte ranges of the source (2n values) and the two outputs (n
    values each) are pairwise apart. */
template <typename T>
bool complexToRealArraysApart (const T* src, const T* re, const T* im, unsigned n)
{
    const auto apart = [] (const T* x, std::uintptr_t xCount, const T* y, std::uintptr_t yCount) {
        const auto xBegin = reinterpret_cast<std::uintptr_t> (x), yBegin = reinterpret_cast<std::uintptr_t> (y);
        return xBegin + xCount * sizeof (T) <= yBegin || yBegin + yCount * sizeof (T) <= xBegin;
    };
    return apart (src, 2u * std::uintptr_t (n), re, n) && apart (src, 2u * std::uintptr_t (n), im, n) && apart (re, n, im, n);
}

/** One 256-bit vector of real parts and one of imaginary parts (8 floats or
    4 doubles) from the interleaved values at src, by lane shuffles that move
    every bit unchanged. */
template <typename T>
void splitOneVectorOfEach (const T* src, T* re, T* im)
{
    // Within each 128-bit half the shuffle gathers the real (imaginary) parts
    // of both loads; the 64-bit permute then puts the halves in order.
    constexpr int kHalvesInOrder = _MM_SHUFFLE (3, 1, 2, 0);
    if constexpr (sizeof (T) == sizeof (float))
    {
        const __m256 v0 = _mm256_loadu_ps (src), v1 = _mm256_loadu_ps (src + 8);
        const __m256 reals = _mm256_shuffle_ps (v0, v1, _MM_SHUFFLE (2, 0, 2, 0));
        const __m256 imags = _mm256_shuffle_ps (v0, v1, _MM_SHUFFLE (3, 1, 3, 1));
        _mm256_storeu_ps (re, _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (reals), kHalvesInOrder)));
        _mm256_storeu_ps (im, _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (imags), kHalvesInOrder)));
    }
    else
    {
        const __m256d v0 = _mm256_loadu_pd (src), v1 = _mm256_loadu_pd (src + 4);
        _mm256_storeu_pd (re, _mm256_permute4x64_pd (_mm256_unpacklo_pd (v0, v1), kHalvesInOrder));
        _mm256_storeu_pd (im, _mm256_permute4x64_pd (_mm256_unpackhi_pd (v0, v1), kHalvesInOrder));
    }
}
} // namespace
