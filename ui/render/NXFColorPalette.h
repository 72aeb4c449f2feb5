#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace juce
{
/** A table of colours by colour id: ids ascending (signed order) with one
    0xAARRGGBB colour (not premultiplied) beside each. The set of ids never
    changes after construction; each colour is an atomic 32-bit value, so the
    render thread reads while the message thread changes a colour, and sees
    either the old or the new colour, never a mixture.

    Threading: construct on any thread; find and colour reads from any thread
    without locks; changing a colour (exchange) from one writer at a time. */
class NXFColorPalette
{
public:
    using Entry = std::pair<std::int32_t, std::uint32_t>; // id, colour

    NXFColorPalette() = default;

    /** Ids sorted ascending (repeats kept); each pair's colour is stored at
        the first slot of its id, so for a repeated id the last pair wins and
        the later duplicate slots stay 0. Allocates. */
    explicit NXFColorPalette (const std::vector<Entry>& entries);

    NXFColorPalette (const NXFColorPalette&) = delete;
    NXFColorPalette& operator= (const NXFColorPalette&) = delete;

    /** The slot of `id` (first position not less than it, when equal), or none. */
    std::optional<std::size_t> indexOf (std::int32_t id) const noexcept;

    /** The colour of `id`, or none when the palette does not hold it. */
    std::optional<std::uint32_t> find (std::int32_t id) const noexcept;

    /** The pairs in slot order. Allocates. */
    std::vector<Entry> entries() const;

    std::vector<std::int32_t> ids;
    std::vector<std::atomic<std::uint32_t>> colours;
};
} // namespace juce
