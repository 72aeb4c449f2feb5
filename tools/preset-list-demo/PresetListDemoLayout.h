#pragma once

#include <cstdint>

/** What the preset list demo shows and its screenshot test looks for: the
    window's size and the colours the demo gives the current band, the drop
    marker and the default preset's glyph, so that they can be told apart
    from the theme's colours. */
namespace PresetListDemoLayout
{
constexpr int windowWidth = 300;
constexpr int windowHeight = 360;
constexpr std::uint32_t bandColour = 0xFF3060C0u;
constexpr std::uint32_t accentBarColour = 0xFF2850A0u; // the band's red, green and blue × 0.8333333, truncated
constexpr std::uint32_t markerColour = 0xFFE0A000u;
constexpr std::uint32_t glyphColour = 0xFFFF00FFu;
constexpr float dragDistance = 25.0f; // the first row of the second section, past the second row's middle
} // namespace PresetListDemoLayout
