#include "tests/ui/render/gui/GuiTestSupport.h"

#include "ui/render/NXFTextUtilities.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

TEST (SnapshotScaleOnScreenTest, TransformsOnTheWayToTheNativeWindowCountAndPartialPixelsRoundUp)
{
    ensureJuceGuiOnXServer();
    Component host;
    host.setBounds (0, 0, 400, 300);
    host.addToDesktop (0);
    host.setVisible (true);
    Component plain, scaled;
    plain.setBounds (10, 10, 100, 40);
    scaled.setBounds (10, 60, 101, 40);
    scaled.setTransform (AffineTransform::scale (1.5f));
    host.addAndMakeVisible (plain);
    host.addAndMakeVisible (scaled);
    ASSERT_NE (host.getPeer(), nullptr);
    ASSERT_EQ (Desktop::getInstance().getDisplays().getPrimaryDisplay()->scale, 1.0) << "the virtual screen has scale 1";

    EXPECT_FLOAT_EQ (getSnapshotScale (&plain), 1.0f);
    EXPECT_FLOAT_EQ (getSnapshotScale (&scaled), 152.0f / 101.0f) << "151.5 pixels on the window round up";
    host.removeFromDesktop();
    EXPECT_EQ (getSnapshotScale (&plain), 0.0f);
}
} // namespace
