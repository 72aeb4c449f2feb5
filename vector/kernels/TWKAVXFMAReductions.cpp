// TWKAVXFMA: the float sum of squares and dot products, on TWKAVX's bodies
// (TWKKernelBodiesReductions.h) and blocks, with every square or product
// fused into the accumulator or the tail sum that takes it. The combination
// of the accumulators, the horizontal sums and the final addition of the
// tail round every addition, as in TWKAVX. meanSq, which divides the object's
// own sumSq, is TWKAVX's code (TWKAVXReductions.cpp) and so carries this
// fused sum.
//
// Compiled with -mavx -mfma and nothing wider.
#include "vector/kernels/TWKAVXFMA.h"
#include "vector/kernels/TWKAVXFMALanes.h"
#include "vector/kernels/TWKKernelBodiesReductions.h"

void TWKAVXFMA::sumSq (const float* in, float* out, unsigned n) const { sumSqOf (in, out, n); }
void TWKAVXFMA::dotProduct (const float* a, const float* b, float* out, unsigned n) const { dotProductOf (a, b, out, n); }
void TWKAVXFMA::dotProduct2 (const float* a, const float* b, const float* c, float* out1, float* out2, unsigned n) const { dotProduct2Of (a, b, c, out1, out2, n); }
