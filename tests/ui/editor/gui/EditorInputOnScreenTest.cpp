#include "framework/NXFAudioProcessor.h"
#include "product/NXFLanguage.h"
#include "product/ParameterIndex.h"
#include "tools/editor-shot/EditorShot.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
/** Tab or Shift-Tab as the window's keyboard delivers it. Defined before
    Xlib's macros hide JUCE's key names. */
void pressTab (juce::Component& window, bool backwards)
{
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : 0, 0));
}
} // namespace

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <cmath>

namespace
{
using namespace juce;

int channelDistance (Colour a, Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** A control's rectangle in window pixels. */
Rectangle<int> windowRectOf (NXFAudioProcessorEditor& e, Component& control)
{
    return e.getLocalArea (&control, control.getLocalBounds());
}

/** The rectangle a control's focus ring surrounds, in window pixels. */
Rectangle<int> ringRectOf (NXFAudioProcessorEditor& e, NXFControl& control)
{
    const auto d = *control.getFocusRingData();
    const AffineTransform t (d.transform[0], d.transform[1], d.transform[2], d.transform[3], d.transform[4], d.transform[5]);
    const auto inControl = Rectangle<float> (d.x, d.y, d.width, d.height).transformedBy (t);
    return e.getLocalArea (&control, inControl).getSmallestIntegerContainer();
}

/** The share of the pixels on a rectangle's outline, `outset` outside it,
    that differ clearly between two pictures. */
float changedShareOnOutline (const Image& a, const Image& b, Rectangle<int> r, int outset)
{
    const auto ring = r.expanded (outset);
    int changed = 0, total = 0;
    auto visit = [&] (int x, int y) {
        if (! a.getBounds().contains (x, y))
            return;
        ++total;
        // The ring is a stroke a few pixels wide: look across it.
        for (int d = -2; d <= 2; ++d)
        {
            const bool horizontalEdge = y == ring.getY() || y == ring.getBottom();
            const int px = horizontalEdge ? x : x + d, py = horizontalEdge ? y + d : y;
            if (a.getBounds().contains (px, py) && channelDistance (a.getPixelAt (px, py), b.getPixelAt (px, py)) > 40)
            {
                ++changed;
                return;
            }
        }
    };
    for (int x = ring.getX(); x <= ring.getRight(); ++x)
    {
        visit (x, ring.getY());
        visit (x, ring.getBottom());
    }
    for (int y = ring.getY() + 1; y < ring.getBottom(); ++y)
    {
        visit (ring.getX(), y);
        visit (ring.getRight(), y);
    }
    return total > 0 ? float (changed) / float (total) : 0.0f;
}

/** Pixels of a region that differ clearly between two pictures. */
int changedPixels (const Image& a, const Image& b, Rectangle<int> r)
{
    int changed = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 40)
                ++changed;
    return changed;
}

/** Pixels of a region darker (or lighter) than the given brightness. */
int inkPixels (const Image& picture, Rectangle<int> r, bool dark)
{
    int count = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const float brightness = picture.getPixelAt (x, y).getPerceivedBrightness();
            count += dark ? (brightness < 0.3f ? 1 : 0) : (brightness > 0.75f ? 1 : 0);
        }
    return count;
}

/** Both layout layers as the editor paints its background, in software. */
Colour referenceBackgroundAt (NXFAudioProcessorEditor& editor, Point<int> at)
{
    Image image (Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    Graphics g (image);
    g.addTransform (AffineTransform::scale (NXFEditorTestAccess::uiScale (editor).load()));
    for (auto& layer : NXFEditorTestAccess::layoutLayers (editor))
        layer->paint (g);
    return image.getPixelAt (at.x, at.y);
}

TEST_F (EditorTest, OnScreenTabMovesTheFocusRingAndTheSettersRepaintThemeAndLanguage)
{
    setPrefs ([] (NXFUserPrefsTable& t) {
        t.darkMode.setValue (NXFUserPrefs::DarkMode::Off);
        t.language.setValue (NXFLanguage::English);
        t.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
    });
    auto& e = openEditor();
    e.setTopLeftPosition (0, 0);
    e.addToDesktop (0);
    e.setVisible (true);

    auto settledPicture = [&e] {
        // Frames for the change, then for the eased values and the ring.
        auto picture = EditorShot::settledWindow (e, 400);
        EXPECT_TRUE (picture.isValid());
        return picture;
    };

    runMessageLoopWhile ([&] {
        const auto unfocused = settledPicture();
        ASSERT_TRUE (unfocused.isValid());

        // The window gets the focus first, as from a window manager, so that
        // no late focus event of the window moves it off the controls.
        ASSERT_TRUE (giveWindowTheFocus (e));
        const auto pictureWithFocusOn = [&] (NXFControl* control) {
            auto picture = settledPicture();
            bool held = false;
            EditorShot::onMessageThread ([&] { held = control->hasKeyboardFocus (false); });
            EXPECT_TRUE (held) << "the control keeps the focus while nothing moves it";
            return picture;
        };

        // Stops of Tab and Shift-Tab: the focus order's first controls, and back.
        const std::vector<std::pair<int, int>> stops { { 0, TWK0047Param::midOnOff }, { 1, TWK0047Param::midGain },
                                                       { 1, TWK0047Param::midTiltGain }, { -1, TWK0047Param::midGain } };
        Image previous;
        int previousIndex = TWK0047Param::midOnOff;
        ASSERT_TRUE (focusOn (NXFEditorTestAccess::controls (e).at (std::size_t (previousIndex)).get()));
        for (const auto& [direction, expected] : stops)
        {
            SCOPED_TRACE (expected);
            auto* from = NXFEditorTestAccess::controls (e).at (std::size_t (previousIndex)).get();
            Component* focused = nullptr;
            const int step = direction;
            EditorShot::onMessageThread ([&] {
                if (step != 0)
                    pressTab (e, step < 0);
                focused = Component::getCurrentlyFocusedComponent();
            });
            auto* focusedControl = dynamic_cast<NXFControl*> (focused);
            ASSERT_NE (focusedControl, nullptr) << (focused != nullptr ? focused->getName() : String ("none"));
            ASSERT_EQ (focusedControl->getIndex(), std::uint32_t (expected));

            const auto picture = pictureWithFocusOn (focusedControl);
            ASSERT_TRUE (picture.isValid());
            const auto rect = ringRectOf (e, *focusedControl);
            EXPECT_GT (changedShareOnOutline (unfocused, picture, rect, 3), 0.2f) << "the ring surrounds the focused control";
            if (previous.isValid() && previousIndex != expected)
            {
                const auto oldRect = ringRectOf (e, *from);
                EXPECT_LT (changedShareOnOutline (unfocused, picture, oldRect, 3), changedShareOnOutline (unfocused, previous, oldRect, 3))
                    << "the ring left the control before";
            }
            previous = picture;
            previousIndex = expected;
        }
        // Double-click key entry takes the focus from the focused control,
        // and the editor no longer wants it.
        EditorShot::onMessageThread ([&] {
            e.setDoubleClickKeyEntry (1);
            EXPECT_FALSE (e.hasFocusInside());
            e.setDoubleClickKeyEntry (0);
        });

        // Theme and language through the setters: the background art is the
        // layout layers' own, and a control's label takes the theme's ink.
        // The art point lies on the centre strip between the heads-up cells
        // and the master switch, away from the goniometer's square (dark in
        // both themes).
        const Point<int> artPoint { 420, 200 };
        // Mid Mute's face reads "MUTE" in English, "SILENCIO" in Spanish.
        const auto labelArea = windowRectOf (e, *NXFEditorTestAccess::controls (e).at (TWK0047Param::midMute));
        std::map<std::pair<int, int>, Image> pictures;
        for (const int language : { int (NXFLanguage::English), int (NXFLanguage::Spanish) })
            for (const int theme : { 0, 1 })
            {
                SCOPED_TRACE (String (language) + " " + String (theme));
                EditorShot::onMessageThread ([&] {
                    e.setLanguage (language);
                    e.setDarkMode (theme);
                });
                const auto picture = settledPicture();
                Colour reference;
                EditorShot::onMessageThread ([&] { reference = referenceBackgroundAt (e, artPoint); });
                EXPECT_LE (channelDistance (picture.getPixelAt (artPoint.x, artPoint.y), reference), 8);
                EXPECT_GT (inkPixels (picture, labelArea, theme == 0), 15) << "label ink of the theme";
                pictures[{ language, theme }] = picture;
            }
        EXPECT_GT (channelDistance (pictures[{ 0, 0 }].getPixelAt (artPoint.x, artPoint.y), pictures[{ 0, 1 }].getPixelAt (artPoint.x, artPoint.y)), 40)
            << "the art changes with the theme";
        for (const int theme : { 0, 1 })
            EXPECT_GT (changedPixels (pictures[{ 0, theme }], pictures[{ NXFLanguage::Spanish, theme }], labelArea), 10)
                << "the label changes with the language in theme " << theme;

        EditorShot::onMessageThread ([&] { editor.reset(); });
    });
}
} // namespace
