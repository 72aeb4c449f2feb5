// TWKAVX512F: the class queries, the control-register entries and the kernels
// that run 512-bit vectors (16 floats or 8 doubles, 64-byte alignment test),
// on the shared bodies of TWKKernelBodiesArithmetic.h and
// TWKKernelBodiesReductions.h. The number in elementwise<N> is the class's
// block: N vectors per pass. The class's other kernels keep TWKAVX2FMA's
// 256-bit loops and are defined in TWKAVX2FMA.cpp.
//
// This file is compiled with -mavx2 -mfma -mavx512f (AVX-512 Foundation only);
// everything it defines besides the member functions is file-local, and
// nothing here is a namespace-scope vector (it would be built at load time,
// before any check of the processor).
#include "vector/kernels/TWKAVX512F.h"
#include "vector/kernels/TWKAVX512FLanes.h"
#include "vector/kernels/TWKKernelBodiesArithmetic.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

unsigned TWKAVX512F::getAlignment() const { return 64; }
bool TWKAVX512F::getIsAligned (const float* p) const { return allAligned (p); }
bool TWKAVX512F::getIsAligned (const double* p) const { return allAligned (p); }
unsigned TWKAVX512F::getNumParallel (const float*) const { return F::numLanes; }
unsigned TWKAVX512F::getNumParallel (const double*) const { return D::numLanes; }

long TWKAVX512F::getDAZFTZMask() const { return 0x8040; }
long TWKAVX512F::getCSR() const { return static_cast<long> (_mm_getcsr()); }
void TWKAVX512F::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }
void TWKAVX512F::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

void TWKAVX512F::svDiv (float s, const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
void TWKAVX512F::vAdd (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Add<F>(), a, io); }
void TWKAVX512F::vAdd (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Add<D>(), a, io); }
void TWKAVX512F::vAdd (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Add<F>(), a, b); }
void TWKAVX512F::vAdd (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Add<D>(), a, b); }
void TWKAVX512F::vFill (float* out, float x, unsigned n) const { fill<F> (out, x, n); }
void TWKAVX512F::vFill (double* out, double x, unsigned n) const { fill<D> (out, x, n); }
void TWKAVX512F::vMul (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Mul<F>(), a, io); }
void TWKAVX512F::vMul (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Mul<D>(), a, io); }
void TWKAVX512F::vMul (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Mul<F>(), a, b); }
void TWKAVX512F::vMul (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Mul<D>(), a, b); }
void TWKAVX512F::vRec (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
void TWKAVX512F::vsDiv (const float* a, float s, float* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void TWKAVX512F::vsDiv (const double* a, double s, double* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void TWKAVX512F::vSub (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Sub<F>(), a, b); }
void TWKAVX512F::vSub (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Sub<D>(), a, b); }
void TWKAVX512F::vsAdd (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, AddScalar<F> (s), a); }
void TWKAVX512F::vsMul (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, MulScalar<F> (s), a); }
void TWKAVX512F::vsMul (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, MulScalar<D> (s), a); }
void TWKAVX512F::vSq (float* io, unsigned n) const { elementwise<1> (io, n, Square<F>(), io); }
void TWKAVX512F::vSq (double* io, unsigned n) const { elementwise<1> (io, n, Square<D>(), io); }
void TWKAVX512F::vSq (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Square<F>(), a); }
void TWKAVX512F::vSq (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Square<D>(), a); }

// The one multiply-add kernel on 512-bit vectors; sum, then product, each
// rounded.
void TWKAVX512F::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void TWKAVX512F::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, AddMul<D>(), a, b, c); }

void TWKAVX512F::vSumDiff (const float* a, const float* b, float* sum, float* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}

void TWKAVX512F::vSumDiff (const double* a, const double* b, double* sum, double* diff, unsigned n, bool halve) const
{
    sumDiffOf (a, b, sum, diff, n, halve);
}
