#pragma once

/** Plain value types shared by the kernels and the public vector functions.
    Each is an aggregate of two fields in a fixed order: arrays of them are
    contiguous and other code relies on that layout. */

/** One interleaved complex value: an array of them alternates real and
    imaginary parts, 2n values of T for n complex values. */
template <typename T>
struct TWKComplex
{
    T real;
    T imag;
};

/** A complex vector held as two separate arrays. A const TWKSplitComplex that
    describes an output still has writable arrays: the const covers the two
    pointers, not the elements. */
template <typename T>
struct TWKSplitComplex
{
    T* realp;
    T* imagp;
};

/** The lower and upper end of an interval, used to map one range onto another. */
template <typename T>
struct TWKRange
{
    T min;
    T max;
};
