// The keys of a control in a window that has the keyboard focus, pressed
// through the window's peer as the X server delivers them.

#include "framework/NXFAudioParameter.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/controls/gui/EditorInWindow.h"
#include "ui/controls/NXFControl.h"

// Last: the X headers behind it define names that JUCE uses, such as
// KeyPress, which this file needs as JUCE's.
#include "tests/ui/render/gui/GuiTestSupport.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace
{
using namespace juce;

/** Three controls with typed numbers in an editor in a window, in focus
    order; the scripts below run on the test's script thread. */
struct FocusScene : EditorInWindow
{
    // Indexes of processor parameters. Each also serves as the id its control is made with.
    static constexpr std::array<int, 3> indexes { 9, 11, 19 }; // width, strength, pan: percent values

    FocusScene()
    {
        for (std::size_t i = 0; i < indexes.size(); ++i)
        {
            auto options = NXFBlankControl::defaultOptions (static_cast<std::uint32_t> (indexes[i]));
            options.entryMode = 1;
            controls[i] = std::make_unique<NXFBlankControl> (&processor.getParameter (indexes[i]), static_cast<std::uint32_t> (indexes[i]),
                                                             options);
            // The order starts at 1 because JUCE takes 0 to mean that no explicit order is set.
            controls[i]->setExplicitFocusOrder (static_cast<int> (i) + 1);
            editor->addAndMakeVisible (*controls[i]);
            // The left edges are 20, 170 and 320, so the last control ends at 417, inside the 500
            // wide window.
            controls[i]->setBounds (20 + 150 * static_cast<int> (i), 40, 97, 120);
        }
    }

    // Sends one key press per character and never a release, so a control that counts held keys
    // sees them all as still down.
    void type (const std::string& text)
    {
        for (char c : text)
            press (KeyPress (c, {}, static_cast<juce_wchar> (c)));
    }

    float plain (std::size_t i) { return processor.getParameter (indexes[i]).plainValue.load(); }

    // Listens to the first parameter only; gestures on the two others are not counted.
    ControlTestSupport::GestureLog log { processor.getParameter (indexes[0]) };
    // Declared last and so destroyed first, before the log and before the base's editor, window
    // and processor, whose parameters the controls point to.
    std::array<std::unique_ptr<NXFBlankControl>, 3> controls;
};

const KeyPress tab (KeyPress::tabKey);
const KeyPress shiftTab (KeyPress::tabKey, ModifierKeys::shiftModifier, 0);
const KeyPress returnKey (KeyPress::returnKey);
const KeyPress escape (KeyPress::escapeKey);

TEST (ControlFocusKeysTest, TabCommitsTheEntryAndMovesOnAndNoKeyStaysHeld)
{
    ensureJuceGuiOnXServer();
    // Declared out here because several blocks use it, but it is created and destroyed inside
    // onMessageThread, where JUCE wants its components handled. The results are copied into the
    // locals below, since the scene is gone by the time they are checked.
    std::unique_ptr<FocusScene> scene;
    bool focused = false;
    Component *afterTab = nullptr, *afterShiftTab = nullptr, *afterBacktick = nullptr;
    std::size_t heldWhileTyping = 0, heldAfterTab = 0;
    float committed = 0.0f;
    int begins = 0, ends = 0;
    String entryOfNext;
    std::array<Component*, 3> controls {};

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            scene = std::make_unique<FocusScene>();
            for (std::size_t i = 0; i < controls.size(); ++i)
                controls[i] = scene->controls[i].get();
        });
        // Called from the script thread, between the blocks that run on the message thread, and
        // its result is checked after the loop has ended.
        focused = focusOn (scene->controls[0].get());
        onMessageThread ([&] {
            auto& s = *scene;
            s.type ("50");
            heldWhileTyping = s.controls[0]->numHeldKeys(); // nothing says the keys went up
            s.press (tab);
            afterTab = Component::getCurrentlyFocusedComponent();
            heldAfterTab = s.controls[0]->numHeldKeys();
            committed = s.plain (0);
            begins = s.log.begins;
            ends = s.log.ends;
            entryOfNext = s.controls[1]->getEntryText();
            // Tab left the second control focused, so this has to step back to the first.
            s.press (shiftTab);
            afterShiftTab = Component::getCurrentlyFocusedComponent();
            // The step back took the focus away from the second control. It must have it again,
            // with its entry still empty, for the next key to mean going back.
            s.controls[1]->grabKeyboardFocus();
            s.type ("`"); // into an empty entry: back to the previous control
            afterBacktick = Component::getCurrentlyFocusedComponent();
        });
        onMessageThread ([&] { scene.reset(); });
    });

    ASSERT_TRUE (focused) << "the first control took the focus";
    // One for "5" and one for "0".
    EXPECT_EQ (heldWhileTyping, 2u);
    EXPECT_EQ (committed, 50.0f);
    // Two typed digits make a single gesture, begun and ended once, because the value is set on
    // commit and not per key.
    EXPECT_EQ (begins, 1);
    EXPECT_EQ (ends, 1);
    EXPECT_EQ (heldAfterTab, 0u) << "the focus move released the keys, and Tab itself was not kept";
    EXPECT_TRUE (entryOfNext.isEmpty());
    // The pointers are compared only: the scene is gone.
    EXPECT_EQ (afterTab, controls[1]);
    EXPECT_EQ (afterShiftTab, controls[0]);
    EXPECT_EQ (afterBacktick, controls[0]);
}

TEST (ControlFocusKeysTest, ReturnLeavesTheFocusOnlyInDoubleClickModeAndEscapeAlways)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<FocusScene> scene;
    bool focused = false;
    struct Step
    {
        bool controlFocused = false, editorFocused = false;
        float value = 0.0f;
        bool entryEmpty = false;
    };
    // Filled in by record at five points of one script. Each part starts from the focus, mode and
    // value that the part before it left, so their order matters.
    Step returnStays, returnLeaves, escapeLeaves, escapeWithoutEditor, keyToEditor;
    int begins = 0;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] { scene = std::make_unique<FocusScene>(); });
        focused = focusOn (scene->controls[0].get());
        const auto record = [&] (Step& step) {
            auto& s = *scene;
            step.controlFocused = s.controls[0]->hasKeyboardFocus (true);
            // Asks for the editor itself, with false. The controls are its children, so with true
            // a focused control would count as well.
            step.editorFocused = s.editor->hasKeyboardFocus (false);
            step.value = s.plain (0);
            step.entryEmpty = s.controls[0]->getEntryText().isEmpty();
        };
        onMessageThread ([&] {
            auto& s = *scene;
            s.type ("70");
            s.press (returnKey);
            record (returnStays);

            // The control still has the focus from the first part, so the next digits reach it. In
            // this mode Return commits and also hands the focus to the editor.
            s.controls[0]->doubleClickKeyEntry.store (1);
            s.type ("80");
            s.press (returnKey);
            record (returnLeaves);

            s.controls[0]->doubleClickKeyEntry.store (0);
            // Return has just given the focus away, so the control must take it back before it can
            // receive "90".
            s.controls[0]->grabKeyboardFocus();
            s.type ("90");
            s.press (escape);
            record (escapeLeaves);

            // A key pressed while the editor has the focus reaches no control.
            s.type ("5");
            record (keyToEditor);
            // record looked at the first control's entry only; this extends the check to all
            // three.
            for (const auto& c : s.controls)
                keyToEditor.entryEmpty = keyToEditor.entryEmpty && c->getEntryText().isEmpty();

            // Without an editor that takes it, the focus is given away.
            s.editor->setWantsKeyboardFocus (false);
            s.controls[0]->grabKeyboardFocus();
            s.press (escape);
            record (escapeWithoutEditor);
            begins = s.log.begins;
        });
        onMessageThread ([&] { scene.reset(); });
    });

    ASSERT_TRUE (focused) << "the first control took the focus";
    EXPECT_TRUE (returnStays.controlFocused);
    EXPECT_EQ (returnStays.value, 70.0f);
    EXPECT_TRUE (returnStays.entryEmpty);

    EXPECT_FALSE (returnLeaves.controlFocused);
    EXPECT_TRUE (returnLeaves.editorFocused);
    EXPECT_EQ (returnLeaves.value, 80.0f);

    EXPECT_FALSE (escapeLeaves.controlFocused);
    EXPECT_TRUE (escapeLeaves.editorFocused);
    // Still the 80 that Return committed; the typed 90 is dropped.
    EXPECT_EQ (escapeLeaves.value, 80.0f) << "Escape cancels the entry";
    EXPECT_TRUE (escapeLeaves.entryEmpty);

    EXPECT_TRUE (keyToEditor.editorFocused);
    EXPECT_TRUE (keyToEditor.entryEmpty);

    EXPECT_FALSE (escapeWithoutEditor.controlFocused);
    EXPECT_FALSE (escapeWithoutEditor.editorFocused);
    // The commits are 70 and 80. The 90 was cancelled and the 5 went to the editor, so neither
    // starts a gesture.
    EXPECT_EQ (begins, 2); // one gesture per commit
}
} // namespace

namespace
{
TEST (ControlFocusKeysTest, TheWheelTakesTheFocusUnlessKeysWaitForADoubleClick)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<FocusScene> scene;
    bool focused = false;
    struct Step
    {
        bool controlFocused = false;
        float value = 0.0f;
    };
    Step waiting, taking;
    float before = 0.0f;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] { scene = std::make_unique<FocusScene>(); });
        // Starts with the focus on the editor, so that a control found focused later can only have
        // got it from the wheel.
        focused = focusOn (scene->editor.get());
        onMessageThread ([&] {
            auto& s = *scene;
            auto& control = *s.controls[0];
            control.wheelEnabled.store (true);
            before = s.plain (0);
            auto time = juce::Time::currentTimeMillis();
            const auto wheel = [&] {
                MouseWheelDetails notch {};
                notch.deltaY = 0.25f;
                // The peer expects positions relative to the window, so the control's centre is
                // converted from the control's own coordinates.
                const auto centre = s.window->getLocalPoint (&control, control.getLocalBounds().getCentre()).toFloat();
                // The captured time moves on by 100 ms per call, so the two notches arrive as
                // separate events with rising time stamps.
                s.window->getPeer()->handleMouseWheel (MouseInputSource::InputSourceType::mouse, centre, time += 100, notch);
            };
            control.doubleClickKeyEntry.store (1);
            wheel();
            waiting = { control.hasKeyboardFocus (true), s.plain (0) };
            // Back to the mode without the double-click. The next notch is the same as the first,
            // so a different focus can only come from this setting.
            control.doubleClickKeyEntry.store (0);
            wheel();
            taking = { control.hasKeyboardFocus (true), s.plain (0) };
        });
        onMessageThread ([&] { scene.reset(); });
    });

    ASSERT_TRUE (focused) << "the editor took the focus";
    EXPECT_FALSE (waiting.controlFocused);
    // The notch raises the value although the control did not take the focus: the mode holds back
    // the focus, not the wheel.
    EXPECT_GT (waiting.value, before);
    EXPECT_TRUE (taking.controlFocused);
    EXPECT_GT (taking.value, waiting.value);
}
} // namespace
