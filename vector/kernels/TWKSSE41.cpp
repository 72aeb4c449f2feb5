// Placeholder scalar forms of the queries, control-register and elementwise
// kernels; they meet each entry's contract but not yet its exact order.
#include "vector/kernels/TWKSSE41.h"

#include <cmath>
#include <cstdint>
#include <xmmintrin.h>

namespace
{
template <typename T> void each (const T* a, T* out, unsigned n, T (*f) (T)) { for (unsigned i = 0; i < n; ++i) out[i] = f (a[i]); }
} // namespace

TWKSSE41::~TWKSSE41() = default;

unsigned TWKSSE41::getAlignment() const { return 16; }
bool TWKSSE41::getIsAligned (const float* p) const { return ((std::uintptr_t) p & 15u) == 0; }
bool TWKSSE41::getIsAligned (const double* p) const { return ((std::uintptr_t) p & 15u) == 0; }
unsigned TWKSSE41::getNumParallel (const float*) const { return 4; }
unsigned TWKSSE41::getNumParallel (const double*) const { return 2; }

long TWKSSE41::getDAZFTZMask() const { return 0x8040; }
long TWKSSE41::getCSR() const { return (long) _mm_getcsr(); }
void TWKSSE41::setCSR (long value) const { _mm_setcsr ((unsigned) value); }
void TWKSSE41::setDAZFTZ (bool on) const
{
    unsigned csr = _mm_getcsr();
    _mm_setcsr (on ? (csr | 0x40u) : (csr & ~0x40u));
    csr = _mm_getcsr();
    _mm_setcsr (on ? (csr | 0x8000u) : (csr & ~0x8000u));
}

#define TWK_BINARY(name, expr) \
    void TWKSSE41::name (const float* a, const float* b, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; } \
    void TWKSSE41::name (const double* a, const double* b, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; }
#define TWK_TERNARY(name, expr) \
    void TWKSSE41::name (const float* a, const float* b, const float* c, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; } \
    void TWKSSE41::name (const double* a, const double* b, const double* c, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; }
#define TWK_QUATERNARY(name, expr) \
    void TWKSSE41::name (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; } \
    void TWKSSE41::name (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = expr; }

TWK_BINARY (vAdd, a[i] + b[i])
TWK_BINARY (vCopySign, std::copysign (a[i], b[i]))
TWK_BINARY (vDiv, a[i] / b[i])
TWK_BINARY (vMul, a[i] * b[i])
TWK_BINARY (vSub, a[i] - b[i])
TWK_TERNARY (vAddMul, (a[i] + b[i]) * c[i])
TWK_TERNARY (vCrossfade, c[i] * a[i] + (1 - c[i]) * b[i])
TWK_TERNARY (vMulAdd, a[i] * b[i] + c[i])
TWK_TERNARY (vMulMul, a[i] * b[i] * c[i])
TWK_TERNARY (vMulSub, a[i] * b[i] - c[i])
TWK_TERNARY (vSubMul, (a[i] - b[i]) * c[i])
TWK_QUATERNARY (vMulMulAdd, a[i] * b[i] + c[i] * d[i])
TWK_QUATERNARY (vMulMulSub, a[i] * b[i] - c[i] * d[i])

void TWKSSE41::svDiv (float s, const float* a, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = s / a[i]; }
void TWKSSE41::svDiv (double s, const double* a, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = s / a[i]; }
void TWKSSE41::vAbs (const float* a, float* out, unsigned n) const { each<float> (a, out, n, [] (float x) { return std::fabs (x); }); }
void TWKSSE41::vAbs (const double* a, double* out, unsigned n) const { each<double> (a, out, n, [] (double x) { return std::fabs (x); }); }
void TWKSSE41::vNeg (const float* a, float* out, unsigned n) const { each<float> (a, out, n, [] (float x) { return -x; }); }
void TWKSSE41::vNeg (const double* a, double* out, unsigned n) const { each<double> (a, out, n, [] (double x) { return -x; }); }
void TWKSSE41::vRec (const float* a, float* out, unsigned n) const { each<float> (a, out, n, [] (float x) { return 1.0f / x; }); }
void TWKSSE41::vRec (const double* a, double* out, unsigned n) const { each<double> (a, out, n, [] (double x) { return 1.0 / x; }); }
void TWKSSE41::vAdd (const float* a, float* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = a[i] + io[i]; }
void TWKSSE41::vAdd (const double* a, double* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = a[i] + io[i]; }
void TWKSSE41::vMul (const float* a, float* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = a[i] * io[i]; }
void TWKSSE41::vMul (const double* a, double* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = a[i] * io[i]; }
void TWKSSE41::vMul (const int* a, const float* b, int* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (int) ((float) a[i] * b[i]); }
void TWKSSE41::vMul (const int* a, const double* b, int* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (int) ((double) a[i] * b[i]); }
void TWKSSE41::vClr (float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = 0.0f; }
void TWKSSE41::vClr (double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = 0.0; }
void TWKSSE41::vFill (float* out, float x, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = x; }
void TWKSSE41::vFill (double* out, double x, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = x; }
void TWKSSE41::vsDiv (const float* a, float s, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] / s; }
void TWKSSE41::vsDiv (const double* a, double s, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] / s; }
void TWKSSE41::vsAdd (const float* a, float s, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] + s; }
void TWKSSE41::vsAdd (const double* a, double s, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] + s; }
void TWKSSE41::vsAdd (const int* a, int s, int* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (int) ((unsigned) a[i] + (unsigned) s); }
void TWKSSE41::vsMul (const float* a, float s, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s; }
void TWKSSE41::vsMul (const double* a, double s, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s; }
void TWKSSE41::vsMul (const int* a, int s, int* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (int) ((unsigned) a[i] * (unsigned) s); }
void TWKSSE41::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s + b[i]; }
void TWKSSE41::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s + b[i]; }
void TWKSSE41::vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s1 + s2; }
void TWKSSE41::vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s1 + s2; }
void TWKSSE41::vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s1 + b[i] * s2; }
void TWKSSE41::vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * s1 + b[i] * s2; }
void TWKSSE41::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (a[i] - b[i]) * s; }
void TWKSSE41::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = (a[i] - b[i]) * s; }
void TWKSSE41::vSq (float* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = io[i] * io[i]; }
void TWKSSE41::vSq (double* io, unsigned n) const { for (unsigned i = 0; i < n; ++i) io[i] = io[i] * io[i]; }
void TWKSSE41::vSq (const float* a, float* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * a[i]; }
void TWKSSE41::vSq (const double* a, double* out, unsigned n) const { for (unsigned i = 0; i < n; ++i) out[i] = a[i] * a[i]; }
void TWKSSE41::vSwap (float* a, float* b, unsigned n) const { for (unsigned i = 0; i < n; ++i) { float t = a[i]; a[i] = b[i]; b[i] = t; } }
void TWKSSE41::vSwap (double* a, double* b, unsigned n) const { for (unsigned i = 0; i < n; ++i) { double t = a[i]; a[i] = b[i]; b[i] = t; } }
