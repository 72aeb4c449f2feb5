// The sketch's own keyboard focus in a window that has the keyboard focus:
// Tab, Shift+Tab, the backtick and Escape move the real focus out of the
// focused layer, to the neighbours of the control its layer is linked to or
// back to the editor.

#include "tests/ui/controls/gui/EditorInWindow.h"
#include "tests/ui/sketch/SketchTestSupport.h"
#include "ui/controls/NXFControl.h"
#include "ui/sketch/NXFSketchAbstract.h"

// Last: the X headers behind it define names that JUCE uses, such as
// KeyPress, which this file needs as JUCE's.
#include "tests/ui/render/gui/GuiTestSupport.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace
{
using namespace juce;

const SketchLayerTable& focusTable()
{
    // One layer, linked to the second control's parameter.
    static const SketchLayerTable table { testLayerRow (0, { 0, 0, 40, 40 }, false, false, 0, false, 11, true) };
    return table;
}

/** Three controls in focus order and the sketch's host in an editor in a window. */
struct SketchFocusScene : EditorInWindow
{
    static constexpr std::array<int, 3> indexes { 9, 11, 19 };

    SketchFocusScene()
    {
        for (std::size_t i = 0; i < indexes.size(); ++i)
        {
            const auto index = static_cast<std::uint32_t> (indexes[i]);
            controls[i] = std::make_unique<NXFBlankControl> (&processor.getParameter (indexes[i]), index, NXFBlankControl::defaultOptions (index));
            controls[i]->setExplicitFocusOrder (static_cast<int> (i) + 1);
            editor->addAndMakeVisible (*controls[i]);
            controls[i]->setBounds (20 + 150 * static_cast<int> (i), 40, 97, 120);
        }
        host.setWantsKeyboardFocus (true);
        editor->addAndMakeVisible (host);
        host.setBounds (20, 180, 40, 40);

        sketch.addLayer (std::make_shared<FillLayer> (0, focusTable()));
        sketch.controlForParameter = [this] (unsigned i) -> NXFControl* {
            for (auto& c : controls)
                if (c->getIndex() == i)
                    return c.get();
            return nullptr;
        };
    }

    ~SketchFocusScene()
    {
        for (auto& c : controls)
            c.reset();
    }

    /** Gives the host the focus and the sketch's focus to its layer by a click. */
    void focusLayer()
    {
        host.grabKeyboardFocus();
        std::vector<SketchParameterEdit> edits;
        std::vector<SketchGestureRequest> gestures;
        const MouseEvent down (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                               &host, &host, juce::Time (1000), { 5.0f, 5.0f }, juce::Time (1000), 1, false);
        sketch.handleMouse (2, down, edits, gestures);
    }

    bool press (const KeyPress& key) { return sketch.keyPressed (key, &host); }

    std::array<std::unique_ptr<NXFBlankControl>, 3> controls;
    Component host;
    NXFSketchAbstract sketch { SketchConfig {} };
};

TEST (SketchFocusKeysTest, TabTheBacktickAndEscapeMoveTheFocusOutOfTheLayer)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<SketchFocusScene> scene;
    bool focused = false;
    bool layerFocused = false, tabHandled = false, shiftTabHandled = false, backtickHandled = false, escapeHandled = false;
    Component *afterTab = nullptr, *afterShiftTab = nullptr, *afterBacktick = nullptr, *afterEscape = nullptr, *afterEscapeWithoutEditor = nullptr;
    std::array<Component*, 3> controls {};
    Component* editor = nullptr;
    Component* host = nullptr;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            scene = std::make_unique<SketchFocusScene>();
            for (std::size_t i = 0; i < controls.size(); ++i)
                controls[i] = scene->controls[i].get();
            editor = scene->editor.get();
            host = &scene->host;
        });
        focused = focusOn (&scene->host);
        onMessageThread ([&] {
            auto& s = *scene;
            s.focusLayer();
            layerFocused = s.sketch.hasKeyboardFocus();

            tabHandled = s.press (KeyPress (KeyPress::tabKey));
            afterTab = Component::getCurrentlyFocusedComponent();

            s.focusLayer();
            shiftTabHandled = s.press (KeyPress (KeyPress::tabKey, ModifierKeys::shiftModifier, 0));
            afterShiftTab = Component::getCurrentlyFocusedComponent();

            s.focusLayer();
            backtickHandled = s.press (KeyPress ('`', {}, '`'));
            afterBacktick = Component::getCurrentlyFocusedComponent();

            s.focusLayer();
            escapeHandled = s.press (KeyPress (KeyPress::escapeKey));
            afterEscape = Component::getCurrentlyFocusedComponent();

            s.editor->setWantsKeyboardFocus (false);
            s.focusLayer();
            s.press (KeyPress (KeyPress::escapeKey));
            afterEscapeWithoutEditor = Component::getCurrentlyFocusedComponent();
        });
        onMessageThread ([&] { scene.reset(); });
    });

    ASSERT_TRUE (focused) << "the host took the focus";
    EXPECT_TRUE (layerFocused);
    // The pointers are compared only: the scene is gone.
    EXPECT_TRUE (tabHandled);
    EXPECT_EQ (afterTab, controls[2]) << "Tab: the component after the linked control";
    EXPECT_TRUE (shiftTabHandled);
    EXPECT_EQ (afterShiftTab, controls[1]) << "Shift+Tab: the one before the one after it, the linked control";
    EXPECT_TRUE (backtickHandled);
    EXPECT_EQ (afterBacktick, controls[1]);
    EXPECT_TRUE (escapeHandled);
    EXPECT_EQ (afterEscape, editor);
    EXPECT_NE (afterEscapeWithoutEditor, host) << "without an editor that takes it, the focus is given away";
    EXPECT_NE (afterEscapeWithoutEditor, editor);
}
} // namespace
