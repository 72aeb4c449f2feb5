// The double-precision complex kernels, written once for the classes that
// share them (see TWKAVXFMADouble.cpp): TWKAVX2FMA and TWKAVXFMA in every
// such slot but vComplexToReal (whose multi-element passes each class sizes
// to its own instruction set; the values copied are the same bits), TWKAVX512F
// in its interleaved product and accumulation and its three-operand split
// product. Blocks of one vector (4 doubles) except where a kernel says
// otherwise.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVX2FMA.h"
#include "vector/kernels/TWKAVX512F.h"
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
} // namespace

void TWKAVX2FMA::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const
{
    shared::zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

void TWKAVX2FMA::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX2FMA::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX2FMA::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const { shared::zvMul (io, b, n); }
void TWKAVX2FMA::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { shared::zvMulAdd (a, b, io, n); }

void TWKAVX2FMA::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const
{
    shared::zvMulAdd (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKAVX2FMA::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                            double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const
{
    shared::zvMulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}

void TWKAVX512F::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX512F::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const { shared::zvMul (a, b, out, n); }
void TWKAVX512F::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { shared::zvMulAdd (a, b, io, n); }
