// TWKAVXFMA: the float complex products and accumulations, on TWKAVX's
// bodies (TWKKernelBodiesComplex.h) and blocks. In every product the real
// part of a is fused and the imaginary part's products are rounded first (in
// the interleaved blocks one fused multiply with alternating subtract and
// add); the interleaved accumulation adds the fused product to the output
// with its own rounding in the blocks; the split accumulations fuse all four
// products in their blocks; every remainder accumulates as TWKAVX's tail
// does with a.re·b.re and then a.im·b.im fused into the real part, and
// a.re·b.im fused against the rounded a.im·b.re before the imaginary part is
// added.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMALanes.h"
#include "vector/kernels/TWKKernelBodiesComplex.h"

void TWKAVXFMA::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const { mulInterleaved (a, b, out, n); }

void TWKAVXFMA::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const
{
    mulSplit<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

void TWKAVXFMA::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const
{
    mulSplit<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKAVXFMA::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const { mulAddInterleaved (a, b, io, n); }

void TWKAVXFMA::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const
{
    mulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKAVXFMA::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm, float* o1Re,
                           float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{
    mulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}
