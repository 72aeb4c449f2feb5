/*
 * Inverts the pairing: the root gives the diagonal, the remainder the value; 302 gives diagonal
 * 24, so value 2 and action 22.
 */
#include "ui/editor/EditorMenuNumbers.h"

#include <cmath>
#include <cstdint>

namespace juce
{
DecodedMenuItem decodeMenuItemId (int number) noexcept
{
    const float root = std::sqrt (static_cast<float> (8 * static_cast<std::int64_t> (number) + 1));
    const auto w = static_cast<std::int64_t> (std::floor ((root - 1.0f) * 0.5f));
    const auto value = static_cast<std::int64_t> (number) - w * (w + 1) / 2;
    return { static_cast<int> (w - value), static_cast<int> (value) };
}
} // namespace juce
