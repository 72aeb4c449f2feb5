// The Standalone's window stays on its screen as its editor grows.

#include "ui/editor/StandaloneWindowPlacement.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

// Xlib last: its macros clash with JUCE's names.
#include "tools/common/BareXServer.h"

namespace
{
using juce::Rectangle;

struct PlacementCase
{
    Rectangle<int> window;
    Rectangle<int> expected;
};

TEST (StandaloneWindowPlacement, AWindowMovesAsLittleAsItMustToLieInsideTheArea)
{
    // It spans 0 to 1920 across and 30 to 1080 down. In the second case the window's bottom is at
    // 311 + 890 = 1201, 121 below the area, so its top goes from 311 to 190; across it already
    // fits and keeps its 300.
    const Rectangle<int> area (0, 30, 1920, 1050); // a 1080-line screen below a panel
    const PlacementCase cases[] = {
        { { 100, 200, 800, 400 }, { 100, 200, 800, 400 } },     // inside: stays
        { { 300, 311, 1578, 890 }, { 300, 190, 1578, 890 } },    // the largest size off the bottom: up
        { { 1500, 300, 800, 400 }, { 1120, 300, 800, 400 } },   // off the right: left
        { { -50, 0, 800, 400 }, { 0, 30, 800, 400 } },          // above and left of it: in
        { { 900, 900, 2000, 1200 }, { 0, 30, 2000, 1200 } },    // larger than the area: its corner
    };
    for (const auto& c : cases)
        EXPECT_EQ (StandaloneWindowPlacement::keptInside (c.window, area), c.expected) << c.window.toString();
}

TEST (StandaloneWindowPlacement, AGrowingEditorPullsItsWindowBackOntoTheScreen)
{
    createWindowManagerAtoms();
    const juce::ScopedJuceInitialiser_GUI juceGui;
    juce::Component editor;
    editor.setSize (453, 432);
    juce::DocumentWindow window ("Lumenfold", juce::Colours::black, juce::DocumentWindow::closeButton);
    // With true the window follows its content's size, so resizing the editor below grows the
    // window as well.
    window.setContentNonOwned (&editor, true);
    const Rectangle<int> area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Ten pixels stay free to the right and below, so doubling the editor's size pushes both edges
    // off the screen.
    window.setTopLeftPosition (area.getRight() - window.getWidth() - 10, area.getBottom() - window.getHeight() - 10);
    window.setVisible (true);
    StandaloneWindowPlacement::keepOnScreenWhenGrowing (editor);

    Rectangle<int> before, grown, after;
    runMessageLoopWhile ([&] {
        juce::MessageManager::callAsync ([&] {
            before = window.getScreenBounds();
            editor.setSize (906, 864); // 200 %
            // Read in the same callback as the resize, so it shows the window before a later
            // message can move it.
            grown = window.getScreenBounds();
        });
        // The rectangle starts empty, so a filled one tells that the callback has run.
        waitUntil ([&] { return ! grown.isEmpty(); });
        // The move is expected after the resize, not within it; this pause leaves time for it
        // before the last reading.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        juce::MessageManager::callAsync ([&] { after = window.getScreenBounds(); });
        waitUntil ([&] { return ! after.isEmpty(); });
    });

    EXPECT_EQ (grown.getPosition(), before.getPosition()) << "the window grows from its corner";
    EXPECT_GT (grown.getBottom(), area.getBottom());
    EXPECT_EQ (after.withZeroOrigin(), grown.withZeroOrigin()) << "moved, not resized";
    EXPECT_TRUE (area.contains (after)) << after.toString() << " in " << area.toString();
    EXPECT_EQ (after.getRight(), area.getRight()) << "moved no further than it must";
    EXPECT_EQ (after.getBottom(), area.getBottom());
    window.clearContentComponent();
}
} // namespace
