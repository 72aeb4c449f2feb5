#pragma once

/** An immutable block of bytes shared by reference: font files read from
    disk (mapped, not copied) or copied from memory. */

#include "SkRefCnt.h"

#include <cstddef>
#include <cstdint>

class SkData : public SkRefCnt
{
public:
    /** A copy of `size` bytes (an empty block when data is null or size 0). */
    static sk_sp<SkData> MakeWithCopy (const void* data, std::size_t size);
    /** The file's bytes, mapped read-only; null when it cannot be opened or is empty. */
    static sk_sp<SkData> MakeFromFileName (const char path[]);
    static sk_sp<SkData> MakeEmpty() { return MakeWithCopy (nullptr, 0); }

    ~SkData() override;

    const void* data() const noexcept { return memory; }
    const std::uint8_t* bytes() const noexcept { return static_cast<const std::uint8_t*> (memory); }
    std::size_t size() const noexcept { return length; }
    bool isEmpty() const noexcept { return length == 0; }

private:
    SkData (const void* start, std::size_t size, bool mapped) noexcept : memory (start), length (size), isMapped (mapped) {}

    const void* memory;
    std::size_t length;
    bool isMapped;
};
