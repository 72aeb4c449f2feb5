// TWKSSE41: the class queries, the control-register entries and the
// elementwise arithmetic kernels, on the shared bodies of
// TWKKernelBodiesArithmetic.h. The number in elementwise<N> is the class's
// block: N vectors of 4 floats, 2 doubles or 4 ints per pass.
//
// This file is compiled with -msse4.1; everything it defines besides the
// member functions is file-local.
#include "vector/kernels/TWKSSE41.h"
#include "vector/kernels/TWKSSE41Lanes.h"
#include "vector/kernels/TWKKernelBodiesArithmetic.h"

namespace
{
/** The shared Crossfade, with b and c held in registers from the start. GCC
    folds a loaded vector into every instruction that reads it, and the
    two-operand SSE forms overwrite their register, so it read b and c from
    memory twice per vector (five loads for three inputs), which left the
    kernel slower than a plain compiled loop. Taking them through an empty asm
    before their first use makes each one load; the arithmetic and its order
    are Crossfade's own. */
template <class L>
struct CrossfadeLoadingOnce : Crossfade<L>
{
    using Crossfade<L>::operator();

    // The using-declaration above keeps the base's other overloads callable, since declaring any
    // operator() here would otherwise hide them. This one has the same parameters as the base's
    // vector form, so elementwise picks it whenever it passes three vectors.
    typename L::Vector operator() (typename L::Vector a, typename L::Vector b, typename L::Vector c) const
    {
        // The asm emits no instruction. Its "+x" operands say that b and c live in SSE registers
        // and may have been changed, so the compiler cannot go back to memory for them afterwards.
        // The vector a is left out, so its load may still be folded into an instruction.
        asm ("" : "+x"(b), "+x"(c));
        // The call must name the base class; an unqualified call would find this same operator and
        // recurse without end.
        return Crossfade<L>::operator() (a, b, c);
    }
};
} // namespace

TWKSSE41::~TWKSSE41() = default;

// In bytes: the width of one 128-bit vector, which is also the boundary the aligned SSE loads and
// stores require.
unsigned TWKSSE41::getAlignment() const { return 16; }
bool TWKSSE41::getIsAligned (const float* p) const { return allAligned (p); }
bool TWKSSE41::getIsAligned (const double* p) const { return allAligned (p); }
// The pointer argument is unnamed and never read. It serves to choose between the float and double
// overloads, so a null pointer of the right type will do.
unsigned TWKSSE41::getNumParallel (const float*) const { return F::numLanes; }
unsigned TWKSSE41::getNumParallel (const double*) const { return D::numLanes; }

// These are two bits of the MXCSR register: 0x8000 flushes denormal results to zero and 0x0040
// treats denormal inputs as zero. With the usual power-on value 0x1F80, switching both on gives
// 0x1F80 | 0x8040 = 0x9FC0.
long TWKSSE41::getDAZFTZMask() const { return 0x8040; }
long TWKSSE41::getCSR() const { return static_cast<long> (_mm_getcsr()); }
// Writes the whole register, rounding mode and exception masks included, so a caller that wants to
// change a few bits must start from getCSR() and put the old value back later. The register
// belongs to the calling thread; other threads keep their own setting. Setting a reserved bit
// raises a processor fault.
void TWKSSE41::setCSR (long value) const { _mm_setcsr (static_cast<unsigned> (value)); }

void TWKSSE41::setDAZFTZ (bool on) const { setDenormalsAreZeroThenFlushToZero (on); }

// Elementwise arithmetic. The first template argument of elementwise is the
// number of vectors per block.

void TWKSSE41::svDiv (float s, const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (s), a); }
// The scalar is the dividend here and the array holds the divisors: s = 6 and a[i] = 2 give 3.
// Compare vsDiv, where the scalar divides the array.
void TWKSSE41::svDiv (double s, const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (s), a); }
void TWKSSE41::vAbs (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Abs<F>(), a); }
void TWKSSE41::vAbs (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Abs<D>(), a); }
// In-place form: io is handed over both as the destination and as the second input, so a block has
// to be read before it is stored over. The four-parameter vAdd runs the same operation with a
// separate destination.
void TWKSSE41::vAdd (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Add<F>(), a, io); }
void TWKSSE41::vAdd (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Add<D>(), a, io); }
void TWKSSE41::vAdd (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Add<F>(), a, b); }
void TWKSSE41::vAdd (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Add<D>(), a, b); }
void TWKSSE41::vAddMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, AddMul<F>(), a, b, c); }
void TWKSSE41::vAddMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, AddMul<D>(), a, b, c); }

void TWKSSE41::vCopySign (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, CopySign<F>(), a, b); }
void TWKSSE41::vCopySign (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, CopySign<D>(), a, b); }
// Two vectors per block, so 8 floats a pass here and 4 doubles in the overload below. Passing
// plain Crossfade instead would compute the same values but bring back the repeated loads of b and
// c.
void TWKSSE41::vCrossfade (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, CrossfadeLoadingOnce<F>(), a, b, c); }
void TWKSSE41::vCrossfade (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, CrossfadeLoadingOnce<D>(), a, b, c); }
void TWKSSE41::vDiv (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Div<F>(), a, b); }
void TWKSSE41::vDiv (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Div<D>(), a, b); }

void TWKSSE41::vClr (float* out, unsigned n) const { clear (out, n); }
void TWKSSE41::vClr (double* out, unsigned n) const { clear (out, n); }
// The lane class has to be spelled out because it cannot be deduced from a float pointer; clear
// needs no such argument.
void TWKSSE41::vFill (float* out, float x, unsigned n) const { fill<F> (out, x, n); }
void TWKSSE41::vFill (double* out, double x, unsigned n) const { fill<D> (out, x, n); }

void TWKSSE41::vMul (const float* a, float* io, unsigned n) const { elementwise<1> (io, n, Mul<F>(), a, io); }
void TWKSSE41::vMul (const double* a, double* io, unsigned n) const { elementwise<1> (io, n, Mul<D>(), a, io); }
void TWKSSE41::vMul (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Mul<F>(), a, b); }
void TWKSSE41::vMul (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Mul<D>(), a, b); }
// Integers are multiplied by floating-point factors and stored as integers again, so no single
// lane class describes the inputs and the output. That is why this pair calls its own body rather
// than elementwise.
void TWKSSE41::vMul (const int* a, const float* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
void TWKSSE41::vMul (const int* a, const double* b, int* out, unsigned n) const { multiplyToInt (a, b, out, n); }
// The class has no fused multiply-add, so the product is rounded before the sum. Results may
// therefore differ in the last bit from those of a kernel class that fuses the two steps.
void TWKSSE41::vMulAdd (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<1> (out, n, MulAdd<F>(), a, b, c); }
void TWKSSE41::vMulAdd (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<1> (out, n, MulAdd<D>(), a, b, c); }
void TWKSSE41::vMulMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, MulMul<F>(), a, b, c); }
void TWKSSE41::vMulMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, MulMul<D>(), a, b, c); }
void TWKSSE41::vMulMulAdd (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<F>(), a, b, c, d); }
void TWKSSE41::vMulMulAdd (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { elementwise<1> (out, n, MulMulAdd<D>(), a, b, c, d); }
// The dedicated bodies take the inputs first and then the destination and count, the reverse of
// elementwise, which starts with the destination and count. Keep this in mind when moving a kernel
// from one form to the other.
void TWKSSE41::vMulMulSub (const float* a, const float* b, const float* c, const float* d, float* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKSSE41::vMulMulSub (const double* a, const double* b, const double* c, const double* d, double* out, unsigned n) const { multiplyMultiplySubtract (a, b, c, d, out, n); }
void TWKSSE41::vMulSub (const float* a, const float* b, const float* c, float* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKSSE41::vMulSub (const double* a, const double* b, const double* c, double* out, unsigned n) const { multiplySubtract (a, b, c, out, n); }
void TWKSSE41::vNeg (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Neg<F>(), a); }
void TWKSSE41::vNeg (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Neg<D>(), a); }

// Uses the same operation as svDiv with a dividend of one, so vRec (a, out, n) and svDiv (1, a,
// out, n) give identical results.
void TWKSSE41::vRec (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<F> (1.0f), a); }
void TWKSSE41::vRec (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, ScalarDivBy<D> (1.0), a); }
// The scalar is the divisor, the opposite of svDiv, which is why the operation class differs
// although both take one scalar and one array.
void TWKSSE41::vsDiv (const float* a, float s, float* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<F> (s), a); }
void TWKSSE41::vsDiv (const double* a, double s, double* out, unsigned n) const { elementwise<1> (out, n, DivByScalar<D> (s), a); }
void TWKSSE41::vSub (const float* a, const float* b, float* out, unsigned n) const { elementwise<1> (out, n, Sub<F>(), a, b); }
void TWKSSE41::vSub (const double* a, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, Sub<D>(), a, b); }

// Block sizes differ by type: 2 vectors of 4 floats make 8 elements a pass, 4 vectors of 2 doubles
// also make 8, and 4 vectors of 4 ints make 16. For n = 21 floats, two full passes cover 16
// elements and leave 5.
void TWKSSE41::vsAdd (const float* a, float s, float* out, unsigned n) const { elementwise<2> (out, n, AddScalar<F> (s), a); }
void TWKSSE41::vsAdd (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, AddScalar<D> (s), a); }
void TWKSSE41::vsAdd (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, AddScalar<I> (s), a); }
void TWKSSE41::vsMul (const float* a, float s, float* out, unsigned n) const { elementwise<4> (out, n, MulScalar<F> (s), a); }
void TWKSSE41::vsMul (const double* a, double s, double* out, unsigned n) const { elementwise<4> (out, n, MulScalar<D> (s), a); }
void TWKSSE41::vsMul (const int* a, int s, int* out, unsigned n) const { elementwise<4> (out, n, MulScalar<I> (s), a); }

// The scalar sits between the arrays in the signature but travels inside the operation object, so
// elementwise sees just the two arrays, a and then b.
void TWKSSE41::vsMulAdd (const float* a, float s, const float* b, float* out, unsigned n) const { elementwise<2> (out, n, MulScalarAdd<F> (s), a, b); }
void TWKSSE41::vsMulAdd (const double* a, double s, const double* b, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAdd<D> (s), a, b); }
// Both scalars have the same type, so exchanging s1 and s2 would compile silently; they must reach
// the constructor in this order.
void TWKSSE41::vsMulsAdd (const float* a, float s1, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<F> (s1, s2), a); }
void TWKSSE41::vsMulsAdd (const double* a, double s1, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarAddScalar<D> (s1, s2), a); }
// The signature pairs each scalar with the array before it, s1 with a and s2 with b, while the
// call groups scalars and arrays separately. The two groups must keep the same order or the
// scalars would be applied to the wrong arrays.
void TWKSSE41::vsMulsMulAdd (const float* a, float s1, const float* b, float s2, float* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<F> (s1, s2), a, b); }
void TWKSSE41::vsMulsMulAdd (const double* a, double s1, const double* b, double s2, double* out, unsigned n) const { elementwise<1> (out, n, MulScalarMulScalarAdd<D> (s1, s2), a, b); }
void TWKSSE41::vSubMul (const float* a, const float* b, const float* c, float* out, unsigned n) const { elementwise<2> (out, n, SubMul<F>(), a, b, c); }
void TWKSSE41::vSubMul (const double* a, const double* b, const double* c, double* out, unsigned n) const { elementwise<2> (out, n, SubMul<D>(), a, b, c); }
void TWKSSE41::vSubsMul (const float* a, const float* b, float s, float* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<F> (s), a, b); }
void TWKSSE41::vSubsMul (const double* a, const double* b, double s, double* out, unsigned n) const { elementwise<1> (out, n, SubMulScalar<D> (s), a, b); }
// The single array is both input and destination; the overload with two pointers runs the same
// operation out of place.
void TWKSSE41::vSq (float* io, unsigned n) const { elementwise<1> (io, n, Square<F>(), io); }
void TWKSSE41::vSq (double* io, unsigned n) const { elementwise<1> (io, n, Square<D>(), io); }
void TWKSSE41::vSq (const float* a, float* out, unsigned n) const { elementwise<1> (out, n, Square<F>(), a); }
void TWKSSE41::vSq (const double* a, double* out, unsigned n) const { elementwise<1> (out, n, Square<D>(), a); }
// Both arrays are inputs and outputs, so neither is const. The count makes this a call to the
// shared kernel body, not to the two-argument std::swap.
void TWKSSE41::vSwap (float* a, float* b, unsigned n) const { swap (a, b, n); }
void TWKSSE41::vSwap (double* a, double* b, unsigned n) const { swap (a, b, n); }
