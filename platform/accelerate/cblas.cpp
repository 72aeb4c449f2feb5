#include "cblas.h"

namespace
{
// Where element 0 sits: at the pointer for a positive increment, at the far
// end of the vector for a negative one.
inline long firstElementOffset (int n, int inc) noexcept
{
    return inc >= 0 ? 0 : static_cast<long> (n - 1) * -static_cast<long> (inc);
}

template <typename T>
void copy (int n, const T* x, int incx, T* y, int incy) noexcept
{
    if (n <= 0)
        return;

    if (incx == 1 && incy == 1)
    {
        for (int i = 0; i < n; ++i)
            y[i] = x[i];
        return;
    }

    long ix = firstElementOffset (n, incx);
    long iy = firstElementOffset (n, incy);
    for (int i = 0; i < n; ++i, ix += incx, iy += incy)
        y[iy] = x[ix];
}
} // namespace

void cblas_scopy (int n, const float* x, int incx, float* y, int incy) { copy (n, x, incx, y, incy); }
void cblas_dcopy (int n, const double* x, int incx, double* y, int incy) { copy (n, x, incx, y, incy); }
