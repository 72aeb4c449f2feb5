#include "tools/control-gallery/ControlGallery.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "tests/tools/control-gallery/GalleryPixels.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using ControlGallery::State;

struct GalleryFixture : testing::Test
{
    GalleryFixture() { ensureJuceGui(); }
    juce::NXFAudioProcessor processor;
};

// The hovered controls show corner marks in their accent colour, at the
// corners of their marker areas, in both themes.
TEST_F (GalleryFixture, HoverMarksAreInTheAccentColour)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 1u, 11u, 19u })
        {
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto hovered = ControlGallery::render (processor, { index }, State { theme, true, false, false });
            const auto mark = GalleryPixels::hoverMarkDistance (plain, {}, hovered, {}, index, theme);
            EXPECT_LT (mark.hovered, mark.plain) << "parameter " << index << " theme " << theme;
        }
}

// A locked control shows hatch ticks in the band along its edges, and nothing
// changes inside its face.
TEST_F (GalleryFixture, LockHatchTicksRunAlongTheEdges)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 9u, 11u })
        {
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto locked = ControlGallery::render (processor, { index }, State { theme, false, true, false });
            const auto changes = GalleryPixels::bandChanges (plain, {}, locked, {}, index);
            EXPECT_GT (changes.left, 0) << "parameter " << index << " theme " << theme;
            EXPECT_GT (changes.right, 0) << "parameter " << index << " theme " << theme;
            EXPECT_EQ (changes.middle, 0) << "parameter " << index << " theme " << theme;
        }
}

TEST_F (GalleryFixture, DimmedArtIsFainterThanUndimmedArt)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 1u, 9u, 11u })
        {
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto dimmed = ControlGallery::render (processor, { index }, State { theme, false, false, true });
            const long long plainInk = GalleryPixels::ink (plain, {}, index, theme);
            const long long dimmedInk = GalleryPixels::ink (dimmed, {}, index, theme);
            EXPECT_GT (plainInk, 0) << "parameter " << index << " theme " << theme << ": no artwork drawn";
            EXPECT_LT (dimmedInk, plainInk) << "parameter " << index << " theme " << theme;
        }
}

TEST_F (GalleryFixture, WritesTheSheetAsAPng)
{
    const auto sheet = ControlGallery::renderSheet (processor, { 1, 9, 11 }, 1);
    EXPECT_EQ (sheet.getWidth(), 2 * 789);
    const juce::File file = juce::File::createTempFile (".png");
    ASSERT_TRUE (ControlGallery::writePng (sheet, file.getFullPathName().toStdString()));
    const juce::Image back = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    EXPECT_EQ (back.getWidth(), sheet.getWidth());
    EXPECT_EQ (back.getHeight(), sheet.getHeight());
}
} // namespace
