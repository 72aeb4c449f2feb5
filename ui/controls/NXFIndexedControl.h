#pragma once

#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "platform/skia/SkPath.h"
#include "ui/render/NXDrawingLayer.h"
#include "ui/render/NXFParagraph.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class NXDrawingJSON;

namespace juce
{
/** The control of a parameter with a few whole-number values: on/off buttons
    (kind 1), selectors that cycle on a click (kind 2), and list selectors with
    an arrow on each side (kind 3) or inside the face (kind 13). Clicks step
    the value (wrapping at the ends); a list selector's face opens a popup
    list of every value, with the current one ticked. The face shows the
    value's artwork from the drawing description, or its label.

    Values are normalised at the parameter; a value index is the plain value
    snapped to the fine grid and truncated.

    The popup list reaches the screen through a presenter that tests replace,
    so a list can be built, opened and closed without a display.

    Threading: message thread; the painter runs on the render thread. */
class NXFIndexedControl : public NXFControl
{
public:
    class ControlPainter;

    /** How a list is shown and how every open menu is dismissed; the default
        shows JUCE's PopupMenu asynchronously. */
    struct ListPresenter
    {
        std::function<void (PopupMenu&&, const PopupMenu::Options&, std::function<void (int)>)> show;
        std::function<void()> dismissAll;
    };

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFIndexedControl (NXFAudioParameter* parameter, std::uint32_t index);
    ~NXFIndexedControl() override;

    /** The options an indexed control gives its base for `index`. */
    static Options defaultOptions (std::uint32_t index);

    void mouseMove (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    bool keyDown (const KeyRecord& record) override;
    bool keyUp (const KeyRecord& record) override;
    void increment (const ModifierKeys& mods) override;
    void decrement (const ModifierKeys& mods) override;
    void valueChanged() override;
    void arrowKey (const KeyRecord& record) override;

    /** Builds the value list and opens it under the face. */
    void showValueList();

    /** The value list's completion, with the list's result and the control
        (null when the control is gone, and then nothing happens). A choice
        (result above 0: the value index + 1) sets the value; a dismissal
        (0) within 500 ms of the last press resets to the default, unless a
        double-click opens typed entry (the second click of a double-click
        closes the list). Either happens in one gesture of source 0. Then one
        open list fewer is counted, and the last one closed clears the
        list-open state. A negative result is a list that the control's own
        re-opening dismissed (listClosedByReopening): it changes no value. */
    static void valueListClosed (int result, NXFIndexedControl* control);

    /** The result a list closes with when re-opening dismissed it. */
    static constexpr int listClosedByReopening = -1;

    /** The pending tooltip for value index v: its host text while the mouse
        is over the face, else the display name. */
    void updateTooltipText (float valueIndex);

    /** The list showValueList opens, built from the current value. */
    PopupMenu buildValueList() const;

    /** The value index the control shows. */
    int currentValueIndex() const;

    int getOpenListCount() const noexcept { return openListCount; }
    bool isListOpen() const noexcept { return listOpen; }
    Rectangle<float> getFaceRect() const noexcept { return faceRect; }
    Rectangle<float> getLeftArrowZone() const noexcept { return leftZone; }
    Rectangle<float> getRightArrowZone() const noexcept { return rightZone; }
    const Component& getAnchor() const noexcept { return anchor; }
    std::shared_ptr<ControlPainter> getIndexedPainter() const noexcept { return indexedPainter; }

    /** Tests: replaces how lists are shown; an empty presenter restores JUCE's menus. */
    static void setListPresenterForTesting (ListPresenter presenter);

private:
    void setHoverZone (int zone);
    void beginMouseGesture();

    Component anchor;
    Rectangle<float> faceRect, leftZone, rightZone;
    std::shared_ptr<ControlPainter> indexedPainter;
    int openListCount = 0;
    bool faceHover = false;
    bool mouseGestureOpen = false;
    std::uint64_t listGeneration = 0; // the newest list; older ones were dismissed by re-opening
};

/** Draws the face of an indexed control: arrows for the list selectors, the
    face by its style with the press pulse, then the value's art or label. */
class NXFIndexedControl::ControlPainter : public NXFControl::Painter
{
public:
    ControlPainter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& descriptor, float value,
                    Rectangle<float> faceRect);

    void paintFace (SkCanvas* canvas, const Data& data) override;

    std::atomic<int> hoverZone { 0 };         // 0 none, 1 left arrow, 2 right arrow
    Rectangle<float> faceRect;
    std::map<int, float> arrowHighlight { { 1, 0.0f }, { 2, 0.0f } };
    NXDrawingLayer valueArt;                  // of the value, language and theme drawn last
    std::atomic<int> artLoads { 0 };          // how often the value art was reloaded (tests)

private:
    int artValue = -1, artLanguage = -1, artTheme = -1;
    std::unique_ptr<NXFParagraph> labelParagraph; // the value's label where it has no art
    std::array<SkPath, 2> arrows;                 // left, right
    bool arrowsBuilt = false;
};

/** Fills `layer` with the art of one value of parameter `index`
    ("param-string-translations") for a language number and a theme, the
    English art where the language has none; an empty layer where the
    description has no art. Read-only on the shared description; merges the
    translations file (once) for any language but English. Any thread. */
void loadValueArt (NXDrawingLayer& layer, const std::shared_ptr<NXDrawingJSON>& drawing, std::uint32_t index,
                   int valueIndex, int language, int theme);
} // namespace juce
