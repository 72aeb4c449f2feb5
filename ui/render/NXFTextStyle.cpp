/*
 * Resolves the font id to a typeface once, at construction, and builds the font from it and the
 * size; assigning fontId or size later leaves that font unchanged.
 */
#include "ui/render/NXFTextStyle.h"

#include "ui/render/NXFFonts.h"

namespace juce
{
NXFTextStyle::NXFTextStyle (std::int32_t fontIdToUse, std::uint32_t colourToUse, std::int32_t alignmentToUse,
                            std::uint32_t outlineColourToUse, std::int32_t outlineWidthToUse, float sizeToUse,
                            const std::vector<AxisCoordinate>& extraAxes)
    : fontId (fontIdToUse),
      size (sizeToUse),
      colour (colourToUse),
      alignment (alignmentToUse),
      outlineColour (outlineColourToUse),
      outlineWidth (outlineWidthToUse)
{
    auto typeface = makeTypeface (fontId);
    if (! extraAxes.empty() && typeface != nullptr)
    {
        SkFontArguments arguments;
        arguments.setCollectionIndex (0);
        // The arguments only point at the caller's coordinates, so extraAxes must stay alive until
        // makeClone returns. The axes go to a clone, leaving the looked-up typeface as it was.
        arguments.setVariationDesignPosition ({ extraAxes.data(), static_cast<int> (extraAxes.size()) });
        typeface = typeface->makeClone (arguments);
    }

    font = SkFont (std::move (typeface), size);
    font.setEdging (SkFont::Edging::kSubpixelAntiAlias);
    font.setHinting (SkFontHinting::kNone);
    font.setSubpixel (true);
}
} // namespace juce
