/*
 * Keeps colours in two parallel arrays: sorted ids and, at the same index, an atomic colour.
 * Look-ups binary-search the ids and load the colour without a lock, which relies on neither array
 * being resized or reordered after construction.
 */
#include "ui/render/NXFColorPalette.h"

#include <algorithm>

namespace juce
{
// `colours` gets its full size here because a vector of atomics cannot grow. Pairs (7, A), (3, B),
// (7, C) give ids 3, 7, 7 and colours B, C, 0.
NXFColorPalette::NXFColorPalette (const std::vector<Entry>& entries) : colours (entries.size())
{
    ids.reserve (entries.size());
    for (const auto& entry : entries)
        ids.push_back (entry.first);
    std::sort (ids.begin(), ids.end());

    for (auto& colour : colours)
        colour.store (0, std::memory_order_relaxed);
    for (const auto& entry : entries)
        if (const auto slot = indexOf (entry.first))
            colours[*slot].store (entry.second, std::memory_order_relaxed);
}

std::optional<std::size_t> NXFColorPalette::indexOf (std::int32_t id) const noexcept
{
    const auto found = std::lower_bound (ids.begin(), ids.end(), id);
    if (found == ids.end() || *found != id)
        return std::nullopt;
    return static_cast<std::size_t> (found - ids.begin());
}

std::optional<std::uint32_t> NXFColorPalette::find (std::int32_t id) const noexcept
{
    if (const auto slot = indexOf (id))
        return colours[*slot].load();
    return std::nullopt;
}

std::vector<NXFColorPalette::Entry> NXFColorPalette::entries() const
{
    std::vector<Entry> result;
    result.reserve (ids.size());
    // Each colour is loaded separately, so a change made meanwhile may appear in some slots only.
    for (std::size_t i = 0; i < ids.size(); ++i)
        result.emplace_back (ids[i], colours[i].load());
    return result;
}
} // namespace juce
