/*
 * Copies, moves, clears, converts and fills plain arrays through small templates that the
 * overloads share. A same-type copy, a move or a clear turns its element count into a byte count
 * and makes one call to the C library. Work that changes the element type, or repeats a value
 * wider than a byte, runs as a loop over the elements instead. Nothing is kept between calls.
 */
#include "vector/vTWK_Memory.h"

#include <cstddef>
#include <cstring>

namespace
{
template <typename T>
std::size_t byteCount (unsigned n) noexcept
{
    // The largest allowed count shows why a 32-bit product is not enough: 2147483647 doubles take
    // 17179869176 bytes.
    return static_cast<std::size_t> (n) * sizeof (T);
}

// The C library's routines may not be handed null pointers even for zero
// bytes, and empty arrays have no storage: n = 0 returns before them.
template <typename T>
void copyBytes (const T* src, T* dst, unsigned n) noexcept
{
    if (n != 0)
        std::memcpy (dst, src, byteCount<T> (n));
}

template <typename T>
void moveBytes (const T* src, T* dst, unsigned n) noexcept
{
    if (n != 0)
        std::memmove (dst, src, byteCount<T> (n));
}

template <typename T>
void clearBytes (T* p, unsigned n) noexcept
{
    if (n != 0)
        std::memset (p, 0, byteCount<T> (n));
}

// A float has a 24-bit significand, so it holds any 16-bit integer without rounding. The bytes
// differ between the two types, which rules out memcpy here.
template <typename T>
void convertFromShort (const short* src, T* dst, unsigned n) noexcept
{
    for (unsigned i = 0; i < n; ++i)
        dst[i] = static_cast<T> (src[i]);
}

// memset can repeat only a single byte, so a value such as 0x0102 has to be stored element by
// element. With n = 0 the loop does not run and needs no guard.
template <typename T>
void store (T* p, T value, unsigned n) noexcept
{
    for (unsigned i = 0; i < n; ++i)
        p[i] = value;
}
} // namespace

void vTWK_vCopy (const float* src, float* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const double* src, double* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const int* src, int* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const unsigned int* src, unsigned int* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const unsigned long* src, unsigned long* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const short* src, short* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const char* src, char* dst, unsigned n) { copyBytes (src, dst, n); }
void vTWK_vCopy (const bool* src, bool* dst, unsigned n) { copyBytes (src, dst, n); }

void vTWK_vCopy (const short* src, float* dst, unsigned n) { convertFromShort (src, dst, n); }
void vTWK_vCopy (const short* src, double* dst, unsigned n) { convertFromShort (src, dst, n); }

void vTWK_vMove (const float* src, float* dst, unsigned n) { moveBytes (src, dst, n); }
void vTWK_vMove (const double* src, double* dst, unsigned n) { moveBytes (src, dst, n); }

void vTWK_vClr (float* p, unsigned n) { clearBytes (p, n); }
void vTWK_vClr (double* p, unsigned n) { clearBytes (p, n); }
void vTWK_vClr (int* p, unsigned n) { clearBytes (p, n); }
void vTWK_vClr (unsigned int* p, unsigned n) { clearBytes (p, n); }
void vTWK_vClr (short* p, unsigned n) { clearBytes (p, n); }
void vTWK_vClr (char* p, unsigned n) { clearBytes (p, n); }

void vTWK_vFill (unsigned int* p, unsigned int value, unsigned n) { store (p, value, n); }
void vTWK_vFill (short* p, short value, unsigned n) { store (p, value, n); }

void vTWK_vFill (char* p, char value, unsigned n)
{
    // A char is one byte, so n already is the byte count. The cast keeps the bit pattern of a
    // negative value: −1 becomes 255, stored as 0xFF.
    if (n != 0)
        std::memset (p, static_cast<unsigned char> (value), n);
}
