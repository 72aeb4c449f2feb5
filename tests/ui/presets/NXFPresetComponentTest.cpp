/*
 * Checks how the preset list lays itself out, answers mouse and keys, and saves dragged rows to
 * the user file. Each test makes a store from sample files and then a list over it, in that order,
 * because headers and rows come from the store's sections. The sample has ten presets in three
 * sections: indexes 0 to 3 and 4 to 6 are the user's, 7 to 9 are factory presets, and 8 starts as
 * the default. Input goes straight into the components' handlers, and results are read from the
 * store, the painters and the file's bytes.
 */
#include "tests/ui/presets/PresetListTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;
using namespace preset_list_test;

// Two sections are open and one is closed, so both height formulas are covered: 22 plus the row
// heights when open, 21 when closed. Rows start at y 21 in either state, which leaves one pixel
// below the last row of an open header. With four rows of 20 that makes 22 + 80 = 102.
TEST_F (PresetListTest, HeadersAreTheirRowsPlusTheTitleBarAndStackIntoTheListsHeight)
{
    makeStore();
    store->sections[2].expanded = false;
    auto list = makeList (300);
    ASSERT_EQ (list->headers.size(), 3u);

    const auto& mastering = list->headers[1]->rows;
    const int oneLine = list->headers[0]->rows[1]->getHeight();
    // The paragraph's height is cut to whole pixels before the 3 is added, so the cast must stay
    // inside the sum.
    EXPECT_EQ (oneLine, (int) std::atomic_load (&list->headers[0]->rows[1]->painter->paragraph)->getHeight() + 3);
    EXPECT_GE (oneLine, 18);
    EXPECT_EQ (list->headers[0]->rows[0]->getHeight(), oneLine) << "a short note stays on the name's line";
    EXPECT_GT (mastering[2]->getHeight(), oneLine + 10) << "the long name wraps at 300 - 8 - 28";

    int y = 0;
    for (const auto& header : list->headers)
    {
        const bool open = store->sections[header->sectionIndex].expanded;
        int rows = 0;
        for (const auto& row : header->rows)
            rows += row->getHeight();
        EXPECT_EQ (header->getHeight(), open ? 22 + rows : 21) << header->sectionIndex;
        EXPECT_EQ (header->getY(), y);
        EXPECT_EQ (header->getWidth(), 300);
        // Positions are checked for the closed header too: its rows keep their places and are
        // merely hidden.
        int rowY = 21;
        for (const auto& row : header->rows)
        {
            EXPECT_EQ (row->getY(), rowY);
            EXPECT_EQ (row->isVisible(), open);
            rowY += row->getHeight();
        }
        y += header->getHeight();
    }
    EXPECT_EQ (list->getHeight(), y);

    // The test calls no relayout itself. Closing header 1 has to pull header 2 up, to the first
    // header's height plus 21.
    list->headers[1]->toggleOpen();
    EXPECT_FALSE (store->sections[1].expanded);
    EXPECT_EQ (list->headers[1]->getHeight(), 21);
    EXPECT_EQ (list->headers[2]->getY(), list->headers[0]->getHeight() + 21) << "a header's new height re-lays the list out";
}

TEST_F (PresetListTest, ARowKeepsItsParagraphUntilTheWidthChanges)
{
    makeStore();
    auto list = makeList (300);
    auto& row = *list->headers[1]->rows[2];
    // Holding this pointer keeps the first paragraph alive, so a later one cannot get the same
    // address and the comparison after the width change is reliable.
    const auto first = std::atomic_load (&row.painter->paragraph);
    list->relayout();
    EXPECT_EQ (std::atomic_load (&row.painter->paragraph), first);
    const int wide = row.getHeight();

    list->setSize (600, list->getHeight());
    list->relayout();
    EXPECT_NE (std::atomic_load (&row.painter->paragraph), first);
    EXPECT_LT (row.getHeight(), wide) << "the long name fits on one line at 600";
}

TEST_F (PresetListTest, AStoreWithoutPresetsGivesAnEmptyList)
{
    // Both files must go before the store is made, because the factory file alone would still give
    // one header.
    juce::File (userPath()).deleteFile();
    juce::File (resources.path + "/NXPresets.json").deleteFile();
    makeStore();
    auto list = makeList();
    EXPECT_TRUE (list->headers.empty());
    EXPECT_EQ (list->getHeight(), 0);
    EXPECT_FALSE (list->keyPressed (KeyPress (KeyPress::downKey)));
}

// With makeStore (false) just the current preset's section starts open. Reloading replaces the
// presets but carries the expanded flags over, including that of section 0, which was opened by
// hand. The new list then has to derive three things from those flags: the header heights, the
// painter's open flag and the button's index, which is 1 when open and 0 when closed.
TEST_F (PresetListTest, ARebuildShowsEachSectionOpenOrClosedAsBefore)
{
    makeStore (false);
    auto list = makeList();
    EXPECT_FALSE (store->sections[0].expanded);
    EXPECT_FALSE (store->sections[1].expanded);
    EXPECT_TRUE (store->sections[2].expanded) << "the current preset's section";
    list->headers[0]->toggleOpen();

    store->loadAllPresets();
    list = makeList();
    // The rows of sections 0 and 2 all fit on one line, so a single row's height is enough to work
    // out both headers.
    const int row = list->headers[0]->rows[0]->getHeight();
    EXPECT_EQ (list->headers[0]->getHeight(), 22 + 4 * row);
    EXPECT_EQ (list->headers[1]->getHeight(), 21);
    EXPECT_EQ (list->headers[2]->getHeight(), 22 + 3 * row);
    EXPECT_TRUE (list->headers[0]->painter->open.load());
    EXPECT_FALSE (list->headers[1]->painter->open.load());
    EXPECT_EQ (list->headers[0]->expandButton.currentIndex, 1u);
    EXPECT_EQ (list->headers[1]->expandButton.currentIndex, 0u);
}

// Down and right go to the next index, up and left to the previous one, across section borders: 3
// is the last preset of the first section and down gives 4. At either end, without a current
// preset or on another key, keyPressed returns false and the current preset stays, which leaves
// the key for JUCE to offer to other components.
TEST_F (PresetListTest, ArrowKeysWalkThePresetsAcrossSections)
{
    struct Case
    {
        const char* what;
        int from;                 // -1: no current preset
        int key;
        ModifierKeys mods;
        bool handled;
        int current;
    };
    const Case cases[] {
        { "down", 0, KeyPress::downKey, {}, true, 1 },
        { "right is down", 0, KeyPress::rightKey, {}, true, 1 },
        { "shift down is down", 0, KeyPress::downKey, ModifierKeys::shiftModifier, true, 1 },
        { "up", 5, KeyPress::upKey, {}, true, 4 },
        { "left is up", 5, KeyPress::leftKey, {}, true, 4 },
        { "up on the first", 0, KeyPress::upKey, {}, false, 0 },
        { "down on the last", 9, KeyPress::downKey, {}, false, 9 },
        { "down into the next section", 3, KeyPress::downKey, {}, true, 4 },
        { "another key", 3, KeyPress::returnKey, {}, false, 3 },
        { "no current preset", -1, KeyPress::downKey, {}, false, -1 },
    };
    for (const auto& c : cases)
    {
        // A fresh store and list for each case, so the preset loaded by one case cannot affect the
        // next.
        makeStore (false);
        auto list = makeList();
        if (c.from >= 0)
            store->loadPreset ((unsigned) c.from, 0, true);
        else
            store->hasCurrentPreset = false;
        EXPECT_EQ (list->keyPressed (KeyPress (c.key, c.mods, 0)), c.handled) << c.what;
        EXPECT_EQ (store->hasCurrentPreset ? store->currentPresetIndex : -1, c.current) << c.what;
    }
}

// Section 1 is closed by hand before the list exists, so its header starts 21 high. The key then
// has to open the section in the store and reach the existing header too, since no new list is
// built here.
TEST_F (PresetListTest, SteppingIntoAClosedSectionOpensItsHeader)
{
    makeStore (false);
    store->loadPreset (3, 0, true); // the last of the first section, which opens
    store->sections[1].expanded = false;
    auto list = makeList();
    ASSERT_EQ (list->headers[1]->getHeight(), 21);

    EXPECT_TRUE (list->keyPressed (KeyPress (KeyPress::downKey)));
    EXPECT_EQ (store->currentPresetIndex, 4);
    EXPECT_TRUE (store->sections[1].expanded);
    EXPECT_GT (list->headers[1]->getHeight(), 21);
    EXPECT_TRUE (list->headers[1]->rows[0]->isVisible());
    EXPECT_EQ (list->headers[1]->rows[0]->painter->currentIndex.load(), 4);
}

// Each row's painter holds the store's current and default index rather than a flag of its own, so
// rows in different sections report the same numbers. The modified marker differs: it belongs to
// one row and also depends on whether that row's preset is current.
TEST_F (PresetListTest, RowMarkersFollowTheStoresSignals)
{
    makeStore();
    auto list = makeList();
    auto& wideAir = *list->headers[0]->rows[0];
    auto& init = *list->headers[2]->rows[0];
    EXPECT_EQ (wideAir.painter->currentIndex.load(), 8) << "the favourite is current after loading";
    EXPECT_EQ (wideAir.painter->defaultIndex.load(), 8);

    store->loadPreset (0, 1, true);
    EXPECT_EQ (wideAir.painter->currentIndex.load(), 0);
    EXPECT_EQ (init.painter->currentIndex.load(), 0);
    EXPECT_FALSE (wideAir.modifiedMarker);

    store->restorePresetModified (true);
    EXPECT_TRUE (wideAir.modifiedMarker);
    EXPECT_FALSE (init.modifiedMarker) << "only the current row is marked";
    store->restorePresetModified (false);
    EXPECT_FALSE (wideAir.modifiedMarker);

    ASSERT_TRUE (store->setDefaultPreset (4).succeeded());
    EXPECT_EQ (init.painter->defaultIndex.load(), 4) << "the old list hears the default change until it is rebuilt";
}

// A right-click passes the row's uuid on through its header's menuRequested signal and leaves the
// current preset alone. A plain click loads the preset and asks for no menu.
TEST_F (PresetListTest, AClickLoadsThePresetAndARightClickAsksForTheMenuInAnySection)
{
    makeStore();
    auto list = makeList();
    std::vector<std::string> menus;
    struct Listener : NXFSignals::Trackable
    {
        void menu (std::string uuid) { asked->push_back (uuid); }
        // Points at the test's vector, which is declared before the listener and so outlives it.
        std::vector<std::string>* asked;
    } listener;
    listener.asked = &menus;
    for (const auto& header : list->headers)
        header->menuRequested.connect (&Listener::menu, &listener);

    auto& init = *list->headers[2]->rows[0];
    init.mouseDown (rowEvent (init, 10.0f, 0.0f, false, ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, std::vector<std::string> { "f1" });
    EXPECT_EQ (store->currentPresetIndex, 8) << "a right-click loads nothing";

    auto& vocal = *list->headers[0]->rows[2];
    vocal.mouseDown (rowEvent (vocal, 10.0f, 0.0f, false, ModifierKeys::rightButtonModifier));
    EXPECT_EQ (menus, (std::vector<std::string> { "f1", "u3" }));

    // An offset of 0 makes this a plain click: index 7 is loaded and the menu count stays at two.
    dragRow (init, 0.0f);
    EXPECT_EQ (store->currentPresetIndex, 7);
    EXPECT_EQ (menus.size(), 2u);
}

// On the title bar even the right button toggles, unlike on a row. The expand button reaches the
// same toggle through its own signal, so the first call closes the section and the second opens it
// again.
TEST_F (PresetListTest, AClickAnywhereOnTheTitleBarTogglesTheSection)
{
    makeStore();
    auto list = makeList();
    auto& header = *list->headers[0];
    header.mouseDown (rowEvent (header, 10.0f, 0.0f, false, ModifierKeys::rightButtonModifier));
    EXPECT_FALSE (store->sections[0].expanded);
    EXPECT_EQ (header.getHeight(), 21);
    header.expandButton.clickedSignal (0u, 0u);
    EXPECT_TRUE (store->sections[0].expanded);
    EXPECT_EQ (header.getHeight(), 22 + 4 * header.rows[0]->getHeight());
}

// Dragging row 1 of the first user section (rows made 20 high at y 21, 41, 61,
// 81; middles 31, 51, 71, 91) by offsets on both sides of each middle.
TEST_F (PresetListTest, TheDropTargetIsTheFirstRowWhoseMiddleIsAtOrBelowTheDraggedTop)
{
    struct Case
    {
        // Vertical distance of the drag. Row 1 starts at y 41, so the dragged top is 41 + offset.
        int offset;
        // In the overlay's own coordinates, which start 20 below the header's top.
        int markerY;                      // -1: no marker
        std::vector<std::string> order;   // of the first section after the release
    };
    const std::vector<std::string> unchanged { "u1", "u2", "u3", "u4" };
    // At -10 the dragged top is 31, exactly row 0's middle, so row 0 is the target and the marker
    // sits at its top: 21 - 20 = 1. From -9 to 10 the target is the row itself. At 11 the top is
    // 52, past its own middle, and the marker goes to row 2's bottom: 81 - 20 = 61. At 31 the top
    // is 72, the last row is the target and the marker is at 82, the overlay's height. At 51 the
    // top is 92, below the last middle, and there is no target.
    const Case cases[] {
        { -12, 1, { "u2", "u1", "u3", "u4" } },
        { -10, 1, { "u2", "u1", "u3", "u4" } },
        { -9, -1, unchanged },
        { -5, -1, unchanged },
        { 5, -1, unchanged },
        { 10, -1, unchanged },
        { 11, 61, { "u1", "u3", "u2", "u4" } },
        { 12, 61, { "u1", "u3", "u2", "u4" } },
        { 30, 61, { "u1", "u3", "u2", "u4" } },
        { 31, 82, { "u1", "u3", "u4", "u2" } },
        { 45, 82, { "u1", "u3", "u4", "u2" } },
        { 50, 82, { "u1", "u3", "u4", "u2" } },
        { 51, -1, unchanged },
        { 55, -1, unchanged },
    };
    for (const auto& c : cases)
    {
        // The case before may have reordered the user file, so the sample is written again before
        // the store reads it.
        preset_list_sample::writeSampleFiles (home.path, resources.path);
        makeStore();
        auto list = makeList();
        auto& header = *list->headers[0];
        auto& row = *header.rows[1];
        // Must come before the bounds are forced below, or the new layout would overwrite them.
        row.mouseDown (rowEvent (row, 10.0f, 0.0f, false)); // loads the preset, which re-lays the list out
        // Rows 20 high, whatever the text font makes of them.
        for (int i = 0; i < 4; ++i)
            header.rows[(std::size_t) i]->setBounds (0, 21 + 20 * i, 300, 20);
        // The height of an open header with these rows: 22 + 4 * 20.
        header.setSize (300, 102);
        row.mouseDrag (rowEvent (row, 10.0f, (float) c.offset, true));
        EXPECT_TRUE (header.overlay->isVisible()) << c.offset;
        EXPECT_EQ (header.overlay->getBounds(), Rectangle<int> (0, 20, 300, header.getHeight() - 20));
        EXPECT_EQ (header.overlay->painter->markerVisible.load(), c.markerY >= 0) << c.offset;
        if (c.markerY >= 0)
        {
            EXPECT_EQ (header.overlay->painter->markerY.load(), c.markerY) << c.offset;
        }

        row.mouseUp (rowEvent (row, 10.0f, (float) c.offset, true));
        EXPECT_EQ (userOrder (0), c.order) << c.offset;
        EXPECT_EQ (userOrder (1), (std::vector<std::string> { "s1", "s2", "s3" }));
        // This holds for the offsets without a target too. A release that moves nothing still has
        // to clear the flag, the overlay and the offset, or the next drag would start from old
        // state.
        EXPECT_FALSE (header.overlay->dragging) << "every mouse-up ends the drag";
        EXPECT_FALSE (header.overlay->isVisible());
        EXPECT_EQ (header.overlay->dragOffset, 0);
    }
}

// The indexes run on through the sections, so s1 goes from 4 to 5 and the first section must not
// change. With rows 20 high the dragged top goes from 21 to 41, past the row's own middle at 31
// but short of the second row's at 51.
TEST_F (PresetListTest, APresetMovesWithinTheSecondUserSection)
{
    makeStore();
    auto list = makeList();
    auto& row = *list->headers[1]->rows[0];
    dragRow (row, 20.0f); // past the second row's middle, not the long last row's
    EXPECT_EQ (userOrder (1), (std::vector<std::string> { "s2", "s1", "s3" }));
    EXPECT_EQ (userOrder (0), (std::vector<std::string> { "u1", "u2", "u3", "u4" }));
    EXPECT_EQ (store->presets[5].uuid, "s1");
    EXPECT_EQ (store->currentPresetIndex, 5) << "the dragged preset was loaded and stays current";
}

TEST_F (PresetListTest, FactoryAndOneRowSectionsDoNotDrag)
{
    makeStore();
    {
        // The inner scope ends this list before makeStore below replaces the store it was built
        // on.
        auto list = makeList();
        const auto before = fileBytes (userPath());
        auto& init = *list->headers[2]->rows[0];
        init.mouseDown (rowEvent (init, 10.0f, 0.0f, false));
        init.mouseDrag (rowEvent (init, 10.0f, 30.0f, true));
        EXPECT_FALSE (list->headers[2]->overlay->dragging);
        EXPECT_EQ (list->headers[2]->overlay->getParentComponent(), nullptr) << "a factory header has no overlay child";
        init.mouseUp (rowEvent (init, 10.0f, 30.0f, true));
        EXPECT_EQ (store->currentPresetIndex, 7) << "the drag only loads the preset";
        EXPECT_EQ (fileBytes (userPath()), before);
    }

    juce::File (userPath()).replaceWithText (
        R"({"LF3X":{"sections":[{"section":"Alone","presets":[{"name":"Only","uuid":"o1","values":{}}]}]}})");
    makeStore();
    auto list = makeList();
    const auto before = fileBytes (userPath());
    auto& only = *list->headers[0]->rows[0];
    only.mouseDown (rowEvent (only, 10.0f, 0.0f, false));
    // The dragged top goes from 21 to 6, but in a section of one row the sole target would be the
    // row itself, so no drag starts.
    only.mouseDrag (rowEvent (only, 10.0f, -15.0f, true));
    EXPECT_FALSE (list->headers[0]->overlay->dragging);
    EXPECT_FALSE (list->headers[0]->overlay->painter->markerVisible.load());
    only.mouseUp (rowEvent (only, 10.0f, -15.0f, true));
    EXPECT_EQ (fileBytes (userPath()), before);
}

TEST_F (PresetListTest, AMouseUpWithoutADragChangesNothing)
{
    makeStore();
    auto list = makeList();
    const auto before = fileBytes (userPath());
    auto& row = *list->headers[0]->rows[1];
    // A release with no press before it: the offset of 40 must not be taken for a move.
    row.mouseUp (rowEvent (row, 10.0f, 40.0f, true));
    dragRow (row, 0.0f);
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_EQ (store->currentPresetIndex, 1);
    EXPECT_FALSE (list->headers[0]->overlay->isVisible());
}

TEST_F (PresetListTest, ARowWhosePresetIsGoneDoesNothing)
{
    makeStore();
    auto list = makeList();
    // The file changes and the store reloads; the list still awaits its rebuild.
    juce::File (userPath()).replaceWithText (
        R"({"LF3X":{"sections":[{"section":"My Mixes","presets":[{"name":"New","uuid":"n1","values":{}},{"name":"Wide Air","uuid":"u1","values":{}}]}]}})");
    store->loadAllPresets();
    const auto before = fileBytes (userPath());
    const int current = store->currentPresetIndex;

    // This row was built for u3, which the new file does not contain, so there is nothing to load
    // or to drag.
    auto& gone = *list->headers[0]->rows[2];
    EXPECT_NO_THROW (gone.mouseDown (rowEvent (gone, 10.0f, 0.0f, false)));
    EXPECT_NO_THROW (gone.mouseDrag (rowEvent (gone, 10.0f, -30.0f, true)));
    EXPECT_FALSE (list->headers[0]->overlay->dragging);
    EXPECT_NO_THROW (gone.mouseUp (rowEvent (gone, 10.0f, -30.0f, true)));
    EXPECT_EQ (store->currentPresetIndex, current);
    EXPECT_EQ (fileBytes (userPath()), before);

    // Wide Air still exists, but at another place: dragging its old row moves nothing.
    auto& moved = *list->headers[0]->rows[0];
    // u1 went from index 0 to index 1 in the reload, so the row's old place no longer matches its
    // preset.
    dragRow (moved, 30.0f);
    EXPECT_EQ (fileBytes (userPath()), before);
}

TEST_F (PresetListTest, AMoveTheStoreCannotWriteEndsTheDragAndChangesNothing)
{
    // The store needs this rename to save, so a rename that reports failure makes its writes fail.
    // It has to be in place before makeStore is given the locations.
    locations.rename = [] (const std::string&, const std::string&) { return false; };
    makeStore();
    auto list = makeList();
    const auto before = fileBytes (userPath());
    auto& row = *list->headers[0]->rows[1];
    // 31 pixels take the row past its own middle, so there is a real target and the release does
    // try to write.
    EXPECT_NO_THROW (dragRow (row, 31.0f));
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_FALSE (list->headers[0]->overlay->dragging);
    EXPECT_FALSE (list->headers[0]->overlay->painter->markerVisible.load());
    // The order in memory stays as it was too, so the store and the file still agree.
    EXPECT_EQ (store->presets[1].uuid, "u2");
}
} // namespace
