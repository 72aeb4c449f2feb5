#include "tools/control-gallery/ControlGallery.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "tests/tools/control-gallery/GalleryPixels.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFToggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using ControlGallery::State;

/** How far the pixels of [x0, x1) × [y0, y1) stand out from the gallery's background, summed. */
long long inkIn (const juce::Image& image, int x0, int y0, int x1, int y1, std::int32_t theme)
{
    const juce::Colour background (ControlGallery::backgroundColour (theme));
    long long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += GalleryPixels::distance (image.getPixelAt (x, y), background);
    return sum;
}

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

// Each power switch shows its knob on the place of its state: the accent
// colour on "I" when on, the muted colour on "O" when off, in both themes;
// the other place shows no knob (the muted knob of the dark theme is close
// to its track, so the margin is small there).
TEST_F (GalleryFixture, TheSwitchesShowTheirKnobsInPlaceAndInTheirStateColours)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const bool stepped : { false, true })
        {
            State state { theme };
            state.stepped = stepped;
            const auto image = ControlGallery::render (processor, { 28, 29, 30 }, state);
            for (const std::uint32_t index : { 28u, 29u, 30u })
            {
                const ParameterDescriptor& d = kParameterDescriptors[index];
                const bool on = (d.defaultValue != 0.0f) != stepped;
                const Rect& knobPlace = d.stateRects[on ? 1 : 0];
                const Rect& otherPlace = d.stateRects[on ? 0 : 1];
                // Left of the centre: clear of the "I" mark and inside the "O" ring.
                const auto at = [] (const Rect& r) { return juce::Point<int> (static_cast<int> (r.x + 5), static_cast<int> (r.y + r.height / 2)); };
                const juce::Colour expected = on ? juce::Colour (juce::accentArgb (d, theme))
                                                 : juce::Colour (juce::NXFToggle::ControlPainter::offColour (d, theme));
                const auto knob = image.getPixelAt (at (knobPlace).x, at (knobPlace).y);
                const auto other = image.getPixelAt (at (otherPlace).x, at (otherPlace).y);
                EXPECT_LE (GalleryPixels::distance (knob, expected), 6) << index << " theme " << theme << " on " << on;
                EXPECT_GT (GalleryPixels::distance (other, expected), 15) << index << " theme " << theme << " on " << on;
            }
        }
}

// With the mouse over the right arrow, that arrow is drawn stronger than the
// left one, which stays as it was.
TEST_F (GalleryFixture, TheArrowUnderTheMouseIsHighlighted)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 10u, 24u })
        {
            const ParameterDescriptor& d = kParameterDescriptors[index];
            State over { theme, true };
            over.overArrow = true;
            const auto plain = ControlGallery::render (processor, { index }, State { theme, true });
            const auto hovered = ControlGallery::render (processor, { index }, over);
            const int faceLeft = static_cast<int> (d.bounds.x + d.faceBounds.x), faceRight = faceLeft + static_cast<int> (d.faceBounds.width);
            const int top = static_cast<int> (d.bounds.y + d.faceBounds.y), bottom = top + static_cast<int> (d.faceBounds.height);
            const long long rightBefore = inkIn (plain, faceRight + 2, top, faceRight + 14, bottom, theme);
            const long long rightAfter = inkIn (hovered, faceRight + 2, top, faceRight + 14, bottom, theme);
            EXPECT_GT (rightAfter, rightBefore * 2) << index << " theme " << theme;
            EXPECT_EQ (inkIn (hovered, faceLeft - 14, top, faceLeft - 2, bottom, theme), inkIn (plain, faceLeft - 14, top, faceLeft - 2, bottom, theme))
                << index << " theme " << theme;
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
