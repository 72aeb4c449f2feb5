#pragma once

#include <cstddef>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

/** Which end of an array touches the unreadable page. */
enum class PageEdge
{
    end,  // the last element touches the guard page after it
    start // the first element touches the guard page before it
};

/** Elements that end exactly at an unreadable page (or, with PageEdge::start,
    begin right after one), so a read one element outside them faults. */
template <typename T>
class PageGuardedArray
{
public:
    using Edge = PageEdge;

    PageGuardedArray (std::size_t numElementsIn, Edge edge = Edge::end)
        : numElements (numElementsIn)
    {
        pageBytes = (std::size_t) sysconf (_SC_PAGESIZE);
        const std::size_t dataPages = (numElements * sizeof (T) + pageBytes - 1) / pageBytes + 1;
        mappedBytes = (dataPages + 2) * pageBytes;
        mapping = static_cast<unsigned char*> (mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (mapping == MAP_FAILED)
            throw std::bad_alloc();
        mprotect (mapping, pageBytes, PROT_NONE);
        mprotect (mapping + mappedBytes - pageBytes, pageBytes, PROT_NONE);
        unsigned char* firstReadable = mapping + pageBytes;
        unsigned char* pastReadable = mapping + mappedBytes - pageBytes;
        elements = edge == Edge::end ? reinterpret_cast<T*> (pastReadable) - numElements : reinterpret_cast<T*> (firstReadable);
    }

    ~PageGuardedArray() { munmap (mapping, mappedBytes); }
    PageGuardedArray (const PageGuardedArray&) = delete;
    PageGuardedArray& operator= (const PageGuardedArray&) = delete;

    T* data() { return elements; }
    T& operator[] (std::size_t i) { return elements[i]; }
    void fill (const std::vector<T>& values)
    {
        for (std::size_t i = 0; i < values.size() && i < numElements; ++i)
            elements[i] = values[i];
    }

private:
    std::size_t numElements;
    std::size_t pageBytes = 0;
    std::size_t mappedBytes = 0;
    unsigned char* mapping = nullptr;
    T* elements = nullptr;
};
