// The frames the control gallery's window drew through the render pipeline
// on OpenGL (a fixture wrote them under Xvfb), one per theme, each with the
// four states side by side: the same pixels the raster gallery shows.

#include "tests/tools/control-gallery/GalleryPixels.h"
#include "tools/control-gallery/GalleryWindowLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
namespace layout = GalleryWindowLayout;

// The values are the panel numbers handed to panelX and panelY, so they must follow the order in
// which the window lays out its states. The enum is unscoped so that they convert to those
// arguments without a cast.
enum Panel : std::size_t
{
    plain = 0,
    hovered = 1,
    locked = 2,
    dimmed = 3
};

juce::Point<int> origin (Panel p)
{
    return { layout::panelX (p), layout::panelY (p) };
}

// Both frames are loaded once for the suite and shared by its tests, which only read them.
struct WindowFrames : testing::Test
{
    static void SetUpTestSuite()
    {
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        // The place in the array is the theme number the tests pass on: 0 is light, 1 is dark. A
        // file that cannot be read leaves an invalid image here, which each test asserts against
        // before using it.
        frames[0] = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_CONTROL_GALLERY_LIGHT_FRAME));
        frames[1] = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_CONTROL_GALLERY_DARK_FRAME));
    }
    static void TearDownTestSuite()
    {
        // The images are static, so they are let go here, while JUCE is still initialised, rather
        // than at program exit.
        frames[0] = {};
        frames[1] = {};
        gui.reset();
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    static inline juce::Image frames[2];
};

TEST_F (WindowFrames, HoldTheFourPanelsOfTheCanvas)
{
    for (const auto& frame : frames)
    {
        ASSERT_TRUE (frame.isValid());
        EXPECT_EQ (frame.getWidth(), layout::windowWidth);
        EXPECT_EQ (frame.getHeight(), layout::windowHeight);
    }
}

TEST_F (WindowFrames, ShowHoverMarksInTheAccentColourHatchAlongTheEdgesAndFainterDimmedArt)
{
    for (const std::int32_t theme : { 0, 1 })
    {
        const auto& frame = frames[theme];
        ASSERT_TRUE (frame.isValid());
        for (const std::uint32_t index : { 1u, 9u, 11u, 19u })
        {
            // Both sides come from the same frame and differ only in origin: the plain panel is
            // the reference for the other three.
            const auto mark = GalleryPixels::hoverMarkDistance (frame, origin (plain), frame, origin (hovered), index, theme);
            EXPECT_LT (mark.hovered, mark.plain) << "hover marks of parameter " << index << " theme " << theme;

            const auto changes = GalleryPixels::bandChanges (frame, origin (plain), frame, origin (locked), index);
            EXPECT_GT (changes.left, 0) << "hatch of parameter " << index << " theme " << theme;
            EXPECT_GT (changes.right, 0) << "hatch of parameter " << index << " theme " << theme;
            // Exactly zero: the two panels must match pixel for pixel in the middle, although they
            // are drawn at different places in the window.
            EXPECT_EQ (changes.middle, 0) << "hatch of parameter " << index << " theme " << theme;

            const long long plainInk = GalleryPixels::ink (frame, origin (plain), index, theme);
            EXPECT_GT (plainInk, 0) << "no artwork for parameter " << index << " theme " << theme;
            EXPECT_LT (GalleryPixels::ink (frame, origin (dimmed), index, theme), plainInk)
                << "dimmed parameter " << index << " theme " << theme;
        }
    }
}
} // namespace
