/*
 * Helpers for text and snapshots that keep no state of their own. Unit texts become single symbols
 * through a table search that falls back to the text itself. The snapshot scale comes from picking
 * a display by overlap, then rounding the component's width there up to whole pixels.
 */
#include "ui/render/NXFTextUtilities.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace juce
{
namespace
{
struct UnitGlyph
{
    const char* unit;
    juce_wchar glyph;
};

// The seven metric units have a design per variant; the rest share one.
constexpr UnitGlyph commonGlyphs[] = {
    { "dB/Oct", 0xE800 }, { "kHz", 0xE801 }, { "Hz", 0xE802 }, { "dB", 0xE803 },  { "%", 0xE804 },  { "s", 0xE805 },
    { "ms", 0xE806 },     { "BPM", 0xE808 }, { "x", 0xE809 },  { "#", 0x266F },   { "b", 0x266D },
};
// The first seven table entries must stay in this order, because a variant's glyph is its base
// plus the index: "dB" at index 3 gives 0xEC03 for variant 2, while "BPM" at index 7 keeps its
// common glyph.
constexpr int numVariantGlyphs = 7;

// Truncates toward zero, so the caller applies ceil first. Converting an out-of-range double to
// int is undefined, hence the limits.
int clampedRound (double value)
{
    // Written as a negated comparison so that NaN also ends here.
    if (! (value > static_cast<double> (std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int> (value);
}
} // namespace

String getUnitGlyph (const String& unit, int variant)
{
    const juce_wchar variantBase = variant == 1 ? 0xEB00 : variant == 2 ? 0xEC00 : 0;
    for (int i = 0; i < static_cast<int> (std::size (commonGlyphs)); ++i)
        if (unit == commonGlyphs[i].unit)
        {
            const auto glyph = variantBase != 0 && i < numVariantGlyphs ? variantBase + static_cast<juce_wchar> (i)
                                                                        : commonGlyphs[i].glyph;
            return String::charToString (glyph);
        }
    return unit;
}

String addTypographicQuotes (const String& text)
{
    return String::charToString (0x201C) + text + String::charToString (0x201D);
}

float getSnapshotScale (Component* component)
{
    if (component == nullptr)
        return 0.0f;
    auto* peer = component->getPeer();
    if (peer == nullptr)
        return 0.0f;

    const auto localBounds = component->getLocalBounds().toFloat();
    const auto onScreen = component->localAreaToGlobal (localBounds);

    const Displays::Display* chosen = nullptr;
    // Starting below zero lets a display with no overlap be chosen, so a component outside every
    // display still gets the last one's scale.
    float largestArea = -1.0f;
    for (const auto& display : Desktop::getInstance().getDisplays().displays)
    {
        const auto overlap = onScreen.getIntersection (display.totalArea.toFloat());
        const auto area = overlap.getWidth() * overlap.getHeight();
        if (area >= largestArea) // a later display wins a tie
        {
            largestArea = area;
            chosen = &display;
        }
    }
    if (chosen == nullptr)
        return 0.0f;

    // Measured on the native window's own component, so that every transform
    // between it and the component counts.
    const auto scale = static_cast<float> (chosen->scale);
    const auto widthOnWindow = peer->getComponent().getLocalArea (component, localBounds).getWidth();
    // For a width of 101 at display scale 1.5, 151.5 becomes 152 pixels and the result is 152 /
    // 101, slightly above 1.5.
    const auto pixels = clampedRound (std::ceil (static_cast<double> (widthOnWindow * scale)));
    return static_cast<float> (pixels) / static_cast<float> (component->getWidth());
}
} // namespace juce
