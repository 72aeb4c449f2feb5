#include "tools/control-gallery/ControlGallery.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using ControlGallery::State;

int distance (juce::Colour a, std::array<float, 3> rgb)
{
    return std::abs (a.getRed() - static_cast<int> (std::lround (rgb[0] * 255.0f)))
           + std::abs (a.getGreen() - static_cast<int> (std::lround (rgb[1] * 255.0f)))
           + std::abs (a.getBlue() - static_cast<int> (std::lround (rgb[2] * 255.0f)));
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

/** How far the pixels of a rectangle stand out from the gallery's background, summed. */
long long inkIn (const juce::Image& image, int x0, int y0, int x1, int y1, std::int32_t theme)
{
    const juce::Colour background (ControlGallery::backgroundColour (theme));
    long long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += distance (image.getPixelAt (x, y), background);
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
            const ParameterDescriptor& d = kParameterDescriptors[index];
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto hovered = ControlGallery::render (processor, { index }, State { theme, true, false, false });
            const Rect m = ControlFields::markerArea (d);
            const auto accent = ControlFields::accentColour (d, theme);
            // The vertical arm of the top-left mark, a few pixels below its corner.
            const int x = static_cast<int> (d.bounds.x + m.x), y = static_cast<int> (d.bounds.y + m.y) + 3;
            int best = 1 << 30, before = 0;
            for (int dx = -1; dx <= 0; ++dx)
                if (distance (hovered.getPixelAt (x + dx, y), accent) < best)
                {
                    best = distance (hovered.getPixelAt (x + dx, y), accent);
                    before = distance (plain.getPixelAt (x + dx, y), accent);
                }
            EXPECT_LT (best, before) << "parameter " << index << " theme " << theme;
        }
}

// A locked control shows hatch ticks in the band along its edges, and nothing
// changes inside its face.
TEST_F (GalleryFixture, LockHatchTicksRunAlongTheEdges)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 9u, 11u })
        {
            const ParameterDescriptor& d = kParameterDescriptors[index];
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto locked = ControlGallery::render (processor, { index }, State { theme, false, true, false });
            const int x0 = static_cast<int> (d.bounds.x), y0 = static_cast<int> (d.bounds.y);
            const int w = static_cast<int> (d.bounds.width), h = static_cast<int> (d.bounds.height);
            int leftBand = 0, rightBand = 0, middle = 0;
            for (int y = y0 + 8; y < y0 + h - 8; ++y)
            {
                for (int x = x0; x < x0 + 3; ++x)
                    leftBand += plain.getPixelAt (x, y) != locked.getPixelAt (x, y) ? 1 : 0;
                for (int x = x0 + w - 3; x < x0 + w; ++x)
                    rightBand += plain.getPixelAt (x, y) != locked.getPixelAt (x, y) ? 1 : 0;
                for (int x = x0 + 8; x < x0 + w - 8; ++x)
                    middle += plain.getPixelAt (x, y) != locked.getPixelAt (x, y) ? 1 : 0;
            }
            EXPECT_GT (leftBand, 0) << "parameter " << index << " theme " << theme;
            EXPECT_GT (rightBand, 0) << "parameter " << index << " theme " << theme;
            EXPECT_EQ (middle, 0) << "parameter " << index << " theme " << theme;
        }
}

TEST_F (GalleryFixture, DimmedArtIsFainterThanUndimmedArt)
{
    for (const std::int32_t theme : { 0, 1 })
        for (const std::uint32_t index : { 1u, 9u, 11u })
        {
            const ParameterDescriptor& d = kParameterDescriptors[index];
            const auto plain = ControlGallery::render (processor, { index }, State { theme, false, false, false });
            const auto dimmed = ControlGallery::render (processor, { index }, State { theme, false, false, true });
            const int x0 = static_cast<int> (d.bounds.x), y0 = static_cast<int> (d.bounds.y);
            const int x1 = x0 + static_cast<int> (d.bounds.width), y1 = y0 + static_cast<int> (d.bounds.height);
            const long long plainInk = inkIn (plain, x0, y0, x1, y1, theme);
            const long long dimmedInk = inkIn (dimmed, x0, y0, x1, y1, theme);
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
