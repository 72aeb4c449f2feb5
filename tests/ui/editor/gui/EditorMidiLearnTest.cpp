/*
 * Drives the MIDI mapping menu and the learn mode of an open editor and compares every place that
 * holds a copy of the result. A test writes a map into the plugin state, opens the editor, builds
 * the menu and runs its item actions directly, without showing it. What the editor pushes for the
 * audio thread waits in the processor's toAudioFifo until it is drained, so the tests drain it
 * themselves where the audio thread would. The learn tests toggle the mode and then read the
 * editor, processor, sketch host, button glow, controls and overlay, which have to agree after
 * each toggle.
 */
#include "framework/ProcessorCallables.h"
#include "product/ParameterIndex.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/MidiLearnOverlay.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <vector>

namespace
{
using namespace juce;
using Param = TWK0047Param::Index;

// One row of a flattened menu. Depth 0 is the menu itself and depth 1 a row inside one of its
// submenus, so the mapping rows can be told from the top-level items by depth alone.
struct ShownItem
{
    String text;
    int depth = 0;
    bool enabled = false, ticked = false;
};

/** Every item of a menu and its submenus, as a person reads them. */
void collectItems (const PopupMenu& menu, int depth, std::vector<ShownItem>& items)
{
    // The iterator stays on one level here; the recursion below goes into submenus, which is what
    // lets it count the depth.
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! item.isSeparator)
            items.push_back ({ item.text, depth, item.isEnabled, item.isTicked });
        // A parent is stored before its children. The first entry is therefore the mapping
        // submenu's own title, however many rows it holds, and the last is the final top-level
        // item.
        if (item.subMenu != nullptr)
            collectItems (*item.subMenu, depth + 1, items);
    }
}

std::vector<ShownItem> itemsOf (const PopupMenu& menu)
{
    std::vector<ShownItem> items;
    collectItems (menu, 0, items);
    return items;
}

/** The item of the menu (or its submenus) with this text; fails the test when there is none. */
const PopupMenu::Item* findItem (const PopupMenu& menu, const String& text)
{
    // The second argument makes the iterator walk the submenus too. The pointer returned leads
    // into the menu, so it is valid only as long as that menu lives.
    for (PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    ADD_FAILURE() << "no item " << text;
    return nullptr;
}

const MidiMappingKey cc74 { MidiMessageType::controlChange, 74 };
const MidiMappingKey note60 { MidiMessageType::note, 60 };
// The key for pitch bend carries -1 where a controller or note has its number.
const MidiMappingKey bend { MidiMessageType::pitchBend, -1 };

class MidiLearnTest : public EditorTest
{
protected:
    NXFAudioProcessorEditor& openWithMap (const MidiMapping& map)
    {
        // The state is filled before the editor exists, so the editor meets the map while it is
        // being opened rather than as a later change.
        processor->getPluginState().setMidiMap (map);
        return openEditor();
    }

    /** What the audio thread maps, after it has run what the editor pushed. */
    MidiMapping audioSideMap()
    {
        // Draining runs the queued callables on the test's own thread. Without it audioMidiMap
        // would still show the map from before the last push. It also empties the ring, which the
        // full-ring test relies on.
        processor->toAudioFifo.drain (processor.get());
        return processor->audioMidiMap.toMapping();
    }
};

TEST_F (MidiLearnTest, TheMenuListsEachMappingAndSkipsWhatNoParameterHas)
{
    struct Case
    {
        const char* name;
        MidiMapping map;
        std::vector<String> listed; // inside "Mapped (n) ", in order
        const char* submenu;
        bool clearAll;
    };
    // Each row gives a map and the rows it must produce. In the first, the map names note 60
    // before controller 74, yet the controller is listed first. Note 60 reads C4 and 61 reads Db4,
    // while 130 leaves the name blank, giving "Note : Mid Gain". Index 40 belongs to no parameter,
    // so that map of two entries is listed, and counted in the title, as one.
    const Case cases[] = {
        { "controllers sort before notes", { { note60, Param::midSolo }, { cc74, Param::midGain } },
          { "CC #74: Mid Gain", "Note C4: Mid Solo" }, "Mapped (2) ", true },
        { "pitch bend first, notes with flats",
          { { { MidiMessageType::note, 61 }, Param::sideGain }, { bend, Param::stereoWidth } },
          { "Pitch Bend: Stereo Width", "Note Db4: Side Gain" }, "Mapped (2) ", true },
        { "a note outside 0..127 has no name", { { { MidiMessageType::note, 130 }, Param::midGain } }, { "Note : Mid Gain" }, "Mapped (1) ", true },
        { "empty", {}, {}, "Mapped (0) ", false },
        { "an index outside 0..32 is skipped", { { cc74, 40 }, { note60, Param::midSolo } }, { "Note C4: Mid Solo" }, "Mapped (1) ", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The editor of the previous case goes first, so that each case is read by a newly opened
        // one.
        editor.reset();
        auto& e = openWithMap (c.map);
        const auto items = itemsOf (NXFEditorTestAccess::buildMidiLearnMenu (e));

        std::vector<String> listed;
        bool clearAll = false;
        for (const auto& item : items)
            if (item.depth == 1)
            {
                // Clear All shares the submenu with the mappings but is a command, so it is never
                // ticked and is kept out of the compared list.
                if (item.text == "Clear All")
                {
                    clearAll = true;
                    EXPECT_FALSE (item.ticked);
                }
                else
                {
                    listed.push_back (item.text);
                    EXPECT_TRUE (item.ticked && item.enabled);
                }
            }
        EXPECT_EQ (listed, c.listed);
        EXPECT_EQ (clearAll, c.clearAll);
        // The submenu stays present and enabled even with no mappings. This is an ASSERT because a
        // wrong first item makes the checks after it meaningless.
        ASSERT_EQ (items.front().text, c.submenu);
        EXPECT_TRUE (items.front().enabled);
        // The text ends in an ellipsis written as UTF-8 bytes, which a JUCE String takes correctly
        // only through fromUTF8.
        EXPECT_EQ (items.back().text, String::fromUTF8 ("MIDI Learn\xe2\x80\xa6"));
        EXPECT_FALSE (items.back().ticked);
    }
}

// Each clear is checked against the state and, for most of them, the audio side, since a mapping
// removed from only one would come back or go on acting.
TEST_F (MidiLearnTest, ChoosingAMappingOrClearAllRemovesItFromTheStateAndTheAudioSide)
{
    const MidiMapping map { { cc74, Param::midGain }, { note60, Param::midSolo }, { bend, Param::sideGain } };
    auto& e = openWithMap (map);
    // Whatever opening the editor queued is used up first, and then the audio side gets the same
    // map as the state. From here on a difference can only come from a clear.
    processor->toAudioFifo.drain (processor.get());
    processor->audioMidiMap.assign (map);

    // The temporary menu lives until the end of the full expression, so the item is still there
    // when its action runs.
    findItem (NXFEditorTestAccess::buildMidiLearnMenu (e), "CC #74: Mid Gain")->action();
    const MidiMapping withoutCc { { note60, Param::midSolo }, { bend, Param::sideGain } };
    EXPECT_EQ (processor->getPluginState().getMidiMap(), withoutCc);
    EXPECT_EQ (NXFEditorTestAccess::midiMap (e), withoutCc);
    EXPECT_EQ (audioSideMap(), withoutCc);

    // A mapping learned after the menu opened survives a clear of another.
    const auto menu = NXFEditorTestAccess::buildMidiLearnMenu (e);
    // Controller 74 returns with a new target while the old menu is still held. The action must
    // take only pitch bend out of the current state; writing back the map the menu was built from
    // would lose the new mapping.
    processor->getPluginState().setMidiMap ({ { note60, Param::midSolo }, { bend, Param::sideGain }, { cc74, Param::outputGain } });
    findItem (menu, "Pitch Bend: Side Gain")->action();
    const MidiMapping learnedKept { { note60, Param::midSolo }, { cc74, Param::outputGain } };
    EXPECT_EQ (processor->getPluginState().getMidiMap(), learnedKept);

    findItem (NXFEditorTestAccess::buildMidiLearnMenu (e), "Clear All")->action();
    EXPECT_TRUE (processor->getPluginState().getMidiMap().empty());
    EXPECT_TRUE (audioSideMap().empty());
    EXPECT_EQ (NXFEditorTestAccess::buildMidiLearnMenu (e).getNumItems(), 2); // the list and the learn item

    // Clearing what is not mapped rewrites the state unchanged.
    NXFEditorTestAccess::midiClearMap (e, { cc74 });
    EXPECT_TRUE (processor->getPluginState().getMidiMap().empty());
}

// Covers the path where a map cannot be queued: the editor keeps it as pending and tries again on
// its next tick.
TEST_F (MidiLearnTest, AMapThatAFullRingDroppedIsHandedOverAtTheNextTickNewestFirst)
{
    auto& e = openWithMap ({ { cc74, Param::midGain }, { note60, Param::midSolo } });
    processor->toAudioFifo.drain (processor.get());
    processor->audioMidiMap.assign (processor->getPluginState().getMidiMap());

    // Pushes callables that do nothing until push reports false. The ring then has no room left
    // for a map.
    while (processor->toAudioFifo.push ([] (NXFAudioProcessor*) {}))
        ;
    NXFEditorTestAccess::midiClearMap (e, { cc74 });
    NXFEditorTestAccess::midiClearMap (e, { note60 }); // the newer map replaces the waiting one
    ASSERT_TRUE (NXFEditorTestAccess::pendingAudioMidiMap (e).has_value());
    // The first clear leaves note 60 and the second leaves nothing, so an empty waiting map shows
    // that the newer one took the older one's place.
    EXPECT_TRUE (NXFEditorTestAccess::pendingAudioMidiMap (e)->empty());
    // Reading the audio side here also drains the filler callables, and that makes the room which
    // the tick needs to hand the map over.
    EXPECT_EQ (audioSideMap().size(), 2u); // the audio side has not heard of either yet

    e.tick();
    EXPECT_FALSE (NXFEditorTestAccess::pendingAudioMidiMap (e).has_value());
    EXPECT_TRUE (audioSideMap().empty());
}

TEST_F (MidiLearnTest, ArmingAndDisarmingMoveEveryPartTogether)
{
    // Double-click entry is chosen so that controls do not take the keyboard on a click; arming
    // must not switch that back on.
    setPrefs ([] (NXFUserPrefsTable& t) { t.doubleClickKeyEntry.setValue (NXFUserPrefs::DoubleClickKeyEntry::DoubleClick); });
    auto& e = openEditor();
    auto& glow = NXFEditorTestAccess::bannerToolbar (e)->button (NXTaskButtonId::midiLearnButton).painter->animators[1];
    const auto learnTicked = [&e] { return findItem (NXFEditorTestAccess::buildMidiLearnMenu (e), String::fromUTF8 ("MIDI Learn\xe2\x80\xa6"))->isTicked; };

    // Each value is the state expected after the toggle, starting from disarmed. The second round
    // shows that the overlay and the glow can be brought back after being taken down.
    for (const bool armed : { true, false, true, false })
    {
        SCOPED_TRACE (armed ? "armed" : "disarmed");
        NXFEditorTestAccess::toggleMidiLearn (e);
        EXPECT_EQ (NXFEditorTestAccess::midiLearnArmed (e), armed);
        EXPECT_EQ (processor->midiLearnArmed.load(), armed);
        EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).midiLearnActive.load(), armed);
        EXPECT_EQ (learnTicked(), armed);
        EXPECT_EQ (glow.stopRequested.load(), ! armed);
        // Disarming only asks the glow to stop, and it may still be running for a while, so
        // running is required only while armed.
        EXPECT_TRUE (glow.running.load() || ! armed);
        for (auto& control : NXFEditorTestAccess::controls (e))
            if (control != nullptr)
            {
                EXPECT_EQ (control->midiLearnActive, armed);
                EXPECT_FALSE (control->getMouseClickGrabsKeyboardFocus()); // keyboard focus by double-click
            }

        EXPECT_EQ (NXFEditorTestAccess::midiLearnOverlay (e) != nullptr, armed);
        if (armed)
        {
            const auto& overlay = *NXFEditorTestAccess::midiLearnOverlay (e);
            EXPECT_EQ (overlay.getParentComponent(), &NXFEditorTestAccess::mainContainer (e));
            // JUCE draws children in order, so the last child lies in front of all the others.
            EXPECT_EQ (NXFEditorTestAccess::mainContainer (e).getChildComponent (NXFEditorTestAccess::mainContainer (e).getNumChildComponents() - 1), &overlay);
            EXPECT_EQ (overlay.getBounds(), NXFEditorTestAccess::mainContainer (e).getLocalBounds());
            EXPECT_TRUE (overlay.isVisible());
            // Both start as true, so the false values below must have been written by the call. An
            // overlay that took clicks would keep them from the controls under it.
            bool allowsClick = true, allowsChildren = true;
            overlay.getInterceptsMouseClicks (allowsClick, allowsChildren);
            EXPECT_FALSE (allowsClick || allowsChildren);
        }
        else
            for (auto* child : NXFEditorTestAccess::mainContainer (e).getChildren())
                EXPECT_EQ (dynamic_cast<NXFEditorTestAccess::MidiLearnOverlay*> (child), nullptr);
    }
}

TEST_F (MidiLearnTest, TheFrameFollowsTheCanvasWhenThePaneOpensOrCloses)
{
    auto& e = openEditor();
    NXFEditorTestAccess::toggleMidiLearn (e);
    for (const bool open : { true, false })
    {
        e.setAdvancedPaneOpen (open, false);
        // The overlay covers the container, so it has to be resized along with the canvas in both
        // directions.
        EXPECT_EQ (NXFEditorTestAccess::midiLearnOverlay (e)->getBounds(), NXFEditorTestAccess::mainContainer (e).getLocalBounds());
    }
}

TEST_F (MidiLearnTest, ClosingTheEditorWhileArmedDisarmsTheProcessor)
{
    auto& e = openEditor();
    NXFEditorTestAccess::toggleMidiLearn (e);
    // Acts as if a parameter had been picked and was waiting for its MIDI message. Closing must
    // reset this to -1, the value for no target, as well as drop the armed flag.
    processor->midiLearnTarget.store (Param::midGain);
    editor.reset();
    EXPECT_FALSE (processor->midiLearnArmed.load());
    EXPECT_EQ (processor->midiLearnTarget.load(), -1);

    // A new editor shows learning off, and so does the processor.
    auto& next = openEditor();
    EXPECT_FALSE (NXFEditorTestAccess::midiLearnArmed (next));
    EXPECT_FALSE (processor->midiLearnArmed.load());
}
} // namespace
