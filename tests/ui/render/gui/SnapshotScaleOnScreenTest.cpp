#include "tests/ui/render/gui/GuiTestSupport.h"

#include "ui/render/NXFTextUtilities.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

/** JUCE's global scale factor, which every display's scale carries, for one
    test: the virtual screen itself has scale 1. */
struct ScopedDisplayScale
{
    explicit ScopedDisplayScale (float scale) { Desktop::getInstance().setGlobalScaleFactor (scale); }
    ~ScopedDisplayScale() { Desktop::getInstance().setGlobalScaleFactor (1.0f); }
};

// A snapshot covers whole pixels of the display: the component's width on
// its native window times the display's scale, rounded up, per pixel of its
// width. Transforms on the way to the window count; a component that leaves
// the screen has no scale.
TEST (SnapshotScaleOnScreenTest, TheDisplaysScaleAndTheTransformsOnTheWayCountAndPartialPixelsRoundUp)
{
    ensureJuceGuiOnXServer();
    ASSERT_EQ (Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale, 1.0) << "the virtual screen has scale 1";
    struct Case
    {
        float displayScale;
        int width;
        float transformScale;
        float expected;
        const char* what;
    };
    const Case cases[] = {
        { 1.0f, 100, 1.0f, 1.0f, "plain" },
        { 2.0f, 100, 1.0f, 2.0f, "a display of scale 2" },
        { 1.5f, 101, 1.0f, 152.0f / 101.0f, "151.5 pixels of the display round up" },
        { 1.0f, 101, 1.5f, 152.0f / 101.0f, "151.5 pixels on the window round up" },
        { 2.0f, 100, 0.5f, 1.0f, "a transform and the display's scale together" },
    };
    for (const auto& k : cases)
    {
        ScopedDisplayScale scale (k.displayScale);
        ASSERT_EQ (Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale, static_cast<double> (k.displayScale)) << k.what;
        Component host, child;
        host.setBounds (0, 0, 400, 300);
        child.setBounds (10, 10, k.width, 40);
        child.setTransform (AffineTransform::scale (k.transformScale));
        host.addAndMakeVisible (child);
        host.addToDesktop (0);
        host.setVisible (true);
        ASSERT_NE (host.getPeer(), nullptr) << k.what;

        EXPECT_FLOAT_EQ (getSnapshotScale (&child), k.expected) << k.what;
        host.removeFromDesktop();
        EXPECT_EQ (getSnapshotScale (&child), 0.0f) << k.what;
    }
}
} // namespace
