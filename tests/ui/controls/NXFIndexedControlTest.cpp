/*
 * Drives an indexed parameter control with synthetic mouse and key events, then checks the
 * parameter value, gesture counts, lists, tooltips and painted pixels that result. The fixture's
 * make sets a parameter and builds a control on it; events change the parameter, and tick hands
 * its value back to the control as the displayed one. Lists never reach a screen: FakeLists stores
 * each menu with its completion, and a test closes it with a chosen result. Time comes from two
 * places that must be set together, the stamps on the mouse events and clockMs, which stands in
 * for the control's clock.
 */
#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/NXFIndexedControl.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFDrawableCustomComponent.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

using ControlTestSupport::left;
constexpr int midSolo = static_cast<int> (TWK0047Param::midSolo);                 // kind 1, two values
constexpr int inputMode = static_cast<int> (TWK0047Param::inputMode);             // kind 2, face style 1
constexpr int widthMode = static_cast<int> (TWK0047Param::stereoWidthMode);       // kind 3, six values
constexpr int loudnessMode = static_cast<int> (TWK0047Param::midTiltLoudnessMode); // kind 3, four values

/** Lists shown without a display: each open list waits for the test to
    close it; dismissing every list closes them later, as JUCE's menus do. */
struct FakeLists
{
    // One list that was shown. The open flag lets its completion run once, so a list that the test
    // has already closed is skipped when late dismissals arrive.
    struct Shown
    {
        PopupMenu menu;
        std::function<void (int)> done;
        bool open = true;
    };

    // Both presenter functions capture this object, and the presenter is set through a static
    // function, so it must be taken out again before the object dies; the destructor does that by
    // setting an empty one.
    FakeLists()
    {
        NXFIndexedControl::ListPresenter presenter;
        presenter.show = [this] (PopupMenu&& menu, const PopupMenu::Options& options, std::function<void (int)> done) {
            shown.push_back ({ std::move (menu), std::move (done), true });
            selected.push_back (options.getInitiallySelectedItemId());
            minimumWidths.push_back (options.getMinimumWidth());
        };
        // Only notes which lists were open and runs no completion. Until deliverDismissals is
        // called, the control still counts those lists as open, which is the state the re-opening
        // test needs.
        presenter.dismissAll = [this] {
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (shown[i].open)
                    dismissed.push_back (i);
        };
        NXFIndexedControl::setListPresenterForTesting (presenter);
    }
    ~FakeLists() { NXFIndexedControl::setListPresenterForTesting ({}); }

    // Plays the user's part: 0 means nothing was chosen, and another result is the id of the
    // chosen item. The list is marked closed before its completion runs, so a dismissAll made from
    // inside the completion does not pick it up again.
    void close (std::size_t i, int result)
    {
        ASSERT_TRUE (shown[i].open);
        shown[i].open = false;
        shown[i].done (result);
    }
    /** The asynchronous closes of the lists that dismissAll hit. */
    void deliverDismissals()
    {
        // The indexes are moved out first because a completion may dismiss lists itself and add to
        // the vector while this loop walks it.
        auto pending = std::move (dismissed);
        dismissed.clear();
        for (auto i : pending)
            if (shown[i].open)
                close (i, 0);
    }

    std::vector<Shown> shown;
    std::vector<std::size_t> dismissed;
    std::vector<int> selected, minimumWidths;
};

struct Item
{
    int id;
    std::string text;
    bool enabled, ticked, custom;
};

// Copies the item fields out, so the result stays valid after the menu is gone; callers pass the
// temporary that buildValueList returns.
std::vector<Item> itemsOf (const PopupMenu& menu)
{
    std::vector<Item> items;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked, item.customComponent != nullptr });
    }
    return items;
}

// Records each open or close notice in order, so a test can check how many there were and in which
// sequence.
struct OpenState : NXFSignals::Trackable
{
    void note (bool open) { changes.push_back (open); }
    std::vector<bool> changes;
};

/** The control with its descriptor copy open to the tests. */
struct TestIndexed : NXFIndexedControl
{
    TestIndexed (NXFAudioParameter* p, std::uint32_t i) : NXFIndexedControl (p, i) {}
    using NXFControl::descriptor;
};

// The processor is a member, so changed parameter values and excluded values last for one test.
// The clock function captures the fixture and is removed in the destructor.
struct IndexedFixture : testing::Test
{
    IndexedFixture()
    {
        ensureJuceGui();
        ControlInput::setClockForTesting ([this] { return clockMs; });
    }
    // Runs while the members still exist, so the log can be taken off each parameter before either
    // of them is destroyed.
    ~IndexedFixture() override
    {
        ControlInput::setClockForTesting ({});
        for (auto* p : listened)
            p->removeListener (&log);
    }

    // The value is set before the control is built and before the log listens. The log stays
    // registered until the fixture ends, so tests that make several controls clear it after each
    // call. Bounds start at 0, 0 with the descriptor's size, which makes the event positions in
    // the tests local to the control.
    std::unique_ptr<TestIndexed> make (int i, float plain)
    {
        setPlain (i, plain);
        const auto& d = kParameterDescriptors.at (static_cast<std::size_t> (i));
        auto c = std::make_unique<TestIndexed> (&param (i), static_cast<std::uint32_t> (i));
        c->setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        param (i).addListener (&log);
        listened.push_back (&param (i));
        return c;
    }

    NXFAudioParameter& param (int i) { return processor.getParameter (i); }
    // Changes the parameter directly, past the control. The control's displayed value follows at
    // the next tick.
    void setPlain (int i, float plain) { param (i).setValue (toNormalised (static_cast<std::uint32_t> (i), plain)); }
    float plain (int i) { return param (i).plainValue.load(); }
    void tick (NXFIndexedControl& c, int i) { c.setDisplayedValue (param (i).getValue()); }

    // Builds an event whose press position and press time equal its own position and time, so it
    // never looks like a drag. Hover events pass 0 for the modifiers, meaning no button is down.
    MouseEvent press (Component& c, Point<float> at, std::int64_t timeMs = 10000, int mods = left, int clicks = 1)
    {
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                           &c, &c, Time (timeMs), at, Time (timeMs), clicks, false);
    }

    // A press and a release 30 ms later at the same point, followed by a tick so that the control
    // shows the new value before the test goes on.
    void click (NXFIndexedControl& c, int i, Point<float> at, std::int64_t timeMs = 10000)
    {
        c.mouseDown (press (c, at, timeMs));
        c.mouseUp (press (c, at, timeMs + 30));
        tick (c, i);
    }

    std::int64_t clockMs = 10000;
    NXFAudioProcessor processor;
    ControlTestSupport::GestureCount log;
    std::vector<NXFAudioParameter*> listened;
    FakeLists lists;
};

// Each click steps in one mouse gesture; a two-valued button toggles on
// either half, a cycling selector advances on its face, the arrows of a list
// selector step and wrap around.
TEST_F (IndexedFixture, ClicksStepByKindAndFaceStyle)
{
    struct Case
    {
        int index;
        float start;
        Point<float> at;
        float expected;
        const char* what;
    };
    // The wraps follow from the value counts: stereoWidthMode has values 0 to 5, so a step up from
    // 5 gives 0 and a step down from 0 gives 5. With two values a step either way lands on the
    // other one, which is why inputMode goes from 0 to 1 on both sides of the face.
    const Case cases[] = {
        { midSolo, 0, { 20, 15 }, 1, "button, left half" },
        { midSolo, 0, { 80, 15 }, 1, "button, right half" },
        { midSolo, 1, { 20, 15 }, 0, "button on, left half" },
        { midSolo, 1, { 80, 15 }, 0, "button on, right half" },
        { inputMode, 0, { 56, 30 }, 1, "cycling, on the face" },
        { inputMode, 1, { 56, 30 }, 0, "cycling, wraps" },
        { inputMode, 0, { 3, 5 }, 1, "cycling, outside the face: left half steps down and wraps" },
        { inputMode, 0, { 108, 70 }, 1, "cycling, outside the face: right half steps up" },
        { widthMode, 2, { 130, 30 }, 3, "list, right arrow" },
        { widthMode, 5, { 130, 30 }, 0, "list, right arrow wraps to the first" },
        { widthMode, 2, { 5, 30 }, 1, "list, left arrow" },
        { widthMode, 0, { 5, 30 }, 5, "list, left arrow wraps to the last" },
    };
    for (const auto& k : cases)
    {
        auto c = make (k.index, k.start);
        // Assigning an empty log zeroes the counts but keeps its address, so it stays registered
        // with the parameter.
        log = {};
        click (*c, k.index, k.at);
        EXPECT_EQ (plain (k.index), k.expected) << k.what;
        EXPECT_EQ (log.begins, 1) << k.what;
        EXPECT_EQ (log.ends, 1) << k.what;
        // A count of zero after the release shows that no mouse gesture is left open, beyond the
        // begin and end calls merely matching in number.
        EXPECT_EQ (param (k.index).gestureCounts.at (0), 0) << k.what;
        EXPECT_EQ (c->getOpenListCount(), 0) << k.what;
    }
    EXPECT_TRUE (lists.shown.empty());
}

TEST_F (IndexedFixture, ArrowZonesLieOutsideTheFaceOfAListSelector)
{
    auto c = make (widthMode, 0); // face (17, 15, 108, 26) in a control 142 by 68
    // Each zone reaches 12 pixels into the face: the left one ends at 17 + 12 = 29, and the right
    // one starts at 17 + 108 - 12 = 113. Clicks at x = 5 and x = 130 therefore hit arrows, while x
    // = 70 hits the part of the face between them.
    EXPECT_EQ (c->getLeftArrowZone(), Rectangle<float> (0, 0, 29, 68));
    EXPECT_EQ (c->getRightArrowZone(), Rectangle<float> (113, 0, 29, 68));
    // The anchor is the face grown by 6 pixels above and below: y = 15 - 6 = 9 and height = 26 +
    // 12 = 38.
    EXPECT_EQ (c->getAnchor().getBounds(), Rectangle<int> (17, 9, 108, 38));
    EXPECT_FALSE (c->getAnchor().isVisible());
}

TEST_F (IndexedFixture, ArrowKeysStepUpTheListForUpAndLeftInOneGestureEach)
{
    auto c = make (widthMode, 2);
    struct Step
    {
        int key;
        float expected;
    };
    // The steps build on each other from value 2: up gives 1, left gives 0, up wraps to 5, down
    // wraps to 0 and right gives 1. The tick in the loop is what lets the next key start from the
    // new value.
    for (const Step s : { Step { KeyPress::upKey, 1 }, Step { KeyPress::leftKey, 0 }, Step { KeyPress::upKey, 5 },
                          Step { KeyPress::downKey, 0 }, Step { KeyPress::rightKey, 1 } })
    {
        NXFKeyHandler::KeyRecord record;
        record.keyPress = KeyPress (s.key);
        c->arrowKey (record);
        tick (*c, widthMode);
        EXPECT_EQ (plain (widthMode), s.expected) << s.key;
        // The keyboard gesture stays open from the key-down until the key-up, so holding a key
        // remains one gesture.
        EXPECT_EQ (param (widthMode).gestureCounts.at (NXFAudioParameter::keyboardGesture), 1);
        EXPECT_TRUE (c->keyUp (record));
        EXPECT_EQ (param (widthMode).gestureCounts.at (NXFAudioParameter::keyboardGesture), 0);
    }
    EXPECT_EQ (log.begins, 5);
    EXPECT_EQ (log.ends, 5);
    NXFKeyHandler::KeyRecord other;
    // A key-up for a key that is not an arrow is reported as unhandled, so it can go on to someone
    // else.
    other.keyPress = KeyPress ('x');
    EXPECT_FALSE (c->keyUp (other));
}

// Return toggles a two-valued button in one keyboard gesture and opens a
// list selector's list, once; keys go to the list while it is open.
TEST_F (IndexedFixture, ReturnTogglesAButtonAndOpensAList)
{
    NXFKeyHandler::KeyRecord returnKey;
    returnKey.keyPress = KeyPress (KeyPress::returnKey);

    auto button = make (midSolo, 0);
    EXPECT_TRUE (button->keyDown (returnKey));
    EXPECT_EQ (plain (midSolo), 1.0f);
    EXPECT_TRUE (button->keyUp (returnKey));
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);
    EXPECT_TRUE (lists.shown.empty());

    auto selector = make (loudnessMode, 2);
    EXPECT_TRUE (selector->isKeyTarget (selector.get()));
    EXPECT_TRUE (selector->keyDown (returnKey));
    // The second Return is still consumed, but it must not show a second list.
    EXPECT_TRUE (selector->keyDown (returnKey));
    ASSERT_EQ (lists.shown.size(), 1u);
    EXPECT_EQ (selector->getOpenListCount(), 1);
    EXPECT_TRUE (selector->isListOpen());
    // While the list is open the control gives up being a key target, even for itself; closing the
    // list restores that.
    EXPECT_FALSE (selector->isKeyTarget (selector.get()));
    lists.close (0, 0); // Escape, long after any press: no reset
    EXPECT_EQ (plain (loudnessMode), 2.0f);
    EXPECT_FALSE (selector->isListOpen());
    EXPECT_TRUE (selector->isKeyTarget (selector.get()));
}

// The list holds every value as a text item with its id, the current value
// ticked and selected, values the parameter refuses disabled; with the
// list-shows-art flag the items show the value art instead.
TEST_F (IndexedFixture, TheValueListHoldsEveryValueWithTheCurrentOneTicked)
{
    auto c = make (widthMode, 3);
    // A refused value keeps its place in the list and is only disabled. Leaving it out would shift
    // the ids of the values after it.
    param (widthMode).excludedValues.insert (4.0f);
    const std::vector<Item> items = itemsOf (c->buildValueList());
    const char* texts[] = { "Standard", "Natural", "Shuffler A", "Shuffler B", "Shuffler C", "M/S Blend" };
    ASSERT_EQ (items.size(), 6u);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, static_cast<int> (i) + 1);
        EXPECT_EQ (items[i].text, texts[i]);
        EXPECT_EQ (items[i].ticked, i == 3) << i;
        EXPECT_EQ (items[i].enabled, i != 4) << i;
        EXPECT_FALSE (items[i].custom) << i; // the art exists, but the flag is off
    }

    c->mouseDown (press (*c, { 70, 30 }));
    c->mouseUp (press (*c, { 70, 30 }, 10030));
    ASSERT_EQ (lists.shown.size(), 1u);
    EXPECT_EQ (itemsOf (lists.shown[0].menu).size(), 6u);
    // Ids are values plus one, because a popup menu reports 0 when nothing was chosen. Value 3 is
    // therefore item 4.
    EXPECT_EQ (lists.selected[0], 4);
    // The list is at least as wide as the face, 108 pixels.
    EXPECT_EQ (lists.minimumWidths[0], 108);

    // The flag is set on this control's own descriptor, so the product's table stays as it is for
    // other tests.
    c->descriptor.listShowsArt = 1;
    const std::vector<Item> artItems = itemsOf (c->buildValueList());
    ASSERT_EQ (artItems.size(), 6u);
    for (std::size_t i = 0; i < artItems.size(); ++i)
    {
        EXPECT_TRUE (artItems[i].custom) << i;
        EXPECT_EQ (artItems[i].ticked, i == 3) << i;
        EXPECT_EQ (artItems[i].enabled, i != 4) << i;
    }
    // The menu needs a name here: the iterator refers to it and does not own it, so a temporary
    // would be gone before the first call to next.
    const PopupMenu artMenu = c->buildValueList();
    PopupMenu::MenuItemIterator it (artMenu);
    ASSERT_TRUE (it.next());
    auto* drawable = dynamic_cast<NXFDrawableCustomComponent*> (it.getItem().customComponent.get());
    ASSERT_NE (drawable, nullptr);
    ASSERT_FALSE (drawable->layers[0].empty());
    // In a list the art is drawn in one flat colour. Every element must carry the foreground and
    // no shader, since a shader would take the place of that colour.
    const std::uint32_t foreground = c->scaffold->findColour (0x3000005);
    for (const auto& element : drawable->layers[0].elements)
    {
        EXPECT_EQ (element.fillColour, foreground);
        EXPECT_EQ (element.shader, nullptr);
    }
    param (widthMode).excludedValues.clear();
}

// A dismissal within 500 ms of the press that opened the list is the second
// click of a double-click: it resets, in one gesture. Later, or with typed
// entry on a double-click, it changes nothing. A choice sets the value.
TEST_F (IndexedFixture, AQuickDismissalResetsAndAChoiceSets)
{
    struct Case
    {
        std::int64_t dismissAfterMs;
        int doubleClickKeyEntry;
        int result;
        float expected;
    };
    const float defaultMode = kParameterDescriptors[static_cast<std::size_t> (widthMode)].defaultValue;
    // The limit is exclusive: 499 ms resets and 500 ms does not. It counts from the press at
    // 20000, not from the release at 20030; otherwise the 500 ms case would be only 470 ms old and
    // would reset. A choice wins over the timing, so result 3 after 200 ms sets value 2.
    const Case cases[] = {
        { 200, 0, 0, defaultMode }, { 499, 0, 0, defaultMode }, { 500, 0, 0, 4.0f },
        { 200, 1, 0, 4.0f },        { 200, 0, 3, 2.0f },        { 2000, 0, 6, 5.0f },
    };
    for (const auto& k : cases)
    {
        auto c = make (widthMode, 4);
        c->doubleClickKeyEntry.store (k.doubleClickKeyEntry);
        OpenState state;
        c->popupStateChanged.connect (&OpenState::note, &state);
        log = {};
        // The fake lists pile up over the loop, so the index of the coming list is the number
        // shown so far.
        const std::size_t list = lists.shown.size();
        c->mouseDown (press (*c, { 70, 30 }, 20000));
        c->mouseUp (press (*c, { 70, 30 }, 20030));
        // The press time came from the mouse event, while the dismissal time is read from the
        // clock, so the clock moves just before the list closes.
        clockMs = 20000 + k.dismissAfterMs;
        lists.close (list, k.result);
        EXPECT_EQ (plain (widthMode), k.expected) << k.dismissAfterMs << " " << k.doubleClickKeyEntry << " " << k.result;
        // A case that leaves the value at 4 must not open a gesture at all, not even an empty one.
        const int changes = k.expected != 4.0f ? 1 : 0;
        EXPECT_EQ (log.begins, changes);
        EXPECT_EQ (log.ends, changes);
        EXPECT_EQ (state.changes, (std::vector<bool> { true, false }));
        EXPECT_EQ (c->getOpenListCount(), 0);
    }
}

// A value change from elsewhere while the list is open opens it again with
// the new tick; the list that re-opening dismissed never resets anything.
TEST_F (IndexedFixture, AValueChangeReopensTheListWithoutAReset)
{
    auto c = make (widthMode, 1);
    OpenState state;
    c->popupStateChanged.connect (&OpenState::note, &state);
    c->mouseDown (press (*c, { 70, 30 }, 30000));
    c->mouseUp (press (*c, { 70, 30 }, 30030));
    ASSERT_EQ (lists.shown.size(), 1u);

    clockMs = 30100; // well within the double-click time
    setPlain (widthMode, 5.0f); // automation
    // The tick is where the control notices the change. It dismisses the first list and shows a
    // second, and both count as open until the first one's completion arrives.
    tick (*c, widthMode);
    ASSERT_EQ (lists.shown.size(), 2u);
    EXPECT_EQ (c->getOpenListCount(), 2);
    const auto reopened = itemsOf (lists.shown[1].menu);
    EXPECT_TRUE (reopened[5].ticked);
    EXPECT_FALSE (reopened[1].ticked);
    EXPECT_EQ (lists.selected[1], 6);

    log = {};
    // This completion carries result 0 only 100 ms after the press, exactly what a double-click
    // looks like. The value must stay at 5 because the list was dismissed by the re-opening and
    // not by the user.
    lists.deliverDismissals(); // the old list closes with nothing chosen
    EXPECT_EQ (plain (widthMode), 5.0f);
    EXPECT_EQ (log.changes, 0);
    EXPECT_EQ (c->getOpenListCount(), 1);
    EXPECT_TRUE (c->isListOpen());
    EXPECT_FALSE (c->isKeyTarget (c.get()));

    lists.close (1, 3);
    EXPECT_EQ (plain (widthMode), 2.0f);
    EXPECT_EQ (c->getOpenListCount(), 0);
    EXPECT_FALSE (c->isListOpen());
    // Both openings are announced, but the close is announced once, when the count reaches zero.
    EXPECT_EQ (state.changes, (std::vector<bool> { true, true, false }));

    // A list whose control is gone closes quietly.
    c->mouseDown (press (*c, { 70, 30 }, 40000));
    // The list opened on the press alone, without a release. Its completion still runs after the
    // control is destroyed, so it must not rely on the control being there.
    c.reset();
    lists.close (2, 0);
}

// The list's completion as a list calls it, with its result and the control:
// the result decides the value (the result of a list that re-opening
// dismissed changes none), and each call counts one open list fewer; the
// last one, or a call with none counted, ends the list-open state. A control
// that is gone arrives as null, and nothing happens.
TEST_F (IndexedFixture, TheListsCompletionSetsByItsResultAndCountsTheOpenLists)
{
    const float defaultMode = kParameterDescriptors[static_cast<std::size_t> (widthMode)].defaultValue;
    // The reset cases start from value 4 and can only be told from "no change" if the default
    // differs from it.
    ASSERT_NE (defaultMode, 4.0f);
    constexpr int reopened = NXFIndexedControl::listClosedByReopening;
    struct Case
    {
        int openLists; // 1 and 2 after a click on the face 100 ms before the call
        int result;
        float expected;
        int openListsAfter;
        const char* what;
    };
    // In the second row result 4 sets value 3 and the count falls from 2 to 1, so the list state
    // stays open and no notice is sent. With no list counted, the count stays at 0 instead of
    // going below it, yet the close is still announced.
    const Case cases[] = {
        { 1, 4, 3.0f, 0, "a choice" },
        { 2, 4, 3.0f, 1, "a choice while the list was opened twice" },
        { 1, 0, defaultMode, 0, "a dismissal right after the press" },
        { 2, reopened, 4.0f, 1, "the dismissal by re-opening, right after the press" },
        { 1, reopened, 4.0f, 0, "the dismissal by re-opening as the last list" },
        { 0, 6, 5.0f, 0, "a choice with no list counted" },
        { 0, 0, 4.0f, 0, "a dismissal long after any press" },
    };
    for (const auto& k : cases)
    {
        auto c = make (widthMode, 4);
        OpenState state;
        c->popupStateChanged.connect (&OpenState::note, &state);
        if (k.openLists > 0)
        {
            c->mouseDown (press (*c, { 70, 30 }, 20000));
            c->mouseUp (press (*c, { 70, 30 }, 20030));
        }
        // Opens a second list without closing the first, which raises the count to 2.
        if (k.openLists > 1)
            c->showValueList();
        ASSERT_EQ (c->getOpenListCount(), k.openLists) << k.what;
        // Drops the notices from opening, so that only those caused by the completion are compared
        // below.
        state.changes.clear();
        log = {};
        clockMs = 20100;

        // Called directly and not through FakeLists, so the stored lists stay open there and their
        // own completions never run.
        NXFIndexedControl::valueListClosed (k.result, c.get());
        EXPECT_EQ (plain (widthMode), k.expected) << k.what;
        const int changes = k.expected != 4.0f ? 1 : 0;
        EXPECT_EQ (log.begins, changes) << k.what;
        EXPECT_EQ (log.ends, changes) << k.what;
        EXPECT_EQ (c->getOpenListCount(), k.openListsAfter) << k.what;
        EXPECT_EQ (c->isListOpen(), k.openListsAfter > 0) << k.what;
        EXPECT_EQ (state.changes, k.openListsAfter > 0 ? std::vector<bool> {} : std::vector<bool> { false }) << k.what;
    }

    log = {};
    NXFIndexedControl::valueListClosed (1, nullptr);
    EXPECT_EQ (log.changes, 0);
}

TEST_F (IndexedFixture, HoverNamesTheValueOverTheFaceAndTheParameterElsewhere)
{
    auto c = make (widthMode, 1);
    c->tooltipsEnabled.store (true);
    c->mouseEnter (press (*c, { 70, 30 }, 0, 0));
    c->mouseMove (press (*c, { 70, 30 }, 0, 0));
    EXPECT_EQ (c->getTooltip(), "Stereo Width Mode: Natural");
    setPlain (widthMode, 5.0f);
    tick (*c, widthMode);
    // The tooltip follows the displayed value while the mouse rests on the face; no further mouse
    // event is needed.
    EXPECT_EQ (c->getTooltip(), "Stereo Width Mode: M/S Blend");
    // Hover zones are 1 for the left arrow, 2 for the right arrow and 0 after the mouse has left.
    c->mouseMove (press (*c, { 5, 30 }, 0, 0));
    EXPECT_EQ (c->getIndexedPainter()->hoverZone.load(), 1);
    EXPECT_TRUE (c->getTooltip().isEmpty()); // outside the active area
    c->mouseMove (press (*c, { 130, 30 }, 0, 0));
    EXPECT_EQ (c->getIndexedPainter()->hoverZone.load(), 2);
    EXPECT_EQ (c->pendingTooltip, "Stereo Width Mode");
    c->mouseExit (press (*c, { 130, 30 }, 0, 0));
    EXPECT_EQ (c->getIndexedPainter()->hoverZone.load(), 0);
}

TEST_F (IndexedFixture, TooltipsSpeakTheControlsLanguageAndFallBackToEnglish)
{
    auto shared = NXDrawingJSON::getShared();
    // Edits a full copy and publishes that, so anyone holding the earlier snapshot keeps an
    // unchanged document.
    auto document = std::make_shared<nlohmann::json> (*shared->snapshot());
    (*document)["texts"] = nlohmann::json::parse (R"({"Stereo Width Mode": {"es": "Modo de anchura estéreo", "fr": ""},
                                                      "M/S Blend": {"es": "Mezcla M/L"}})");
    shared->publish (document);

    auto c = make (widthMode, 1);
    c->tooltipsEnabled.store (true);
    setPlain (widthMode, 5.0f);
    tick (*c, widthMode);
    // Leaves the control again before returning. The next language change then happens without a
    // hovered face, and the pending tooltip holds the name alone, without a value.
    const auto hoverFace = [&]
    {
        c->mouseEnter (press (*c, { 70, 30 }, 0, 0));
        c->mouseMove (press (*c, { 70, 30 }, 0, 0));
        const String tip = c->getTooltip();
        c->mouseExit (press (*c, { 70, 30 }, 0, 0));
        return tip;
    };
    const struct
    {
        int language;
        const char* name;
        const char* valueTip;
    } cases[] = {
        { NXFLanguage::Spanish, "Modo de anchura estéreo", "Modo de anchura estéreo: Mezcla M/L" },
        { NXFLanguage::French, "Stereo Width Mode", "Stereo Width Mode: M/S Blend" }, // empty translation
        { NXFLanguage::Japanese, "Stereo Width Mode", "Stereo Width Mode: M/S Blend" }, // none at all
        { NXFLanguage::English, "Stereo Width Mode", "Stereo Width Mode: M/S Blend" },
    };
    // Name and value are looked up separately: French has an empty name and no entry for the
    // value, and both fall back to English.
    for (const auto& row : cases)
    {
        c->setLanguage (NXFControl::packLanguageAndTheme (static_cast<std::uint32_t> (row.language), 0), true);
        EXPECT_EQ (c->pendingTooltip, String::fromUTF8 (row.name)) << row.language;
        EXPECT_EQ (hoverFace(), String::fromUTF8 (row.valueTip)) << row.language;
    }
}

// Compares the number of elements and their paths in order. Colours and shaders are left out, so
// two layers can count as the same art with different fills.
bool sameArt (const NXDrawingLayer& a, const NXDrawingLayer& b)
{
    if (a.elements.size() != b.elements.size())
        return false;
    for (std::size_t i = 0; i < a.elements.size(); ++i)
        if (a.elements[i].path != b.elements[i].path)
            return false;
    return true;
}

// A language without art of its own shows the English art; a value without
// art gives an empty layer; no look-up changes the shared description.
TEST_F (IndexedFixture, ValueArtFallsBackToEnglishAndMissingArtIsEmpty)
{
    auto drawing = NXDrawingJSON::getShared();
    NXDrawingLayer english, other;
    loadValueArt (english, drawing, static_cast<std::uint32_t> (widthMode), 1, 0, 0);
    ASSERT_FALSE (english.empty());
    for (int language : { 12, 11, 13, -1 }) // "none", a language the product does not translate, and numbers outside the list
    {
        loadValueArt (other, drawing, static_cast<std::uint32_t> (widthMode), 1, language, 0);
        EXPECT_TRUE (sameArt (english, other)) << language;
    }
    const auto before = drawing->snapshot();
    // stereoWidthMode ends at value 5, so 6 and -1 lie just outside its range. The layer still
    // holds art from the loop above, so these calls must also clear what was there.
    for (const auto& [index, value] : { std::pair { 1, 0 }, std::pair { widthMode, 6 }, std::pair { widthMode, -1 } })
    {
        loadValueArt (other, drawing, static_cast<std::uint32_t> (index), value, 0, 1);
        EXPECT_TRUE (other.empty()) << index << "/" << value;
    }
    // Compares the pointers, so even publishing an equal copy would fail here.
    EXPECT_EQ (drawing->snapshot(), before);
    loadValueArt (other, nullptr, static_cast<std::uint32_t> (widthMode), 1, 0, 0);
    EXPECT_TRUE (other.empty());
}

// Every choice control of the product has English art for each of its values.
TEST_F (IndexedFixture, EveryChoiceValueHasItsArt)
{
    auto drawing = NXDrawingJSON::getShared();
    for (std::uint32_t i = 0; i < kParameterDescriptors.size(); ++i)
    {
        const auto kind = kParameterDescriptors[i].controlKind;
        if (kind != ParameterKind::onOffButton && kind != ParameterKind::cyclingChoice && kind != ParameterKind::arrowChoice
            && kind != ParameterKind::insetArrowChoice)
            continue;
        // The value labels set how many values are checked, so a label added without its art fails
        // for both themes.
        for (std::size_t v = 0; v < kParameterDescriptors[i].valueLabels.size(); ++v)
            for (int theme : { 0, 1 })
            {
                NXDrawingLayer art;
                loadValueArt (art, drawing, i, static_cast<int> (v), 0, theme);
                EXPECT_FALSE (art.empty()) << i << "/" << v << " theme " << theme;
            }
    }
}

// The face shows the value's art where the description has it and its label
// where it does not; arrows sit outside the face of a list selector.
TEST_F (IndexedFixture, TheFaceDrawsArtOrFallsBackToTheLabel)
{
    auto c = make (widthMode, 1);
    c->setLanguage (NXFControl::packLanguageAndTheme (0, 1), true);
    auto painter = c->getIndexedPainter();
    painter->pushData();
    // A reference, not a copy: changing the staging data later changes what it shows.
    const NXFControl::Painter::Data& data = painter->mover.staging;
    const Rectangle<int> face = c->getFaceRect().toNearestInt();

    ink_test::InkRaster withArt (142, 68, 0xFF000000u);
    painter->paintFace (withArt.canvas, data);
    EXPECT_EQ (painter->artLoads.load(), 1);
    EXPECT_FALSE (painter->valueArt.empty());
    EXPECT_FALSE (withArt.inkIn (face.getX(), face.getY(), face.getRight(), face.getBottom()).empty);
    EXPECT_FALSE (withArt.inkIn (0, 0, face.getX(), 68, 20).empty);           // left arrow
    EXPECT_FALSE (withArt.inkIn (face.getRight(), 0, 142, 68, 20).empty);     // right arrow

    // An empty description has no art for any value, which forces the label.
    painter->drawing = std::make_shared<NXDrawingJSON> (std::make_shared<const nlohmann::json> (nlohmann::json::object()));
    // The value moves from 1 to 2 along with the description, written straight into the staging
    // data. The empty layer afterwards shows that painting looked the art up again and did not
    // keep the old one.
    painter->mover.staging.value = toNormalised (static_cast<std::uint32_t> (widthMode), 2.0f);
    ink_test::InkRaster withLabel (142, 68, 0xFF000000u);
    painter->paintFace (withLabel.canvas, painter->mover.staging);
    EXPECT_TRUE (painter->valueArt.empty());
    EXPECT_FALSE (withLabel.inkIn (face.getX(), face.getY(), face.getRight(), face.getBottom()).empty);
}
} // namespace
