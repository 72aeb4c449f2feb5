#include "product/ParameterIndex.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/menu-sheet/MenuSheet.h"
#include "tools/preset-list-sheet/PresetListSheet.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/render/NXFTextEditor.h"
#include "ui/render/NXFColourIds.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"
#undef KeyPress // Xlib's, from the test support

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
using namespace juce;
using Editor = NXFAudioProcessorEditor;
using EditorShot::onMessageThread;

int channelDistance (Colour a, Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** `under` seen through `over` drawn at `opacity`. */
Colour dimmed (Colour under, Colour over, float opacity)
{
    const auto mix = [opacity] (std::uint8_t below, std::uint8_t above) {
        return std::uint8_t (std::lround (float (above) * opacity + float (below) * (1.0f - opacity)));
    };
    return Colour (mix (under.getRed(), over.getRed()), mix (under.getGreen(), over.getGreen()), mix (under.getBlue(), over.getBlue()));
}

/** The largest channel difference between two pictures inside an area. */
int largestDifference (const Image& a, const Image& b, Rectangle<int> area)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            largest = std::max (largest, channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)));
    return largest;
}

/** Frames for a change, then for the painters' eased channels to settle. */
bool settle (Editor& e)
{
    if (! EditorShot::waitForFrames (e, 3))
        return false;
    std::this_thread::sleep_for (std::chrono::milliseconds (450));
    return EditorShot::waitForFrames (e, 2);
}

Image picture (Editor& e)
{
    Image grabbed;
    onMessageThread ([&] { grabbed = EditorShot::grabWindow (e); });
    return grabbed;
}

// Canvas places outside the Save dialog's fields and buttons, and away from
// the Dismiss button: the backdrop over the art and the controls.
constexpr Point<int> backdropPoints[] = { { 5, 300 }, { 20, 420 }, { 200, 360 }, { 440, 380 }, { 60, 20 } };
const Rectangle<int> dismissArea (421, 4, 28, 28);

TEST_F (EditorTest, OnScreenTheLayersOverTheEditorInBothThemes)
{
    PresetListSheet::SampleProcessor sample;
    PresetListSheet::showSampleState (*sample.store()); // a user preset is current
    std::unique_ptr<Editor> shown;

    runMessageLoopWhile ([&] {
        for (const int theme : { 0, 1 })
        {
            SCOPED_TRACE (theme == 1 ? "dark" : "light");
            onMessageThread ([&] {
                shown.reset();
                setPrefs ([&] (NXFUserPrefsTable& t) {
                    t.darkMode.setValue (theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
                    t.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances);
                });
                shown = std::make_unique<Editor> (*sample.processor);
                shown->setTopLeftPosition (0, 0);
                shown->addToDesktop (0);
                shown->setVisible (true);
            });
            auto& e = *shown;
            ASSERT_TRUE (settle (e));
            const Image normal = picture (e);
            ASSERT_TRUE (normal.isValid());
            ASSERT_EQ (normal.getWidth(), 453);

            // The presets panel covers the main panel with its title bar.
            onMessageThread ([&] { e.setModalState (Editor::presetsPanelState, true, {}); });
            ASSERT_TRUE (settle (e));
            const Image panel = picture (e);
            const auto titleBar = Colour (NXFEditorTestAccess::presetView (e)->findColour (0x3000009)).withAlpha (std::uint8_t (255));
            EXPECT_LE (channelDistance (panel.getPixelAt (300, 12), titleBar), 3) << panel.getPixelAt (300, 12).toDisplayString (false);
            EXPECT_LE (channelDistance (panel.getPixelAt (20, 420), normal.getPixelAt (20, 420)), 3) << "no backdrop";

            // A Save dialog from the panel: the canvas dims behind it, the
            // Dismiss button shows, the controls' texts do not show through.
            onMessageThread ([&] { NXFEditorTestAccess::presetView (e)->modalRequested (NXFPresetView::dialogRequest (NXFPresetView::saveDialog)); });
            ASSERT_TRUE (settle (e));
            const Image dialog = picture (e);
            const Colour backdrop (NXFEditorTestAccess::modalViewer (e)->findColour (NXFColourIds::modalBackdropColourId));
            for (const auto& p : backdropPoints)
            {
                const auto expected = dimmed (normal.getPixelAt (p.x, p.y), backdrop, 0.925f);
                EXPECT_LE (channelDistance (dialog.getPixelAt (p.x, p.y), expected), 3)
                    << "at " << p.x << ", " << p.y << ": " << dialog.getPixelAt (p.x, p.y).toDisplayString (false) << " against "
                    << expected.toDisplayString (false);
            }
            int glyphPixels = 0;
            const auto around = dimmed (normal.getPixelAt (dismissArea.getX(), dismissArea.getY()), backdrop, 0.925f);
            for (int y = dismissArea.getY(); y < dismissArea.getBottom(); ++y)
                for (int x = dismissArea.getX(); x < dismissArea.getRight(); ++x)
                    glyphPixels += channelDistance (dialog.getPixelAt (x, y), around) > 60 ? 1 : 0;
            EXPECT_GT (glyphPixels, 20) << "the Dismiss glyph stands out of the backdrop";

            // Without the highlight the Mid Gain value shows through the backdrop.
            const auto midGain = NXFEditorTestAccess::controls (e).at (1)->getBoundsInParent();
            onMessageThread ([&] {
                for (auto& control : NXFEditorTestAccess::controls (e))
                    if (control != nullptr)
                        control->setModalHighlight (false);
            });
            ASSERT_TRUE (settle (e));
            const Image unhighlighted = picture (e);
            EXPECT_GE (largestDifference (dialog, unhighlighted, midGain), 6) << "the highlight hides the value";
            EXPECT_LE (largestDifference (dialog, unhighlighted, { 0, 300, 12, 12 }), 2) << "and nothing else changes";

            // The keyboard focus went into the dialog; Escape there reaches
            // the viewer and closes it, back to the panel, without the backdrop.
            onMessageThread ([&] {
                auto* focused = Component::getCurrentlyFocusedComponent();
                EXPECT_TRUE (focused != nullptr && NXFEditorTestAccess::modalViewer (e)->content->isParentOf (focused)) << "the focus is in the dialog";
                e.getPeer()->handleKeyPress (KeyPress (KeyPress::escapeKey));
            });
            ASSERT_TRUE (settle (e));
            const Image back = picture (e);
            EXPECT_LE (largestDifference (back, panel, { 0, 0, 453, 380 }), 3) << "the panel as it was";
            EXPECT_LE (largestDifference (back, normal, { 0, 410, 453, 22 }), 3) << "the banner free again";

            // The row menu of the current preset, in a window of its own over the panel.
            onMessageThread ([&] { EditorShot::openLayer (e, EditorShot::Layer::rowMenu); });
            Component* menu = nullptr;
            EXPECT_TRUE (waitUntil ([&] {
                onMessageThread ([&] { menu = MenuSheet::findMenuWindow(); });
                return menu != nullptr;
            }));
            if (menu != nullptr)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (300)); // the menu fades in
                Image screen, own;
                Rectangle<int> menuArea;
                onMessageThread ([&] {
                    menu = MenuSheet::findMenuWindow();
                    if (menu == nullptr)
                        return;
                    screen = EditorShot::grabEditorAndMenu (e);
                    own = MenuSheet::snapshot (*menu);
                    menuArea = menu->getScreenBounds();
                });
                ASSERT_TRUE (screen.isValid() && own.isValid());
                int matching = 0;
                for (int y = 0; y < own.getHeight(); ++y)
                    for (int x = 0; x < own.getWidth(); ++x)
                        matching += channelDistance (screen.getPixelAt (menuArea.getX() + x, menuArea.getY() + y), own.getPixelAt (x, y)) <= 8 ? 1 : 0;
                EXPECT_GT (matching, own.getWidth() * own.getHeight() * 9 / 10) << "the menu shows on the screen as it paints itself";
                EXPECT_TRUE (e.popupMenuOpen);
            }
            onMessageThread ([&] { EditorShot::closeLayers (e); });
            ASSERT_TRUE (settle (e));
            EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), Editor::noModalState);
            EXPECT_LE (largestDifference (picture (e), normal, { 0, 0, 391, 380 }), 3) << "the main panel as before";
        }
        onMessageThread ([&] { shown.reset(); });
    });
}
// A dialog opened from a popup menu's item asks for the focus while the
// menu's window still holds the system's; when the window gets it back, the
// keys typed into the dialog must not reach the control that had the focus
// before the menu opened.
TEST_F (EditorTest, OnScreenADialogKeepsTheKeysWhenTheWindowGetsTheFocusBack)
{
    auto& e = openEditor();
    e.setTopLeftPosition (0, 0);
    e.addToDesktop (0);
    e.setVisible (true);
    auto* midGain = NXFEditorTestAccess::controls (e).at (std::size_t (TWK0047Param::midGain)).get();
    const float before = parameter (TWK0047Param::midGain).getValue();

    runMessageLoopWhile ([&] {
        ASSERT_TRUE (waitUntil ([&] {
            bool held = false;
            onMessageThread ([&] { held = midGain->hasKeyboardFocus (false); });
            return held || (focusOn (midGain), false);
        }));
        onMessageThread ([&] {
            e.getPeer()->handleFocusLoss(); // the menu's window opens
            e.setModalState (Editor::presetDialogState, true, makePresetModalSettings (NXFPresetView::saveDialog));
            e.getPeer()->handleFocusGain(); // and closes
        });

        // The keys go in at a moment the focus is in the dialog: a late
        // answer of the X server may move it again between two calls.
        String typed;
        const bool inDialog = waitUntil ([&] {
            bool sent = false;
            onMessageThread ([&] {
                auto* focused = Component::getCurrentlyFocusedComponent();
                const auto& content = NXFEditorTestAccess::modalViewer (e)->content;
                if (focused == nullptr || content == nullptr || ! content->isParentOf (focused))
                    return;
                for (const char c : String ("-3"))
                    e.getPeer()->handleKeyPress (KeyPress (c, 0, c));
                e.getPeer()->handleKeyPress (KeyPress (KeyPress::tabKey)); // commits a control's typed entry
                auto* dialog = dynamic_cast<NXFPresetModal*> (NXFEditorTestAccess::modalViewer (e)->content.get());
                if (auto* name = dialog != nullptr ? dynamic_cast<NXFTextEditor*> (dialog->focusOrder.at (0).get()) : nullptr)
                    typed = name->getText();
                sent = true;
            });
            return sent;
        }, 3000);
        EXPECT_TRUE (inDialog) << "the focus went back to the control beneath the dialog";
        if (! inDialog)
        {
            // What a person typing the name would have done.
            onMessageThread ([&] {
                for (const char c : String ("-3"))
                    e.getPeer()->handleKeyPress (KeyPress (c, 0, c));
                e.getPeer()->handleKeyPress (KeyPress (KeyPress::tabKey));
            });
        }
        EXPECT_EQ (typed, inDialog ? String ("-3") : String()) << "the name field holds what was typed";
        onMessageThread ([&] { EXPECT_FLOAT_EQ (parameter (TWK0047Param::midGain).getValue(), before) << "Mid Gain untouched"; });
        onMessageThread ([&] { e.setModalState (Editor::noModalState, false, {}); });
    });
}
} // namespace
