#include "ui/render/NXFTextUtilities.h"

#include <iterator>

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
constexpr int numVariantGlyphs = 7;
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
} // namespace juce
