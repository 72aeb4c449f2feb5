/*
 * Manages one aligned heap block per array, with count and storage changing together. New blocks
 * come from allocateUninitialised, which overwrites the pointer without releasing the old block,
 * so the array must be empty when it is called. The other methods ensure this by starting from a
 * new object or calling freeArray first.
 */
#include "vector/TWKArray.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"
#include "vector/vTWK_Accelerate.h"
#include "vector/vTWK_Kernels.h"
#include "vector/vTWK_Memory.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

template <typename T>
TWKArray<T>::TWKArray (unsigned int n, bool zero)
{
    if (n == 0)
        return;

    allocateUninitialised (n);

    if (zero)
        clear();
}

template <typename T>
TWKArray<T>::TWKArray (unsigned int n, const T& value)
{
    if (n == 0)
        return;

    allocateUninitialised (n);
    fill (value);
}

template <typename T>
TWKArray<T>::TWKArray (const TWKArray& other)
{
    if (other.count == 0)
        return;

    allocateUninitialised (other.count);
    std::memcpy (storage, other.storage, sizeof (T) * count);
}

template <typename T>
TWKArray<T>::~TWKArray()
{
    freeArray();
}

template <typename T>
TWKArray<T>& TWKArray<T>::operator= (const TWKArray& other)
{
    // Copying an array onto itself would hand memcpy overlapping ranges, which it does not allow.
    if (&other == this)
        return *this;

    if (count != other.count)
    {
        // Released before the new block is requested, so the two never exist together and a failed
        // allocation leaves an empty array, with the old contents gone.
        freeArray();

        if (other.count == 0)
            return *this;

        allocateUninitialised (other.count);
    }

    // Two empty arrays also get here, with null storage that must not reach memcpy.
    if (count > 0)
        std::memcpy (storage, other.storage, sizeof (T) * count);

    return *this;
}

template <typename T>
bool TWKArray<T>::allocateArray (unsigned int n)
{
    // Happens even when n equals the current count, so pointers into the old block are invalid
    // after each call.
    freeArray();

    if (n == 0)
        return true;

    allocateUninitialised (n);
    return false;
}

template <typename T>
void TWKArray<T>::freeArray() noexcept
{
    std::free (storage);
    // Free accepts null, so clearing the pointer lets the destructor run after an explicit
    // release.
    storage = nullptr;
    count = 0;
}

template <typename T>
void TWKArray<T>::clear() noexcept
{
    if (count > 0)
        std::memset (storage, 0, sizeof (T) * count);
}

template <typename T>
void TWKArray<T>::fill (T value) noexcept
{
    vTWK_vFill (storage, value, count);
}

template <typename T>
T& TWKArray<T>::at (unsigned long i)
{
    // The index is unsigned: −1 converts to a huge value and is rejected, and an empty array
    // rejects index 0 too.
    if (i >= count)
        throw std::out_of_range ("TWKArray::at() : index is out of range");

    return storage[i];
}

template <typename T>
const T& TWKArray<T>::at (unsigned long i) const
{
    if (i >= count)
        throw std::out_of_range ("TWKArray::at() : index is out of range");

    return storage[i];
}

template <typename T>
void TWKArray<T>::allocateUninitialised (unsigned int n)
{
    // Read now: storage keeps the alignment it was made with even when a test
    // hook later switches the active kernel.
    const std::size_t alignment = vTWK_simd->getAlignment();

    void* block = nullptr;
    if (posix_memalign (&block, alignment, sizeof (T) * static_cast<std::size_t> (n)) != 0)
        throw std::bad_alloc();

    // The members are set only after success, so on failure they keep the empty state the caller
    // established.
    storage = static_cast<T*> (block);
    count = n;
}

// The member definitions are visible only here, so a further element type needs its own line here
// and in the header's extern list.
template class TWKArray<float>;
template class TWKArray<double>;
template class TWKArray<unsigned int>;
template class TWKArray<int>;
template class TWKArray<char>;
template class TWKArray<short>;
