#pragma once

/** An owning array of a fixed number of elements in one heap block that starts
    on the alignment boundary of the active kernel class, so that kernels take
    their aligned loops on it. Exists for float, double, unsigned int, int, char
    and short.

    The storage comes from posix_memalign at the alignment the active kernel
    reports at the moment of allocation and goes back with free. An empty array
    (size 0) owns no storage. Copies never share storage; the type has no move
    operations, so moving an array copies it.

    Allocation happens only in the constructors that take a count, in copy
    construction, in allocateArray and in assignment between arrays of
    different counts; a failed allocation throws std::bad_alloc and leaves the
    array empty. Assignment between arrays of equal count copies into the
    existing storage without allocating, so it is safe on the audio thread.

    Threading: no internal synchronisation. Several threads may read an array
    at once; a thread that writes, assigns or reallocates it must be its only
    user at that time. */
template <typename T>
class TWKArray
{
public:
    /** Empty: no storage. */
    TWKArray() noexcept = default;

    /** n elements (allocates when n > 0); every byte 0 when zero is true,
        otherwise uninitialised. */
    TWKArray (unsigned int n, bool zero);

    /** n elements (allocates when n > 0), each set to value as fill() does. */
    TWKArray (unsigned int n, const T& value);

    /** A copy with storage of its own, at the alignment active now. */
    TWKArray (const TWKArray& other);

    ~TWKArray();

    /** Equal counts: copies the elements into the existing storage. Different
        counts: releases the storage (the array is empty from then on) and, for
        a non-empty other, allocates other's count and copies. */
    TWKArray& operator= (const TWKArray& other);

    /** Releases the storage; n = 0 leaves the array empty and returns true,
        otherwise allocates n uninitialised elements and returns false. */
    bool allocateArray (unsigned int n);

    /** Releases the storage; the array is empty afterwards. */
    void freeArray() noexcept;

    /** Sets every byte to 0 (+0.0 for float and double); keeps the storage. */
    void clear() noexcept;

    /** Sets every element to value; keeps the storage. float and double fill
        through the active kernel, int through vDSP_vfilli, char with memset,
        unsigned int and short with a plain loop. */
    void fill (T value) noexcept;

    /** Element i without a bounds test: i must be below size(). */
    T& operator[] (unsigned long i) noexcept { return storage[i]; }
    const T& operator[] (unsigned long i) const noexcept { return storage[i]; }

    /** Element i; throws std::out_of_range "TWKArray::at() : index is out of
        range" when i is at or above size(). */
    T& at (unsigned long i);
    const T& at (unsigned long i) const;

    operator T*() & noexcept { return storage; }
    operator const T*() const& noexcept { return storage; }

    T* data() noexcept { return storage; }
    const T* data() const noexcept { return storage; }

    unsigned int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }

    const T* begin() const noexcept { return storage; }
    const T* end() const noexcept { return storage + count; }

    /** First and last element; the array must not be empty. */
    T front() const noexcept { return storage[0]; }
    T back() const noexcept { return storage[count - 1]; }

private:
    void allocateUninitialised (unsigned int n);

    unsigned int count = 0;
    T* storage = nullptr;
};

extern template class TWKArray<float>;
extern template class TWKArray<double>;
extern template class TWKArray<unsigned int>;
extern template class TWKArray<int>;
extern template class TWKArray<char>;
extern template class TWKArray<short>;
