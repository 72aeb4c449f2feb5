// Starts the built Standalone on the test's own X server (no sound card: JUCE
// runs it without an audio device), finds its editor's OpenGL window on the
// screen and checks the screen's pixels there: the editor has drawn, its
// background art and Mid Tilt Gain's thumb at its default value, in each
// theme. The pictures stay in the build tree for people to look at.

#include "product/ParameterConversions.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "tests/plugin/gui/EditorPictureChecks.h"
#include "tools/common/BareXServer.h"

// Xlib last: its macros (None, KeyPress, ...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace
{
using namespace juce;

struct Opening
{
    int theme;
    int percent;
    bool paneOpen;
};

/** The first viewable window of exactly width by height under `window`, with
    its place on the screen. */
std::optional<Rectangle<int>> findViewableWindow (::Display* display, ::Window window, int width, int height)
{
    XWindowAttributes attributes {};
    if (XGetWindowAttributes (display, window, &attributes) && attributes.map_state == IsViewable && attributes.width == width
        && attributes.height == height)
    {
        int x = 0, y = 0;
        ::Window child {};
        XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child);
        return Rectangle<int> (x, y, width, height);
    }
    ::Window root {}, parent {}, *children = nullptr;
    unsigned int count = 0;
    std::optional<Rectangle<int>> found;
    if (XQueryTree (display, window, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && ! found; ++i)
            found = findViewableWindow (display, children[i], width, height);
        if (children != nullptr)
            XFree (children);
    }
    return found;
}

/** The screen's pixels in an area. */
Image grabScreen (::Display* display, Rectangle<int> area)
{
    Image picture;
    if (auto* ximage = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                  static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap))
    {
        picture = Image (Image::RGB, area.getWidth(), area.getHeight(), false);
        const Image::BitmapData pixels (picture, Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (ximage, x, y);
                pixels.setPixelColour (x, y, Colour (std::uint8_t ((p >> 16) & 0xFF), std::uint8_t ((p >> 8) & 0xFF), std::uint8_t (p & 0xFF)));
            }
        XDestroyImage (ximage);
    }
    return picture;
}

/** The Standalone as a child process, asked to quit as Ctrl+C does when the
    test ends. */
class RunningStandalone
{
public:
    RunningStandalone()
    {
        char* arguments[] = { const_cast<char*> (LUMENFOLD_STANDALONE), nullptr };
        if (posix_spawn (&pid, LUMENFOLD_STANDALONE, nullptr, nullptr, arguments, environ) != 0)
            pid = 0;
    }

    ~RunningStandalone()
    {
        if (pid == 0 || ! running())
            return;
        kill (pid, SIGINT);
        for (int i = 0; i < 100; ++i)
        {
            if (waitpid (pid, nullptr, WNOHANG) == pid)
                return;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }

    bool started() const noexcept { return pid != 0; }
    bool running()
    {
        if (pid != 0 && ! exited && waitpid (pid, nullptr, WNOHANG) == pid)
            exited = true;
        return pid != 0 && ! exited;
    }

private:
    pid_t pid = 0;
    bool exited = false;
};

class StandaloneOnScreen : public ::testing::TestWithParam<Opening>
{
};

TEST_P (StandaloneOnScreen, TheEditorIsDrawnWithItsArtAndAThumbWhereItsValuePutsIt)
{
    const auto opening = GetParam();
    const auto home = File::createTempFile ("-standalone-home");
    home.getChildFile ("prefs").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("TARNWICK_PREFS_DIR", home.getChildFile ("prefs").getFullPathName().toRawUTF8(), 1);
    {
        NXFUserPrefsTable table;
        table.darkMode.setValue (opening.theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
        table.uiScale.setValue (opening.percent);
        table.alwaysOpenAdvPane.setValue (opening.paneOpen ? NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances
                                                           : NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances);
    }

    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    // The pointer in a corner, away from the editor: no hover, no tooltip.
    XWarpPointer (display, 0, DefaultRootWindow (display), 0, 0, 0, 0, 0, 0);
    XSync (display, False);

    const int base = opening.paneOpen ? 789 : 453;
    const int width = int (std::floor (float (opening.percent) / 100.0f * float (base)));
    const int height = int (std::floor (432.0f * float (width) / float (base)));
    const float scale = float (width) / float (base);

    Image picture;
    {
        RunningStandalone standalone;
        ASSERT_TRUE (standalone.started());
        // A first frame can take seconds on a loaded machine's software renderer.
        Image previous;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);
        while (std::chrono::steady_clock::now() < deadline && standalone.running())
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (250));
            const auto area = findViewableWindow (display, DefaultRootWindow (display), width, height);
            const auto current = area ? grabScreen (display, *area) : Image();
            if (EditorPictureChecks::looksDrawn (current) && EditorPictureChecks::samePictures (current, previous))
            {
                picture = current;
                break;
            }
            previous = current;
        }
        EXPECT_TRUE (standalone.running()) << "the Standalone ended by itself";
    }
    XCloseDisplay (display);
    home.deleteRecursively();

    ASSERT_TRUE (picture.isValid()) << "no drawn editor of " << width << " by " << height << " on the screen";
    const auto shots = File (LUMENFOLD_STANDALONE_SHOTS);
    shots.createDirectory();
    FileOutputStream out (shots.getChildFile (String ("standalone-") + (opening.theme == 1 ? "dark" : "light") + "-" + String (opening.percent) + ".png"));
    out.setPosition (0);
    out.truncate();
    PNGImageFormat().writeImageToStream (picture, out);

    EditorPictureChecks::expectArt (picture, scale, opening.theme, opening.paneOpen);
    const auto& tilt = kParameterDescriptors[EditorPictureChecks::thumbParameter];
    EditorPictureChecks::expectThumb (picture, scale, opening.theme, toNormalised (EditorPictureChecks::thumbParameter, tilt.defaultValue));
}

// Light with the pane open at 100 %, dark with it closed at 80 %.
INSTANTIATE_TEST_SUITE_P (Themes, StandaloneOnScreen, ::testing::Values (Opening { 0, 100, true }, Opening { 1, 80, false }),
                          [] (const auto& info) { return std::string (info.param.theme == 1 ? "Dark" : "Light"); });
} // namespace
