// The index sort shared by every kernel class, compiled as baseline code so it
// runs on any processor the library loads on.
//
// An introspective sort: quicksort with median-of-three pivots, heapsort once
// the partitions stop shrinking, insertion sort for short runs. It is our own
// rather than std::sort because the order must be a strict weak order even
// when the values hold NaN: with plain < the NaNs compare false both ways,
// which breaks std::sort's contract and can make its unguarded loops run off
// the array. NaN therefore sorts after every number in both directions (NaNs
// are equivalent among themselves); numbers keep the plain < or > order, so
// +0 and -0 are equal.
#include "vector/kernels/TWKIndexSort.h"

#include <cstddef>

namespace
{
template <typename T, bool ascending>
struct IndexOrder
{
    const T* values;

    bool before (int a, int b) const
    {
        const T x = values[a], y = values[b];
        if (ascending ? x < y : x > y)
            return true;
        return x == x && y != y; // a number goes before a NaN
    }
};

void swapIndices (int* a, int* b)
{
    const int t = *a;
    *a = *b;
    *b = t;
}

template <typename Order>
void insertionSort (int* first, int* last, const Order& order)
{
    for (int* i = first + 1; i < last; ++i)
    {
        const int moving = *i;
        int* j = i;
        while (j > first && order.before (moving, j[-1]))
        {
            *j = j[-1];
            --j;
        }
        *j = moving;
    }
}

template <typename Order>
void siftDown (int* heap, std::ptrdiff_t root, std::ptrdiff_t size, const Order& order)
{
    const int moving = heap[root];
    for (;;)
    {
        std::ptrdiff_t child = 2 * root + 1;
        if (child >= size)
            break;
        if (child + 1 < size && order.before (heap[child], heap[child + 1]))
            ++child;
        if (! order.before (moving, heap[child]))
            break;
        heap[root] = heap[child];
        root = child;
    }
    heap[root] = moving;
}

template <typename Order>
void heapSort (int* first, int* last, const Order& order)
{
    const std::ptrdiff_t size = last - first;
    for (std::ptrdiff_t root = size / 2; root-- > 0;)
        siftDown (first, root, size, order);
    for (std::ptrdiff_t end = size - 1; end > 0; --end)
    {
        swapIndices (first, first + end);
        siftDown (first, 0, end, order);
    }
}

// Moves the median of *a, *b, *c into *a.
template <typename Order>
void medianToFront (int* a, int* b, int* c, const Order& order)
{
    if (order.before (*b, *a))
        swapIndices (a, b);
    if (order.before (*c, *b))
    {
        swapIndices (b, c);
        if (order.before (*b, *a))
            swapIndices (a, b);
    }
    swapIndices (a, b);
}

// Hoare partition around *first with every scan bounded by the range, so even
// an inconsistent order could not step outside it. Returns the pivot's place.
template <typename Order>
int* partition (int* first, int* last, const Order& order)
{
    const int pivot = *first;
    int* i = first + 1;
    int* j = last - 1;
    for (;;)
    {
        while (i <= j && order.before (*i, pivot))
            ++i;
        while (i <= j && order.before (pivot, *j))
            --j;
        if (i >= j)
            break;
        swapIndices (i, j);
        ++i;
        --j;
    }
    swapIndices (first, j);
    return j;
}

constexpr std::ptrdiff_t shortRun = 16;

template <typename Order>
void introSort (int* first, int* last, int depthLeft, const Order& order)
{
    while (last - first > shortRun)
    {
        if (depthLeft == 0)
        {
            heapSort (first, last, order);
            return;
        }
        --depthLeft;
        medianToFront (first, first + (last - first) / 2, last - 1, order);
        int* pivot = partition (first, last, order);
        // Recurse into the smaller side, loop on the larger: the stack stays
        // within log2(n) frames whatever the pivots do.
        if (pivot - first < last - (pivot + 1))
        {
            introSort (first, pivot, depthLeft, order);
            first = pivot + 1;
        }
        else
        {
            introSort (pivot + 1, last, depthLeft, order);
            last = pivot;
        }
    }
    insertionSort (first, last, order);
}

template <typename T, bool ascending>
void sortIndicesBy (const T* in, int* idx, unsigned n)
{
    const IndexOrder<T, ascending> order { in };
    int depth = 0;
    for (unsigned size = n; size > 1; size >>= 1)
        depth += 2;
    introSort (idx, idx + n, depth, order);
}

template <typename T>
void sortIndexOf (const T* in, int* idx, unsigned n, bool ascending)
{
    for (unsigned k = 0; k < n; ++k)
        idx[k] = static_cast<int> (k);
    if (n < 2)
        return;
    if (ascending)
        sortIndicesBy<T, true> (in, idx, n);
    else
        sortIndicesBy<T, false> (in, idx, n);
}
} // namespace

void TWKSortIndices (const float* values, int* idx, unsigned n, bool ascending) noexcept { sortIndexOf (values, idx, n, ascending); }
void TWKSortIndices (const double* values, int* idx, unsigned n, bool ascending) noexcept { sortIndexOf (values, idx, n, ascending); }
