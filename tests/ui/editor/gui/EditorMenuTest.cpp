/*
 * Checks the editor's right-click menu from both ends: which items a given point on the canvas
 * produces, and what a chosen item number then does to the editor, the parameters, the locks and
 * the presets. On the building side, makeEditorMenu returns the menu together with a record of
 * what was hit, and topLevel turns that menu into plain values that can be compared or looked up
 * by number. On the acting side, run passes an action's number and a parameter to
 * handlePopupResult, as if the person had picked it. Both sides need an editor opened first, and
 * share the fixture's processor, clipboard text and list of opened pages, so steps within a test
 * build on one another.
 */
#include "framework/NXFPresetController.h"
#include "framework/NXFUndoManager.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/EditorMenuNumbers.h"

#include "tests/ui/editor/gui/EditorActionTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <vector>

namespace
{
using namespace juce;
using Param = TWK0047Param::Index;

// Holds copies, not pointers into the menu, so a list of these outlives the PopupMenu it was read
// from. menuOnControl depends on that: its menu is gone when it returns.
struct ShownItem
{
    int id = 0;
    String text;
    bool enabled = false, ticked = false, header = false, submenu = false;
};

/** The top level of a menu as a person reads it, separators left out. */
std::vector<ShownItem> topLevel (const PopupMenu& menu)
{
    std::vector<ShownItem> items;
    // The iterator stands before the first item until next() is called, and by default it does not
    // descend into submenus. A submenu therefore counts as one entry with its flag set.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        // A header is told by its custom component, and its title is that component's name, not
        // the item's text. An ordinary item given a custom component would be read as a header
        // too.
        const bool header = item.customComponent != nullptr;
        items.push_back ({ item.itemID, header ? item.customComponent->getName() : item.text, item.isEnabled, item.isTicked, header,
                           item.subMenu != nullptr });
    }
    return items;
}

std::vector<String> textsOf (const std::vector<ShownItem>& items)
{
    std::vector<String> texts;
    for (const auto& item : items)
        texts.push_back (item.text);
    return texts;
}

// Gives the first item with this number, or null when there is none. The pointer leads into the
// list passed in, so with a temporary list it must be used within the same expression, as the
// callers below do.
const ShownItem* itemWithId (const std::vector<ShownItem>& items, int id)
{
    for (const auto& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

/** A widget that counts the menus that closed over it. */
struct CountingComponent : NXFComponent
{
    void popupMenuClosed() override { ++closed; }
    int closed = 0;
};

/** The editor on the desktop: a control under a click must be showing. */
class EditorMenuTest : public EditorActionTest
{
protected:
    NXFAudioProcessorEditor& open()
    {
        auto& e = openWithSeams();
        e.addToDesktop (0);
        e.setVisible (true);
        return e;
    }

    /** The menu a right-click at the centre of a parameter's control opens. */
    std::vector<ShownItem> menuOnControl (NXFAudioProcessorEditor& e, int index)
    {
        auto& control = *NXFEditorTestAccess::controls (e).at (std::size_t (index));
        // The centre is in the control's own coordinates, while the menu is asked for in those of
        // the main container, which is also passed as the origin. For an unscaled 40 by 40 control
        // placed directly in the container at 100, 60, the centre 20, 20 becomes 120, 80.
        const auto p = NXFEditorTestAccess::mainContainer (e).getLocalPoint (&control, control.getLocalBounds().getCentre());
        auto made = NXFEditorTestAccess::makeEditorMenu (e, p, &NXFEditorTestAccess::mainContainer (e));
        // Shows that the click hit some parameter, not which one; the callers learn that from the
        // texts and states.
        EXPECT_TRUE (made.info.parameterIndex.isValid());
        return topLevel (made.menu);
    }

    // Carries out an action as if it had been picked from the menu. Left at -1, the parameter
    // index stays invalid, as after a click on empty artwork.
    void run (NXFAudioProcessorEditor& e, PopupAction action, int parameterIndex = -1)
    {
        NXFEditorTestAccess::PopupInfo info;
        // Index 0 is a real parameter, so the test must let zero through.
        if (parameterIndex >= 0)
            info.parameterIndex = parameterIndex;
        NXFEditorTestAccess::handlePopupResult (menuItemId (action, 0), &e, info);
    }

};

/** A point of the canvas where only the background art lies. */
const Point<int> emptyArt { 398, 215 };

// Written as UTF-8 bytes and read with fromUTF8, because juce::String expects plain ASCII when
// built straight from a char literal.
const String quoteOpen = String::fromUTF8 ("\xe2\x80\x9c"), quoteClose = String::fromUTF8 ("\xe2\x80\x9d");

TEST_F (EditorMenuTest, AClickOnAControlGivesItsParameterPartBeforeSettingsAndPresets)
{
    auto& e = open();
    const auto items = menuOnControl (e, Param::midGain);
    const auto name = quoteOpen + NXFEditorTestAccess::presetController (e)->lastRecordedPresetName() + quoteClose;
    // The whole list is compared, so a missing, extra or misplaced entry fails: three headers and
    // nine items, twelve texts in all. The preset's name is taken from the store, as two of the
    // items quote it.
    EXPECT_EQ (textsOf (items), (std::vector<String> { "Mid Gain", "Show in Plugin Manual", "Reset to Factory Default Value",
                                                       "Lock When Switching Presets", "Plugin Settings", "Copy as URL to Clipboard",
                                                       "Paste From Clipboard", "Reset All to Defaults", "Presets",
                                                       "Reset to " + name + " Preset", "Update " + name + " Preset",
                                                       "Create New Preset" }));
    EXPECT_TRUE (items[0].header);
    // The item numbers are written out here, while run gets them from menuItemId, so renumbering
    // an item shows up in this test.
    EXPECT_EQ (itemWithId (items, 45)->enabled, true);
    EXPECT_EQ (itemWithId (items, 36)->enabled, true);
    EXPECT_FALSE (itemWithId (items, 300)->ticked);

    // Master On/Off takes no lock; a locked parameter shows its tick; a
    // disabled control cannot be reset.
    const auto master = menuOnControl (e, Param::power);
    EXPECT_EQ (master[0].text, "Master On/Off");
    // Null means the lock item is absent, not merely greyed out.
    EXPECT_EQ (itemWithId (master, 300), nullptr);
    NXFEditorTestAccess::toggleParameterLock (e, Param::sideGain);
    // Each call builds a new menu, so it shows the lock set just before; a list taken earlier
    // would still hold the old state.
    EXPECT_TRUE (itemWithId (menuOnControl (e, Param::sideGain), 300)->ticked);
    NXFEditorTestAccess::controls (e).at (Param::sideGain)->setEnabled (false);
    EXPECT_FALSE (itemWithId (menuOnControl (e, Param::sideGain), 36)->enabled);
}

TEST_F (EditorMenuTest, TheHudCellsAndEmptyArtworkAsWell)
{
    auto& e = open();
    // The Input Mode cell lies at 421, 127 on the canvas; no control covers it.
    for (auto* origin : { static_cast<Component*> (&NXFEditorTestAccess::mainContainer (e)), static_cast<Component*> (nullptr) })
    {
        // The point lies 9 to the right of and 6 below the cell's corner, so inside it. The same
        // result is expected with no origin component, so the hit must come from the point alone.
        auto made = NXFEditorTestAccess::makeEditorMenu (e, { 430, 133 }, origin);
        ASSERT_TRUE (made.info.parameterIndex.isValid());
        EXPECT_EQ (made.info.parameterIndex.get(), int (Param::inputMode));
        EXPECT_EQ (topLevel (made.menu).front().text, "Input Mode");
        EXPECT_FALSE (made.info.group.isValid());
    }

    auto general = NXFEditorTestAccess::makeEditorMenu (e, emptyArt, &NXFEditorTestAccess::mainContainer (e));
    EXPECT_FALSE (general.info.parameterIndex.isValid());
    EXPECT_EQ (general.info.component, &NXFEditorTestAccess::mainContainer (e));
    const auto items = topLevel (general.menu);
    const std::vector<String> tail { "General", "Language", "Preferences", "Diagnostics", "MIDI Learn", "Read Lumenfold Manual" };
    const auto texts = textsOf (items);
    // Must stop the test when the list is too short: stepping back six from the end would
    // otherwise pass the beginning, which is undefined.
    ASSERT_GE (texts.size(), tail.size());
    EXPECT_EQ (std::vector<String> (texts.end() - long (tail.size()), texts.end()), tail);
    // With no parameter hit, the menu starts at the settings, without a parameter header above
    // them.
    EXPECT_EQ (texts.front(), "Plugin Settings");
    for (const auto& item : items)
        if (item.submenu)
        {
            EXPECT_TRUE (item.enabled) << item.text;
        }
}

TEST_F (EditorMenuTest, PasteIsOfferedOnlyForTextNamingTheProduct)
{
    auto& e = open();
    struct Case
    {
        const char* text;
        bool enabled;
    };
    // The match is on the lower-case name anywhere in the text: the second case is no web address
    // and still counts, while the third differs from the first by one capital letter and does not.
    for (const auto& c : { Case { "https://www.tarnwick.com/lumenfold?mg=-3", true }, Case { "see lumenfold", true },
                           Case { "https://www.tarnwick.com/Lumenfold?mg=-3", false }, Case { "", false } })
    {
        SCOPED_TRACE (c.text);
        clipboard->text = c.text;
        EXPECT_EQ (itemWithId (topLevel (NXFEditorTestAccess::makeEditorMenu (e, emptyArt, nullptr).menu), 3)->enabled, c.enabled);
    }
}

TEST_F (EditorMenuTest, ThePresetItemsFollowTheModifiedFlagAndTheKindOfPreset)
{
    auto& e = open();
    auto& store = *NXFEditorTestAccess::presetController (e);
    store.loadPreset (0, 0, true);
    // Reads the reset item (15) and the update item (28), in that order, from a newly built menu,
    // so each call sees the store as it is then.
    const auto enabledStates = [&e] {
        const auto items = topLevel (NXFEditorTestAccess::makeEditorMenu (e, emptyArt, nullptr).menu);
        return std::pair { itemWithId (items, 15)->enabled, itemWithId (items, 28)->enabled };
    };
    EXPECT_EQ (enabledStates(), std::pair (false, false));

    // From here each step changes one thing and keeps the rest: first the modified flag, then the
    // kind of the same preset, then whether there is a current preset. A changed pair can thus be
    // put down to that one step.
    store.restorePresetModified (true);
    EXPECT_EQ (enabledStates(), std::pair (true, false)) << "a factory preset cannot be updated";

    store.presets[std::size_t (store.currentPresetIndex)].fileKind = PresetFileKind::User;
    EXPECT_EQ (enabledStates(), std::pair (true, true));

    store.hasCurrentPreset = false;
    EXPECT_EQ (enabledStates(), std::pair (true, true)) << "without a current preset nothing counts as factory";
}

TEST_F (EditorMenuTest, EveryCloseClearsTheMenuStateAndTellsTheComponent)
{
    // Everything the close has to clear is first set to something else: usage on at 12, buttons at
    // index 1, the menu marked open. Otherwise the checks would pass without any clearing.
    auto& e = open();
    CountingComponent origin;
    for (auto* usage : { NXFEditorTestAccess::audioCpuUsage (e).get(), NXFEditorTestAccess::renderCpuUsage (e).get() })
    {
        usage->enabled = true;
        usage->value.store (12.0f);
    }
    for (const auto id : { NXTaskButtonId::preferencesButton, NXTaskButtonId::diagnosticsButton, NXTaskButtonId::languageButton,
                           NXTaskButtonId::midiLearnButton })
        NXFEditorTestAccess::bannerToolbar (e)->button (id).setButtonDataIndex (1, false);
    e.popupMenuOpen = true;

    NXFEditorTestAccess::PopupInfo info;
    info.component = &origin;
    // Zero is JUCE's result for a menu dismissed without a choice, so the clearing cannot depend
    // on an action being picked.
    NXFEditorTestAccess::handlePopupResult (0, &e, info);

    EXPECT_FALSE (e.popupMenuOpen);
    EXPECT_EQ (origin.closed, 1);
    for (auto* usage : { NXFEditorTestAccess::audioCpuUsage (e).get(), NXFEditorTestAccess::renderCpuUsage (e).get() })
    {
        EXPECT_FALSE (usage->enabled);
        EXPECT_EQ (usage->value.load(), -1.0f);
    }
    for (const auto id : { NXTaskButtonId::preferencesButton, NXTaskButtonId::diagnosticsButton, NXTaskButtonId::languageButton,
                           NXTaskButtonId::midiLearnButton })
        EXPECT_EQ (NXFEditorTestAccess::bannerToolbar (e)->button (id).currentIndex, 0u);

    // An editor closed while its menu was up: nothing at all.
    NXFEditorTestAccess::handlePopupResult (menuItemId (PopupAction::midiLearn, 0), nullptr, info);
    // The record still names the component and the number is a real action, so the null editor is
    // what keeps the count at 1.
    EXPECT_EQ (origin.closed, 1);
}

TEST_F (EditorMenuTest, TheParameterActionsActOnlyWithAParameter)
{
    auto& e = open();
    // Three calls, two pages: the second asks for a parameter's page without a parameter and must
    // open nothing. The first page is the manual's with the parameter's anchor added.
    run (e, PopupAction::showParameterInManual, Param::midGain);
    run (e, PopupAction::showParameterInManual);
    run (e, PopupAction::openManual);
    EXPECT_EQ (opened, (std::vector<String> { "https://www.tarnwick.com/lumenfold/manual/3.15#MidGain",
                                              "https://www.tarnwick.com/lumenfold/manual/3.15" }));

    // Reset to the default: one undo step, as a drag makes, which Undo takes back.
    auto& gain = parameter (Param::midGain);
    gain.setValue (0.1f);
    // Read back, so that the check after undo does not rely on the parameter keeping exactly 0.1.
    // The undo steps are likewise counted after this change, leaving the reset as the one step
    // added.
    const float unreset = gain.getValue();
    const auto steps = processor->getUndoManager().actionSets.size();
    run (e, PopupAction::resetParameter, Param::midGain);
    // The table's default is in the parameter's own units, while getValue works from 0 to 1, hence
    // the conversion.
    EXPECT_FLOAT_EQ (gain.getValue(), toNormalised (Param::midGain, kParameterDescriptors[Param::midGain].defaultValue));
    EXPECT_EQ (processor->getUndoManager().actionSets.size(), steps + 1);
    EXPECT_EQ (gain.gestureCounts.at (NXFAudioParameter::pointerGesture), 0) << "the gesture was closed";
    ASSERT_TRUE (processor->getUndoManager().undo());
    EXPECT_FLOAT_EQ (gain.getValue(), unreset);

    // The lock, twice, leaves the stored list as it was.
    const auto before = NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState());
    run (e, PopupAction::toggleParameterLock, Param::sideGain);
    EXPECT_TRUE (NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState())[Param::sideGain]);
    // A lock lives in two places, the stored list and the control's painter, and the action has to
    // change both.
    EXPECT_TRUE (NXFEditorTestAccess::controls (e)[Param::sideGain]->getPainter()->mover.staging.locked);
    run (e, PopupAction::toggleParameterLock, Param::sideGain);
    EXPECT_EQ (NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState()), before);
    run (e, PopupAction::toggleParameterLock);
    EXPECT_EQ (NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState()), before);

    // A stored lock on Master On/Off is put right by the next lock action.
    auto masterLocked = before;
    masterLocked[0] = true;
    processor->getPluginState().setParameterLockStates (masterLocked);
    // The action is aimed at Mid Gain, yet entry 0 must come out unlocked: the whole list is put
    // right, not just the entry toggled.
    run (e, PopupAction::toggleParameterLock, Param::midGain);
    EXPECT_FALSE (NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState())[0]);
}

TEST_F (EditorMenuTest, ResetAllSkipsALockedParameterAndThenUnlocksEverything)
{
    auto& e = open();
    auto& store = *NXFEditorTestAccess::presetController (e);
    const auto& defaults = store.presets.at (std::size_t (store.defaultPresetIndex));
    NXFEditorTestAccess::toggleParameterLock (e, Param::sideGain);
    // Both parameters get the same value, so the lock is the one difference between them when the
    // reset runs.
    parameter (Param::sideGain).setValue (0.123f);
    parameter (Param::midGain).setValue (0.123f);
    const float locked = parameter (Param::sideGain).getValue(), unlocked = parameter (Param::midGain).getValue();
    e.tick(); // the changes mark the preset modified

    run (e, PopupAction::resetAllToDefaults);
    EXPECT_EQ (parameter (Param::sideGain).getValue(), locked) << "locked while the preset was applied";
    EXPECT_NE (parameter (Param::midGain).getValue(), unlocked);
    EXPECT_EQ (store.currentPresetIndex, store.defaultPresetIndex);
    EXPECT_EQ (defaults.uuid, processor->getPluginState().getLastPresetRecorded());
    // Together with the unchanged Side Gain above, this fixes the order: the preset is applied
    // first and the locks are released afterwards. Released earlier, the lock could not have held
    // the value.
    for (const bool locked : NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState()))
        EXPECT_FALSE (locked);
    for (auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_FALSE (control->getPainter()->mover.staging.locked);
}

TEST_F (EditorMenuTest, ResetToAMissingPresetDoesNothingAndTheOtherActionsReachTheirTargets)
{
    auto& e = open();
    // An id that is meant to match no stored preset, so the reset has nothing to load and must
    // leave the value alone.
    processor->getPluginState().setLastPresetRecorded ("deleted-preset");
    parameter (Param::midGain).setValue (0.321f);
    const float changed = parameter (Param::midGain).getValue();
    EXPECT_NO_THROW (run (e, PopupAction::resetToRecordedPreset));
    EXPECT_EQ (parameter (Param::midGain).getValue(), changed);

    run (e, PopupAction::copyStateUrl);
    EXPECT_TRUE (clipboard->text.startsWith (productWebUrl)) << clipboard->text;

    run (e, PopupAction::midiLearn);
    EXPECT_TRUE (NXFEditorTestAccess::midiLearnArmed (e));

    // Numbers without an action, and headers, change nothing.
    for (const int number : { 10, 351, -1, 0, 100000 })
        NXFEditorTestAccess::handlePopupResult (number, &e, {});
    EXPECT_TRUE (opened.empty());
    EXPECT_TRUE (NXFEditorTestAccess::midiLearnArmed (e));

    run (e, PopupAction::createPreset);
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), NXFAudioProcessorEditor::presetDialogState);
}
} // namespace
