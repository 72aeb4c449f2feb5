/*
 * Describes a face's weight, width and slant as a small value that can be compared and ordered.
 * The constructor limits the numbers and there are no setters, so weight stays within 1..1000 and
 * width within 1..9. Equality and ordering read the same three fields, which lets a style serve as
 * a key in sorted containers.
 */
#pragma once

/** Weight (100 thin … 900 black), width (1 ultra-condensed … 9
    ultra-expanded) and slant of a face, as asked of a font manager. */

class SkFontStyle
{
public:
    enum Weight
    {
        kThin_Weight = 100,
        kExtraLight_Weight = 200,
        kLight_Weight = 300,
        kNormal_Weight = 400,
        kMedium_Weight = 500,
        kSemiBold_Weight = 600,
        kBold_Weight = 700,
        kExtraBold_Weight = 800,
        kBlack_Weight = 900,
    };

    /* The font manager uses the value minus 1 as a table index, so these have to stay consecutive
       from 1. */
    enum Width
    {
        kUltraCondensed_Width = 1,
        kExtraCondensed_Width = 2,
        kCondensed_Width = 3,
        kSemiCondensed_Width = 4,
        kNormal_Width = 5,
        kSemiExpanded_Width = 6,
        kExpanded_Width = 7,
        kExtraExpanded_Width = 8,
        kUltraExpanded_Width = 9,
    };

    enum Slant
    {
        kUpright_Slant,
        kItalic_Slant,
        kOblique_Slant,
    };

    constexpr SkFontStyle() noexcept = default;
    /* Out-of-range numbers are clamped rather than refused: weight 1200 becomes 1000 and width 0
       becomes 1. Weights between the named steps, such as 450, are kept. */
    constexpr SkFontStyle (int weight, int width, Slant slant) noexcept
        : styleWeight (weight < 1 ? 1 : (weight > 1000 ? 1000 : weight)),
          styleWidth (width < 1 ? 1 : (width > 9 ? 9 : width)), styleSlant (slant)
    {
    }

    static constexpr SkFontStyle Normal() noexcept { return {}; }
    static constexpr SkFontStyle Bold() noexcept { return { kBold_Weight, kNormal_Width, kUpright_Slant }; }
    static constexpr SkFontStyle Italic() noexcept { return { kNormal_Weight, kNormal_Width, kItalic_Slant }; }
    static constexpr SkFontStyle BoldItalic() noexcept { return { kBold_Weight, kNormal_Width, kItalic_Slant }; }

    constexpr int weight() const noexcept { return styleWeight; }
    constexpr int width() const noexcept { return styleWidth; }
    constexpr Slant slant() const noexcept { return styleSlant; }

    friend constexpr bool operator== (SkFontStyle a, SkFontStyle b) noexcept
    {
        return a.styleWeight == b.styleWeight && a.styleWidth == b.styleWidth && a.styleSlant == b.styleSlant;
    }
    friend constexpr bool operator!= (SkFontStyle a, SkFontStyle b) noexcept { return ! (a == b); }
    /* Weight decides first, then width, then slant, so weight 400 at width 9 sorts before weight
       700 at width 1. */
    friend constexpr bool operator< (SkFontStyle a, SkFontStyle b) noexcept
    {
        return a.styleWeight != b.styleWeight ? a.styleWeight < b.styleWeight
             : a.styleWidth != b.styleWidth   ? a.styleWidth < b.styleWidth
                                              : a.styleSlant < b.styleSlant;
    }

private:
    int styleWeight = kNormal_Weight;
    int styleWidth = kNormal_Width;
    Slant styleSlant = kUpright_Slant;
};
