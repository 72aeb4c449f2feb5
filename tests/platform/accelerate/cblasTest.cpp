#include "platform/accelerate/cblas.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
template <typename T>
class CblasCopy : public ::testing::Test
{
};

using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (CblasCopy, FloatTypes);

template <typename T>
void copy (int n, const T* x, int incx, T* y, int incy)
{
    if constexpr (std::is_same_v<T, float>)
        cblas_scopy (n, x, incx, y, incy);
    else
        cblas_dcopy (n, x, incx, y, incy);
}

// Where element i of an n-element BLAS vector sits: from the pointer for a
// positive increment, from the far end for a negative one.
int elementOffset (int n, int inc, int i)
{
    return inc >= 0 ? i * inc : (n - 1 - i) * -inc;
}
} // namespace

TYPED_TEST (CblasCopy, CopiesAlongAnyIncrementInPlaceAndNotForEmptyCounts)
{
    using T = TypeParam;
    const T sentinel = T (-99);

    struct Row
    {
        int n, incx, incy;
    };
    const Row rows[] = { { 0, 1, 1 }, { -2, 1, 1 }, { 1, 1, 1 }, { 7, 1, 1 }, { 7, 2, 3 }, { 7, -1, 1 }, { 7, 2, -2 }, { 5, -3, -1 } };

    for (const auto& row : rows)
    {
        const int count = row.n > 0 ? row.n : 0;
        std::vector<T> x (static_cast<std::size_t> (count * 3 + 1), sentinel), y (x.size(), sentinel);
        for (int i = 0; i < count; ++i)
            x[elementOffset (count, row.incx, i)] = T (i + 1);

        copy (row.n, x.data(), row.incx, y.data(), row.incy);

        std::vector<T> expected (y.size(), sentinel);
        for (int i = 0; i < count; ++i)
            expected[elementOffset (count, row.incy, i)] = T (i + 1);
        EXPECT_EQ (y, expected) << "n " << row.n << ", incx " << row.incx << ", incy " << row.incy;

        // A vector copied onto itself stays as it is.
        const auto before = x;
        copy (row.n, x.data(), row.incx, x.data(), row.incx);
        EXPECT_EQ (x, before) << "in place, n " << row.n << ", inc " << row.incx;
    }
}
