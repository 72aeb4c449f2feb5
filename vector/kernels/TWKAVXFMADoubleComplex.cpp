// The double-precision complex kernels, written once for the classes that
// share them (see TWKAVXFMADouble.cpp): TWKAVX2FMA and TWKAVXFMA in every
// such slot but vComplexToReal (whose multi-element passes each class sizes
// to its own instruction set, TWKAVXFMA's here; the values copied are the
// same bits), TWKAVX512F
// in its interleaved product and accumulation and its three-operand split
// product. Blocks of one vector (4 doubles) except where a kernel says
// otherwise.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMADoubleLanes.h"
#include "vector/kernels/TWKKernelBodiesComplex.h"
#include "vector/kernels/TWKKernelBodiesFusedComplex.h"

namespace
{
namespace shared
{
using T = double;

void zvAdd (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* outRe, T* outIm, unsigned n) { add<1> (aRe, aIm, bRe, bIm, outRe, outIm, n); }
void zvMul (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* out, unsigned n) { fusedMulInterleaved (a, b, out, n); }

void zvMul (const TWKSplitComplex<T>* a, const TWKSplitComplex<T>* b, const TWKSplitComplex<T>* out, unsigned n)
{
    fusedMulSplit<T> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

void zvMul (TWKSplitComplex<T>* io, const TWKSplitComplex<T>* b, unsigned n) { fusedMulSplit<T> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n); }
void zvMulAdd (const TWKComplex<T>* a, const TWKComplex<T>* b, TWKComplex<T>* io, unsigned n) { fusedMulAddInterleaved (a, b, io, n); }
void zvMulAdd (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* ioRe, T* ioIm, unsigned n) { fusedMulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n); }

void zvMulAdd2 (const T* aRe, const T* aIm, const T* bRe, const T* bIm, const T* cRe, const T* cIm, T* o1Re, T* o1Im, T* o2Re, T* o2Im, unsigned n)
{
    fusedMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}
} // namespace shared

/** TWKAVXFMA's vComplexToReal: from `threshold` elements up, when the arrays
    are apart, passes of 4 elements, each reading four interleaved pairs with
    128-bit loads and writing two 128-bit vectors of each part (AVX has no
    cross-lane permute to put 256-bit halves in order); the rest, or
    everything, by the element loop. The values are the same bits either
    way. */
void splitInterleavedByPairs (const double* src, double* re, double* im, unsigned n, unsigned threshold)
{
    unsigned i = 0;
    if (n >= threshold && complexToRealArraysApart (src, re, im, n))
        for (; i + 4 <= n; i += 4)
        {
            const double* pairs = src + 2 * i;
            const __m128d p0 = _mm_loadu_pd (pairs), p1 = _mm_loadu_pd (pairs + 2), p2 = _mm_loadu_pd (pairs + 4), p3 = _mm_loadu_pd (pairs + 6);
            _mm_storeu_pd (re + i, _mm_unpacklo_pd (p0, p1));
            _mm_storeu_pd (re + i + 2, _mm_unpacklo_pd (p2, p3));
            _mm_storeu_pd (im + i, _mm_unpackhi_pd (p0, p1));
            _mm_storeu_pd (im + i + 2, _mm_unpackhi_pd (p2, p3));
        }
    complexToReal (src + 2 * i, re + i, im + i, n - i);
}
} // namespace

// Both classes' member functions for the kernels above, from one list, so
// neither can drift to another function.
#define TWK_SHARED_DOUBLE_KERNELS_OF(Class) \
    void Class::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const { shared::zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n); } \
    void Class::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); } \
    void Class::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); } \
    void Class::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const { shared::zvMul (io, b, n); } \
    void Class::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { shared::zvMulAdd (a, b, io, n); } \
    void Class::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const { shared::zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n); } \
    void Class::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm, double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const { shared::zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n); }

TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVX2FMA)
TWK_SHARED_DOUBLE_KERNELS_OF (TWKAVXFMA)
#undef TWK_SHARED_DOUBLE_KERNELS_OF

// TWKAVXFMA's own passes (TWKAVX2FMA's are in TWKAVX2FMAComplex.cpp): from
// 20 elements up in the array form, 22 in the TWKComplex form.
void TWKAVXFMA::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { splitInterleavedByPairs (src, re, im, n, 20); }
void TWKAVXFMA::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { splitInterleavedByPairs (scalarsOf (src), re, im, n, 22); }

// TWKAVX512F: the kernels where it keeps these 256-bit loops.

void TWKAVX512F::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX512F::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX512F::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { shared::zvMulAdd (a, b, io, n); }
