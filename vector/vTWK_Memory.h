#pragma once

/** Public copies, moves, clears and fills of plain arrays, done with the C
    library's memory routines or a plain loop, without the kernel object.

    Common rules: n is an element count (0 to 2^31 − 1); the byte count is
    formed in 64-bit arithmetic, so it never overflows. n = 0 touches nothing
    (the pointers may then be null). Nothing checks its arguments, allocates,
    locks or throws, so every function may run on the audio thread.

    Threading: no state; any thread, at once, on separate output arrays. */

/** n elements from src to dst by memcpy: the arrays must not overlap (use
    vTWK_vMove for that). */
void vTWK_vCopy (const float* src, float* dst, unsigned n);
void vTWK_vCopy (const double* src, double* dst, unsigned n);
void vTWK_vCopy (const int* src, int* dst, unsigned n);
void vTWK_vCopy (const unsigned int* src, unsigned int* dst, unsigned n);
void vTWK_vCopy (const unsigned long* src, unsigned long* dst, unsigned n);
void vTWK_vCopy (const short* src, short* dst, unsigned n);
void vTWK_vCopy (const char* src, char* dst, unsigned n);
void vTWK_vCopy (const bool* src, bool* dst, unsigned n);

/** 16-bit integers to floating point, exactly and without scaling (32767
    becomes 32767.0). */
void vTWK_vCopy (const short* src, float* dst, unsigned n);
void vTWK_vCopy (const short* src, double* dst, unsigned n);

/** n elements from src to dst by memmove: the arrays may overlap. */
void vTWK_vMove (const float* src, float* dst, unsigned n);
void vTWK_vMove (const double* src, double* dst, unsigned n);

/** All bits of n elements zero (+0.0 for float and double). */
void vTWK_vClr (float* p, unsigned n);
void vTWK_vClr (double* p, unsigned n);
void vTWK_vClr (int* p, unsigned n);
void vTWK_vClr (unsigned int* p, unsigned n);
void vTWK_vClr (short* p, unsigned n);
void vTWK_vClr (char* p, unsigned n);

/** Every element = value. */
void vTWK_vFill (unsigned int* p, unsigned int value, unsigned n);
void vTWK_vFill (short* p, short value, unsigned n);
void vTWK_vFill (char* p, char value, unsigned n);
