/*
 * Drives a preset panel without a user: tests call its key handler, its static menu callback or
 * its scroll function directly, then look at the outcome. The outcome shows in three places: the
 * panel's own components, the shared store, and the bytes of the user file. Dialog, close and
 * popup requests leave the panel as signals, which a recorder turns into short strings so that
 * content and order are compared at once. The store has to exist before a view is built on it, and
 * a preset has to be made current before a key that acts on it.
 */
#include "ui/presets/NXFPresetView.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/presets/PresetListTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using namespace juce;
using preset_list_test::PresetListTest;

/** What the panel asked of the editor, in order. */
struct PanelRequests : NXFSignals::Trackable
{
    // Signals sent before this point are not recorded, so a test creates the recorder after its
    // setup and just before the action. It is declared after the view, so it is destroyed first.
    explicit PanelRequests (NXFPresetView& view)
    {
        view.modalRequested.connect (&PanelRequests::modal, this);
        view.closeRequested.connect (&PanelRequests::close, this);
        view.popupStateChanged.connect (&PanelRequests::popup, this);
    }

    // Flattens a dialog request to "modal", the value under key 0, and the preset's uuid from key
    // 3 when there is one. Editing u2 gives "modal 2 u2", while the save dialog has no key 3 and
    // gives "modal 0".
    void modal (NXFModalViewer::ModalSettings settings)
    {
        EXPECT_TRUE (settings.dismissable);
        std::string text = "modal " + settings.values[0].toString().toStdString();
        if (settings.values.count (3) != 0)
            text += " " + settings.values[3].toString().toStdString();
        // The sum is zero only when keys 1, 2 and 4 are all absent, so a request that carries
        // extra values fails here even if its text matches.
        EXPECT_EQ (settings.values.count (1) + settings.values.count (2) + settings.values.count (4), 0u);
        events.push_back (text);
    }
    void close() { events.push_back ("close"); }
    void popup (bool open) { events.push_back (open ? "popup true" : "popup false"); }

    std::vector<std::string> events;
};

class NXFPresetViewTest : public PresetListTest
{
protected:
    // Makes a store only if the test has none yet, so several views in one test share it. The view
    // gets a size but is not shown here, because showing it reads the presets from disk again.
    std::unique_ptr<NXFPresetView> makeView (int width = 391, int height = 380)
    {
        if (store == nullptr)
            makeStore();
        auto view = std::make_unique<NXFPresetView> (store);
        view->setBounds (0, 0, width, height);
        return view;
    }

    // For uuids the store knows; the tests pass the unknown "nobody" straight to the view instead.
    // An index holds only as long as the list keeps its order.
    unsigned int indexOf (const char* uuid) const { return (unsigned int) store->findPresetIndex (uuid).get(); }

    /** Makes the preset with this uuid current, or none for nullptr. */
    void makeCurrent (const char* uuid)
    {
        if (uuid == nullptr)
        {
            // Only the flag is cleared; currentPresetIndex keeps its old value, so the view has to
            // go by the flag.
            store->hasCurrentPreset = false;
            return;
        }
        // A false return is accepted if the preset is the current one anyway. A failed ASSERT
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE (store->loadPreset (indexOf (uuid), 0, false) || store->currentPresetIndex == (int) indexOf (uuid));
        ASSERT_EQ (store->lastPresetRecorded(), String (uuid));
    }

    /** The row of a preset in list coordinates. */
    static Rectangle<int> rowArea (const NXFPresetView& view, int index)
    {
        // Row bounds are relative to their header, so the header's position is added: a row at y
        // 21 in a header at y 60 lies at 81. An index without a row gives an empty rectangle.
        for (const auto& header : view.list->headers)
            for (const auto& row : header->rows)
                if (row->globalIndex == index)
                    return row->getBounds().translated (header->getX(), header->getY());
        return {};
    }
};

TEST_F (NXFPresetViewTest, LaysOutTitleButtonsAndViewport)
{
    auto view = makeView();
    // JUCE paints child 0 first, so the viewport lies behind. That matters because the title bar
    // is 48 high and the viewport starts at 24: the two overlap by 24.
    EXPECT_EQ (view->getChildComponent (0), &view->viewport);
    EXPECT_EQ (view->titleBar->getBounds(), Rectangle<int> (0, 0, 391, 48));
    EXPECT_EQ (view->buttons[0].button->getBounds(), Rectangle<int> (2, 2, 20, 20));
    EXPECT_EQ (view->buttons[1].button->getBounds(), Rectangle<int> (26, 2, 20, 20));
    // The third button keeps to the right edge: 391 - 2 - 20 = 369.
    EXPECT_EQ (view->buttons[2].button->getBounds(), Rectangle<int> (369, 2, 20, 20));
    EXPECT_EQ (view->viewport.getBounds(), Rectangle<int> (0, 24, 391, 356));
    EXPECT_EQ (view->list->getWidth(), 391);
    EXPECT_FALSE (view->viewport.horizontalBar.isVisible());

    // The painter children: title bar, then the buttons in index order, in front of the viewport.
    ASSERT_EQ (view->components.size(), 4u);
    EXPECT_EQ (view->components[0], view->titleBar);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (view->components[(std::size_t) i + 1], view->buttons[(std::size_t) i].button);
        EXPECT_GT (view->getIndexOfChildComponent (view->buttons[(std::size_t) i].button.get()),
                   view->getIndexOfChildComponent (&view->viewport));
    }

    // The list's height is the sum of its sections: a closed one is 21 high.
    store->sections[2].expanded = false;
    // The flag above is written straight into the store, so the view has to be told to follow it.
    view->refresh();
    int sum = 0;
    for (const auto& header : view->list->headers)
        sum += header->getHeight();
    EXPECT_EQ (view->list->headers[2]->getHeight(), 21);
    EXPECT_EQ (view->list->getHeight(), sum);

    // A panel of height 20 is shorter than the 24 above the viewport. The height is held at 0
    // rather than becoming -4, and no scroll bar appears.
    auto low = makeView (391, 20);
    EXPECT_EQ (low->viewport.getBounds(), Rectangle<int> (0, 24, 391, 0));
    EXPECT_FALSE (low->viewport.verticalBar.isVisible());
}

TEST_F (NXFPresetViewTest, ScrollsARowIntoViewByTheShortestMove)
{
    auto view = makeView (391, 124); // a view 100 high over a longer list
    makeCurrent ("u1");
    view->scrollToPreset (indexOf ("u1"));
    ASSERT_TRUE (view->viewport.verticalBar.isVisible());
    ASSERT_GT (view->list->getHeight(), 200);
    const auto viewHeight = view->viewport.visibleArea.getHeight();
    ASSERT_EQ (viewHeight, 100);

    // Below the view: its bottom meets the view's bottom.
    const auto last = rowArea (*view, (int) indexOf ("f3"));
    view->scrollToPreset (indexOf ("f3"));
    // The visible area is in list coordinates: with a row bottom at 260 and a view of 100 it
    // starts at 160, and the list itself sits at y -160.
    EXPECT_EQ (view->viewport.visibleArea.getY(), last.getBottom() - viewHeight);
    EXPECT_EQ (view->list->getY(), -(last.getBottom() - viewHeight));

    // Fully visible: nothing moves.
    const auto top = view->viewport.visibleArea.getY();
    const auto neighbour = rowArea (*view, (int) indexOf ("f2"));
    // Makes sure the row is not cut off at the top edge, as scrolling to it would then rightly
    // move the view.
    ASSERT_GE (neighbour.getY(), top);
    view->scrollToPreset (indexOf ("f2"));
    EXPECT_EQ (view->viewport.visibleArea.getY(), top);

    // Above the view: its top meets the view's top.
    const auto first = rowArea (*view, (int) indexOf ("u2"));
    view->scrollToPreset (indexOf ("u2"));
    EXPECT_EQ (view->viewport.visibleArea.getY(), first.getY());

    // The store's current preset follows into view when it changes.
    store->loadPreset (indexOf ("f3"), 0, false);
    // Nothing called scrollToPreset this time: the load alone moved the view, and before
    // loadPreset returned. Coming from u2 the row is below the view again, so its bottom is
    // aligned.
    EXPECT_EQ (view->viewport.visibleArea.getY(), last.getBottom() - viewHeight);
}

TEST_F (NXFPresetViewTest, ShortcutsFollowTheCurrentPreset)
{
    struct Case
    {
        const char* what;
        const char* current; // nullptr: no current preset
        KeyPress key;
        bool handled;
        std::vector<std::string> events;
    };
    const auto letter = [] (char c) { return KeyPress (c, {}, (juce_wchar) c); };
    // The key code stays lower case and only the modifier and the text character change: 'n' - 'a'
    // + 'A' is 'N'. A handler that compared key codes alone would take both for the same shortcut.
    const auto upper = [] (char c) { return KeyPress (c, ModifierKeys::shiftModifier, (juce_wchar) (c - 'a' + 'A')); };
    const Case cases[] = {
        { "n asks for the save dialog", "u1", letter ('n'), true, { "modal 0" } },
        { "n without a current preset", nullptr, letter ('n'), true, { "modal 0" } },
        { "N is not a shortcut", "u1", upper ('n'), false, {} },
        { "e on a user preset", "u2", letter ('e'), true, { "modal 2 u2" } },
        { "E is not a shortcut", "u2", upper ('e'), false, {} },
        { "u on a user preset", "s1", letter ('u'), true, { "modal 1 s1" } },
        { "Delete on a user preset", "u3", KeyPress (KeyPress::deleteKey), true, { "modal 3 u3" } },
        { "Backspace on a user preset", "u3", KeyPress (KeyPress::backspaceKey), true, { "modal 3 u3" } },
        { "e on a factory preset", "f1", letter ('e'), false, {} },
        { "u on a factory preset", "f1", letter ('u'), false, {} },
        { "Delete on a factory preset", "f1", KeyPress (KeyPress::deleteKey), false, {} },
        { "e without a current preset", nullptr, letter ('e'), false, {} },
        { "Delete without a current preset", nullptr, KeyPress (KeyPress::deleteKey), false, {} },
        { "Escape closes", "u1", KeyPress (KeyPress::escapeKey), true, { "close" } },
        { "Escape closes without a current preset", nullptr, KeyPress (KeyPress::escapeKey), true, { "close" } },
        { "another letter", "u1", letter ('x'), false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh store for each case keeps the current preset of one case out of the next. The
        // view comes after it, since it holds the store it was built with.
        makeStore();
        auto view = makeView();
        makeCurrent (c.current);
        const auto before = fileBytes (userPath());
        PanelRequests requests (*view);
        EXPECT_EQ (view->keyPressed (c.key), c.handled);
        EXPECT_EQ (requests.events, c.events);
        // The keys in this table only ask for a dialog or for closing; none of them may write the
        // file itself.
        EXPECT_EQ (fileBytes (userPath()), before);
    }
}

TEST_F (NXFPresetViewTest, MakeDefaultByKeyAndByMenuLeavesTheDefaultsFileAloneWhenNothingChanges)
{
    auto view = makeView();
    ASSERT_EQ (store->defaultPresetIndex, (int) indexOf ("f2"));
    // Read before f2 is loaded, so the comparisons below cover the load as well as the two
    // requests.
    const auto before = fileBytes (userPath());

    // The default already: neither the key nor the menu touches the file.
    makeCurrent ("f2");
    // The key counts as handled even though there is nothing to change.
    EXPECT_TRUE (view->keyPressed (KeyPress ('f', {}, 'f')));
    NXFPresetView::presetMenuResult (NXFPresetView::makeDefaultItem, view.get(), "f2");
    EXPECT_EQ (fileBytes (userPath()), before);

    // An unknown uuid changes nothing either.
    NXFPresetView::presetMenuResult (NXFPresetView::makeDefaultItem, view.get(), "nobody");
    EXPECT_EQ (fileBytes (userPath()), before);

    makeCurrent ("u3");
    EXPECT_TRUE (view->keyPressed (KeyPress ('f', {}, 'f')));
    EXPECT_EQ (store->defaultPresetIndex, (int) indexOf ("u3"));

    // The menu acts on the uuid it was opened for, here s2, while u3 is still the current preset.
    NXFPresetView::presetMenuResult (NXFPresetView::makeDefaultItem, view.get(), "s2");
    EXPECT_EQ (store->defaultPresetIndex, (int) indexOf ("s2"));
    // The new default has to reach the file too, not just the index in memory.
    EXPECT_EQ (nlohmann::json::parse (fileBytes (userPath()))["LF3X"]["favorite"], "s2");
}

TEST_F (NXFPresetViewTest, AFailedMakeDefaultOrMoveIsToldAboveTheListUntilThePanelShowsAgain)
{
    // Each rename now reports failure and moves nothing. It is set before makeView, which creates
    // the store.
    locations.rename = [] (const std::string&, const std::string&) { return false; };
    auto view = makeView();
    const auto before = fileBytes (userPath());
    const String failure = PresetEditResult (PresetEditResult::Outcome::writeFailed).describe();

    NXFPresetView::presetMenuResult (NXFPresetView::makeDefaultItem, view.get(), "s2");
    EXPECT_EQ (view->noticeText(), failure);
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_TRUE (view->noticeBlock->isVisible());
    const auto notice = view->noticeBlock->getBounds();
    EXPECT_EQ (notice.getX(), NXFPresetView::noticeMargin);
    EXPECT_EQ (notice.getY(), NXFPresetView::titleHeight + NXFPresetView::noticeMargin);
    EXPECT_GT (notice.getHeight(), 0);
    EXPECT_EQ (view->viewport.getY(), notice.getBottom() + NXFPresetView::noticeMargin) << "the list moves down";

    // A row dropped at a new place: the failed move is told the same way.
    view->showNotice ({});
    auto& header = *view->list->headers[0];
    // Three and a half row heights carry the row well past its neighbour, so the drop is a real
    // move and not a return to its own place.
    preset_list_test::dragRow (*header.rows[0], 3.5f * (float) header.rows[0]->getHeight());
    EXPECT_EQ (view->noticeText(), failure);
    EXPECT_EQ (fileBytes (userPath()), before);

    // Showing the panel again drops the notice, and the list takes back the room: 380 - 24 = 356.
    view->setVisible (true);
    EXPECT_TRUE (view->noticeText().isEmpty());
    EXPECT_FALSE (view->noticeBlock->isVisible());
    EXPECT_EQ (view->viewport.getBounds(), Rectangle<int> (0, 24, 391, 356));
}

TEST_F (NXFPresetViewTest, ADamagedUserFileIsToldWhenThePanelShowsAndWhereASaveKeptIt)
{
    auto view = makeView();
    EXPECT_TRUE (view->noticeText().isEmpty());
    const auto sample = fileBytes (userPath());
    // Half of a JSON object cannot be parsed. Only the disk changes here; the store keeps what it
    // had already read.
    writeBytes (userPath(), sample.substr (0, sample.size() / 2)); // cut off

    view->setVisible (true);
    const String told = view->noticeText();
    EXPECT_TRUE (told.contains (String (userPath()))) << told;
    EXPECT_TRUE (told.contains ("not valid JSON")) << told;
    EXPECT_TRUE (told.contains ("nothing in it has been changed")) << told;
    EXPECT_TRUE (view->noticeBlock->isVisible());
    EXPECT_EQ (view->viewport.getY(), view->noticeBlock->getBottom() + NXFPresetView::noticeMargin);

    // A save keeps the damaged file aside; the next rebuild tells where.
    ASSERT_EQ (store->saveNewUserPreset ("Fresh", "", "", {}).outcome, PresetEditResult::Outcome::done);
    // Called directly in place of the message loop, so the rebuild happens right here.
    view->handleAsyncUpdate();
    EXPECT_TRUE (view->noticeText().contains ("was kept as " + String (userPath()) + ".damaged-")) << view->noticeText();
    EXPECT_FALSE (view->noticeText().contains ("not valid JSON"));
}

TEST_F (NXFPresetViewTest, RowMenuItemsForFactoryAndUserPresets)
{
    auto view = makeView();
    struct Item
    {
        int id;
        std::string text;
    };
    const auto items = [] (const PopupMenu& menu)
    {
        std::vector<Item> found;
        // The iterator starts before the first item, so next() has to succeed before getItem() may
        // be used.
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
            found.push_back ({ it.getItem().itemID, it.getItem().text.toStdString() });
        return found;
    };

    const auto factory = view->menuTarget (std::string ("f1"));
    ASSERT_TRUE (factory.isValid());
    EXPECT_FALSE (factory.get().userPreset);
    EXPECT_EQ (factory.get().name, "Init");
    const auto factoryItems = items (NXFPresetView::buildPresetMenu (factory.get()));
    ASSERT_EQ (factoryItems.size(), 2u);
    EXPECT_EQ (factoryItems[0].id, -1); // the header with the quoted name
    EXPECT_EQ (factoryItems[1].id, 1);
    EXPECT_EQ (factoryItems[1].text, "Make Default");

    const auto user = view->menuTarget (std::string ("s3"));
    ASSERT_TRUE (user.isValid());
    EXPECT_TRUE (user.get().userPreset);
    EXPECT_EQ (user.get().uuid, "s3");
    const auto userItems = items (NXFPresetView::buildPresetMenu (user.get()));
    ASSERT_EQ (userItems.size(), 5u);
    const std::vector<std::pair<int, std::string>> expected { { 1, "Make Default" }, { 2, "Edit" }, { 3, "Update" }, { 4, "Delete" } };
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        // The + 1 skips the header with the preset's name.
        EXPECT_EQ (userItems[i + 1].id, expected[i].first);
        EXPECT_EQ (userItems[i + 1].text, expected[i].second);
    }

    // Without a uuid: the current preset; without one of those, no menu.
    makeCurrent ("u4");
    const auto current = view->menuTarget ({});
    ASSERT_TRUE (current.isValid());
    EXPECT_EQ (current.get().uuid, "u4");
    EXPECT_EQ (current.get().name, "Drum Bus Glue");
    EXPECT_FALSE (view->menuTarget (std::string ("nobody")).isValid());
    makeCurrent (nullptr);
    EXPECT_FALSE (view->menuTarget ({}).isValid());

    // Relies on the current preset having been cleared above: with one, the call without a uuid
    // would have a target. Not even "popup true" may be sent when no menu opens.
    PanelRequests requests (*view);
    view->showPresetMenu (std::string ("nobody")); // opens nothing, says nothing
    view->showPresetMenu ({});
    EXPECT_TRUE (requests.events.empty());
}

TEST_F (NXFPresetViewTest, EachMenuResultAndADismissedMenu)
{
    struct Case
    {
        int result;
        std::vector<std::string> events;
    };
    // Result 0 is a menu dismissed without a choice. "popup false" comes first, so the popup is
    // reported closed before a dialog is requested. Item ids and dialog numbers differ: Update is
    // item 3 but asks for dialog 1. Make Default is left out because it changes the store and the
    // file.
    const Case cases[] = {
        { 0, { "popup false" } },
        { -1, { "popup false" } },
        { NXFPresetView::editItem, { "popup false", "modal 2 u2" } },
        { NXFPresetView::updateItem, { "popup false", "modal 1 u2" } },
        { NXFPresetView::deleteItem, { "popup false", "modal 3 u2" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        auto view = makeView();
        const auto before = fileBytes (userPath());
        const auto defaultIndex = store->defaultPresetIndex;
        PanelRequests requests (*view);
        NXFPresetView::presetMenuResult (c.result, view.get(), "u2");
        EXPECT_EQ (requests.events, c.events);
        EXPECT_EQ (fileBytes (userPath()), before);
        EXPECT_EQ (store->defaultPresetIndex, defaultIndex);
    }

    // A result that arrives after the panel is gone does nothing.
    auto view = makeView();
    // A SafePointer turns null when its component is deleted, which is how the callback can tell
    // that the panel is gone.
    Component::SafePointer<NXFPresetView> gone (view.get());
    view.reset();
    const auto before = fileBytes (userPath());
    // Result 1 matters most here: Make Default for u2 would change the file if it were still
    // carried out.
    for (int result : { 0, 1, 2, 3, 4 })
        NXFPresetView::presetMenuResult (result, gone, "u2");
    EXPECT_EQ (fileBytes (userPath()), before);
}

/** Counts the asynchronous rebuilds. */
struct CountingView : NXFPresetView
{
    using NXFPresetView::NXFPresetView;
    // Counts first, then passes the call on; without that the list would never be rebuilt.
    void handleAsyncUpdate() override
    {
        ++rebuilds;
        NXFPresetView::handleAsyncUpdate();
    }
    int rebuilds = 0;
};

// The one test of this program that runs JUCE's message loop (it runs once per process).
TEST_F (NXFPresetViewTest, ABurstOfReloadsRebuildsTheListOnce)
{
    makeStore();
    CountingView view (store);
    view.setBounds (0, 0, 391, 380);
    const auto first = view.list;

    view.setVisible (true); // reloads from disk
    store->loadAllPresets();
    store->loadAllPresets();
    // Three reloads have only posted a rebuild. The old list stays in place until the message loop
    // runs.
    EXPECT_EQ (view.list, first);
    EXPECT_EQ (view.rebuilds, 0);

    runMessageLoopFor (100);
    // JUCE merges updates triggered before the callback runs, so three reloads give one rebuild.
    EXPECT_EQ (view.rebuilds, 1);
    EXPECT_NE (view.list, first);
    EXPECT_EQ (view.list->headers.size(), store->sections.size());
    // The viewport has to be handed the new list as well, or it would go on showing the replaced
    // one.
    EXPECT_EQ (view.viewport.content, view.list);
}
} // namespace
