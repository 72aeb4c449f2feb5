#include "tools/editor-shot/MidiLearnShots.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using namespace juce;

int distance (Colour a, Colour b)
{
    const int r = a.getRed() - b.getRed(), g = a.getGreen() - b.getGreen(), bl = a.getBlue() - b.getBlue();
    return int (std::sqrt (float (r * r + g * g + bl * bl)));
}

/** The bands of rows holding text (ink that stands out of the background
    at the top edge), at least 4 rows high: one per header and item. */
std::vector<std::pair<int, int>> textBands (const Image& picture)
{
    const Colour background = picture.getPixelAt (picture.getWidth() / 2, 3);
    std::vector<std::pair<int, int>> bands;
    int start = -1;
    for (int y = 0; y <= picture.getHeight(); ++y)
    {
        bool ink = false;
        for (int x = 8; y < picture.getHeight() && x < picture.getWidth() - 8 && ! ink; ++x)
            ink = distance (picture.getPixelAt (x, y), background) > 60;
        if (ink && start < 0)
            start = y;
        if (! ink && start >= 0)
        {
            if (y - start >= 4)
                bands.emplace_back (start, y);
            start = -1;
        }
    }
    return bands;
}

TEST_F (EditorTest, OnScreenARightClickOnAControlShowsItsMenuAndArmedLearningFramesTheCanvas)
{
    const Colour pink (255, 20, 147);
    std::vector<Colour> menuBackgrounds;
    const bool ran = EditorShot::runMidiLearnShots (*processor, { 0, 1 }, [&] (const EditorShot::MidiLearnShot& shot) {
        SCOPED_TRACE (shot.theme == 1 ? "dark" : "light");
        // Mid Gain's header and its three items, then the settings and the
        // presets, each under its header.
        EXPECT_EQ (textBands (shot.menu).size(), 12u) << "3 headers and 9 items";
        menuBackgrounds.push_back (shot.menu.getPixelAt (shot.menu.getWidth() / 2, 3));
        EXPECT_TRUE (shot.menuCountedOpen);
        EXPECT_TRUE (shot.dismissalReachedEditor);

        // Armed learning frames the whole canvas in pink; the middle stays.
        const auto& before = shot.idle;
        const auto& after = shot.armed;
        const int w = after.getWidth(), h = after.getHeight();
        const std::vector<Point<int>> edges { { 2, h / 4 }, { 2, h / 2 }, { w - 3, h / 3 }, { w - 3, 3 * h / 4 },
                                              { w / 4, 2 }, { w / 2, 2 }, { w / 3, h - 3 }, { 3 * w / 4, h - 3 } };
        for (const auto& p : edges)
            EXPECT_LT (distance (after.getPixelAt (p.x, p.y), pink) + 20, distance (before.getPixelAt (p.x, p.y), pink))
                << "at " << p.x << ", " << p.y << ": " << after.getPixelAt (p.x, p.y).toDisplayString (false) << " was "
                << before.getPixelAt (p.x, p.y).toDisplayString (false);
        EXPECT_LE (distance (after.getPixelAt (w / 2, h / 2), before.getPixelAt (w / 2, h / 2)), 8);
    });
    EXPECT_TRUE (ran);
    ASSERT_EQ (menuBackgrounds.size(), 2u);
    EXPECT_GT (menuBackgrounds[0].getPerceivedBrightness(), menuBackgrounds[1].getPerceivedBrightness())
        << "the light theme's menu is the brighter";
}
} // namespace
