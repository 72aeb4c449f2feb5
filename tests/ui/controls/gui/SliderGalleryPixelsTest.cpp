// The gallery of the sliders, range controls and number boxes, checked pixel
// by pixel in both themes: each face lies where its value puts it.

#include "framework/NXFAudioProcessor.h"
#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "tools/control-gallery/SliderGallery.h"

#include "tests/ui/render/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using SliderGallery::Setting;

juce::Colour accentOf (std::uint32_t index, std::int32_t theme)
{
    const auto a = ControlFields::accentColour (kParameterDescriptors[index], theme);
    return juce::Colour::fromFloatRGBA (a[0], a[1], a[2], 1.0f);
}

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

struct GalleryPixels : testing::Test
{
    GalleryPixels() { ensureJuceGuiOnXServer(); }
    juce::NXFAudioProcessor processor;
};

// Mid Tilt Gain at +6 dB puts its thumb three quarters up the track: the
// thumb's face there is the accent colour; at -6 dB that place is not.
TEST_F (GalleryPixels, ThumbInItsAccentColourWhereTheValuePutsIt)
{
    const auto& d = kParameterDescriptors[2];
    // The thumb's centre, less 15 across and 8 up: on the face, clear of the text.
    const int x = static_cast<int> (d.bounds.x + d.faceBounds.x + d.faceBounds.width / 2.0f) - 15;
    const int y = static_cast<int> (d.bounds.y + d.faceBounds.y + 0.25f * d.faceBounds.height) - 8;
    for (const std::int32_t theme : { 0, 1 })
    {
        const auto up = SliderGallery::render (processor, theme);
        const auto down = SliderGallery::render (processor, theme, { { 2, -6.0f } });
        EXPECT_LE (distance (up.getPixelAt (x, y), accentOf (2, theme)), 6) << "theme " << theme;
        EXPECT_GT (distance (down.getPixelAt (x, y), accentOf (2, theme)), 60) << "theme " << theme;
    }
}

// Between the mid range's thumbs (100 Hz and 5 kHz) the band is filled with
// the accent lightened by white, at alpha 0x40, over what lies there without it.
TEST_F (GalleryPixels, BandFillsTheStripBetweenTheThumbs)
{
    const auto& d = kParameterDescriptors[22];
    const int x = static_cast<int> (d.bounds.x) + 89; // about 700 Hz
    const int y = static_cast<int> (d.bounds.y) + 32; // inside the strip from 29.5 to 40.5
    for (const std::int32_t theme : { 0, 1 })
    {
        const auto banded = SliderGallery::render (processor, theme);
        const auto bare = SliderGallery::render (processor, theme, { { 22, 10.0f }, { 23, 20.0f } });
        const juce::Colour fill = accentOf (22, theme).overlaidWith (juce::Colours::white.withAlpha (0.5f)).withAlpha (static_cast<juce::uint8> (0x40));
        const juce::Colour expected = bare.getPixelAt (x, y).overlaidWith (fill);
        EXPECT_LE (distance (banded.getPixelAt (x, y), expected), 6) << "theme " << theme;
        EXPECT_GT (distance (banded.getPixelAt (x, y), bare.getPixelAt (x, y)), 6) << "theme " << theme;
    }
}

// Mono Below Strength at 50 % draws its level line half-way across the face;
// at 25 % a quarter of the way.
TEST_F (GalleryPixels, LevelBarWidthFollowsTheValue)
{
    const auto& d = kParameterDescriptors[11];
    const int y = static_cast<int> (d.bounds.y + d.faceBounds.y) + 1;
    const int x0 = static_cast<int> (d.bounds.x + d.faceBounds.x) + 3;
    const int x1 = static_cast<int> (d.bounds.x + d.faceBounds.x + d.faceBounds.width) - 3;
    for (const std::int32_t theme : { 0, 1 })
        for (const float percent : { 50.0f, 25.0f })
        {
            const auto image = SliderGallery::render (processor, theme, { { 11, percent } });
            int best = x0, bestDistance = 1 << 30;
            for (int x = x0; x < x1; ++x)
            {
                const int dist = distance (image.getPixelAt (x, y), accentOf (11, theme));
                if (dist < bestDistance)
                {
                    bestDistance = dist;
                    best = x;
                }
            }
            const float level = d.bounds.x + d.faceBounds.x + percent / 100.0f * d.faceBounds.width;
            EXPECT_NEAR (static_cast<float> (best), level, 1.0f) << "theme " << theme << " at " << percent;
            // The bar tints the face left of the line and not right of it.
            const juce::Colour inside = image.getPixelAt (best - 6, y), outside = image.getPixelAt (best + 6, y);
            EXPECT_LT (distance (inside, accentOf (11, theme)), distance (outside, accentOf (11, theme))) << theme;
        }
}
} // namespace
