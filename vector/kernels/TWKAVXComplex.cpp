// TWKAVX: complex-vector kernels, interleaved and split, on the shared
// bodies of TWKKernelBodiesComplex.h. Compiled with -mavx (no FMA, no AVX2).
#include "vector/kernels/TWKAVX.h"
#include "vector/kernels/TWKAVXLanes.h"
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKKernelBodiesComplex.h"

namespace
{
// The float and integer kernels of this file that TWKAVXFMA takes unchanged:
// written once, run by both classes' member functions below.
namespace shared
{
// The float overloads sit here because both classes run them; moving one into a member function
// would leave TWKAVXFMA with a second copy to keep in step.
void vComplexToReal (const float* src, float* re, float* im, unsigned n) { complexToReal (src, re, im, n); }
// scalarsOf hands the body a plain float pointer, so the struct overload and the raw one run the
// same loop, and n means the same count in both.
void vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) { complexToReal (scalarsOf (src), re, im, n); }
void zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) { add<2> (aRe, aIm, bRe, bIm, outRe, outIm, n); }
} // namespace shared
} // namespace

// The shared:: qualifier is needed: inside the member function, a bare vComplexToReal would find
// the member itself and recurse without end.
void TWKAVX::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { shared::vComplexToReal (src, re, im, n); }
// The double overloads call the body directly because TWKAVXFMA does not take its double kernels
// from this file.
void TWKAVX::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { complexToReal (src, re, im, n); }
void TWKAVX::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { shared::vComplexToReal (src, re, im, n); }
void TWKAVX::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { complexToReal (scalarsOf (src), re, im, n); }

// Two vectors of each array per pass.
void TWKAVX::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const { shared::zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n); }

// Two vectors of each array per pass.
void TWKAVX::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* outRe, double* outIm, unsigned n) const
{
    // A vector holds 4 doubles, so a pass covers 8 elements against 16 in the float version: n =
    // 19 makes two passes and leaves 3.
    add<2> (aRe, aIm, bRe, bIm, outRe, outIm, n);
}

// TWKAVXFMA runs the same body on its fused lanes, so the two classes' products may differ in the
// last bits, and an edit to mulInterleaved reaches both.
void TWKAVX::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const { mulInterleaved (a, b, out, n); }
void TWKAVX::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const { mulInterleaved (a, b, out, n); }

// The const on out covers only the pair of pointers: the arrays behind realp and imagp are
// written.
void TWKAVX::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const
{
    mulSplit<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

void TWKAVX::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const
{
    mulSplit<double> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n);
}

// In place: io's arrays are both first factor and destination, so the body must read both parts of
// an element before it stores either. For (1 + 2i)(3 + 4i) the result is −5 + 10i; reading the
// real part back after storing −5 would give −5·4 + 2·3 = −14 as the imaginary part.
void TWKAVX::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const
{
    mulSplit<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

void TWKAVX::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const
{
    mulSplit<double> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n);
}

// io is read as well as written, so it must hold valid values on entry: zeros for a first product,
// or the running sum.
void TWKAVX::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const { mulAddInterleaved (a, b, io, n); }
void TWKAVX::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const { mulAddInterleaved (a, b, io, n); }

void TWKAVX::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const
{
    mulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

void TWKAVX::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const
{
    mulAddSplit (aRe, aIm, bRe, bIm, ioRe, ioIm, n);
}

// All ten pointers are plain float arrays, so a swapped pair of inputs or of outputs still
// compiles. The order is real before imaginary, inputs before outputs.
void TWKAVX::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm,
                          float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{
    mulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}

void TWKAVX::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm,
                          double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const
{
    mulAdd2 (aRe, aIm, bRe, bIm, cRe, cIm, o1Re, o1Im, o2Re, o2Im, n);
}

// TWKAVXFMA: the same kernels, unchanged (compiled here, with -mavx alone).

void TWKAVXFMA::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { shared::vComplexToReal (src, re, im, n); }
void TWKAVXFMA::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { shared::vComplexToReal (src, re, im, n); }
// An addition has no product to fuse, so the unfused code serves this class as it stands.
void TWKAVXFMA::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* outRe, float* outIm, unsigned n) const { shared::zvAdd (aRe, aIm, bRe, bIm, outRe, outIm, n); }
