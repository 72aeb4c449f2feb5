#pragma once

#include "product/ParameterIndex.h"

#include <cstddef>

/** Raises std::out_of_range with the text "array::at": readers of the parameter
    tables match that text, which differs from the standard library's own. */
[[noreturn]] void throwParameterIndexOutOfRange();

/** A fixed array of one record per parameter, indexed by parameter index.
    Every indexed access is checked: an index above 32 throws std::out_of_range
    with "array::at". The records are contiguous, so data() and size() can be
    handed on as a plain table. Elements are destroyed in reverse index order.

    Threading: read-only after static initialisation; any thread may read. */
template <typename Record>
struct ParameterArray
{
    Record records[numParameters];

    const Record& at (std::size_t index) const
    {
        if (index >= numParameters)
            throwParameterIndexOutOfRange();
        return records[index];
    }

    const Record& operator[] (std::size_t index) const { return at (index); }

    static constexpr std::size_t size() noexcept { return numParameters; }
    const Record* data() const noexcept { return records; }
    const Record* begin() const noexcept { return records; }
    const Record* end() const noexcept { return records + numParameters; }
};
