// A list selector's value list as JUCE shows it through the shared
// look-and-feel: the current value ticked, and a value change from elsewhere
// re-opening it with the new tick and no reset. The pictures stay in the
// working folder (control-value-list-*.png) for people to look at.

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tools/menu-sheet/MenuSheet.h"
#include "ui/controls/NXFIndexedControl.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

// Last: the X headers behind it define names that JUCE uses.
#include "tests/ui/render/gui/GuiTestSupport.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using namespace juce;

constexpr int widthMode = static_cast<int> (TWK0047Param::stereoWidthMode);

/** Pixels of the area that stand out from the menu's light background. */
int inkPixels (const Image& image, Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getRed() < 0xA0)
                ++count;
    return count;
}

struct Shot
{
    Image image;
    std::vector<Rectangle<int>> rows;
};

std::vector<int> tickedRows (const Shot& shot);

/** The open menu's picture and rows, once it shows `rowCount` rows with a
    tick on row `tickedRow`. */
bool takeShot (Shot& shot, std::size_t rowCount, int tickedRow)
{
    return waitUntil (
        [&] {
            bool shown = false;
            onMessageThread ([&] {
                auto* window = MenuSheet::findMenuWindow();
                if (window == nullptr || window->getNumChildComponents() != static_cast<int> (rowCount))
                    return;
                shot.image = MenuSheet::snapshot (*window);
                shot.rows.clear();
                for (auto* row : window->getChildren())
                    shot.rows.push_back (row->getBounds());
                shown = true;
            });
            const auto ticked = shown ? tickedRows (shot) : std::vector<int>();
            return std::find (ticked.begin(), ticked.end(), tickedRow) != ticked.end();
        },
        5000);
}

/** The rows whose tick column holds a tick. */
std::vector<int> tickedRows (const Shot& shot)
{
    std::vector<int> ticked;
    for (std::size_t i = 0; i < shot.rows.size(); ++i)
    {
        const auto row = shot.rows[i];
        const int pad = std::min (row.getWidth() / 20, 5);
        if (inkPixels (shot.image, row.withWidth (1 + pad + 12).withTrimmedLeft (pad - 1)) > 4)
            ticked.push_back (static_cast<int> (i));
    }
    return ticked;
}

void keep (const Image& image, const char* name)
{
    const File file = File::getCurrentWorkingDirectory().getChildFile (name);
    file.deleteFile();
    FileOutputStream out (file);
    if (out.openedOk())
        PNGImageFormat().writeImageToStream (image, out);
}

TEST (IndexedValueListScreenTest, TheListTicksTheCurrentValueAndFollowsAChangeWithoutAReset)
{
    ensureJuceGuiOnXServer();
    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;
    std::unique_ptr<Component> host;
    std::unique_ptr<NXFAudioProcessor> processor;
    std::unique_ptr<NXFIndexedControl> control;
    Shot first, second;
    bool firstShown = false, secondShown = false, closed = false;
    float valueAfterReopening = -1.0f;
    int openListsAfterReopening = -1;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            lookAndFeel = NXFLookAndFeelWrapper::getShared();
            processor = std::make_unique<NXFAudioProcessor>();
            auto& p = processor->getParameter (widthMode);
            p.setValue (toNormalised (static_cast<std::uint32_t> (widthMode), 3.0f));
            host = MenuSheet::openHostWindow ({ 0, 0, 600, 500 });
            control = std::make_unique<NXFIndexedControl> (&p, static_cast<std::uint32_t> (widthMode));
            host->addAndMakeVisible (*control);
            control->setBounds (40, 40, 142, 68);
            // A click on the face: the press time makes a quick dismissal a double-click.
            const auto now = juce::Time::getCurrentTime();
            const Point<float> face { 70.0f, 30.0f };
            const MouseEvent click (Desktop::getInstance().getMainMouseSource(), face, ModifierKeys (ModifierKeys::leftButtonModifier),
                                    MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, control.get(), control.get(), now, face,
                                    now, 1, false);
            control->mouseDown (click);
            control->mouseUp (click.withNewPosition (face));
        });
        firstShown = takeShot (first, 6, 3);

        // Automation while the list is open, well within the double-click time.
        onMessageThread ([&] {
            auto& p = processor->getParameter (widthMode);
            p.setValue (toNormalised (static_cast<std::uint32_t> (widthMode), 5.0f));
            control->setDisplayedValue (p.getValue());
        });
        secondShown = takeShot (second, 6, 5);
        std::this_thread::sleep_for (std::chrono::milliseconds (300)); // the replaced list's close arrives
        onMessageThread ([&] {
            valueAfterReopening = processor->getParameter (widthMode).plainValue.load();
            openListsAfterReopening = control->getOpenListCount();
            PopupMenu::dismissAllActiveMenus();
        });
        closed = waitUntil (
            [&] {
                bool none = false;
                onMessageThread ([&] { none = ! control->isListOpen(); });
                return none;
            },
            3000);
        onMessageThread ([&] {
            control.reset();
            host.reset();
            processor.reset();
        });
    });

    ASSERT_TRUE (firstShown) << "the list opened with one row per value and the current one ticked";
    keep (first.image, "control-value-list-first.png");
    EXPECT_EQ (tickedRows (first), std::vector<int> { 3 });
    EXPECT_GT (inkPixels (first.image, first.rows[0]), 20) << "the values' texts";

    ASSERT_TRUE (secondShown) << "the list opened again with the new value ticked";
    keep (second.image, "control-value-list-reopened.png");
    EXPECT_EQ (tickedRows (second), std::vector<int> { 5 });
    EXPECT_EQ (valueAfterReopening, 5.0f) << "the list that re-opening closed reset nothing";
    EXPECT_EQ (openListsAfterReopening, 1);
    EXPECT_TRUE (closed);
}
} // namespace
