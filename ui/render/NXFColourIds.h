#pragma once

#include <cstdint>

/** The framework's own colour ids, read by the Skia painters through
    NXFSkiaComponent::Scaffold::findColour. There is no id 0x300000A. */
namespace NXFColourIds
{
constexpr std::int32_t dropIndicatorColourId = 0x3000001;
constexpr std::int32_t modalBackdropColourId = 0x3000002;
constexpr std::int32_t modalGlyphColourId = 0x3000003;
constexpr std::int32_t modalEditorTextColourId = 0x3000004;
constexpr std::int32_t textColourId = 0x3000005;
constexpr std::int32_t backgroundColourId = 0x3000006;
constexpr std::int32_t selectionColourId = 0x3000007;
constexpr std::int32_t panelBackgroundColourId = 0x3000008;
constexpr std::int32_t toolbarBackgroundColourId = 0x3000009;
constexpr std::int32_t controlFillColourId = 0x300000B;
} // namespace NXFColourIds
