// A text editor in a real window on a virtual X server, drawn by the render
// pipeline on JUCE's OpenGL context: keys typed through the X server (XTest)
// reach it as a user's would, and screenshots of the screen show its caret
// and its selection. The screenshots are kept as PNGs for people to look at.
// Runs under Xvfb (xvfb-run -a).

#include "ui/render/NXFTextEditor.h"
#include "ui/render/RenderSnapshot.h"
#include "ui/render/TWKDataMover.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

// Last: the X headers behind these define names that JUCE uses.
#include "tests/ui/render/gui/GuiTestSupport.h"
#include "tools/common/PipelineWindow.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace juce;

constexpr int windowX = 40, windowY = 40, windowWidth = 360, windowHeight = 80;
const Rectangle<int> editorArea (20, 20, 320, 34);
constexpr std::uint32_t fieldColour = 0xFFFFFFFFu, inkColour = 0xFF000000u, highlightColour = 0x802060FFu;

/** The X server's side of the test: typing through XTest and screenshots of
    the root window, on a connection of its own. */
class XServer
{
public:
    XServer() : display (XOpenDisplay (nullptr)) {}
    ~XServer()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool canType() const
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        return display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor);
    }

    /** Presses and releases the key of `symbol`, with Shift held when asked. */
    void tap (KeySym symbol, bool withShift = false)
    {
        const auto shiftCode = XKeysymToKeycode (display, XK_Shift_L);
        const auto code = XKeysymToKeycode (display, symbol);
        if (withShift)
            XTestFakeKeyEvent (display, shiftCode, True, CurrentTime);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        if (withShift)
            XTestFakeKeyEvent (display, shiftCode, False, CurrentTime);
        XFlush (display);
    }

    void typeText (const std::string& text)
    {
        for (const char c : text)
        {
            if (c == ' ')
                tap (XK_space);
            else if (c >= 'A' && c <= 'Z')
                tap (static_cast<KeySym> (XK_a + (c - 'A')), true);
            else
                tap (static_cast<KeySym> (XK_a + (c - 'a')));
        }
    }

    /** The screen's pixels in the area, as the X server shows them. */
    Image screenshot (Rectangle<int> area)
    {
        Image image (Image::RGB, area.getWidth(), area.getHeight(), true);
        auto* grabbed = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                   static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap);
        if (grabbed == nullptr)
            return {};
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (grabbed, x, y);
                image.setPixelAt (x, y, Colour (static_cast<std::uint8_t> (pixel >> 16), static_cast<std::uint8_t> (pixel >> 8),
                                                static_cast<std::uint8_t> (pixel)));
            }
        XDestroyImage (grabbed);
        return image;
    }

    ::Display* display;
};

/** The window: an editor drawn by the render pipeline, and a script of steps
    run one per tick, each waiting until its condition holds. */
class EditorWindow : public PipelineWindow
{
public:
    struct Step
    {
        std::string name;
        std::function<bool()> ready; // polled each tick; the step's action runs once it holds
        std::function<void()> action;
    };

    explicit EditorWindow (std::vector<Step> stepsToRun) : PipelineWindow ("text editor screen test", {}), steps (std::move (stepsToRun))
    {
        setSize (windowWidth, windowHeight);
        for (const auto& [id, colour] : { std::pair<int, std::uint32_t> { TextEditor::backgroundColourId, fieldColour },
                                          { TextEditor::textColourId, inkColour },
                                          { TextEditor::highlightColourId, highlightColour },
                                          { TextEditor::outlineColourId, 0xFF808080u },
                                          { TextEditor::focusedOutlineColourId, 0xFF404040u } })
            editor.scaffold->setColour (id, colour);
        addAndMakeVisible (editor);
        editor.setBounds (editorArea);
        startRendering();
    }

    ~EditorWindow() override { stopRendering(); }

    NXFTextEditor editor;
    std::string failure; // empty while every step came in time
    std::atomic<int> frames { 0 }; // drawn since the last step's action

private:
    void tick() override
    {
        editor.updatePainter (false);
        std::vector<RenderNode> roots;
        collectSkiaComponentRects (roots, *this, {});
        snapshots.staging = std::move (roots);
        snapshots.push();

        if (current < steps.size() && steps[current].ready())
        {
            steps[current].action();
            frames.store (0);
            ++current;
        }
        if (current < steps.size() && ticks > 500)
        {
            failure = "timed out waiting to " + steps[current].name;
            current = steps.size();
        }
        if (current >= steps.size())
            result.store (failure.empty() ? 0 : 1);
    }

    const std::vector<RenderNode>& frameRoots() override
    {
        ++frames;
        return snapshots.read();
    }

    bool isScreenshotFrame() override { return false; }

    std::vector<Step> steps;
    std::size_t current = 0;
    TWKDataMover<std::vector<RenderNode>> snapshots;
};

bool isInk (Colour c)
{
    return c.getRed() < 90 && c.getGreen() < 90 && c.getBlue() < 90;
}

bool isField (Colour c)
{
    return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235;
}

bool isHighlighted (Colour c)
{
    return c.getBlue() > c.getRed() + 60;
}

void writePng (const Image& image, const String& name)
{
    const auto file = File (LUMENFOLD_TEXT_EDITOR_SCREENSHOTS).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    FileOutputStream out (file);
    PNGImageFormat png;
    EXPECT_TRUE (out.openedOk() && png.writeImageToStream (image, out)) << file.getFullPathName();
}

TEST (NXFTextEditorScreenTest, TypedTextShowsTheCaretAndShiftArrowsShowTheSelection)
{
    ensureJuceGuiOnXServer();
    XServer server;
    ASSERT_TRUE (server.canType()) << "no X server with the XTEST extension (run under xvfb-run)";

    const Rectangle<int> windowArea (windowX, windowY, windowWidth, windowHeight);
    Image typed, selected;
    NXFTextEditor::Painter::Data typedData, selectedData;
    Range<int> selectionAfterKeys;
    String textAfterTyping;

    std::unique_ptr<EditorWindow> window;
    auto& w = window; // the steps reach the window through this
    const auto framesPassed = [&w] (int count) { return [&w, count] { return w->frames.load() >= count; }; };

    std::vector<EditorWindow::Step> steps {
        { "show the window", framesPassed (3), [&w] { w->editor.grabKeyboardFocus(); } },
        { "focus the editor", [&w] { return w->editor.hasKeyboardFocus (false); }, [] {} },
        { "draw the focused editor", framesPassed (3), [&server] { server.typeText ("Hello world"); } },
        { "receive the typed text", [&w] { return w->editor.getText() == "Hello world"; }, [&w, &textAfterTyping] { textAfterTyping = w->editor.getText(); } },
        // A few frames for the pipeline to show it, well inside the caret's
        // visible half blink (33 frames).
        { "draw the typed text", framesPassed (6),
          [&] {
              typed = server.screenshot (windowArea);
              typedData = w->editor.painter->data.staging;
              for (int i = 0; i < 5; ++i)
                  server.tap (XK_Left, true);
          } },
        { "receive the selection", [&w] { return w->editor.getHighlightedRegion() == Range<int> (6, 11); },
          [&w, &selectionAfterKeys] { selectionAfterKeys = w->editor.getHighlightedRegion(); } },
        { "draw the selection", framesPassed (6),
          [&] {
              selected = server.screenshot (windowArea);
              selectedData = w->editor.painter->data.staging;
          } },
    };

    window = std::make_unique<EditorWindow> (std::move (steps));
    window->setName ("Lumenfold text editor");
    window->setTopLeftPosition (windowX, windowY);
    window->addToDesktop (0);
    window->setVisible (true);
    MessageManager::getInstance()->runDispatchLoop();
    const std::string failure = window->failure;
    const int result = window->result.load();
    window = nullptr;

    ASSERT_EQ (failure, "");
    ASSERT_EQ (result, 0) << "the window gave up";
    EXPECT_EQ (textAfterTyping, "Hello world");
    EXPECT_EQ (selectionAfterKeys, Range<int> (6, 11));
    ASSERT_TRUE (typed.isValid() && selected.isValid());
    writePng (typed, "text-editor-typed.png");
    writePng (selected, "text-editor-selected.png");

    // The caret: a 2-pixel ink bar after the text, from y 5 to height - 5 of
    // the field, with bare field to its right.
    const int caretColumn = editorArea.getX() + static_cast<int> (std::floor (typedData.caretRect[0] + 1.0f));
    const int top = editorArea.getY() + static_cast<int> (std::ceil (typedData.caretRect[1])) + 1;
    const int bottom = editorArea.getY() + static_cast<int> (std::floor (typedData.caretRect[3])) - 2;
    ASSERT_LT (top, bottom);
    for (int y = top; y <= bottom; ++y)
    {
        EXPECT_TRUE (isInk (typed.getPixelAt (caretColumn, y))) << "caret at " << caretColumn << ", " << y << ": "
                                                                << typed.getPixelAt (caretColumn, y).toDisplayString (false);
        EXPECT_TRUE (isField (typed.getPixelAt (caretColumn + 5, y))) << "right of the caret at " << y;
    }

    // The text itself left ink in the field, and nothing was highlighted yet.
    int inkPixels = 0, highlightedPixels = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = editorArea.getX() + 4; x < caretColumn - 2; ++x)
        {
            inkPixels += isInk (typed.getPixelAt (x, y)) ? 1 : 0;
            highlightedPixels += isHighlighted (typed.getPixelAt (x, y)) ? 1 : 0;
        }
    EXPECT_GT (inkPixels, 40);
    EXPECT_EQ (highlightedPixels, 0);

    // The selection: "world" under the highlight, "Hello " not; the caret is
    // hidden while there is a selection.
    ASSERT_GT (selectedData.selectionRect[2], selectedData.selectionRect[0]);
    EXPECT_FALSE (selectedData.showCaret);
    const int selLeft = editorArea.getX() + static_cast<int> (std::ceil (selectedData.selectionRect[0])) + 1;
    const int selRight = editorArea.getX() + static_cast<int> (std::floor (selectedData.selectionRect[2])) - 2;
    const int selTop = editorArea.getY() + static_cast<int> (std::ceil (selectedData.selectionRect[1])) + 1;
    const int selBottom = editorArea.getY() + static_cast<int> (std::floor (selectedData.selectionRect[3])) - 2;
    ASSERT_LT (selLeft, selRight);
    ASSERT_LT (selTop, selBottom);
    for (int y = selTop; y <= selBottom; ++y)
    {
        for (int x = selLeft; x <= selRight; ++x)
            EXPECT_TRUE (isHighlighted (selected.getPixelAt (x, y))) << "selection at " << x << ", " << y;
        for (int x = editorArea.getX() + 4; x < selLeft - 3; ++x)
            EXPECT_FALSE (isHighlighted (selected.getPixelAt (x, y))) << "outside the selection at " << x << ", " << y;
    }
    // Where the caret stands (the start of the selection), below the
    // highlight, only the field shows.
    const int hiddenCaretColumn = editorArea.getX() + static_cast<int> (std::floor (selectedData.caretRect[0] + 1.0f));
    for (int y = selBottom + 4; y <= bottom; ++y)
        EXPECT_TRUE (isField (selected.getPixelAt (hiddenCaretColumn, y))) << "no caret at " << hiddenCaretColumn << ", " << y;
}
} // namespace
