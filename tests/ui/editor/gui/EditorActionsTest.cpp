/*
 * Calls the editor's button handlers directly, as clicks on its toolbars would, and checks what
 * changes in the processor, the preferences and the editor itself. A test first opens an editor
 * whose browser and clipboard are replaced, then reaches internal parts through
 * `NXFEditorTestAccess`. Parameter changes go through `dragTo`, which wraps them in a gesture so
 * that they count as undo steps. The number passed with a button is the state it shows after the
 * click, which some handlers use to tell opening from closing.
 */
#include "framework/NXFParameterManager.h"
#include "framework/NXFPresetController.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ProductIdentity.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include "tests/ui/editor/gui/EditorActionTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <vector>

namespace
{
using namespace juce;
using Param = TWK0047Param::Index;

/** A host window that keeps its child at one size whatever it asks for. */
struct SizeKeepingParent : Component
{
    // Calling `setSize` from here triggers this callback again. The comparison ends that
    // recursion: the second call finds 600 by 300 and does nothing.
    void childBoundsChanged (Component* child) override
    {
        if (child->getWidth() != 600 || child->getHeight() != 300)
            child->setSize (600, 300);
    }
};

class EditorActionsTest : public EditorActionTest
{
protected:
    NXFAudioProcessorEditor& open() { return openWithSeams(); }

    /** A change as a drag makes it: one undo step. */
    void dragTo (int index, float normalised)
    {
        // The value has to be set between the two gesture calls, and each begin needs its end, or
        // the change would not form one closed step.
        auto& p = parameter (index);
        p.beginGesture (0);
        p.setValueAndAnnounce (normalised);
        p.endGesture (0);
    }

};

TEST_F (EditorActionsTest, UndoAndRedoStepThroughTheGestures)
{
    auto& e = open();
    const float before = parameter (Param::midGain).getValue();
    dragTo (Param::midGain, 0.25f);
    e.onTaskButton (NXTaskButtonId::undoButton, 0);
    // Undo must restore the very value read before the drag, while redo is allowed a difference of
    // 0.01 from the value requested.
    EXPECT_FLOAT_EQ (parameter (Param::midGain).getValue(), before);
    e.onTaskButton (NXTaskButtonId::redoButton, 0);
    EXPECT_NEAR (parameter (Param::midGain).getValue(), 0.25f, 0.01f);
}

TEST_F (EditorActionsTest, AHeadsUpCellsClickIsOneUndoStep)
{
    auto& e = open();
    // The first cell is taken from the layout, so the test follows whatever parameter that cell
    // controls.
    const auto& item = NXFEditorTestAccess::hud (e)->layout.items.at (0);
    auto& p = parameter (item.parameterIndex);
    const float before = p.getValue();
    const auto steps = processor->getUndoManager().actionSets.size();

    // The click reports that the button moved from its current value to index 1, the cell's second
    // choice.
    NXFEditorTestAccess::hud (e)->buttonClicked (1, NXFEditorTestAccess::hud (e)->buttons.at (0)->value);
    // Choices hold plain values, so the expected one is converted to the normalised range first.
    EXPECT_FLOAT_EQ (p.getValue(), toNormalised (std::uint32_t (item.parameterIndex), item.choices.at (1).value));
    // Without a real change, the undo check at the end would pass even if undo did nothing.
    EXPECT_NE (p.getValue(), before);
    EXPECT_EQ (processor->getUndoManager().actionSets.size(), steps + 1);
    EXPECT_EQ (p.gestureCounts.at (NXFAudioParameter::pointerGesture), 0) << "the gesture was closed";

    e.onTaskButton (NXTaskButtonId::undoButton, 0);
    EXPECT_FLOAT_EQ (p.getValue(), before);
}

TEST_F (EditorActionsTest, PreviousAndNextWrapAroundThreePresetsAndWaitForACurrentOne)
{
    auto& e = open();
    auto& store = *NXFEditorTestAccess::presetController (e);
    ASSERT_GE (store.presets.size(), 3u);
    // With three presets both ends are within one step. Starting from index 2, next wraps to 0,
    // previous wraps back to 2, and another previous gives 1.
    store.presets.resize (3);
    store.loadPreset (2, 0, true);

    e.onTaskButton (NXTaskButtonId::nextPresetButton, 0);
    EXPECT_EQ (store.currentPresetIndex, 0);
    e.onTaskButton (NXTaskButtonId::previousPresetButton, 0);
    EXPECT_EQ (store.currentPresetIndex, 2);
    e.onTaskButton (NXTaskButtonId::previousPresetButton, 0);
    EXPECT_EQ (store.currentPresetIndex, 1);

    // The index is still 1 but no longer counts as current, so both buttons must leave it alone
    // and must not make it current again.
    store.hasCurrentPreset = false;
    for (const auto id : { NXTaskButtonId::nextPresetButton, NXTaskButtonId::previousPresetButton })
    {
        e.onTaskButton (id, 0);
        EXPECT_EQ (store.currentPresetIndex, 1);
        EXPECT_FALSE (store.hasCurrentPreset);
    }
}

TEST_F (EditorActionsTest, TheSlotLettersToggleAndTheCopyButtonCopiesTheActiveSlot)
{
    auto& e = open();
    // Reads the slot from what the toolbar shows: index 1 on the A button means slot A, returned
    // as 0; anything else is slot B, returned as 1.
    const auto shownSlot = [&e] { return NXFEditorTestAccess::mainToolbar (e)->button (NXTaskButtonId::slotAButton).currentIndex == 1 ? 0 : 1; };
    ASSERT_EQ (shownSlot(), 0);

    // The slots are given different values, 0.3 in A and 0.7 in B, so that returning to A can be
    // recognised by its value.
    dragTo (Param::sideGain, 0.3f);
    e.onTaskButton (NXTaskButtonId::slotAButton, 0); // the active letter switches too
    EXPECT_EQ (shownSlot(), 1);
    dragTo (Param::sideGain, 0.7f);
    e.onControlABAction (NXFControl::ABAction::switchSlots); // a control's A/B action is a click on A
    EXPECT_EQ (shownSlot(), 0);
    EXPECT_NEAR (parameter (Param::sideGain).getValue(), 0.3f, 0.01f);

    // Copying makes both slots hold the current settings; the toolbar shows
    // the slot the manager reports.
    e.onTaskButton (NXTaskButtonId::copySlotButton, 0);
    EXPECT_EQ (shownSlot(), processor->getParameterManager().abState);
    e.onControlABAction (NXFControl::ABAction::copyToOther);
    EXPECT_EQ (shownSlot(), processor->getParameterManager().abState);
    // The slot is read after copying and not assumed, so the next check only requires that a click
    // moves to the other one.
    const int slot = shownSlot();
    e.onTaskButton (NXTaskButtonId::slotBButton, 0);
    EXPECT_EQ (shownSlot(), 1 - slot);
    // One slot held 0.7 before the copy, so finding 0.3 after the switch shows that the settings
    // were carried over.
    EXPECT_NEAR (parameter (Param::sideGain).getValue(), 0.3f, 0.01f) << "the other slot holds the copied settings";
    // A value that matches neither action used above leaves the slot unchanged.
    e.onControlABAction (NXFControl::ABAction (7));
    EXPECT_EQ (shownSlot(), 1 - slot);
}

TEST_F (EditorActionsTest, ThePresetsButtonOpensAndClosesThePanelAndItsAltClickReloadsThePreset)
{
    auto& e = open();
    // The button's new state decides the direction: 1 opens the panel and 0 closes it.
    e.onTaskButton (NXTaskButtonId::presetsButton, 1);
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), NXFAudioProcessorEditor::presetsPanelState);
    e.onTaskButton (NXTaskButtonId::presetsButton, 0);
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), NXFAudioProcessorEditor::noModalState);

    auto& store = *NXFEditorTestAccess::presetController (e);
    store.loadPreset (0, 0, true);
    const float stored = parameter (Param::midGain).getValue();
    // The target lies on the far side of the middle, so the change is at least 0.4 wherever the
    // preset starts: 0.6 goes to 0.1 and 0.5 goes to 0.9.
    dragTo (Param::midGain, stored > 0.5f ? 0.1f : 0.9f);
    // The editor's periodic work runs once before the modified state is read.
    e.tick();
    ASSERT_TRUE (store.isPresetModified());
    e.onToolbarAltClick (NXTaskButtonId::presetsButton);
    EXPECT_FLOAT_EQ (parameter (Param::midGain).getValue(), stored);
    EXPECT_FALSE (store.isPresetModified());

    // A recorded preset that is gone: nothing happens, nothing is thrown.
    processor->getPluginState().setLastPresetRecorded ("no-such-preset");
    dragTo (Param::midGain, 0.4f);
    // Reads the value back after the drag, so the exact comparison below does not depend on how
    // closely 0.4 was stored.
    const float changed = parameter (Param::midGain).getValue();
    EXPECT_NO_THROW (e.onToolbarAltClick (NXTaskButtonId::presetsButton));
    EXPECT_EQ (parameter (Param::midGain).getValue(), changed);
}

TEST_F (EditorActionsTest, ZoomStepsAndTheirAltAndCommandVariantsStoreOnlyWhatTheHostTakes)
{
    struct Case
    {
        const char* name;
        int startPercent;
        std::function<void (NXFAudioProcessorEditor&)> click;
        int expected;
    };
    // These helpers return a function for the case table. The button id is captured by value
    // because the helper's argument is gone by the time the case runs.
    const auto plain = [] (NXTaskButtonId id) { return [id] (NXFAudioProcessorEditor& e) { e.onTaskButton (id, 0); }; };
    const auto alt = [] (NXTaskButtonId id) { return [id] (NXFAudioProcessorEditor& e) { e.onToolbarAltClick (id); }; };
    const auto command = [] (NXTaskButtonId id) { return [id] (NXFAudioProcessorEditor& e) { e.onToolbarCommandClick (id); }; };
    // A plain click moves to the neighbouring size, and the steps need not be equal: 140 goes
    // straight to 200. Alt returns to 100 from either side, while Command jumps to the end of the
    // range, 80 or 200.
    const Case cases[] = {
        { "in from 100", 100, plain (NXTaskButtonId::zoomInButton), 120 },
        { "in from 140", 140, plain (NXTaskButtonId::zoomInButton), 200 },
        { "out from 100", 100, plain (NXTaskButtonId::zoomOutButton), 80 },
        { "Alt on zoom in", 200, alt (NXTaskButtonId::zoomInButton), 100 },
        { "Alt on zoom out", 80, alt (NXTaskButtonId::zoomOutButton), 100 },
        { "Command on zoom out", 200, command (NXTaskButtonId::zoomOutButton), 80 },
        { "Command on zoom in", 100, command (NXTaskButtonId::zoomInButton), 200 },
    };
    // Each case runs twice, once with an editor free to resize and once inside a parent that
    // forces its own size back.
    for (const bool refusing : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.name) + (refusing ? ", host refuses" : ""));
            // The old editor goes first so that the next one starts from the preference written
            // here.
            editor.reset();
            setPrefs ([&c] (NXFUserPrefsTable& t) { t.uiScale.setValue (c.startPercent); });
            auto& e = open();
            SizeKeepingParent host;
            if (refusing)
                host.addAndMakeVisible (e);

            c.click (e);
            // When the parent overrules the size, the scale must stay at its starting value in all
            // three places checked below, not only on screen.
            const int expected = refusing ? c.startPercent : c.expected;
            EXPECT_EQ (NXFEditorTestAccess::prefs (e).uiScale.value(), expected);
            // A newly made table sees only what has been stored, so it shows that the change does
            // not wait for the editor to close.
            EXPECT_EQ (NXFUserPrefsTable().uiScale.value(), expected) << "stored at once";
            EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.uiScalePercent.load(), expected);
            if (! refusing)
            {
                // The width is 453 at 100 percent and is rounded down: 120 percent gives 543.6,
                // hence 543, and 80 percent gives 362.
                EXPECT_EQ (e.getWidth(), int (std::floor (float (expected) / 100.0f * 453.0f)));
            }
            if (refusing)
                host.removeChildComponent (&e);
        }
}

TEST_F (EditorActionsTest, PagesOpenOnlyTheProductsOwnAddressesAndTheSettingsUrlCopiesWithCommand)
{
    auto& e = open();
    // An unrelated address waits on the clipboard, so a page opened from its contents would show
    // up in the list.
    clipboard->text = "https://evil.example/lumenfold";
    e.onTaskButton (NXTaskButtonId::manualButton, 0);
    e.onTaskColumnButton (NXTaskButtonId::prereleaseButton, 0);
    e.onTaskButton (NXTaskButtonId::settingsUrlButton, 0);
    e.onTaskColumnButton (NXTaskButtonId::currentSettingsButton, 0);
    // Stops here if a page is missing, since the checks below index all four entries.
    ASSERT_EQ (opened.size(), 4u);
    EXPECT_EQ (opened[0], "https://www.tarnwick.com/lumenfold/manual/3.15");
    EXPECT_EQ (opened[1], "https://www.tarnwick.com/lumenfold/prerelease/3X");
    // Only the start is fixed, because the rest of the address depends on the current settings.
    // The button in the task column must produce the same address.
    EXPECT_TRUE (opened[2].startsWith (productWebUrl)) << opened[2];
    EXPECT_EQ (opened[3], opened[2]);
    EXPECT_EQ (clipboard->copies, 0);

    e.onToolbarCommandClick (NXTaskButtonId::settingsUrlButton);
    EXPECT_EQ (opened.size(), 4u) << "Command copies without opening";
    EXPECT_EQ (clipboard->text, opened[2]);
}

TEST_F (EditorActionsTest, TheBannersMenuButtonsShowTheirMenusAndTheDismissalClearsTheirStates)
{
    auto& e = open();
    for (const auto id : { NXTaskButtonId::preferencesButton, NXTaskButtonId::diagnosticsButton, NXTaskButtonId::languageButton,
                           NXTaskButtonId::midiLearnButton })
    {
        SCOPED_TRACE (int (id));
        auto& button = NXFEditorTestAccess::bannerToolbar (e)->button (id);
        // The handler is called directly, so the button has to be put by hand into the state a
        // real click would have left it in; otherwise its return to 0 would prove nothing.
        button.setButtonDataIndex (1, false); // what the click showed
        e.onTaskButton (id, 1);
        EXPECT_TRUE (e.popupMenuOpen);
        EXPECT_FALSE (e.hitTest (10, 10)) << "the editor refuses the mouse while a menu is up";
        // A result of 0 is what JUCE reports when a menu is closed without a choice.
        NXFEditorTestAccess::handlePopupResult (0, &e, {});
        EXPECT_FALSE (e.popupMenuOpen);
        EXPECT_EQ (button.currentIndex, 0u);
    }
    // The results above were delivered by hand, so menus that are still up are closed before the
    // test ends.
    PopupMenu::dismissAllActiveMenus();
}

TEST_F (EditorActionsTest, TheTaskColumnOpensThePaneAndThePluginOptionsMenu)
{
    auto& e = open();
    e.onTaskColumnButton (NXTaskButtonId::advancedControlsButton, 1);
    EXPECT_TRUE (e.isAdvancedPaneOpen());
    e.onTaskColumnButton (NXTaskButtonId::advancedControlsButton, 0);
    EXPECT_FALSE (e.isAdvancedPaneOpen());

    // This button opens its menu even with state 0, unlike the pane button above, where 0 means
    // close.
    e.onTaskColumnButton (NXTaskButtonId::pluginOptionsButton, 0);
    EXPECT_TRUE (e.popupMenuOpen);
    PopupMenu::dismissAllActiveMenus();
}
} // namespace
