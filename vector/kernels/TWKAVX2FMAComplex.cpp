// TWKAVX2FMA: the float complex kernels and the double vComplexToReal (the
// other double ones, shared with TWKAVXFMA, are in
// TWKAVXFMADoubleComplex.cpp), on the shared bodies of
// TWKKernelBodiesComplex.h (the sum and the element-loop copy) and
// TWKKernelBodiesFusedComplex.h (products and accumulations with one product
// fused). 256-bit vectors, blocks of one vector (8 floats, 4 doubles) except
// where a kernel says otherwise.
//
// TWKAVX512F's complex kernels that keep these 256-bit loops (the interleaved
// product and accumulation, the three-operand split product) are defined here
// as well, so the two classes agree bit for bit in them.
//
// Compiled with -mavx2 -mfma and nothing wider.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX2FMALanes.h"
#include "vector/kernels/TWKKernelBodiesComplex.h"
#include "vector/kernels/TWKKernelBodiesFusedComplex.h"

namespace
{
/** vComplexToReal: from `threshold` elements up, when the arrays are apart,
    two vectors of each part per pass (16 floats or 8 doubles); the rest, or
    everything, by the element loop. */
template <typename T>
void splitInterleaved (const T* src, T* re, T* im, unsigned n, unsigned threshold)
{
    constexpr unsigned W = 32 / sizeof (T); // one 256-bit vector
    unsigned i = 0;
    if (n >= threshold && complexToRealArraysApart (src, re, im, n))
        for (; i + 2 * W <= n; i += 2 * W)
        {
            splitOneVectorOfEach (src + 2 * i, re + i, im + i);
            splitOneVectorOfEach (src + 2 * i + 2 * W, re + i + W, im + i + W);
        }
    complexToReal (src + 2 * i, re + i, im + i, n - i);
}
} // namespace

void TWKAVX2FMA::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { splitInterleaved (src, re, im, n, 24); }
void TWKAVX2FMA::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { splitInterleaved (src, re, im, n, 20); }
void TWKAVX2FMA::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { splitInterleaved (scalarsOf (src), re, im, n, 24); }
void TWKAVX2FMA::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { splitInterleaved (scalarsOf (src), re, im, n, 24); }

void TWKAVX2FMA::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const
{
    add<1> (aRe, aIm, bRe, bIm, outRe, outIm, n);
}


void TWKAVX2FMA::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const { fusedMulInterleaved (a, b, out, n); }

void TWKAVX2FMA::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const
{
    fusedMulSplit<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}


void TWKAVX2FMA::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const
{
    fusedMulSplit<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}


void TWKAVX2FMA::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const { fusedMulAddInterleaved (a, b, io, n); }

void TWKAVX2FMA::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const
{
    fusedMulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}


void TWKAVX2FMA::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm, float* o1Re,
                            float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{
    fusedMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}


// TWKAVX512F: the complex kernels that keep the 256-bit loops above (32-byte
// alignment test, although the class reports 64), with the same blocks.

void TWKAVX512F::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const { fusedMulInterleaved (a, b, out, n); }

void TWKAVX512F::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const
{
    fusedMulSplit<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}


void TWKAVX512F::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const { fusedMulAddInterleaved (a, b, io, n); }
