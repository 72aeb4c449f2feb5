#pragma once

#include "platform/skia/SkRefCnt.h"
#include "platform/skia/SkTypeface.h"

#include <cstddef>
#include <cstdint>

namespace juce
{
/** The faces behind the font ids 0..13 that every painter names its text by.
    Most ids are instances of the installed variable text font at a fixed
    weight, width and slant; three faces are embedded in the plug-in; id 13 is
    the second installed font file as it is.

    | id | face                                  | wght, wdth, slnt |
    |----|---------------------------------------|------------------|
    | 0  | variable text font                    | 600, 90, 0       |
    | 1  | variable text font                    | 500, 90, -10     |
    | 2  | variable text font                    | 800, 100, 0      |
    | 3, 4, 5 | embedded numbers face (one typeface) | -           |
    | 6  | embedded plug-in symbols face         | -                |
    | 7  | variable text font                    | 800, 60, 0       |
    | 8  | variable text font                    | 800, 50, 0       |
    | 9  | variable text font                    | 500, 50, -10     |
    | 10 | variable text font                    | 550, 80, 0       |
    | 11 | variable text font                    | 700, 50, 0       |
    | 12 | embedded custom face                  | -                |
    | 13 | second installed file, face 0         | -                |

    Threading: any thread. */

/** The number of font ids; valid ids are 0..numFontIds - 1. */
inline constexpr std::int32_t numFontIds = 14;

/** The shared typeface of a font id; any id outside 0..13 gets id 0's. Each
    id's face is made on its first use (callers on other threads wait for that
    one creation) and kept until process exit; ids 3, 4 and 5 share one
    object. Null when the face could not be made (a missing installed font
    stays null for the rest of the process; a font on it draws with the
    system's default face). */
sk_sp<SkTypeface> makeTypeface (std::int32_t fontId);

/** A new instance of the installed variable text font at these axis values
    ("wght", "wdth" in percent, "slnt" in degrees, negative leaning right).
    Null when the font file is missing or unreadable. Opens the file. */
sk_sp<SkTypeface> makeVariableTypeface (float weight, float width, float slant);

/** Face 0 of a copy of the bytes; null when they are not a font. Allocates. */
sk_sp<SkTypeface> makeTypefaceFromData (const void* bytes, std::size_t size);

/** The family name a font id's face is known by in the paragraph font
    collection; id 0's name for an id outside 0..13. */
const char* fontFamilyName (std::int32_t fontId) noexcept;
} // namespace juce
