/*
 * Keeps a widget's ring description as an immutable object behind a shared pointer that is swapped
 * and read atomically. A reader that has loaded the pointer keeps its description alive even if a
 * newer one is published meanwhile. Comparison goes by value, so two separately published
 * descriptions can be equal.
 */
#include "ui/render/NXFFocusRing.h"

#include <cmath>

namespace juce
{
namespace
{
// NaN differs from itself under ==, so without the second test a ring with a NaN field would look
// changed at every comparison and be repainted each frame.
bool sameNumber (float a, float b) noexcept
{
    return a == b || (std::isnan (a) && std::isnan (b));
}

template <std::size_t n>
bool sameNumbers (const std::array<float, n>& a, const std::array<float, n>& b) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        if (! sameNumber (a[i], b[i]))
            return false;
    return true;
}
} // namespace

bool NXFFocusRing::Data::operator== (const Data& other) const noexcept
{
    return ownerId == other.ownerId && sameNumbers (colour, other.colour) && sameNumber (dashOn, other.dashOn)
           && sameNumber (dashOff, other.dashOff) && sameNumber (outset, other.outset) && visible == other.visible
           && sameNumber (x, other.x) && sameNumber (y, other.y) && sameNumber (cornerRadius, other.cornerRadius)
           && sameNumber (width, other.width) && sameNumber (height, other.height)
           && sameNumber (strokeWidth, other.strokeWidth) && shape == other.shape
           && sameNumbers (transform, other.transform) && flags == other.flags;
}

const NXFFocusRing::Data& NXFFocusRing::hiddenData() noexcept
{
    static const Data hidden;
    return hidden;
}

NXFFocusRing::NXFFocusRing (std::int32_t ownerId)
{
    // Filled in while still writable and then stored as const; a plain move is enough because no
    // other thread can know the object during construction.
    auto data = std::make_shared<Data>();
    data->ownerId = ownerId;
    focusRingData = std::move (data);
}

void NXFFocusRing::setFocusRingData (std::shared_ptr<const Data> data)
{
    std::atomic_store (&focusRingData, std::move (data));
}

std::shared_ptr<const NXFFocusRing::Data> NXFFocusRing::getFocusRingData() const
{
    return std::atomic_load (&focusRingData);
}
} // namespace juce
