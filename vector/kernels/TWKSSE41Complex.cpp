// Complex-vector kernels of TWKSSE41, interleaved and split.
//
// Whole blocks run as vectors (aligned or unaligned copy, chosen once per
// call), the rest one element at a time. The accumulating kernels group their
// sums differently in the blocks and in the tail; both groupings are part of
// the contract, so an element's last bit depends on where it falls. Every
// element's inputs are read before its results are stored, which is what lets
// an output be the very same array as an input (zvMulAdd2 excepted).
#include "vector/kernels/TWKSSE41.h"

#include <cstdint>
#include <smmintrin.h>

namespace
{
// The general template is declared but never defined, so using these kernels with an element type
// other than float or double fails at compile time.
template <typename T>
struct Sse;

template <>
struct Sse<float>
{
    using V = __m128;
    // Counts scalars, not complex values: an interleaved float vector holds two complex numbers,
    // while a split one holds four real or four imaginary parts.
    static constexpr unsigned lanes = 4;

    // Faults at run time unless p lies on a 16-byte boundary, so it must be reached only after the
    // alignment test of the calling kernel.
    static V loadA (const float* p) { return _mm_load_ps (p); }
    static V loadU (const float* p) { return _mm_loadu_ps (p); }
    static void storeA (float* p, V v) { _mm_store_ps (p, v); }
    static void storeU (float* p, V v) { _mm_storeu_ps (p, v); }
    static V add (V a, V b) { return _mm_add_ps (a, b); }
    static V sub (V a, V b) { return _mm_sub_ps (a, b); }
    static V mul (V a, V b) { return _mm_mul_ps (a, b); }

    // Interleaved pairs (re, im): the real parts in both lanes of each pair,
    // the imaginary parts likewise, and each pair with its lanes swapped.
    static V realsDuplicated (V a) { return _mm_moveldup_ps (a); }
    // From (re0, im0, re1, im1) this makes (im0, im0, im1, im1). The shuffle on the next line
    // turns the same input into (im0, re0, im1, re1).
    static V imagsDuplicated (V a) { return _mm_movehdup_ps (a); }
    static V pairsSwapped (V b) { return _mm_shuffle_ps (b, b, _MM_SHUFFLE (2, 3, 0, 1)); }
    // Subtracts in the real lanes, adds in the imaginary lanes.
    static V subAdd (V a, V b) { return _mm_addsub_ps (a, b); }
};

template <>
struct Sse<double>
{
    using V = __m128d;
    // One interleaved complex number fills a whole double vector, so the pair operations below act
    // on a single pair.
    static constexpr unsigned lanes = 2;

    static V loadA (const double* p) { return _mm_load_pd (p); }
    static V loadU (const double* p) { return _mm_loadu_pd (p); }
    static void storeA (double* p, V v) { _mm_store_pd (p, v); }
    static void storeU (double* p, V v) { _mm_storeu_pd (p, v); }
    static V add (V a, V b) { return _mm_add_pd (a, b); }
    static V sub (V a, V b) { return _mm_sub_pd (a, b); }
    static V mul (V a, V b) { return _mm_mul_pd (a, b); }

    static V realsDuplicated (V a) { return _mm_movedup_pd (a); }
    static V imagsDuplicated (V a) { return _mm_unpackhi_pd (a, a); }
    // Bit 0 of the selector takes the upper element for the low lane and the clear bit 1 takes the
    // lower element for the high lane, so (re, im) becomes (im, re).
    static V pairsSwapped (V b) { return _mm_shuffle_pd (b, b, 1); }
    static V subAdd (V a, V b) { return _mm_addsub_pd (a, b); }
};

// The choice is a template constant, so a block loop carries no alignment branch per vector.
// Instantiate it with true only when the whole set of arrays has passed allAligned.
template <typename T, bool aligned>
typename Sse<T>::V load (const T* p)
{
    return aligned ? Sse<T>::loadA (p) : Sse<T>::loadU (p);
}

template <typename T, bool aligned>
void store (T* p, typename Sse<T>::V v)
{
    if (aligned)
        Sse<T>::storeA (p, v);
    else
        Sse<T>::storeU (p, v);
}

// Pointers cannot be combined with a bitwise or, so the kernels test their integer values instead.
template <typename T>
std::uintptr_t address (const T* p)
{
    return reinterpret_cast<std::uintptr_t> (p);
}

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

// A low bit set in any address survives the or, so one test covers any number of arrays. For
// 0x1000, 0x2010 and 0x3008 the or is 0x3018, whose low four bits are 8, and the unaligned path is
// taken because of the third array alone.
bool allAligned (std::uintptr_t orOfAddresses)
{
    return (orOfAddresses & 15u) == 0;
}

//==============================================================================
// vComplexToReal: one ascending loop, re[i] written before im[i], so every
// layout of the arrays, overlapping ones included, gives the loop's result.

template <typename T>
void complexToReal (const T* src, T* re, T* im, unsigned n)
{
    // src holds 2 n scalars for n complex values. The index is computed in unsigned, so n must not
    // exceed 2^31 or 2 * i would wrap round.
    for (unsigned i = 0; i < n; ++i)
    {
        re[i] = src[2 * i];
        im[i] = src[2 * i + 1];
    }
}

//==============================================================================
// zvAdd on split arrays, one vector per block.

template <typename T, bool aligned>
void addBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned nv)
{
    using S = Sse<T>;
    // nv must be a multiple of the lane count, or the last pass would read and write past it. The
    // caller rounds it down, and nv = 0 touches nothing.
    for (unsigned i = 0; i < nv; i += S::lanes)
    {
        // Both sums are formed before the first store. If outRe were the same array as aIm,
        // storing the real sums first would spoil the input of the imaginary ones.
        const auto re = S::add (load<T, aligned> (aRe + i), load<T, aligned> (bRe + i));
        const auto im = S::add (load<T, aligned> (aIm + i), load<T, aligned> (bIm + i));
        store<T, aligned> (outRe + i, re);
        store<T, aligned> (outIm + i, im);
    }
}

template <typename T>
void add (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n)
{
    // Rounds down to whole vectors: 11 floats give nv = 8 and a tail of 3, while 11 doubles give
    // 10 and a tail of 1. A count below the lane count gives 0 and leaves everything to the tail
    // loop.
    const unsigned nv = n - n % Sse<T>::lanes;
    // A single unaligned array sends the whole call down the unaligned path. The two paths differ
    // in how they move data, not in the arithmetic, so the results are the same.
    if (allAligned (address (aRe) | address (aIm) | address (bRe) | address (bIm) | address (outRe) | address (outIm)))
        addBlocks<T, true> (aRe, aIm, bRe, bIm, outRe, outIm, nv);
    else
        addBlocks<T, false> (aRe, aIm, bRe, bIm, outRe, outIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        // The sums go through locals for the same reason as in the blocks: an output may be one of
        // the input arrays.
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
typename Sse<T>::V interleavedProduct (typename Sse<T>::V a, typename Sse<T>::V b)
{
    using S = Sse<T>;
    // For a = 1 + 2i and b = 3 + 4i, this product is (1, 1) * (3, 4) = (3, 4) and the next is (2,
    // 2) * (4, 3) = (8, 6). The final step gives (3 - 8, 4 + 6) = (-5, 10), which is the complex
    // product.
    const auto realTimesB = S::mul (S::realsDuplicated (a), b);                    // (ar br, ar bi)
    const auto imagTimesSwappedB = S::mul (S::imagsDuplicated (a), S::pairsSwapped (b)); // (ai bi, ai br)
    return S::subAdd (realTimesB, imagTimesSwappedB);
}

// Complex values per block: two vectors.
template <typename T>
constexpr unsigned interleavedBlock()
{
    // Two vectors hold twice the lane count in scalars, hence exactly the lane count in complex
    // values: 4 for float and 2 for double.
    return Sse<T>::lanes;
}

template <typename T, bool aligned, bool accumulate>
void interleavedBlocks (const T* a, const T* b, T* io, unsigned nv)
{
    using S = Sse<T>;
    constexpr unsigned W = S::lanes;
    // nv complex values are 2 nv scalars.
    for (unsigned i = 0; i < 2 * nv; i += 2 * W)
    {
        // Both vectors of each input are loaded before anything is stored, so io may be the same
        // array as a or b even when the product replaces it. An overlap shifted by some elements
        // has no such protection, since a later pass could read what an earlier one wrote.
        const auto a0 = load<T, aligned> (a + i);
        const auto a1 = load<T, aligned> (a + i + W);
        const auto b0 = load<T, aligned> (b + i);
        const auto b1 = load<T, aligned> (b + i + W);
        auto r0 = interleavedProduct<T> (a0, b0);
        auto r1 = interleavedProduct<T> (a1, b1);
        // accumulate is a template constant, so a plain product never reads the old contents of
        // io, which may be uninitialised.
        if (accumulate)
        {
            // io + (product), as whole vectors.
            r0 = S::add (load<T, aligned> (io + i), r0);
            r1 = S::add (load<T, aligned> (io + i + W), r1);
        }
        store<T, aligned> (io + i, r0);
        store<T, aligned> (io + i + W, r1);
    }
}

template <typename T>
void mulInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* out, unsigned n)
{
    // nv counts complex values here, not scalars: n = 7 gives 4 in blocks and 3 in the tail for
    // float, and 6 and 1 for double.
    const unsigned nv = n - n % interleavedBlock<T>();
    if (allAligned (address (a) | address (b) | address (out)))
        interleavedBlocks<T, true, false> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);
    else
        interleavedBlocks<T, false, false> (scalarsOf (a), scalarsOf (b), scalarsOf (out), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        // The four parts are copied out first because out[i] may be a[i] or b[i]; writing the real
        // part would otherwise change the input of the imaginary part.
        const T ar = a[i].real, ai = a[i].imag, br = b[i].real, bi = b[i].imag;
        const T re = ar * br - ai * bi;
        const T im = ar * bi + ai * br;
        out[i].real = re;
        out[i].imag = im;
    }
}

template <typename T>
void mulAddInterleaved (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* io, unsigned n)
{
    const unsigned nv = n - n % interleavedBlock<T>();
    if (allAligned (address (a) | address (b) | address (io)))
        interleavedBlocks<T, true, true> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);
    else
        interleavedBlocks<T, false, true> (scalarsOf (a), scalarsOf (b), scalarsOf (io), nv);

    for (unsigned i = nv; i < n; ++i)
    {
        const T ar = a[i].real, ai = a[i].imag, br = b[i].real, bi = b[i].imag;
        // Here the old value is added before ai bi is taken off, whereas the blocks add it to the
        // finished product. With float, ar br = 1, ai bi = 1 and an old value of 16777216, a block
        // gives 16777216, but here 1 + 16777216 rounds to 16777216 and subtracting 1 leaves
        // 16777215.
        const T re = (ar * br + io[i].real) - ai * bi;
        const T im = (ar * bi + ai * br) + io[i].imag;
        io[i].real = re;
        io[i].imag = im;
    }
}

//==============================================================================
// Split products, one vector per block.

template <typename T, bool aligned>
void mulSplitBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned nv)
{
    using S = Sse<T>;
    // The four inputs sit in registers before the first store, so the imaginary part is computed
    // from the old values even when outRe is one of the input arrays. The in-place zvMul depends
    // on this.
    for (unsigned i = 0; i < nv; i += S::lanes)
    {
        const auto ar = load<T, aligned> (aRe + i);
        const auto ai = load<T, aligned> (aIm + i);
        const auto br = load<T, aligned> (bRe + i);
        const auto bi = load<T, aligned> (bIm + i);
        store<T, aligned> (outRe + i, S::sub (S::mul (ar, br), S::mul (ai, bi)));
        store<T, aligned> (outIm + i, S::add (S::mul (ar, bi), S::mul (ai, br)));
    }
}

template <typename T>
void mulSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n)
{
    const unsigned nv = n - n % Sse<T>::lanes;
    if (allAligned (address (aRe) | address (aIm) | address (bRe) | address (bIm) | address (outRe) | address (outIm)))
        mulSplitBlocks<T, true> (aRe, aIm, bRe, bIm, outRe, outIm, nv);
    else
        mulSplitBlocks<T, false> (aRe, aIm, bRe, bIm, outRe, outIm, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        // Copies of all four inputs make the two stores below independent of them, as in the
        // blocks.
        const T ar = aRe[i], ai = aIm[i], br = bRe[i], bi = bIm[i];
        outIm[i] = ar * bi + ai * br;
        outRe[i] = ar * br - ai * bi;
    }
}

//==============================================================================
// Split accumulations io += a * b. Blocks: re = ar br + (re - ai bi),
// im = ar bi + (ai br + im). Tail: im = (ar bi + br ai) + im, stored first,
// then re = (ar br + re) - ai bi.

template <typename T>
struct SplitAccumulation
{
    // Carries both results back by value, so the caller can compute everything it needs before
    // storing anything.
    typename Sse<T>::V re, im;
};

template <typename T>
SplitAccumulation<T> accumulateBlock (typename Sse<T>::V ar, typename Sse<T>::V ai, typename Sse<T>::V br, typename Sse<T>::V bi,
                                      typename Sse<T>::V re, typename Sse<T>::V im)
{
    using S = Sse<T>;
    // Starting from 10 + 20i and adding (1 + 2i)(3 + 4i), the real part is 3 + (10 - 8) = 5 and
    // the imaginary part 4 + (6 + 20) = 30. Regrouping the terms is equal on paper but may change
    // the last bit.
    return { S::add (S::mul (ar, br), S::sub (re, S::mul (ai, bi))), S::add (S::mul (ar, bi), S::add (S::mul (ai, br), im)) };
}

// The factors arrive by value and the old sums are read before either store, so re and im may
// point at elements of the arrays the factors came from.
template <typename T>
void accumulateElement (T ar, T ai, T br, T bi, T* re, T* im)
{
    const T oldRe = *re;
    const T oldIm = *im;
    *im = (ar * bi + br * ai) + oldIm;
    *re = (ar * br + oldRe) - ai * bi;
}

// Blocks of the separate-array zvMulAdd: one vector for float, two for double.
template <typename T>
constexpr unsigned mulAddSplitVectors()
{
    // Either way a block is 4 elements: one vector of 4 floats or two of 2 doubles. Because blocks
    // and tail group their sums differently, changing this would change the last bit of some
    // results, not just the speed.
    return Sse<T>::lanes == 4 ? 1 : 2;
}

template <typename T, bool aligned>
void mulAddSplitBlocks (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned nv)
{
    using S = Sse<T>;
    constexpr unsigned W = S::lanes;
    constexpr unsigned numVectors = mulAddSplitVectors<T>();
    for (unsigned i = 0; i < nv; i += numVectors * W)
    {
        // Each vector is loaded, accumulated and stored before the next is touched. The bound is a
        // compile-time constant, 1 or 2, so the loop can be unrolled completely.
        for (unsigned j = 0; j < numVectors; ++j)
        {
            const unsigned e = i + j * W;
            const auto r = accumulateBlock<T> (load<T, aligned> (aRe + e), load<T, aligned> (aIm + e), load<T, aligned> (bRe + e),
                                               load<T, aligned> (bIm + e), load<T, aligned> (ioRe + e), load<T, aligned> (ioIm + e));
            store<T, aligned> (ioRe + e, r.re);
            store<T, aligned> (ioIm + e, r.im);
        }
    }
}

template <typename T>
void mulAddSplit (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned n)
{
    // Comes to 4 for both types. With 6 doubles, the first 4 take the block grouping and the last
    // 2 the tail grouping, although they would fill a whole vector.
    constexpr unsigned B = mulAddSplitVectors<T>() * Sse<T>::lanes;
    const unsigned nv = n - n % B;
    if (allAligned (address (aRe) | address (aIm) | address (bRe) | address (bIm) | address (ioRe) | address (ioIm)))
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
    using S = Sse<T>;
    for (unsigned i = 0; i < nv; i += S::lanes)
    {
        // The shared multiplier is loaded once for both accumulations.
        const auto cr = load<T, aligned> (cRe + i);
        const auto ci = load<T, aligned> (cIm + i);
        // Both accumulations are computed before any store, so the second still sees the original
        // multiplier and inputs. The two outputs must be separate arrays: if they were the same,
        // the second pair of stores would overwrite the first sum instead of adding to it.
        const auto first = accumulateBlock<T> (load<T, aligned> (aRe + i), load<T, aligned> (aIm + i), cr, ci, load<T, aligned> (o1Re + i),
                                               load<T, aligned> (o1Im + i));
        const auto second = accumulateBlock<T> (load<T, aligned> (bRe + i), load<T, aligned> (bIm + i), cr, ci, load<T, aligned> (o2Re + i),
                                                load<T, aligned> (o2Im + i));
        store<T, aligned> (o1Re + i, first.re);
        store<T, aligned> (o1Im + i, first.im);
        store<T, aligned> (o2Re + i, second.re);
        store<T, aligned> (o2Im + i, second.im);
    }
}

template <typename T>
void mulAdd2 (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* cRe, const T* cIm, T* o1Re, T* o1Im, T* o2Re, T* o2Im,
              unsigned n)
{
    // One vector per block for both types, unlike mulAddSplit: with 6 doubles all six elements go
    // through the blocks here, so the two kernels may differ in the last bit of the final two.
    const unsigned nv = n - n % Sse<T>::lanes;
    // All ten arrays enter the test, the second output's included.
    const std::uintptr_t addresses = address (aRe) | address (aIm) | address (bRe) | address (bIm) | address (cRe) | address (cIm)
                                     | address (o1Re) | address (o1Im) | address (o2Re) | address (o2Im);
    if (allAligned (addresses))
        mulAdd2Blocks<T, true> (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, nv);
    else
        mulAdd2Blocks<T, false> (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, nv);

    for (unsigned i = nv; i < n; ++i)
    {
        // The first accumulation is stored before the next call reads its inputs from memory. If
        // the first output were also cRe, cIm or one of the b arrays, the second sum would use
        // changed values here but the old ones in the blocks, so these arrays must be distinct.
        accumulateElement (aRe[i], aIm[i], cRe[i], cIm[i], o1Re + i, o1Im + i);
        accumulateElement (bRe[i], bIm[i], cRe[i], cIm[i], o2Re + i, o2Im + i);
    }
}
} // namespace

void TWKSSE41::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { complexToReal (src, re, im, n); }
void TWKSSE41::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { complexToReal (src, re, im, n); }
// The complex type is viewed as plain scalars, so both input forms share one loop and give
// identical results.
void TWKSSE41::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { complexToReal (scalarsOf (src), re, im, n); }
void TWKSSE41::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { complexToReal (scalarsOf (src), re, im, n); }

void TWKSSE41::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const
{
    add (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

void TWKSSE41::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const
{
    add (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

void TWKSSE41::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const { mulInterleaved (a, b, out, n); }
void TWKSSE41::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { mulInterleaved (a, b, out, n); }

// The structures are read even when n is 0, so the three pointers must be valid. The const on out
// covers the structure itself; the arrays it points to are written.
void TWKSSE41::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const
{
    mulSplit<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

void TWKSSE41::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const
{
    mulSplit<double> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

// Passes the io arrays as the first factor and as the output, which works because mulSplit reads
// an element's inputs before storing its results.
void TWKSSE41::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const
{
    mulSplit<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKSSE41::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const
{
    mulSplit<double> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKSSE41::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const { mulAddInterleaved (a, b, io, n); }
void TWKSSE41::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { mulAddInterleaved (a, b, io, n); }

// Results may differ in the last bit from the interleaved overloads for the same numbers, since
// the split blocks take ai bi from the old real part before adding ar br.
void TWKSSE41::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const
{
    mulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKSSE41::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const
{
    mulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

// Adds a * c to the first output and b * c to the second. One call loads the common factor c once
// per vector in the blocks, where two zvMulAdd calls would load it twice.
void TWKSSE41::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                          float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{
    mulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}

void TWKSSE41::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                          double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const
{
    mulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}
