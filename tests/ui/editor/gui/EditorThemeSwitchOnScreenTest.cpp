#include "framework/NXFAudioProcessor.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "tools/editor-shot/EditorShot.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace juce;
using NXFUserPrefs::DarkMode;

/** The editor on the desktop at the top left, 100 %, the advanced pane open,
    with the stored theme `mode`. Message thread. */
std::unique_ptr<NXFAudioProcessorEditor> openOnDesktop (NXFAudioProcessor& processor, DarkMode mode)
{
    {
        NXFUserPrefsTable prefs;
        prefs.darkMode.setValue (mode);
        prefs.uiScale.setValue (100);
    }
    auto e = std::make_unique<NXFAudioProcessorEditor> (processor);
    e->setAdvancedPaneOpen (true, true);
    e->setTopLeftPosition (0, 0);
    e->addToDesktop (0);
    e->setVisible (true);
    return e;
}

/** The window once every channel has come to rest (the longest, hover, runs
    half a second). Script thread. */
Image settledPicture (NXFAudioProcessorEditor& e)
{
    auto picture = EditorShot::settledWindow (e, 900);
    EXPECT_TRUE (picture.isValid());
    return picture;
}

struct ControlArea
{
    std::uint32_t index;
    Rectangle<int> area; // in the window
};

std::vector<ControlArea> controlAreas (NXFAudioProcessorEditor& e)
{
    std::vector<ControlArea> areas;
    EditorShot::onMessageThread ([&] {
        for (const auto& control : NXFEditorTestAccess::controls (e))
            if (control != nullptr && control->isShowing())
                areas.push_back ({ control->getIndex(), e.getLocalArea (control.get(), control->getLocalBounds()) });
    });
    return areas;
}

/** How many pixels of `area` differ by more than 2 in some channel. */
int differingPixels (const Image& a, const Image& b, Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                            std::abs (p.getBlue() - q.getBlue()) })
                > 2)
                ++count;
        }
    return count;
}

/** How a theme reaches an editor that has been open a while. */
enum class Switch
{
    preferencesMenu, // Dark Mode chosen in the preferences menu
    system           // Dark Mode Auto, and the system's appearance changes
};

struct Case
{
    const char* name;
    DarkMode openedWith;
    Switch how;
    int to;              // the theme switched to: 0 light, 1 dark
    DarkMode freshWith;  // the stored theme of the fresh editor compared with
};

// A theme switched long after the editor opened gives every control the face
// of an editor opened in that theme, pixel for pixel: also the faces drawn by
// a container from its children's data (the tilt ranges draw their low end's
// art), dimmed or not.
TEST_F (EditorTest, OnScreenALateThemeSwitchLooksLikeAFreshEditorInThatTheme)
{
    const Case cases[] = {
        { "light to dark from the menu", DarkMode::Off, Switch::preferencesMenu, 1, DarkMode::On },
        { "dark to light from the menu", DarkMode::On, Switch::preferencesMenu, 0, DarkMode::Off },
        { "automatic, the system turns dark", DarkMode::Auto, Switch::system, 1, DarkMode::On },
    };

    runMessageLoopWhile ([&] {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            bool systemDark = false;
            EditorShot::onMessageThread ([&] {
                editor = openOnDesktop (*processor, c.openedWith);
                NXFEditorTestAccess::isSystemDarkModeActive (*editor) = [&systemDark] { return systemDark; };
                editor->darkModeSettingChanged();
            });
            settledPicture (*editor); // long after opening: nothing animates any more

            EditorShot::onMessageThread ([&] {
                if (c.how == Switch::preferencesMenu)
                {
                    NXFEditorTestAccess::runPopupAction (*editor, menuItemId (PopupAction::darkMode, c.to), {});
                }
                else
                {
                    systemDark = c.to == 1;
                    editor->darkModeSettingChanged();
                }
            });
            const Image switched = settledPicture (*editor);
            const auto areas = controlAreas (*editor);
            EditorShot::onMessageThread ([&] { editor.reset(); });

            EditorShot::onMessageThread ([&] { editor = openOnDesktop (*processor, c.freshWith); });
            const Image fresh = settledPicture (*editor);
            EditorShot::onMessageThread ([&] { editor.reset(); });

            ASSERT_TRUE (switched.isValid() && fresh.isValid());
            ASSERT_EQ (switched.getBounds(), fresh.getBounds());
            EXPECT_EQ (areas.size(), 33u) << "every control shows with the pane open";
            for (const auto& [index, area] : areas)
                EXPECT_EQ (differingPixels (switched, fresh, area), 0) << "control " << index << " at " << area.toString();
        }
    });
}
} // namespace
