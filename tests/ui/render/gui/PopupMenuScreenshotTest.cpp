/*
 * Opens popup menus in a host window on the X server and checks how they are painted and how they
 * react to clicks. A script beside the message loop shows a menu, waits until its window is found,
 * then takes a snapshot or clicks, with each step on a component done on the message thread. Row
 * bounds are read from the menu window's children and serve both as areas to examine in the
 * snapshot and as click targets. Every test holds the shared look-and-feel while its menu is up
 * and dismisses the menus before the host window goes.
 */
#include "tests/ui/render/gui/GuiTestSupport.h"
#include "tools/menu-sheet/MenuSheet.h"

#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFPopupMenu.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace juce;

/** Pixels of the image inside area darker than `below` in red (the menus' text is dark on light). */
int darkPixels (const Image& image, Rectangle<int> area, int below = 0xC0)
{
    // With the default limit of 0xC0 (192) the menu background 0xF2 (242) is not counted, so an
    // empty area gives 0. The area must lie inside the image: pixels outside read as transparent
    // black, whose red of 0 would count as dark.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getRed() < below)
                ++count;
    return count;
}

// The lowest red value in the area, which tells how strong its text is; an area without pixels
// gives 255.
int darkest (const Image& image, Rectangle<int> area)
{
    int least = 255;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            least = std::min (least, static_cast<int> (image.getPixelAt (x, y).getRed()));
    return least;
}

// Written for the script thread, as a condition for waitUntil: the lookup itself is passed to the
// message thread, and the answer holds only for that moment.
bool menuIsOpen()
{
    bool open = false;
    onMessageThread ([&] { open = MenuSheet::findMenuWindow() != nullptr; });
    return open;
}

TEST (PopupMenuScreenshotTest, AMenuWithHeadersIconsATickAndASubMenuIsPaintedByTheLookAndFeel)
{
    ensureJuceGuiOnXServer();
    // Kept until the test ends, because the shared look-and-feel is JUCE's default only while
    // someone holds it.
    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;
    std::unique_ptr<Component> host;
    PopupMenu menu;
    Image shot;
    std::vector<Rectangle<int>> rows;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            lookAndFeel = NXFLookAndFeelWrapper::getShared();
            host = MenuSheet::openHostWindow ({ 0, 0, 600, 500 });
            menu = MenuSheet::makeMenu();
            MenuSheet::showMenu (menu, { 40, 40 }, nullptr);
        });
        // When no menu appears in time the shot stays invalid, and the first assertion after the
        // loop reports it.
        if (waitUntil (menuIsOpen, 5000))
            onMessageThread ([&] {
                auto* window = MenuSheet::findMenuWindow();
                // The picture and the row bounds are taken in one callback, so the menu cannot
                // change between them.
                shot = MenuSheet::snapshot (*window);
                for (auto* row : window->getChildren())
                    rows.push_back (row->getBounds());
            });
        // Runs whether or not the menu opened, so that no menu is left for the next test.
        onMessageThread ([&] {
            PopupMenu::dismissAllActiveMenus();
            host.reset();
        });
    });

    ASSERT_TRUE (shot.isValid()) << "the menu opened";
    ASSERT_EQ (rows.size(), 10u) << "one row per item: two headers, seven items and a separator";
    const auto row = [&] (int index) { return rows[static_cast<std::size_t> (index)]; };
    // A twentieth of the row's width, at most 5: a row of 80 pixels gives 4, one of 100 or more
    // gives 5. The columns below are measured with it.
    const auto pad = std::min (row (1).getWidth() / 20, 5);

    // Row 5 has no icon, tick or arrow, so a point near its right end shows bare background; the
    // checks below use the same row as their blank comparison.
    EXPECT_EQ (shot.getPixelAt (row (5).getRight() - 4, row (5).getCentreY()).getARGB(), 0xFFF2F2F2u) << "the light menu background";
    EXPECT_GT (darkPixels (shot, row (0)), 20) << "the header's title";
    EXPECT_GT (darkPixels (shot, row (9)), 20) << "the second header's title";
    EXPECT_GT (row (0).getHeight(), row (1).getHeight()) << "headers are taller";

    // Icons sit at the right end of the free space, ticks and arrows in their columns.
    const auto iconColumn = [&] (int index) { return row (index).withTrimmedLeft (row (index).getWidth() - 1 - pad - 30).withTrimmedRight (1 + pad); };
    // With a pad of 5 this is x 4 to 17 of the row: the width is cut to 18, then 4 are taken off
    // the left.
    const auto tickColumn = [&] (int index) { return row (index).withWidth (1 + pad + 12).withTrimmedLeft (pad - 1); };
    for (int index : { 1, 2, 3 })
        EXPECT_GT (darkPixels (shot, iconColumn (index)), 4) << "icon of row " << index;
    EXPECT_EQ (darkPixels (shot, iconColumn (5)), 0) << "no icon";
    EXPECT_GT (darkPixels (shot, tickColumn (4)), 4) << "the tick";
    EXPECT_EQ (darkPixels (shot, tickColumn (5)), 0) << "no tick";
    // The rightmost 16 pixels of the 30 that iconColumn covers, so an arrow would also count as an
    // icon there; row 6 is therefore not among the icon rows.
    const auto arrowColumn = [&] (int index) { return row (index).withTrimmedLeft (row (index).getWidth() - 1 - pad - 16).withTrimmedRight (1 + pad); };
    EXPECT_GT (darkPixels (shot, arrowColumn (6)), 4) << "the sub-menu arrow";
    EXPECT_EQ (darkPixels (shot, arrowColumn (5)), 0);
    // The darkest pixel is compared and not the count, since a count also depends on how long the
    // text is.
    EXPECT_GT (darkest (shot, row (8)), darkest (shot, row (5)) + 40) << "the disabled item's text is lighter";
}

TEST (PopupMenuScreenshotTest, ClickingAHeaderNeitherChoosesNorClosesWhileClickingAnItemDoes)
{
    ensureJuceGuiOnXServer();
    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;
    std::unique_ptr<Component> host;
    PopupMenu menu;
    // -100 means that the menu has not reported yet; it is distinct from 0, which JUCE reports
    // when a menu closes without a choice. Atomic because the message thread writes it and the
    // script reads it.
    std::atomic<int> result { -100 };
    std::vector<Rectangle<int>> rows;
    bool openAfterHeaderClick = false, closedAfterItemClick = false;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            lookAndFeel = NXFLookAndFeelWrapper::getShared();
            host = MenuSheet::openHostWindow ({ 0, 0, 600, 500 });
            menu = MenuSheet::makeMenu();
            MenuSheet::showMenu (menu, { 40, 40 }, [&] (int r) { result = r; });
        });
        if (waitUntil (menuIsOpen, 5000))
        {
            onMessageThread ([&] {
                for (auto* row : MenuSheet::findMenuWindow()->getChildren())
                    rows.push_back (row->getBounds());
            });
            std::this_thread::sleep_for (std::chrono::milliseconds (300)); // menus ignore releases just after opening
            // Guards the fixed indices 0 and 5; a wrong count skips the clicks and fails the size
            // assertion after the loop.
            if (rows.size() == 10)
            {
                MenuSheet::clickMenuWindowAt (rows[0].getCentre());
                // Gives a menu that wrongly closes on a header click the time to do so; looking at
                // once could find it still open.
                std::this_thread::sleep_for (std::chrono::milliseconds (200));
                openAfterHeaderClick = menuIsOpen();
                MenuSheet::clickMenuWindowAt (rows[5].getCentre());
                closedAfterItemClick = waitUntil ([] { return ! menuIsOpen(); }, 20000);
            }
        }
        onMessageThread ([&] {
            PopupMenu::dismissAllActiveMenus();
            host.reset();
        });
        // The menu's callback arrives through the message loop, so the script stays alive until it
        // has run, or for two seconds at most.
        waitUntil ([&] { return result.load() != -100; }, 2000);
    });

    ASSERT_EQ (rows.size(), 10u);
    EXPECT_TRUE (openAfterHeaderClick) << "the header is not an item to choose";
    EXPECT_TRUE (closedAfterItemClick);
    EXPECT_EQ (result.load(), MenuSheet::plainId) << "only the item's click is reported";
}

// What one run of clickCustomItem saw: the menu on screen, still there at the look after the
// click, and gone before the wait ran out. A result of -100 means that the callback never ran.
struct ClickOutcome
{
    bool opened = false, openAfterClick = false, closedLater = false;
    int result = -100;
};

/** Opens a menu with a custom item of this dismiss delay, clicks the item,
    looks at the menu halfway through the delay, then waits for it to close
    (a delay of 0: watches it for 1.5 s). Runs the process's one message
    loop. */
ClickOutcome clickCustomItem (int dismissDelayMs)
{
    ensureJuceGuiOnXServer();
    ClickOutcome outcome;
    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;
    std::unique_ptr<Component> host;
    PopupMenu menu;
    // Only a look at the component: the menu owns it once it is added, so the pointer is used only
    // while the menu exists.
    NXFPopupMenu::CustomComponent* item = nullptr;
    std::atomic<int> result { -100 };
    // 1 or 0 once the look halfway has been taken; shared with its timer.
    const auto openHalfway = std::make_shared<std::atomic<int>> (-1);

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            lookAndFeel = NXFLookAndFeelWrapper::getShared();
            host = MenuSheet::openHostWindow ({ 0, 0, 600, 500 });
            auto content = std::make_unique<Component>();
            content->setSize (160, 48);
            auto custom = std::make_unique<NXFPopupMenu::CustomComponent> (std::move (content), dismissDelayMs);
            item = custom.get();
            menu.addItem (1, "Above");
            menu.addCustomItem (351, std::move (custom), nullptr, "Report");
            MenuSheet::showMenu (menu, { 40, 40 }, [&] (int r) { result = r; });
        });
        outcome.opened = waitUntil (menuIsOpen, 5000);
        if (outcome.opened)
        {
            onMessageThread ([&] {
                // The event is made by hand and given straight to the item, at a point inside its
                // 160 by 48 content, so neither the pointer's place nor the timing of X events
                // matters.
                const auto now = juce::Time::getCurrentTime();
                const MouseEvent click (Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {},
                                        MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, item, item, now, { 5.0f, 5.0f },
                                        now, 1, false);
                // The press alone is enough, no release follows. With a delay of 300 the look
                // below is due at 150 ms; without a delay it is due at 120 ms.
                item->mouseDown (click);
                // A timer started after the item's own and due earlier fires
                // first, however late a loaded machine runs them both.
                Timer::callAfterDelay (dismissDelayMs > 0 ? dismissDelayMs / 2 : 120,
                                       [openHalfway] { *openHalfway = MenuSheet::findMenuWindow() != nullptr ? 1 : 0; });
            });
            // Without this wait the value could still be -1, which the next line would take for a
            // closed menu.
            waitUntil ([&] { return openHalfway->load() >= 0; }, 20000);
            outcome.openAfterClick = openHalfway->load() == 1;
            // Returns as soon as the menu closes, so the long limit costs time only on failure;
            // without a delay the full 1.5 s pass when the menu rightly stays.
            outcome.closedLater = waitUntil ([] { return ! menuIsOpen(); }, dismissDelayMs > 0 ? 20000 : 1500);
        }
        onMessageThread ([&] {
            PopupMenu::dismissAllActiveMenus();
            host.reset();
        });
    });
    outcome.result = result.load();
    return outcome;
}

// The menu must be open at 150 ms and gone later, with no upper bound on the delay but the 20 s
// wait. The result must be 0 and not the item's id 351.
TEST (PopupMenuScreenshotTest, ACustomItemClosesTheMenusItsDelayAfterAClick)
{
    const auto outcome = clickCustomItem (300);
    ASSERT_TRUE (outcome.opened);
    EXPECT_TRUE (outcome.openAfterClick) << "not at once";
    EXPECT_TRUE (outcome.closedLater);
    EXPECT_EQ (outcome.result, 0) << "closing reports no item";
}

// The result is not checked here, since it is the dismissal at the end of the run that closes this
// menu.
TEST (PopupMenuScreenshotTest, ACustomItemWithoutADelayLeavesTheMenuOpenAfterAClick)
{
    const auto outcome = clickCustomItem (0);
    ASSERT_TRUE (outcome.opened);
    EXPECT_TRUE (outcome.openAfterClick);
    EXPECT_FALSE (outcome.closedLater);
}
} // namespace
