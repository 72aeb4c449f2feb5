/*
 * Keeps two copies of every sample in step so that a reader never has to handle a wrap. Both write
 * calls first go through makeRoomFor, then store the block at w and again one ring length away,
 * and last let advanceWritePosition publish it. All channels share one set of positions, so they
 * move together.
 */
#include "dsp/TWKRingBuffers.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cstring>

TWKRingBuffers::TWKRingBuffers (std::uint32_t channelCount, std::uint32_t ringLength, bool overwrite)
    : numChannels (channelCount),
      length (ringLength),
      keepFull (overwrite)
{
    // Reserved first: TWKArray has no move, so a growing vector would copy.
    rings.reserve (numChannels);
    for (std::uint32_t c = 0; c < numChannels; ++c)
        rings.emplace_back (2 * length, true);

    if (keepFull)
        fillLevel = length;
}

void TWKRingBuffers::consume (std::uint32_t n) noexcept
{
    // A ring of length zero would make the modulo below divide by zero.
    if (length == 0)
        return;

    const std::uint32_t numReleased = std::min (fillLevel, n);
    readPosition = static_cast<std::uint32_t> ((static_cast<std::uint64_t> (readPosition) + numReleased) % length);
    fillLevel -= numReleased;
}

void TWKRingBuffers::reset() noexcept
{
    readPosition = 0;
    lastWriteStart = 0;
    writePosition = 0;
    fillLevel = 0;

    // FIFO mode leaves old samples in memory, since a fill level of 0 already hides them; here
    // they would count as held.
    if (keepFull)
    {
        for (auto& ring : rings)
            ring.clear();
        fillLevel = length;
    }
}

bool TWKRingBuffers::makeRoomFor (std::uint32_t n) noexcept
{
    // Drops n samples even if a reader has already freed space. A block longer than L empties the
    // ring and is still refused.
    if (keepFull)
        consume (n);
    return length - fillLevel >= n;
}

void TWKRingBuffers::advanceWritePosition (std::uint32_t n) noexcept
{
    lastWriteStart = writePosition;
    writePosition += n;
    // One subtraction is enough: the position is below L and n at most L.
    if (writePosition >= length)
        writePosition -= length;
    fillLevel += n;
}

bool TWKRingBuffers::readWrite (const float* const* source, std::uint32_t sourceOffset, std::uint32_t n) noexcept
{
    if (! makeRoomFor (n))
        return false;
    // Leaves lastWriteStart at the last real write.
    if (n == 0)
        return true;

    const std::uint32_t w = writePosition;
    const std::size_t bytes = static_cast<std::size_t> (n) * sizeof (float);

    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        const float* from = source[c] + sourceOffset;
        float* ring = rings[c].data();

        // n <= L and w < L, so w + n never runs past the end of the 2L array.
        std::memcpy (ring + w, from, bytes);
        if (w + n <= length)
        {
            std::memcpy (ring + length + w, from, bytes);
        }
        else
        {
            // With L = 8, w = 6, n = 4, the first copy filled 6 to 9; now 14 and 15 take two
            // samples, 0 and 1 the rest.
            const std::uint32_t numBeforeWrap = length - w;
            std::memcpy (ring + length + w, from, numBeforeWrap * sizeof (float));
            std::memcpy (ring, from + numBeforeWrap, (n - numBeforeWrap) * sizeof (float));
        }
    }

    advanceWritePosition (n);
    return true;
}

bool TWKRingBuffers::writeValue (std::uint32_t n, float value) noexcept
{
    if (! makeRoomFor (n))
        return false;
    if (n == 0)
        return true;

    const std::uint32_t w = writePosition;

    for (std::uint32_t c = 0; c < numChannels; ++c)
    {
        float* ring = rings[c].data();

        // May run past L, which already fills the upper copies of the wrapped samples.
        vTWK_simd->vFill (ring + w, value, n);
        if (w + n <= length)
        {
            vTWK_simd->vFill (ring + length + w, value, n);
        }
        else
        {
            const std::uint32_t numBeforeWrap = length - w;
            vTWK_simd->vFill (ring + length + w, value, numBeforeWrap);
            vTWK_simd->vFill (ring, value, n - numBeforeWrap);
        }
    }

    advanceWritePosition (n);
    return true;
}
