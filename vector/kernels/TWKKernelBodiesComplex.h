// The complex-vector kernels' bodies, interleaved and split, shared by the
// kernel classes through their lanes headers (see TWKKernelBodiesArithmetic.h
// for how).
//
// Whole blocks run as vectors (aligned or unaligned copy, chosen once per
// call), the rest one element at a time. The accumulating kernels group their
// sums differently in the blocks and in the tail; both groupings are part of
// the contract, so an element's last bit depends on where it falls. Every
// element's inputs are read before its results are stored, which is what lets
// an output be the very same array as an input (zvMulAdd2 excepted).
#pragma once

#include "vector/kernels/TWKKernelBodiesCommon.h"

namespace
{
// The scalars of an interleaved array. TWKComplex is standard layout with its
// real part first, so the cast is exact; it stays valid for a null array
// (n = 0), where `&p->real` would not be.
template <typename T>
const T* scalarsOf (const TWKComplex<T>* p)
{
    return reinterpret_cast<const T*> (p);
}

template <typename T>
T* scalarsOf (TWKComplex<T>* p)
{
    return reinterpret_cast<T*> (p);
}

//==============================================================================
// vComplexToReal: one ascending loop, re[i] written before im[i], so every
// layout of the arrays, overlapping ones included, gives the loop's result.

template <typename T>
void complexToReal (const T* src, T* re, T* im, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
    {
        re[i] = src[2 * i];
        im[i] = src[2 * i + 1];
    }
}

//==============================================================================
// zvAdd on split arrays, numVectors vectors of each array per block.

template <typename T, unsigned numVectors, bool aligned>
void addBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned nv)
{
    using S = Lanes<T>;
    constexpr unsigned W = S::numLanes;
    for (unsigned i = 0; i < nv; i += numVectors * W)
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const unsigned e = i + j * W;
            const auto re = S::add (load<aligned> (aRe + e), load<aligned> (bRe + e));
            const auto im = S::add (load<aligned> (aIm + e), load<aligned> (bIm + e));
            store<aligned> (outRe + e, re);
            store<aligned> (outIm + e, im);
        }
}

template <unsigned numVectors, typename T>
void add (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n)
{
    constexpr unsigned B = numVectors * Lanes<T>::numLanes;
    const unsigned nv = n - n % B;
    if (allAligned (aRe, aIm, bRe, bIm, outRe, outIm))
        addBlocks<T, numVectors, true> (aRe, aIm, bRe, bIm, outRe, outIm, nv);
    else
        addBlocks<T, numVectors, false> (aRe, aIm, bRe, bIm, outRe, outIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T re = aRe[i] + bRe[i];
        const T im = aIm[i] + bIm[i];
        outRe[i] = re;
        outIm[i] = im;
    }
}

//==============================================================================
// Interleaved products, two vectors per block: (ar br - ai bi, ar bi + ai br)
// formed with duplicated lanes and the alternating subtract-add.

template <typename T>
typename Lanes<T>::Vector interleavedProduct (typename Lanes<T>::Vector a, typename Lanes<T>::Vector b)
{
    using S = Lanes<T>;
    const auto imagTimesSwappedB = S::mul (S::imagsDuplicated (a), S::pairsSwapped (b)); // (ai bi, ai br)
    return productSubAdd<S> (S::realsDuplicated (a), b, imagTimesSwappedB);           // (ar br, ar bi) -+ the above
}

// Complex values per block: two vectors.
template <typename T>
constexpr unsigned interleavedBlock()
{
    return Lanes<T>::numLanes;
}

template <typename T, bool aligned, bool accumulate>
void interleavedBlocks (const T* a, const T* b, T* io, unsigned nv)
{
    using S = Lanes<T>;
    constexpr unsigned W = S::numLanes;
    // nv complex values are 2 nv scalars.
    for (unsigned i = 0; i < 2 * nv; i += 2 * W)
    {
        const auto a0 = load<aligned> (a + i);
        const auto a1 = load<aligned> (a + i + W);
        const auto b0 = load<aligned> (b + i);
        const auto b1 = load<aligned> (b + i + W);
        auto r0 = interleavedProduct<T> (a0, b0);
        auto r1 = interleavedProduct<T> (a1, b1);
        if (accumulate)
        {
            // io + (product), as whole vectors.
            r0 = S::add (load<aligned> (io + i), r0);
            r1 = S::add (load<aligned> (io + i + W), r1);
        }
        store<aligned> (io + i, r0);
        store<aligned> (io + i + W, r1);
    }
}

template <typename T>
void mulInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* out, unsigned n)
{
    const unsigned nv = n - n % interleavedBlock<T>();
    if (allAligned (a, b, out))
        interleavedBlocks<T, true, false> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);
    else
        interleavedBlocks<T, false, false> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T ar = a[i].real, ai = a[i].imag, br = b[i].real, bi = b[i].imag;
        const T re = productMinus<Lanes<T>> (ar, br, ai * bi);
        const T im = productPlus<Lanes<T>> (ar, bi, ai * br);
        out[i].real = re;
        out[i].imag = im;
    }
}

template <typename T>
void mulAddInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* io, unsigned n)
{
    const unsigned nv = n - n % interleavedBlock<T>();
    if (allAligned (a, b, io))
        interleavedBlocks<T, true, true> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);
    else
        interleavedBlocks<T, false, true> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T ar = a[i].real, ai = a[i].imag, br = b[i].real, bi = b[i].imag;
        const T re = minusProduct<Lanes<T>> (productPlus<Lanes<T>> (ar, br, io[i].real), ai, bi);
        const T im = productPlus<Lanes<T>> (ar, bi, ai * br) + io[i].imag;
        io[i].real = re;
        io[i].imag = im;
    }
}

//==============================================================================
// Split products, one vector per block.

template <typename T, bool aligned>
void mulSplitBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned nv)
{
    using S = Lanes<T>;
    for (unsigned i = 0; i < nv; i += S::numLanes)
    {
        const auto ar = load<aligned> (aRe + i);
        const auto ai = load<aligned> (aIm + i);
        const auto br = load<aligned> (bRe + i);
        const auto bi = load<aligned> (bIm + i);
        store<aligned> (outRe + i, productMinus<S> (ar, br, S::mul (ai, bi)));
        store<aligned> (outIm + i, productPlus<S> (ar, bi, S::mul (ai, br)));
    }
}

template <typename T>
void mulSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n)
{
    const unsigned nv = n - n % Lanes<T>::numLanes;
    if (allAligned (aRe, aIm, bRe, bIm, outRe, outIm))
        mulSplitBlocks<T, true> (aRe, aIm, bRe, bIm, outRe, outIm, nv);
    else
        mulSplitBlocks<T, false> (aRe, aIm, bRe, bIm, outRe, outIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T ar = aRe[i], ai = aIm[i], br = bRe[i], bi = bIm[i];
        outIm[i] = productPlus<Lanes<T>> (ar, bi, ai * br);
        outRe[i] = productMinus<Lanes<T>> (ar, br, ai * bi);
    }
}

//==============================================================================
// Split accumulations io += a * b. Blocks: re = ar br + (re - ai bi),
// im = ar bi + (ai br + im). Tail: im = (ar bi + br ai) + im, stored first,
// then re = (ar br + re) - ai bi.

template <typename T>
struct SplitAccumulation
{
    typename Lanes<T>::Vector re, im;
};

template <typename T>
SplitAccumulation<T> accumulateBlock (typename Lanes<T>::Vector ar, typename Lanes<T>::Vector ai, typename Lanes<T>::Vector br, typename Lanes<T>::Vector bi,
                                      typename Lanes<T>::Vector re, typename Lanes<T>::Vector im)
{
    using S = Lanes<T>;
    return { productPlus<S> (ar, br, minusProduct<S> (re, ai, bi)), productPlus<S> (ar, bi, productPlus<S> (ai, br, im)) };
}

template <typename T>
void accumulateElement (T ar, T ai, T br, T bi, T* re, T* im)
{
    const T oldRe = *re;
    const T oldIm = *im;
    *im = productPlus<Lanes<T>> (ar, bi, br * ai) + oldIm;
    *re = minusProduct<Lanes<T>> (productPlus<Lanes<T>> (ar, br, oldRe), ai, bi);
}

// Blocks of the separate-array zvMulAdd: one float vector's worth of
// elements, so one vector for float and two for double.
template <typename T>
constexpr unsigned mulAddSplitVectors()
{
    return sizeof (T) == sizeof (float) ? 1 : 2;
}

template <typename T, bool aligned>
void mulAddSplitBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned nv)
{
    using S = Lanes<T>;
    constexpr unsigned W = S::numLanes;
    constexpr unsigned numVectors = mulAddSplitVectors<T>();
    for (unsigned i = 0; i < nv; i += numVectors * W)
    {
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const unsigned e = i + j * W;
            const auto r = accumulateBlock<T> (load<aligned> (aRe + e), load<aligned> (aIm + e), load<aligned> (bRe + e),
                                               load<aligned> (bIm + e), load<aligned> (ioRe + e), load<aligned> (ioIm + e));
            store<aligned> (ioRe + e, r.re);
            store<aligned> (ioIm + e, r.im);
        }
    }
}

template <typename T>
void mulAddSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned n)
{
    constexpr unsigned B = mulAddSplitVectors<T>() * Lanes<T>::numLanes;
    const unsigned nv = n - n % B;
    if (allAligned (aRe, aIm, bRe, bIm, ioRe, ioIm))
        mulAddSplitBlocks<T, true> (aRe, aIm, bRe, bIm, ioRe, ioIm, nv);
    else
        mulAddSplitBlocks<T, false> (aRe, aIm, bRe, bIm, ioRe, ioIm, nv);

    for (unsigned i = nv; i < n; ++i)
        accumulateElement (aRe[i], aIm[i], bRe[i], bIm[i], ioRe + i, ioIm + i);
}

template <typename T, bool aligned>
void mulAdd2Blocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* cRe, const T* cIm, T* o1Re, T* o1Im, T* o2Re,
                    T* o2Im, unsigned nv)
{
    using S = Lanes<T>;
    for (unsigned i = 0; i < nv; i += S::numLanes)
    {
        // The shared multiplier is loaded once for both accumulations.
        const auto cr = load<aligned> (cRe + i);
        const auto ci = load<aligned> (cIm + i);
        const auto first = accumulateBlock<T> (load<aligned> (aRe + i), load<aligned> (aIm + i), cr, ci, load<aligned> (o1Re + i),
                                               load<aligned> (o1Im + i));
        const auto second = accumulateBlock<T> (load<aligned> (bRe + i), load<aligned> (bIm + i), cr, ci, load<aligned> (o2Re + i),
                                                load<aligned> (o2Im + i));
        store<aligned> (o1Re + i, first.re);
        store<aligned> (o1Im + i, first.im);
        store<aligned> (o2Re + i, second.re);
        store<aligned> (o2Im + i, second.im);
    }
}

template <typename T>
void mulAdd2 (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* cRe, const T* cIm, T* o1Re, T* o1Im, T* o2Re, T* o2Im,
              unsigned n)
{
    const unsigned nv = n - n % Lanes<T>::numLanes;
    // All ten arrays enter the test, the second output's included.
    if (allAligned (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im))
        mulAdd2Blocks<T, true> (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, nv);
    else
        mulAdd2Blocks<T, false> (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        accumulateElement (aRe[i], aIm[i], cRe[i], cIm[i], o1Re + i, o1Im + i);
        accumulateElement (bRe[i], bIm[i], cRe[i], cIm[i], o2Re + i, o2Im + i);
    }
}
} // namespace
