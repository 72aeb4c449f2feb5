#pragma once

// What a picture of the editor on screen must show, for the host and
// Standalone tests: no clear colour, the background art where only the art
// shows, and Mid Tilt Gain's thumb face in its accent colour where its value
// puts it.

#include "product/ControlFields.h"
#include "product/ParameterTable.h"
#include "ui/render/NXFLayoutComponent.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace EditorPictureChecks
{
/** The grey every frame clears to before the art. */
inline constexpr std::uint32_t clearColour = 0xFF333333u;

/** Mid Tilt Gain, a slider of the main panel (shown with the pane closed). */
inline constexpr std::uint32_t thumbParameter = 2;

inline int countPixelsOf (const juce::Image& picture, std::uint32_t argb)
{
    int count = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y).getARGB() == argb)
                ++count;
    return count;
}

/** True when the picture holds neither the frames' clear colour nor the
    black of a window nothing has drawn into. */
inline bool looksDrawn (const juce::Image& picture)
{
    return picture.isValid() && countPixelsOf (picture, clearColour) == 0 && countPixelsOf (picture, 0xFF000000u) == 0;
}

/** True when both pictures agree on every third pixel of every third row. */
inline bool samePictures (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); y += 3)
        for (int x = 0; x < a.getWidth(); x += 3)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** Both layout layers as the editor paints its background, in software, at a scale. */
inline juce::Image referenceBackground (int width, int height, float scale, int theme)
{
    // The art's colours come from the look-and-feel's theme, as in the editor.
    const auto lookAndFeel = juce::NXFLookAndFeelWrapper::getShared();
    lookAndFeel->lookAndFeel.setTheme (theme);
    juce::NXFLayoutComponent normal (0, theme, false), advanced (0, theme, true);
    for (auto* layer : { &normal, &advanced })
        layer->setBounds (0, 0, 789, 432);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    normal.paint (g);
    advanced.paint (g);
    return image;
}

/** Checks the picture against the art at places where only the art shows:
    gaps in the side column between its buttons, and (open) the space
    between the pan and tilt boxes. scale: window pixels per canvas unit. */
inline void expectArt (const juce::Image& picture, float scale, int theme, bool paneOpen)
{
    const auto reference = referenceBackground (picture.getWidth(), picture.getHeight(), scale, theme);
    std::vector<juce::Point<float>> points { { 420.0f, 60.0f }, { 420.0f, 380.0f }, { 398.0f, 215.0f } };
    if (paneOpen)
        points.push_back ({ 700.0f, 186.0f });
    for (const auto& point : points)
    {
        const int x = int (point.x * scale), y = int (point.y * scale);
        EXPECT_LE (channelDistance (picture.getPixelAt (x, y), reference.getPixelAt (x, y)), 8) << "art at canvas " << point.x << ", " << point.y;
    }
}

inline juce::Colour accentOf (std::uint32_t index, int theme)
{
    const auto a = ControlFields::accentColour (kParameterDescriptors[index], theme);
    return juce::Colour::fromFloatRGBA (a[0], a[1], a[2], 1.0f);
}

/** A point on the face of Mid Tilt Gain's thumb at a normalised value, clear
    of its text (the thumb's centre, less 15 across and 8 up), in canvas
    units. The thumb travels the face's height, top at 1. */
inline juce::Point<float> thumbFacePoint (float normalised)
{
    const auto& d = kParameterDescriptors[thumbParameter];
    return { d.bounds.x + d.faceBounds.x + d.faceBounds.width / 2.0f - 15.0f,
             d.bounds.y + d.faceBounds.y + (1.0f - normalised) * d.faceBounds.height - 8.0f };
}

/** Mid Tilt Gain's thumb shows its accent colour where a normalised value
    puts it, and not where a value 0.4 away would. */
inline void expectThumb (const juce::Image& picture, float scale, int theme, float normalised)
{
    const auto accent = accentOf (thumbParameter, theme);
    const auto at = thumbFacePoint (normalised) * scale;
    const float elsewhere = normalised >= 0.5f ? normalised - 0.4f : normalised + 0.4f;
    const auto away = thumbFacePoint (elsewhere) * scale;
    EXPECT_LE (channelDistance (picture.getPixelAt (int (at.x), int (at.y)), accent), 8) << "the thumb's face at " << normalised;
    EXPECT_GT (channelDistance (picture.getPixelAt (int (away.x), int (away.y)), accent), 30) << "no thumb at " << elsewhere;
}
} // namespace EditorPictureChecks
