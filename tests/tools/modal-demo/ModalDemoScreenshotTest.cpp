// Reads back the picture the modal demo wrote and checks the dimmed backdrop
// over the editor, the dialog in front of it and the focus ring around the
// focused button, where the demo laid them out.

#include "tests/tools/ScreenshotPixels.h"
#include "tools/modal-demo/ModalDemoLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using namespace ModalDemoLayout;

constexpr float backdropAlpha = float (backdropColour >> 24) / 255.0f;

class ModalDemoScreenshotTest : public testing::Test
{
protected:
    void SetUp() override
    {
        screenshot = juce::ImageFileFormat::loadFrom (juce::File (LUMENFOLD_MODAL_DEMO_SCREENSHOT));
        ASSERT_TRUE (screenshot.isValid()) << "no picture at " << LUMENFOLD_MODAL_DEMO_SCREENSHOT;
        ASSERT_EQ (screenshot.getWidth(), windowWidth);
        ASSERT_EQ (screenshot.getHeight(), windowHeight);
    }

    bool near (int x, int y, Rgb expected, int tolerance) const
    {
        const auto pixel = screenshot.getPixelAt (x, y);
        return std::abs (pixel.getRed() - expected.r) <= tolerance && std::abs (pixel.getGreen() - expected.g) <= tolerance
               && std::abs (pixel.getBlue() - expected.b) <= tolerance;
    }

    void expectColour (int x, int y, Rgb expected, int tolerance, const char* what) const
    {
        const auto pixel = screenshot.getPixelAt (x, y);
        EXPECT_TRUE (near (x, y, expected, tolerance)) << what << " at " << x << ", " << y << ": " << pixel.toDisplayString (false)
                                                      << " instead of " << expected.r << ", " << expected.g << ", " << expected.b;
    }

    /** How many pixels of row y, x in [x0, x1), are within tolerance of `colour`. */
    int countInRow (int y, int x0, int x1, Rgb colour, int tolerance) const
    {
        int count = 0;
        for (int x = x0; x < x1; ++x)
            count += near (x, y, colour, tolerance) ? 1 : 0;
        return count;
    }

    juce::Image screenshot;
};

TEST_F (ModalDemoScreenshotTest, TheBackdropDimsTheEditorAndTheControlsBeneath)
{
    expectColour (10, 60, mix (backdropColour, panelFill, backdropAlpha), 3, "backdrop over the panel");
    expectColour (control.x + control.width / 2, control.y + control.height / 2, mix (backdropColour, controlFill, backdropAlpha), 3,
                  "backdrop over a control");
}

TEST_F (ModalDemoScreenshotTest, TheDialogShowsInFrontOfTheBackdrop)
{
    expectColour (dialog.x + dialog.width / 2, dialog.y + dialog.height - 20, rgbOf (dialogFill), 1, "dialog card");
    expectColour (dialog.x + 10, dialog.y + 100, rgbOf (dialogFill), 1, "dialog card, left");
    expectColour (dialog.x - 4, dialog.y + 100, mix (backdropColour, panelFill, backdropAlpha), 3, "backdrop left of the dialog");
}

TEST_F (ModalDemoScreenshotTest, TheFocusedButtonHasADashedRingAndTheOtherNone)
{
    // The ring runs `ringOutset` outside the button, 2 wide: its top line
    // covers the two rows above y - outset + 1.
    const int ringRow = dialog.y + saveButton.y - int (ringOutset) - 1;
    const auto ring = mix (ringColour, dialogFill, 0.65f);
    const int left = dialog.x + saveButton.x, right = left + saveButton.width;
    const int dashes = countInRow (ringRow, left, right, ring, 12);
    const int gaps = countInRow (ringRow, left, right, rgbOf (dialogFill), 12);
    EXPECT_GT (dashes, saveButton.width * 4 / 10) << "dash pixels on the ring's top line";
    EXPECT_GT (gaps, saveButton.width / 5) << "gap pixels on the ring's top line";

    const int cancelLeft = dialog.x + cancelButton.x;
    EXPECT_EQ (countInRow (ringRow, cancelLeft, cancelLeft + cancelButton.width, ring, 40), 0) << "a ring around the unfocused button";
    EXPECT_EQ (countInRow (ringRow, cancelLeft, cancelLeft + cancelButton.width, rgbOf (dialogFill), 1), cancelButton.width);

    // Inside the ring, the button itself, shaded as the focused one.
    expectColour (left + 4, dialog.y + saveButton.y + 4, mix (focusedButtonShade, buttonFill, float (focusedButtonShade >> 24) / 255.0f), 12,
                  "the focused button's face");
}
} // namespace
