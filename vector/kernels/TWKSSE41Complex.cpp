// Placeholder scalar forms of the complex kernels; they meet each entry's
// contract but not yet its exact order.
#include "vector/kernels/TWKSSE41.h"

namespace
{
template <typename T> void toRealOf (const T* src, T* re, T* im, unsigned n) { for (unsigned i = 0; i < n; ++i) { T r = src[2 * i], m = src[2 * i + 1]; re[i] = r; im[i] = m; } }
template <typename T> void addOf (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* oRe, T* oIm, unsigned n) { for (unsigned i = 0; i < n; ++i) { T r = aRe[i] + bRe[i], m = aIm[i] + bIm[i]; oRe[i] = r; oIm[i] = m; } }
template <typename T> void mulSplitOf (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* oRe, T* oIm, unsigned n)
{ for (unsigned i = 0; i < n; ++i) { T r = aRe[i] * bRe[i] - aIm[i] * bIm[i], m = aRe[i] * bIm[i] + aIm[i] * bRe[i]; oRe[i] = r; oIm[i] = m; } }
template <typename T> void mulAddSplitOf (const T* aRe, const T* aIm, const T* bRe, const T* bIm, T* oRe, T* oIm, unsigned n)
{ for (unsigned i = 0; i < n; ++i) { T r = oRe[i] + (aRe[i] * bRe[i] - aIm[i] * bIm[i]), m = oIm[i] + (aRe[i] * bIm[i] + aIm[i] * bRe[i]); oRe[i] = r; oIm[i] = m; } }
} // namespace

void TWKSSE41::vComplexToReal (const float* src, float* re, float* im, unsigned n) const { toRealOf (src, re, im, n); }
void TWKSSE41::vComplexToReal (const double* src, double* re, double* im, unsigned n) const { toRealOf (src, re, im, n); }
void TWKSSE41::vComplexToReal (const TWKComplex<float>* src, float* re, float* im, unsigned n) const { toRealOf (&src->real, re, im, n); }
void TWKSSE41::vComplexToReal (const TWKComplex<double>* src, double* re, double* im, unsigned n) const { toRealOf (&src->real, re, im, n); }
void TWKSSE41::zvAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* oRe, float* oIm, unsigned n) const { addOf (aRe, aIm, bRe, bIm, oRe, oIm, n); }
void TWKSSE41::zvAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* oRe, double* oIm, unsigned n) const { addOf (aRe, aIm, bRe, bIm, oRe, oIm, n); }
void TWKSSE41::zvMul (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* out, unsigned n) const
{ for (unsigned i = 0; i < n; ++i) { float r = a[i].real * b[i].real - a[i].imag * b[i].imag, m = a[i].real * b[i].imag + a[i].imag * b[i].real; out[i] = { r, m }; } }
void TWKSSE41::zvMul (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* out, unsigned n) const
{ for (unsigned i = 0; i < n; ++i) { double r = a[i].real * b[i].real - a[i].imag * b[i].imag, m = a[i].real * b[i].imag + a[i].imag * b[i].real; out[i] = { r, m }; } }
void TWKSSE41::zvMul (const TWKSplitComplex<float>* a, const TWKSplitComplex<float>* b, const TWKSplitComplex<float>* out, unsigned n) const { mulSplitOf<float> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n); }
void TWKSSE41::zvMul (const TWKSplitComplex<double>* a, const TWKSplitComplex<double>* b, const TWKSplitComplex<double>* out, unsigned n) const { mulSplitOf<double> (a->realp, a->imagp, b->realp, b->imagp, out->realp, out->imagp, n); }
void TWKSSE41::zvMul (TWKSplitComplex<float>* io, const TWKSplitComplex<float>* b, unsigned n) const { mulSplitOf<float> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n); }
void TWKSSE41::zvMul (TWKSplitComplex<double>* io, const TWKSplitComplex<double>* b, unsigned n) const { mulSplitOf<double> (io->realp, io->imagp, b->realp, b->imagp, io->realp, io->imagp, n); }
void TWKSSE41::zvMulAdd (const TWKComplex<float>* a, const TWKComplex<float>* b, TWKComplex<float>* io, unsigned n) const
{ for (unsigned i = 0; i < n; ++i) { float r = io[i].real + (a[i].real * b[i].real - a[i].imag * b[i].imag), m = io[i].imag + (a[i].real * b[i].imag + a[i].imag * b[i].real); io[i] = { r, m }; } }
void TWKSSE41::zvMulAdd (const TWKComplex<double>* a, const TWKComplex<double>* b, TWKComplex<double>* io, unsigned n) const
{ for (unsigned i = 0; i < n; ++i) { double r = io[i].real + (a[i].real * b[i].real - a[i].imag * b[i].imag), m = io[i].imag + (a[i].real * b[i].imag + a[i].imag * b[i].real); io[i] = { r, m }; } }
void TWKSSE41::zvMulAdd (const float* aRe, const float* aIm, const float* bRe, const float* bIm, float* ioRe, float* ioIm, unsigned n) const { mulAddSplitOf (aRe, aIm, bRe, bIm, ioRe, ioIm, n); }
void TWKSSE41::zvMulAdd (const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* ioRe, double* ioIm, unsigned n) const { mulAddSplitOf (aRe, aIm, bRe, bIm, ioRe, ioIm, n); }
void TWKSSE41::zvMulAdd2 (const float* aRe, const float* aIm, const float* bRe, const float* bIm, const float* cRe, const float* cIm, float* o1Re, float* o1Im, float* o2Re, float* o2Im, unsigned n) const
{ mulAddSplitOf (aRe, aIm, cRe, cIm, o1Re, o1Im, n); mulAddSplitOf (bRe, bIm, cRe, cIm, o2Re, o2Im, n); }
void TWKSSE41::zvMulAdd2 (const double* aRe, const double* aIm, const double* bRe, const double* bIm, const double* cRe, const double* cIm, double* o1Re, double* o1Im, double* o2Re, double* o2Im, unsigned n) const
{ mulAddSplitOf (aRe, aIm, cRe, cIm, o1Re, o1Im, n); mulAddSplitOf (bRe, bIm, cRe, cIm, o2Re, o2Im, n); }
