// The range control's focus keys in a window that has the keyboard focus,
// pressed through the window's peer as the X server delivers them.

#include "framework/NXFAudioParameter.h"
#include "tests/ui/controls/gui/EditorInWindow.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFRangeControl.h"

// Last: the X headers behind it define names that JUCE uses, such as
// KeyPress, which this file needs as JUCE's.
#include "tests/ui/render/gui/GuiTestSupport.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace juce;

/** A control, then the mid tilt range control, in an editor in a window. */
struct RangeScene : EditorInWindow
{
    RangeScene()
    {
        before = std::make_unique<NXFBlankControl> (&processor.getParameter (9), 9u, NXFBlankControl::defaultOptions (9));
        before->setExplicitFocusOrder (1);
        editor->addAndMakeVisible (*before);
        before->setBounds (20, 40, 97, 120);
        range = std::make_unique<NXFRangeControl> (&processor.getParameter (22), 22u, &processor.getParameter (23), 23u);
        range->setExplicitFocusOrder (2);
        editor->addAndMakeVisible (*range);
        range->setBounds (200, 40, 168, 80);
    }

    /** Tabs from the control before it into the range control. */
    void tabIntoRange()
    {
        before->grabKeyboardFocus();
        press (KeyPress (KeyPress::tabKey));
    }

    std::unique_ptr<NXFBlankControl> before;
    std::unique_ptr<NXFRangeControl> range;
};

// Tab from the range control goes to its high end, Shift-Tab to its low end,
// Escape to the editor; focus given to it directly is passed on.
TEST (RangeControlFocusTest, TabShiftTabAndEscapeFromTheRangeControl)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<RangeScene> scene;
    bool focused = false;
    Component *afterTabIn = nullptr, *afterTab = nullptr, *afterShiftTab = nullptr, *afterEscape = nullptr, *afterDirect = nullptr;
    Component *range = nullptr, *low = nullptr, *high = nullptr, *editor = nullptr;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            scene = std::make_unique<RangeScene>();
            range = scene->range.get();
            low = &scene->range->getLowEnd();
            high = &scene->range->getHighEnd();
            editor = scene->editor.get();
        });
        focused = focusOn (scene->before.get());
        onMessageThread ([&] {
            auto& s = *scene;
            s.tabIntoRange();
            afterTabIn = Component::getCurrentlyFocusedComponent();
            s.press (KeyPress (KeyPress::tabKey));
            afterTab = Component::getCurrentlyFocusedComponent();

            s.tabIntoRange();
            s.press (KeyPress (KeyPress::tabKey, ModifierKeys::shiftModifier, 0));
            afterShiftTab = Component::getCurrentlyFocusedComponent();

            s.tabIntoRange();
            s.press (KeyPress (KeyPress::escapeKey));
            afterEscape = Component::getCurrentlyFocusedComponent();

            s.range->grabKeyboardFocus();
            afterDirect = Component::getCurrentlyFocusedComponent();
        });
        onMessageThread ([&] { scene.reset(); });
    });

    ASSERT_TRUE (focused) << "the first control took the focus";
    // The pointers are compared only: the scene is gone.
    EXPECT_EQ (afterTabIn, range);
    EXPECT_EQ (afterTab, high);
    EXPECT_EQ (afterShiftTab, low);
    EXPECT_EQ (afterEscape, editor);
    EXPECT_EQ (afterDirect, editor);
}
} // namespace
