/*
 * Checks the banner row and the main row of buttons: their places, names, styles, zoom and menu
 * states, and what a theme change must preserve. A row has its buttons as soon as it is
 * constructed, while their places are compared only after setBounds. Most expectations stand in
 * tables of cases, and some tables run several cases through the same row, so a case starts from
 * what the one before it left. Each test declares its Themes before its rows, so the rows are
 * destroyed first.
 */
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFToolbar.h"

#include "product/ButtonLayout.h"
#include "tests/support/ErrorText.h"
#include "tests/ui/controls/buttons/ButtonTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace
{
using namespace juce;
using namespace button_test;

// Returns the ids in the order the row's container gives them, without sorting. The tables that it
// is compared with list them in ascending order.
std::vector<std::int32_t> idsOf (const NXFToolbar& row)
{
    std::vector<std::int32_t> ids;
    for (const auto& [id, button] : row.buttons)
        ids.push_back (id);
    return ids;
}

TEST (NXFToolbarTest, EachRowHoldsExactlyItsButtonsAtTheMapRectanglesInsideTheRow)
{
    Themes themes;
    NXFBannerToolbar banner;
    NXFMainToolbar main (0);
    NXFToolbar tasksRow (0); // a row of the task buttons' number takes their ids too

    struct Case
    {
        NXFToolbar* row;
        Rectangle<int> bounds;
        std::vector<std::int32_t> ids;
    };
    // The cases run in order, and the third moves the banner that the first has already placed, so
    // it also covers a row that changes position and height.
    const Case cases[] = {
        { &banner, { 0, 410, 391, 22 }, { 12, 13, 14, 15, 16, 17, 18, 19 } },
        { &main, { 0, 380, 391, 30 }, { 4, 5, 6, 7, 8, 9, 10, 11 } },
        // Wherever the row sits, the buttons keep their canvas places.
        { &banner, { 50, 400, 391, 40 }, { 12, 13, 14, 15, 16, 17, 18, 19 } },
        { &tasksRow, { 391, 0, 62, 432 }, { 0, 2, 3 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        c.row->setBounds (c.bounds);
        EXPECT_EQ (idsOf (*c.row), c.ids);
        // The count rules out further children that are not in the row's own list of buttons.
        EXPECT_EQ (c.row->getNumChildComponents(), int (c.ids.size()));
        for (const auto& [id, button] : c.row->buttons)
        {
            const Rect& r = buttonLayoutMap.at (id).bounds;
            // The map holds canvas coordinates, so the row's origin is subtracted. Zoom in lies at
            // canvas (363, 410): that is (363, 0) in a banner at (0, 410) and (313, 10) in one at
            // (50, 400).
            EXPECT_EQ (button->getBounds(), Rectangle<int> (int (r.x), int (r.y), int (r.width), int (r.height)) - c.bounds.getPosition()) << id;
            EXPECT_EQ (button->getParentComponent(), c.row);
            EXPECT_TRUE (button->isVisible());
            EXPECT_EQ (button->value, std::uint32_t (id));
            EXPECT_FALSE (button->getWantsKeyboardFocus());
        }
    }

    // The table left the banner at (50, 400). It goes back to its first place here, because the
    // rectangles below are relative to that.
    banner.setBounds (0, 410, 391, 22);
    EXPECT_EQ (banner.button (zoomInButton).getBounds(), Rectangle<int> (363, 0, 24, 22));
    // Zoom out ends where zoom in begins: 339 + 24 = 363.
    EXPECT_EQ (banner.button (zoomOutButton).getBounds(), Rectangle<int> (339, 0, 24, 22));
    // Left to right along the banner: 12, 13, 14, 16, 15, 19, then zoom out and zoom in.
    int lastX = -1;
    // Starting lastX at -1 lets a first button at x = 0 pass. The comparison is strict, so two
    // buttons at the same x would fail.
    for (const std::int32_t id : { 12, 13, 14, 16, 15, 19, 18, 17 })
    {
        EXPECT_GT (banner.button (id).getX(), lastX) << id;
        lastX = banner.button (id).getX();
    }

    // The presets button is in the layout map but belongs to the main row, so the banner's own
    // lookup fails. The next line fails for an id that no row here holds.
    EXPECT_EQ (errorTextOf<std::out_of_range> ([&] { banner.button (presetsButton); }), "map::at:  key not found");
    EXPECT_EQ (errorTextOf<std::out_of_range> ([&] { banner.buildButton (1); }), "map::at:  key not found");
}

TEST (NXFToolbarTest, ButtonNamesAreTheTooltips)
{
    Themes themes;
    NXFBannerToolbar banner;
    // Two ids share "Toggle A/B" and two share "Zoom", so a name does not identify a button.
    const std::map<std::uint32_t, std::string> names {
        { 4, "Undo" },         { 5, "Redo" },       { 6, "Prev Preset" }, { 7, "Presets" },  { 8, "Next Preset" },
        { 9, "Toggle A/B" },   { 11, "Toggle A/B" }, { 12, "Preferences" }, { 13, "Diagnostics" }, { 14, "Manual" },
        { 15, "Language" },    { 16, "Settings URL" }, { 17, "Zoom" },    { 18, "Zoom" },     { 19, "MIDI Learn" },
    };
    // Covers the gaps as well: ids 0 to 3, 10 and 20 to 25 are not in the table and must give an
    // empty name. The banner is asked for the main row's ids too, so the answer does not depend on
    // which buttons the row holds.
    for (std::uint32_t id = 0; id <= 25; ++id)
    {
        const auto found = names.find (id);
        EXPECT_EQ (banner.buttonName (id), found != names.end() ? found->second : std::string()) << id;
    }

    NXFMainToolbar main (0);
    // The casts give both pointers one type, which the braced list needs. The copy button is
    // skipped because its id has no entry in the table and names.at would throw; the zoom buttons
    // are skipped because their tooltips carry a size, which has a test of its own.
    for (const NXFToolbar* row : { static_cast<const NXFToolbar*> (&banner), static_cast<const NXFToolbar*> (&main) })
        for (const auto& [id, button] : row->buttons)
            if (id != copySlotButton && id != zoomInButton && id != zoomOutButton)
            {
                EXPECT_EQ (button->pendingTooltip, String (names.at (std::uint32_t (id)))) << id;
            }
}

TEST (NXFToolbarTest, EveryButtonGetsItsGlyphStyleShapeAndColoursFromTheForeground)
{
    Themes themes;
    NXFBannerToolbar banner;
    NXFMainToolbar main (0);

    constexpr std::uint32_t F = lightForeground, T = 0x00FFFFFFu;
    // Keeps the colour's lower 24 bits and replaces its top byte: alpha (0xFF123456, 0x26) gives
    // 0x26123456. An alpha of 0x59 is 89 of 255, about 35 percent.
    auto alpha = [] (std::uint32_t c, std::uint32_t a) { return (c & 0x00FFFFFFu) | (a << 24); };
    // It works as a marker and is never expected as a colour itself, so no case may use this value
    // for a real one.
    constexpr std::uint32_t noColour = 0x12345678u; // a slot the row leaves at the button's default

    struct Case
    {
        std::int32_t id;
        char32_t glyph;                      // 0: a letter below
        const char* letter;
        std::int32_t fontId;
        float size;
        std::uint32_t state0Colour, state1Colour;
        std::int32_t shape;
        // The last flag says that state 0 is the button's one inactive state. In the table it goes
        // with undo, redo and the two zoom buttons, whose state 0 is also the dimmer one.
        bool outline, toggles, stateZeroInactive;
        std::uint32_t fill0, outline1, fill2, outline3, hover4;
    };
    const Case cases[] = {
        { undoButton, 0xE110, nullptr, 3, 14, alpha (F, 0x59), F | 0xFF000000u, NXFTextButton::rect, false, false, true, T, noColour, T, noColour, noColour },
        { redoButton, 0xE111, nullptr, 3, 14, alpha (F, 0x59), F | 0xFF000000u, NXFTextButton::rect, false, false, true, T, noColour, T, noColour, noColour },
        { previousPresetButton, 0xE80A, nullptr, 3, 18, F, F, NXFTextButton::rect, false, false, false, noColour, noColour, noColour, noColour, alpha (F, 0x26) },
        { nextPresetButton, 0xE80B, nullptr, 3, 18, F, F, NXFTextButton::rect, false, false, false, noColour, noColour, noColour, noColour, alpha (F, 0x26) },
        { presetsButton, 0, "", 0, 14, F, F, NXFTextButton::rect, false, true, false, T, T, alpha (F, 0x26), T, alpha (F, 0x26) },
        { slotAButton, 0, "A", 3, 15, alpha (F, 0x59), F, NXFTextButton::roundedRect, true, false, false, T, alpha (F, 0), T, alpha (F, 0x80), alpha (F, 0x26) },
        { slotBButton, 0, "B", 3, 15, alpha (F, 0x59), F, NXFTextButton::roundedRect, true, false, false, T, alpha (F, 0), T, alpha (F, 0x80), alpha (F, 0x26) },
        { copySlotButton, 0xE207, nullptr, 3, 17, F, F, NXFTextButton::roundedRect, false, false, false, noColour, noColour, noColour, noColour, noColour },
        { preferencesButton, 0xE104, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, true, false, noColour, noColour, noColour, noColour, noColour },
        { diagnosticsButton, 0xE11E, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, true, false, noColour, noColour, noColour, noColour, noColour },
        { manualButton, 0xE11B, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, false, false, noColour, noColour, noColour, noColour, noColour },
        { languageButton, 0xE11C, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, true, false, noColour, noColour, noColour, noColour, noColour },
        { settingsUrlButton, 0xE11D, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, false, false, noColour, noColour, noColour, noColour, noColour },
        { midiLearnButton, 0xE120, nullptr, 3, 14, 0xF2FFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, true, false, noColour, noColour, noColour, noColour, noColour },
        { zoomInButton, 0xE23B, nullptr, 3, 14, 0x3FFFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, false, true, T, noColour, T, noColour, noColour },
        { zoomOutButton, 0xE23A, nullptr, 3, 14, 0x3FFFFFFFu, 0xF2FFFFFFu, NXFTextButton::roundedRect, false, false, true, T, noColour, T, noColour, noColour },
    };

    // Belongs to no row, so nothing has changed its colours. It supplies the expected value
    // wherever a case says noColour, and it is made under the same theme as the rows.
    const NXFTextButton defaults (99, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The ids from the preferences button upwards are the banner's; the lower ones in this
        // table are the main row's. A case looked up in the wrong row would throw.
        const NXFToolbar& row = c.id >= preferencesButton ? static_cast<const NXFToolbar&> (banner) : main;
        NXFTextButton& button = row.button (c.id);
        // The letter decides: where it is not null, the glyph column is 0 and is not read.
        const std::string text = c.letter != nullptr ? std::string (c.letter) : utf8 (c.glyph);
        // Both states are checked even for buttons that do not toggle, since their state can also
        // be set from outside, as undo and zoom show.
        for (std::size_t state = 0; state < 2; ++state)
        {
            const NXFTextRun& run = runOf (button, state);
            EXPECT_EQ (run.text, text);
            EXPECT_EQ (run.style.fontId, c.fontId);
            EXPECT_EQ (run.style.size, c.size);
            EXPECT_EQ (run.style.colour, state == 0 ? c.state0Colour : c.state1Colour);
            EXPECT_EQ (run.style.alignment, 1);
            EXPECT_EQ (run.style.outlineWidth, 0);
            EXPECT_EQ (run.style.outlineColour, 0xFF111111u);
        }
        const auto& look = button.painter->data.staging;
        EXPECT_EQ (look.shape, c.shape);
        EXPECT_EQ (look.outline, c.outline);
        EXPECT_EQ (button.toggles, c.toggles);
        EXPECT_EQ (button.inactiveStates == std::vector<std::int32_t> { 0 }, c.stateZeroInactive);
        EXPECT_FALSE (button.handCursor);

        // The two arrays run in parallel: slots[i] is the colour id that is looked up and
        // expected[i] the matching column of the case.
        const std::int32_t slots[] = { 0, 1, 2, 3, 4 };
        const std::uint32_t expected[] = { c.fill0, c.outline1, c.fill2, c.outline3, c.hover4 };
        for (std::size_t i = 0; i < std::size (slots); ++i)
            EXPECT_EQ (button.scaffold->findColour (slots[i]),
                       expected[i] != noColour ? expected[i] : defaults.scaffold->findColour (slots[i]))
                << "colour slot " << slots[i];
    }

    // The MIDI learn button's flash repeats once a second until it is stopped.
    const auto& flash = banner.button (midiLearnButton).painter->animators[1];
    EXPECT_EQ (flash.durationMs.load(), 1000.0f);
    EXPECT_EQ (flash.repeatLimit.load(), 1);
    EXPECT_EQ (flash.repeatStep.load(), 0);
}

TEST (NXFToolbarTest, ZoomButtonsDimTheExhaustedDirectionAndNameTheNextSize)
{
    Themes themes;
    NXFBannerToolbar banner;
    struct Case
    {
        int current, minimumWidth, maximumWidth, baseWidth;
        std::uint32_t zoomInState, zoomOutState;
        const char* zoomInTip;
        const char* zoomOutTip;
    };
    // A size is on offer when the base width times that size lies within the two limits. With base
    // 789 and maximum 1000, 1.2x needs 946.8 and fits, while 1.4x needs 1104.6 and does not. With
    // maximum 900 even 1.2x is too wide, so zoom in is dim at 1.0x. In the last case 2.0x gives
    // 1578, still below the minimum of 3000, so both directions are dim.
    const Case cases[] = {
        { 200, 100, 2000, 789, 0, 1, "Zoom: 2.0x", "Zoom: 1.4x" },
        { 80, 100, 2000, 789, 1, 0, "Zoom: 1.0x", "Zoom: 0.8x" },
        { 120, 100, 2000, 453, 1, 1, "Zoom: 1.4x", "Zoom: 1.0x" },
        { 130, 100, 2000, 789, 1, 1, "Zoom: 1.4x", "Zoom: 1.0x" },
        { 100, 100, 1000, 789, 1, 1, "Zoom: 1.2x", "Zoom: 0.8x" },
        { 120, 100, 900, 789, 0, 1, "Zoom: 1.0x", "Zoom: 0.8x" },
        { 100, 3000, 4000, 789, 0, 0, "Zoom: 1.0x", "Zoom: 1.0x" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.current);
        // One banner serves all cases, so a call must be able to undo the last one: the first case
        // dims zoom in, and the second lights it again and dims zoom out.
        banner.updateZoomButtons (c.current, c.minimumWidth, c.maximumWidth, c.baseWidth);
        const NXFTextButton& zoomIn = banner.button (zoomInButton);
        const NXFTextButton& zoomOut = banner.button (zoomOutButton);
        EXPECT_EQ (zoomIn.currentIndex, c.zoomInState);
        EXPECT_EQ (zoomOut.currentIndex, c.zoomOutState);
        // A dim button still names a size. At 200 there is nothing larger to go to, and zoom in
        // shows 2.0x, the size already reached.
        EXPECT_EQ (zoomIn.pendingTooltip, c.zoomInTip);
        EXPECT_EQ (zoomOut.pendingTooltip, c.zoomOutTip);
        // A dim zoom button lets clicks through.
        EXPECT_EQ (takesClicks (zoomIn), c.zoomInState == 1);
    }

    // A row without the zoom buttons ignores the call.
    NXFMainToolbar main (0);
    EXPECT_NO_THROW (main.updateZoomButtons (100, 100, 2000, 789));
}

TEST (NXFToolbarTest, ClosingAMenuClearsTheButtonsThatOpenedOne)
{
    Themes themes;
    NXFBannerToolbar banner;
    // Puts all buttons in state 1 first, so that those the clearing must leave alone can be told
    // from those it resets.
    for (auto& [id, button] : banner.buttons)
        button->setButtonDataIndex (1, false);

    banner.clearMenuButtonStates();
    for (const auto& [id, button] : banner.buttons)
    {
        // These are the same four banner buttons that the style table above lists as toggling.
        const bool opensMenu = id == preferencesButton || id == diagnosticsButton || id == languageButton || id == midiLearnButton;
        EXPECT_EQ (button->currentIndex, opensMenu ? 0u : 1u) << id;
    }

    // A click on one of them advances it (its menu is up) and reports the new state.
    NXFTextButton& preferences = banner.button (preferencesButton);
    // Done before the log is connected, so that the log holds the click and nothing else.
    preferences.setButtonDataIndex (0, false);
    ClickLog log;
    preferences.clickedSignal.connect (&ClickLog::clicked, &log);
    preferences.mouseDown (leftPress (preferences));
    EXPECT_EQ (log.clicks, (decltype (log.clicks) { { 1u, std::uint32_t (preferencesButton) } }));
}

TEST (NXFToolbarTest, AThemeChangeKeepsEveryButtonAndReappliesItsColours)
{
    Themes themes;
    NXFBannerToolbar banner;
    // With 1, slot B is the active one: below, slot A is in state 0 and slot B in state 1.
    NXFMainToolbar main (1);
    main.setBounds (0, 380, 391, 30);
    // From here to the zoom call the rows get states, a name and tooltips that differ from those
    // of new rows, so that losing them in the theme change would show.
    main.setPresetModified (false);
    main.setPresetName ("Wide Master", false);
    main.setUndoRedoState (true, false);
    banner.updateZoomButtons (200, 100, 2000, 789);

    // Remembers the address of each button. Equal addresses afterwards show that the buttons were
    // updated in place and that pointers and signal connections held by others stay good.
    std::map<std::int32_t, NXFTextButton*> before;
    for (const NXFToolbar* row : { static_cast<const NXFToolbar*> (&banner), static_cast<const NXFToolbar*> (&main) })
        for (const auto& [id, button] : row->buttons)
            before[id] = button.get();

    // The theme must change before the rows are notified, because they read the foreground when
    // the notification reaches them.
    themes.set (1);
    banner.sendLookAndFeelChange();
    main.sendLookAndFeelChange();

    // Eight children in each row, as before: applying the theme again must not add a second set of
    // buttons.
    EXPECT_EQ (banner.getNumChildComponents(), 8);
    EXPECT_EQ (main.getNumChildComponents(), 8);
    for (const NXFToolbar* row : { static_cast<const NXFToolbar*> (&banner), static_cast<const NXFToolbar*> (&main) })
        for (const auto& [id, button] : row->buttons)
            EXPECT_EQ (button.get(), before.at (id)) << id;

    // The main row's glyphs follow the foreground; the banner's stay near-white.
    EXPECT_EQ (runOf (main.button (previousPresetButton), 0).style.colour, darkForeground);
    // The hover fill is the foreground's colour bits with alpha 0x26, the rule the style table
    // uses for the light theme, here with white.
    EXPECT_EQ (main.button (previousPresetButton).scaffold->findColour (NXFTextButton::hoverFillColourId), 0x26FFFFFFu);
    // Read in state 1 because state 0 of a slot button has the foreground at the reduced alpha
    // 0x59.
    EXPECT_EQ (runOf (main.button (slotBButton), 1).style.colour, darkForeground);
    EXPECT_EQ (main.button (slotBButton).scaffold->findColour (NXFTextButton::onOutlineColourId), 0x80FFFFFFu);
    EXPECT_EQ (runOf (banner.button (manualButton), 0).style.colour, 0xF2FFFFFFu);

    // States stay; B is still active and the copy glyph and name come back in the new colour.
    EXPECT_EQ (main.button (slotAButton).currentIndex, 0u);
    EXPECT_EQ (main.button (slotBButton).currentIndex, 1u);
    EXPECT_EQ (main.button (undoButton).currentIndex, 1u);
    // The rebuilt zoom buttons still name the sizes they go to.
    EXPECT_EQ (banner.button (zoomInButton).currentIndex, 0u);
    EXPECT_EQ (banner.button (zoomInButton).pendingTooltip, "Zoom: 2.0x");
    EXPECT_EQ (banner.button (zoomOutButton).pendingTooltip, "Zoom: 1.4x");
    // The style table expects 0xE207 for a row made with 0, so this glyph depends on the active
    // slot and has to be set again after the restyling.
    EXPECT_EQ (runOf (main.button (copySlotButton), 0).text, utf8 (0xE208));
    EXPECT_EQ (runOf (main.button (copySlotButton), 0).style.colour, darkForeground);
    // The atomic load gives this test its own shared_ptr, which keeps the data alive while it is
    // read, even if the painter puts new data in its place.
    const auto shown = std::atomic_load (&main.button (presetsButton).painter->shownData);
    ASSERT_NE (shown, nullptr);
    EXPECT_NE (shown->paragraph, nullptr);
    EXPECT_TRUE (main.shown);
}
} // namespace
