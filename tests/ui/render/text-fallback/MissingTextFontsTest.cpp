#include "product/ProductIdentity.h"
#include "ui/render/NXFFonts.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFShapedText.h"

#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
// This process's support folder holds no installed fonts: the faces that come
// from them are null for good, and their text still draws in the system's
// default face. The embedded faces are unaffected.
TEST (MissingTextFontsTest, FacesOfTheInstalledFontsStayNullAndTextStillDraws)
{
    ASSERT_FALSE (std::ifstream (textFontPath()).good()) << textFontPath() << " should not exist here";

    for (const std::int32_t id : { 0, 1, 2, 7, 8, 9, 10, 11, 13, 20 })
        EXPECT_EQ (juce::makeTypeface (id), nullptr) << "font id " << id;
    for (const std::int32_t id : { 3, 4, 5, 6, 12 })
        EXPECT_NE (juce::makeTypeface (id), nullptr) << "font id " << id;
    EXPECT_EQ (juce::makeVariableTypeface (600.0f, 90.0f, 0.0f), nullptr);

    for (const std::int32_t id : { 0, 2, 9, 13 })
    {
        const juce::NXFTextStyle style (id, 0xFF000000u, 0, 0xFF111111u, 0, 24.0f, { { SkSetFourByteTag ('w', 'g', 'h', 't'), 300.0f } });
        EXPECT_EQ (style.font.getTypeface(), nullptr);
        ink_test::InkRaster raster (300, 60);
        juce::drawTextLine (raster.canvas, "Default face", style, 1, 10.0f, 0.0f, 290.0f, 60.0f);
        const auto ink = raster.ink();
        ASSERT_FALSE (ink.empty) << "font id " << id;
        EXPECT_GT (ink.right - ink.left, 60) << "font id " << id;
    }

    // Paragraphs in those families fall back to the system too.
    juce::NXFParagraph paragraph;
    juce::buildParagraph (paragraph, false);
    paragraph.addText ("Still readable", juce::NXFTextStyle (0, 0xFF000000u, 0, 0xFF111111u, 0, 18.0f));
    paragraph.layout (300.0f);
    ink_test::InkRaster raster (300, 60);
    paragraph.paint (raster.canvas, 0, 0, 0.0f, 0.0f, 300.0f, 60.0f);
    EXPECT_FALSE (raster.ink().empty);
}
} // namespace
