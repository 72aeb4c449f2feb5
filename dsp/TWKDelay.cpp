/*
 * Keeps past audio in a ring and copies it back out at a chosen delay. Each write appends a block
 * to the ring, and each read from it finds where the last write began, then steps back from there
 * by the delay. Reads therefore depend on the latest write and leave the ring's positions alone.
 * readModulated stands apart: it works on a caller's source and uses only the scratch.
 */
#include "dsp/TWKDelay.h"

#include <algorithm>
#include <cstring>

TWKDelay<float>::TWKDelay (std::uint32_t numChannels, std::uint32_t maxBlockSize, std::uint32_t maxDelay)
    : ring (std::make_unique<TWKRingBuffers> (numChannels, maxBlockSize + maxDelay, true)),
      scratch (maxBlockSize, true)
{
}

void TWKDelay<float>::clear() noexcept
{
    if (ring != nullptr)
        ring->reset();
}

void TWKDelay<float>::fillWith (float value) noexcept
{
    if (ring != nullptr)
        ring->writeValue (ring->length, value);
}

void TWKDelay<float>::write (const TWKMultiBuffer<float>& source, std::uint32_t n) noexcept
{
    if (ring != nullptr)
        ring->readWrite (source.channels.data(), 0, n);
}

void TWKDelay<float>::write (const TWKArray<float>& source, std::uint32_t n) noexcept
{
    if (ring == nullptr)
        return;

    // The ring takes an array of channel pointers, so the address of this local pointer serves as
    // an array of one; a ring with more channels would read past it.
    const float* channel = source.data();
    ring->readWrite (&channel, 0, n);
}

// Callers check ring for null first. With length 10, readPosition 7 and lastWriteStart 3 the write
// has wrapped, giving 3 + 10 - 7 = 6; equal positions mean a full length, not zero.
std::uint32_t TWKDelay<float>::distanceToLastWrite() const noexcept
{
    if (ring->lastWriteStart > ring->readPosition)
        return ring->lastWriteStart - ring->readPosition;
    return ring->lastWriteStart + ring->length - ring->readPosition;
}

void TWKDelay<float>::copyOut (const float* start, std::uint32_t distance, std::uint32_t delay, float* destination, std::uint32_t n) const noexcept
{
    // A delay above distance would start before the oldest held sample.
    std::memcpy (destination, start + distance - delay, static_cast<std::size_t> (n) * sizeof (float));
}

void TWKDelay<float>::readChannel (std::uint32_t channel, std::uint32_t delay, float* destination, std::uint32_t n) const noexcept
{
    const float* start = ring->rings[channel].data() + ring->readPosition;
    copyOut (start, distanceToLastWrite(), delay, destination, n);
}

void TWKDelay<float>::read (std::uint32_t delay, TWKMultiBuffer<float>& destination, std::uint32_t n) const noexcept
{
    if (ring == nullptr || n == 0)
        return;

    for (std::uint32_t c = 0; c < destination.numChannels; ++c)
        readChannel (c, delay, destination.channels[c], n);
}

void TWKDelay<float>::read (const std::vector<std::uint32_t>& delays, TWKMultiBuffer<float>& destination, std::uint32_t n) const noexcept
{
    if (ring == nullptr || n == 0)
        return;

    const std::uint32_t numChannels = std::min<std::uint32_t> (destination.numChannels, static_cast<std::uint32_t> (delays.size()));
    for (std::uint32_t c = 0; c < numChannels; ++c)
        readChannel (c, delays[c], destination.channels[c], n);
}

void TWKDelay<float>::read (std::uint32_t delay, TWKArray<float>& destination, std::uint32_t n) const noexcept
{
    read (delay, destination.data(), n);
}

void TWKDelay<float>::read (std::uint32_t delay, float* destination, std::uint32_t n) const noexcept
{
    if (ring == nullptr || n == 0)
        return;

    readChannel (0, delay, destination, n);
}

void TWKDelay<float>::readModulated (float delay, const float* source, const float* modulation, float* destination, std::uint32_t n) noexcept
{
    n = std::min (n, scratch.size());
    float* indices = scratch.data();

    // The cast below truncates towards zero: i = 5, modulation 2.5 and delay 10 give 12.5, so
    // source[12]. The caller keeps every index inside source.
    for (std::uint32_t i = 0; i < n; ++i)
        indices[i] = static_cast<float> (i) - modulation[i] + delay;
    for (std::uint32_t i = 0; i < n; ++i)
        destination[i] = source[static_cast<long> (indices[i])];
}
