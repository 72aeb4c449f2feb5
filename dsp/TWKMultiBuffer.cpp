/*
 * Manages a list of channel pointers that lead either into one block held in storage or to samples
 * held elsewhere. allocate builds the first kind, the channel-range constructor the second, and
 * assign tells them apart by whether storage is empty. copyChannels goes through the pointers
 * alone, so it serves both.
 */
#include "dsp/TWKMultiBuffer.h"

#include "vector/TWKKernelSelection.h"

#include <algorithm>
#include <cstring>
#include <numeric>

template <typename T>
TWKMultiBuffer<T>::TWKMultiBuffer (std::uint32_t channelCount)
    : numChannels (channelCount),
      channels (channelCount, nullptr)
{
}

template <typename T>
TWKMultiBuffer<T>::TWKMultiBuffer (const TWKMultiBuffer& source, std::uint32_t firstChannel, std::uint32_t endChannel)
{
    // Out-of-range requests shrink instead of failing: of 4 source channels, 2 to 9 yields two and
    // 6 to 9 yields none.
    firstChannel = std::min (firstChannel, source.numChannels);
    endChannel = std::clamp (endChannel, firstChannel, source.numChannels);

    numChannels = endChannel - firstChannel;
    // Only pointers are taken, so this view must not be used after the source's samples are freed
    // or reallocated.
    channels.assign (source.channels.begin() + firstChannel, source.channels.begin() + endChannel);
    stride = source.stride;
}

template <typename T>
TWKMultiBuffer<T>::TWKMultiBuffer (const TWKMultiBuffer& other)
{
    assign (other);
}

template <typename T>
void TWKMultiBuffer<T>::allocate (std::uint32_t numFrames)
{
    length = 0;
    stride = 0;
    // resize sets only the entries it adds, so the old pointers have to be nulled here.
    std::fill (channels.begin(), channels.end(), nullptr);
    channels.resize (numChannels, nullptr);

    const std::uint32_t channelStride = roundedStride (numFrames, vTWK_alignment());

    // Allocate before publishing the new sizes, so a failure leaves an empty
    // buffer rather than pointers into freed memory.
    storage.freeArray();
    if (channelStride > 0 && numChannels > 0)
    {
        storage.allocateArray (numChannels * channelStride);
        storage.clear();
    }

    stride = channelStride;
    length = numFrames;
    // A zero-length buffer keeps null pointers: nothing may be read from it.
    if (! storage.empty())
        for (std::uint32_t i = 0; i < numChannels; ++i)
            channels[i] = storage.data() + static_cast<std::size_t> (i) * stride;
}

template <typename T>
std::uint32_t TWKMultiBuffer<T>::roundedStride (std::uint32_t numFrames, std::uint32_t alignmentBytes) noexcept
{
    // The unit is the smallest frame count that fills whole alignment steps: 16 bytes of float
    // give 4, so 10 frames become 12. Raising an alignment of 0 to 1 keeps the unit from being 0,
    // which the next line divides by.
    const std::size_t unit = std::lcm<std::size_t> (std::max<std::uint32_t> (alignmentBytes, 1u), sizeof (T)) / sizeof (T);
    return static_cast<std::uint32_t> ((numFrames + unit - 1) / unit * unit);
}

template <typename T>
void TWKMultiBuffer<T>::assign (const TWKMultiBuffer& other)
{
    if (&other == this)
        return;

    storage = other.storage;
    length = other.length;
    stride = other.stride;
    numChannels = other.numChannels;

    // The other buffer's pointers lead into its own storage, so they are recomputed from this
    // one's.
    if (! storage.empty())
    {
        channels.assign (numChannels, nullptr);
        for (std::uint32_t i = 0; i < numChannels; ++i)
            channels[i] = storage.data() + static_cast<std::size_t> (i) * stride;
    }
    else
    {
        // With no storage to point into, the pointers are taken as they are and both buffers refer
        // to the same samples.
        channels = other.channels;
    }
}

template <typename T>
void TWKMultiBuffer<T>::release() noexcept
{
    storage.freeArray();
    channels.clear();
    channels.shrink_to_fit();
    numChannels = 0;
    length = 0;
    stride = 0;
}

template <typename T>
void TWKMultiBuffer<T>::copyChannels (const TWKMultiBuffer& source, TWKMultiBuffer& destination, std::uint32_t numFrames) noexcept
{
    // Zero-length buffers hold null pointers, which memmove must not be given even for zero bytes.
    if (numFrames == 0)
        return;

    const auto copyOne = [numFrames] (const T* from, T* to)
    {
        // memmove, because two views may overlap in memory; identical pointers need no copy.
        if (from != to)
            std::memmove (to, from, static_cast<std::size_t> (numFrames) * sizeof (T));
    };

    if (source.numChannels == destination.numChannels)
    {
        for (std::uint32_t i = 0; i < source.numChannels; ++i)
            copyOne (source.channels[i], destination.channels[i]);
    }
    else if (source.numChannels == 1)
    {
        // A single source channel is spread to every destination channel.
        for (std::uint32_t i = 0; i < destination.numChannels; ++i)
            copyOne (source.channels[0], destination.channels[i]);
    }
    else
    {
        // Surplus channels are ignored: 4 into 2 copies the first two, and 2 into 4 leaves the
        // last two destination channels as they were.
        const std::uint32_t numShared = std::min (source.numChannels, destination.numChannels);
        for (std::uint32_t i = 0; i < numShared; ++i)
            copyOne (source.channels[i], destination.channels[i]);
    }
}

// The member bodies live here, so another sample type needs its own instantiation.
template class TWKMultiBuffer<float>;
template class TWKMultiBuffer<double>;
