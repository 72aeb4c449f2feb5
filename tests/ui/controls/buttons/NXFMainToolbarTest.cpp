#include "ui/controls/NXFMainToolbar.h"

#include "product/ButtonLayout.h"
#include "tests/support/ErrorText.h"
#include "tests/ui/controls/buttons/ButtonTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace juce;
using namespace button_test;

/** The main toolbar at its place, with its deferred update driven by hand:
    `fireDeferredUpdate` is the timer's callback arriving. */
struct MainToolbarFixture : testing::Test
{
    MainToolbarFixture() { row->setBounds (0, 380, 391, 30); }

    std::shared_ptr<NXFTextButton::ButtonData> shownName() const
    {
        return std::atomic_load (&row->button (presetsButton).painter->shownData);
    }

    void fireDeferredUpdate() { row->deferredUpdate.timerCallback(); }

    /** Whether the presets button's pop started since the last call. */
    bool popped()
    {
        auto& pop = row->button (presetsButton).painter->animators[0];
        const bool started = pop.restartRequested.exchange (false);
        pop.stopAndSettle();
        return started;
    }

    Themes themes;
    std::shared_ptr<NXFMainToolbar> row = std::make_shared<NXFMainToolbar> (0);
};

TEST_F (MainToolbarFixture, TheNameRendersOnceBothArePresentAndOnlyWhenItChanges)
{
    EXPECT_EQ (errorText ([&] { row->updatePresetName (false); }), "TWKChecked: value not valid");

    // A name before the modified flag waits for it instead of throwing.
    row->setPresetName ("Init", false);
    EXPECT_FALSE (row->shown);
    row->setPresetModified (false);
    ASSERT_TRUE (row->shown);
    const auto first = shownName();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (first->paragraph, nullptr);
    EXPECT_EQ (row->shownName, "Init");
    EXPECT_FALSE (row->shownModified);
    // Every state shows the name.
    for (const auto& state : row->button (presetsButton).states)
        EXPECT_EQ (state, first);
    popped();

    // The same name again, flash set: nothing renders or flashes.
    row->setPresetName ("Init", true);
    EXPECT_EQ (shownName(), first);
    EXPECT_FALSE (popped());

    // A new name with flash renders and flashes.
    row->setPresetName ("Wide", true);
    EXPECT_NE (shownName(), first);
    EXPECT_EQ (row->shownName, "Wide");
    EXPECT_TRUE (popped());

    // updatePresetName without a change does nothing; with flash it renders again.
    const auto wide = shownName();
    row->updatePresetName (false);
    EXPECT_EQ (shownName(), wide);
    row->updatePresetName (true);
    EXPECT_NE (shownName(), wide);
    EXPECT_TRUE (popped());
}

TEST_F (MainToolbarFixture, AModificationTurnsTheNameItalicOnceAfterTheDelayAndAReloadAtOnce)
{
    row->setPresetModified (false);
    row->setPresetName ("Init", false);
    const auto upright = shownName();

    // Two modifications within the delay: nothing yet, one countdown.
    row->setPresetModified (true);
    EXPECT_TRUE (row->deferredUpdate.isTimerRunning());
    EXPECT_EQ (row->deferredUpdate.getTimerInterval(), 300);
    row->setPresetModified (true);
    EXPECT_EQ (shownName(), upright);
    EXPECT_FALSE (row->shownModified);

    fireDeferredUpdate();
    EXPECT_FALSE (row->deferredUpdate.isTimerRunning());
    const auto italic = shownName();
    EXPECT_NE (italic, upright);
    EXPECT_TRUE (row->shownModified);
    fireDeferredUpdate(); // a late second call renders nothing more
    EXPECT_EQ (shownName(), italic);

    // A reload within the delay is upright at once, and the late timer keeps it so.
    row->setPresetModified (false);
    EXPECT_FALSE (row->shownModified);
    const auto reloaded = shownName();
    EXPECT_NE (reloaded, italic);
    row->setPresetModified (true);
    row->setPresetModified (false);
    EXPECT_FALSE (row->shownModified);
    fireDeferredUpdate();
    EXPECT_FALSE (row->shownModified);

    // Italic and upright differ on screen.
    auto paint = [&] (const NXFTextButton::ButtonData& data)
    {
        auto raster = std::make_unique<widget_test::InkRaster> (217, 30, 0xFFFFFFFFu);
        data.paragraph->paint (raster->canvas, 1, 1, 0.0f, 0.0f, 217.0f, 30.0f);
        return raster;
    };
    EXPECT_NE (paint (*italic)->pixels, paint (*upright)->pixels);
}

TEST_F (MainToolbarFixture, ANameLongerThanTheButtonEndsInAnEllipsis)
{
    row->setPresetModified (false);
    row->setPresetName ("Short", false);
    const auto& fits = *shownName()->paragraph->paragraph;
    EXPECT_FALSE (fits.didExceedMaxLines());

    row->setPresetName ("A very long preset name that cannot possibly fit on the presets button at all", false);
    const auto& cut = *shownName()->paragraph->paragraph;
    EXPECT_TRUE (cut.didExceedMaxLines());
    EXPECT_LE (cut.getLongestLine(), 217.0f - 20.0f);
    EXPECT_GT (cut.getLongestLine(), 100.0f);
}

TEST_F (MainToolbarFixture, ABSlotsAndUndoRedoShowTheirStates)
{
    struct Case
    {
        int slot;
        std::uint32_t aState, bState;
        char32_t copyGlyph;
        const char* copyTip;
    };
    for (const Case& c : { Case { 1, 0, 1, 0xE208, "Copy B to A" }, Case { 0, 1, 0, 0xE207, "Copy A to B" } })
    {
        row->setABState (c.slot);
        EXPECT_EQ (row->button (slotAButton).currentIndex, c.aState);
        EXPECT_EQ (row->button (slotBButton).currentIndex, c.bState);
        EXPECT_EQ (runOf (row->button (copySlotButton), 0).text, utf8 (c.copyGlyph));
        EXPECT_EQ (runOf (row->button (copySlotButton), 0).style.size, 17.0f);
        EXPECT_EQ (row->button (copySlotButton).pendingTooltip, c.copyTip);
    }
    EXPECT_EQ (NXFMainToolbar (1).button (slotBButton).currentIndex, 1u);

    for (const bool canUndo : { false, true })
        for (const bool canRedo : { false, true })
        {
            row->setUndoRedoState (canUndo, canRedo);
            const NXFTextButton& undo = row->button (undoButton);
            const NXFTextButton& redo = row->button (redoButton);
            EXPECT_EQ (undo.currentIndex, canUndo ? 1u : 0u);
            EXPECT_EQ (redo.currentIndex, canRedo ? 1u : 0u);
            // A dim one takes no clicks.
            EXPECT_EQ (takesClicks (undo), canUndo);
            EXPECT_EQ (takesClicks (redo), canRedo);
        }

    // A click on an available undo reports without moving the state.
    row->setUndoRedoState (true, false);
    ClickLog log;
    row->button (undoButton).clickedSignal.connect (&ClickLog::clicked, &log);
    row->button (undoButton).mouseDown (leftPress (row->button (undoButton)));
    EXPECT_EQ (log.clicks, (decltype (log.clicks) { { 1u, std::uint32_t (undoButton) } }));
}
} // namespace
