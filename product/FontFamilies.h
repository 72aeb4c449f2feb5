#pragma once

#include <array>

/** The family name under which each font id 0..13 is registered with the
    paragraph font collection; the rendering layer turns them into its own
    strings. Constant data; any thread reads it. */
inline constexpr std::array<const char*, 14> fontFamilyNames {
    "NXFTextRegular", "NXFTextItalic", "NXFTextBold", "NXFSymbols", "NXFNumbers",
    "NXFNumbersNarrow", "NXFPluginSymbols", "NXFTextBoldNarrow", "NXFTextBoldNumbers",
    "NXFTextNarrowest", "NXFTextTableNumbers", "NXFSwissNumbers", "NXFCustomEmbed", "NXFTextVariable"
};

/** The default family list of paragraph styles. */
inline constexpr std::array<const char*, 1> defaultFontFamilies { "sans-serif" };
