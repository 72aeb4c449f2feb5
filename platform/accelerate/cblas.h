#pragma once

/** Our stand-in for the two BLAS level-1 copies the code calls.

    BLAS conventions: the count comes first and counts and increments are int;
    a count of 0 or below copies nothing. A negative increment walks the
    vector backwards from its far end: the pointer names the element of lowest
    address, and element i of an n-element vector with increment inc < 0 is at
    pointer + (n − 1 − i) × |inc|. (This differs from vDSP, whose pointer names
    the first element visited.)

    Backing: a plain loop; copying a vector onto itself is allowed. */

/** y = x, element by element along the increments. */
void cblas_scopy (int n, const float* x, int incx, float* y, int incy);
void cblas_dcopy (int n, const double* x, int incx, double* y, int incy);
