// TWKAVX512F: the complex kernels that run 512-bit vectors (16 floats or 8
// doubles, 64-byte alignment test) and the splitting of interleaved arrays,
// on the shared bodies of TWKKernelBodiesComplex.h and
// TWKKernelBodiesFusedComplex.h. The class's other complex kernels keep
// TWKAVX2FMA's 256-bit loops and are defined in TWKAVX2FMAComplex.cpp.
//
// Compiled with -mavx2 -mfma -mavx512f (AVX-512 Foundation only).
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FLanes.h"
#include "vector/kernels/TWKKernelBodiesComplex.h"
#include "vector/kernels/TWKKernelBodiesFusedComplex.h"

namespace
{
/** One 512-bit vector of real parts and one of imaginary parts from the
    interleaved values at src: a two-table permute takes every other value of
    two loads, moving its bits unchanged. */
void splitOne512BitVectorOfEach (const float* src, float* re, float* im)
{
    const __m512i even = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_setr_epi32 (1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512 v0 = _mm512_loadu_ps (src), v1 = _mm512_loadu_ps (src + 16);
    _mm512_storeu_ps (re, _mm512_permutex2var_ps (v0, even, v1));
    _mm512_storeu_ps (im, _mm512_permutex2var_ps (v0, odd, v1));
}

void splitOne512BitVectorOfEach (const double* src, double* re, double* im)
{
    const __m512i even = _mm512_setr_epi64 (0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odd = _mm512_setr_epi64 (1, 3, 5, 7, 9, 11, 13, 15);
    const __m512d v0 = _mm512_loadu_pd (src), v1 = _mm512_loadu_pd (src + 8);
    _mm512_storeu_pd (re, _mm512_permutex2var_pd (v0, even, v1));
    _mm512_storeu_pd (im, _mm512_permutex2var_pd (v0, odd, v1));
}

/** vComplexToReal for float, when the arrays are apart and n is at least 8:
    32 elements per pass while 32 remain, then 8 per pass (256-bit), then the
    element loop. */
void splitInterleaved (const float* src, float* re, float* im, unsigned n)
{
    unsigned i = 0;
    if (n >= 8 && complexToRealArraysApart (src, re, im, n))
    {
        for (; i + 32 <= n; i += 32)
        {
            splitOne512BitVectorOfEach (src + 2 * i, re + i, im + i);
            splitOne512BitVectorOfEach (src + 2 * i + 32, re + i + 16, im + i + 16);
        }
        for (; i + 8 <= n; i += 8)
            splitOneVectorOfEach (src + 2 * i, re + i, im + i);
    }
    complexToReal (src + 2 * i, re + i, im + i, n - i);
}

/** vComplexToReal for double, when the arrays are apart and n is at least
    24: 16 elements per pass, then the element loop. */
void splitInterleaved (const double* src, double* re, double* im, unsigned n)
{
    unsigned i = 0;
    if (n >= 24 && complexToRealArraysApart (src, re, im, n))
        for (; i + 16 <= n; i += 16)
        {
            splitOne512BitVectorOfEach (src + 2 * i, re + i, im + i);
            splitOne512BitVectorOfEach (src + 2 * i + 16, re + i + 8, im + i + 8);
        }
    complexToReal (src + 2 * i, re + i, im + i, n - i);
}
} // namespace

void TWKAVX512F::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { splitInterleaved (src, re, im, n); }
void TWKAVX512F::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { splitInterleaved (src, re, im, n); }
void TWKAVX512F::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { splitInterleaved (scalarsOf (src), re, im, n); }
void TWKAVX512F::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { splitInterleaved (scalarsOf (src), re, im, n); }

void TWKAVX512F::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const
{
    add<1> (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

void TWKAVX512F::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const
{
    add<1> (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

void TWKAVX512F::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const
{
    fusedMulSplit<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKAVX512F::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const
{
    fusedMulSplit<double> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKAVX512F::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const
{
    fusedMulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKAVX512F::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const
{
    fusedMulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKAVX512F::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm, float* o1Re,
                            float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{
    fusedMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}

void TWKAVX512F::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                            double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const
{
    fusedMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}
