#pragma once

#include "vector/TWKArray.h"

#include <cstdint>
#include <vector>

/** A multichannel block of samples: one start pointer per channel, either into
    its own kernel-aligned storage (after allocate) or into someone else's
    memory (a view, or pointers the owner sets). Every multichannel signal of
    the DSP engine is passed as one, and copyChannels is the one rule by which
    one is copied into another.

    Lengths and strides are in frames (elements per channel).

    Threading: built and allocated while the DSP is prepared (allocate and
    assignment between different sizes allocate); used by one thread at a time
    afterwards. copyChannels neither allocates nor locks. */
template <typename T>
class TWKMultiBuffer
{
public:
    /** numChannels null channel pointers, no storage. */
    explicit TWKMultiBuffer (std::uint32_t numChannels = 0);

    /** A view of channels [firstChannel, endChannel) of source, sharing its
        memory and stride. */
    TWKMultiBuffer (const TWKMultiBuffer& source, std::uint32_t firstChannel, std::uint32_t endChannel);

    TWKMultiBuffer (const TWKMultiBuffer& other);
    TWKMultiBuffer& operator= (const TWKMultiBuffer& other) { assign (other); return *this; }
    ~TWKMultiBuffer() { release(); }

    /** Own zeroed storage of numChannels x stride elements, with the stride
        rounded up to the kernel's alignment unit. A length of 0 leaves the
        buffer without storage and its channel pointers null (allocates;
        std::bad_alloc on failure, which leaves the buffer without storage). */
    void allocate (std::uint32_t numFrames);

    /** Deep copy of other's storage, re-pointed into the copy; a view's
        pointers are copied as they are (allocates when the sizes differ). */
    void assign (const TWKMultiBuffer& other);

    /** numFrames rounded up to a whole number of alignment units of T (an
        alignment of alignmentBytes, in elements). */
    static std::uint32_t roundedStride (std::uint32_t numFrames, std::uint32_t alignmentBytes) noexcept;

    /** Frees the storage and the pointer list; the buffer has no channels
        afterwards. */
    void release() noexcept;

    T* getChannel (std::uint32_t channel) const noexcept { return channels[channel]; }
    T* operator[] (std::uint32_t channel) const noexcept { return channels[channel]; }

    /** Copies numFrames frames: channel by channel when the counts match, a
        one-channel source into every destination channel, otherwise the first
        min (source, destination) channels. numFrames must fit both sides. */
    static void copyChannels (const TWKMultiBuffer& source, TWKMultiBuffer& destination, std::uint32_t numFrames) noexcept;

    std::uint32_t length = 0;      // frames asked for at the last allocate (0 for a view)
    std::uint32_t stride = 0;      // elements between two channels of storage
    std::uint32_t numChannels = 0;
    std::vector<T*> channels;
    TWKArray<T> storage;
};

extern template class TWKMultiBuffer<float>;
extern template class TWKMultiBuffer<double>;
