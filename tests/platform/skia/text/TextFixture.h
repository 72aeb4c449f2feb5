#pragma once

// The fonts the text tests use: the installed variable text font (Roboto
// Flex, put into the test tree's support folder by the install script), the
// tests' own block font (built from make_test_font.py) and DejaVu Sans, which
// every machine has, for Arabic and Hebrew.

#include "platform/skia/SkFont.h"
#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkTypeface.h"

#include <gtest/gtest.h>

#include <string>

namespace text_test
{
inline std::string variableFontPath() { return std::string (LUMENFOLD_TEXT_FONT_DIR) + "/.textv.1"; }
inline std::string blockFontPath() { return LUMENFOLD_TEST_BLOCK_FONT; }

inline sk_sp<SkTypeface> variableFont()
{
    static const auto face = SkTypeface::MakeFromFile (variableFontPath().c_str());
    return face;
}

inline sk_sp<SkTypeface> blockFont()
{
    static const auto face = SkTypeface::MakeFromFile (blockFontPath().c_str());
    return face;
}

inline sk_sp<SkTypeface> dejaVuSans()
{
    static const auto face = SkFontMgr::RefDefault()->matchFamilyStyle ("DejaVu Sans", SkFontStyle());
    return face;
}

constexpr SkFourByteTag wght = SkSetFourByteTag ('w', 'g', 'h', 't');
constexpr SkFourByteTag wdth = SkSetFourByteTag ('w', 'd', 't', 'h');
constexpr SkFourByteTag slnt = SkSetFourByteTag ('s', 'l', 'n', 't');

/** The typeface at the given axis values. */
inline sk_sp<SkTypeface> at (const sk_sp<SkTypeface>& face, std::initializer_list<SkFontArguments::VariationPosition::Coordinate> coordinates)
{
    const std::vector<SkFontArguments::VariationPosition::Coordinate> list (coordinates);
    SkFontArguments args;
    args.setCollectionIndex (0).setVariationDesignPosition ({ list.data(), static_cast<int> (list.size()) });
    return face->makeClone (args);
}

inline SkScalar advanceOf (const SkFont& font, const std::string& text)
{
    return font.measureText (text.data(), text.size(), SkTextEncoding::kUTF8);
}
} // namespace text_test
