#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXDrawingLayer.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFTextLine.h"
#include "ui/render/NXFTextStyle.h"
#include "ui/render/NXFTooltipClient.h"
#include "ui/render/TWKDataMover.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SkCanvas;

namespace juce
{
/** The editor's push and toggle button. It has a fixed number of states, each
    showing one ButtonData (a line of text, a drawing or a paragraph); a click
    advances to the next state when the button toggles, pops the content, and
    reports the state and the owner's `value`. The background (a circle, a
    rounded rectangle, a rectangle or a check box) fades between the off look
    of state 0 and the on look of the others, with a hover overlay. The owner
    may make the content flash; the end of a flash is signalled.

    Widgets act on the press. States listed in `inactiveStates` let clicks
    through to what lies beneath.

    Threading: everything on the message thread except the painter's paint,
    which runs on the render thread. */
class NXFTextButton : public NXFComponent, public NXFTooltipClient, public NXFSignals::Trackable
{
public:
    /** What one state shows: the first of the three that is set. */
    struct ButtonData
    {
        std::unique_ptr<NXFTextLine> text;
        std::unique_ptr<NXDrawingLayer> drawing;
        std::unique_ptr<NXFParagraph> paragraph;
    };

    enum ColourIds : std::int32_t
    {
        offFillColourId = 0,
        offOutlineColourId = 1,
        onFillColourId = 2,
        onOutlineColourId = 3,
        hoverFillColourId = 4,
        hoverOutlineColourId = 5,
    };

    enum Shape : std::int32_t
    {
        circle = 0,
        roundedRect = 1,
        checkBox = 2, // also any value other than 0, 1 and 3
        rect = 3,
    };

    class Painter : public PainterBase
    {
    public:
        /** The look that the button publishes to its painter. */
        struct Data
        {
            float stateAlpha = 0.0f;
            float flashAlpha = 0.0f;
            bool outline = false;
            bool shadow = false;
            bool on = false;                          // the state shown is not state 0
            std::int32_t shape = circle;
            bool hover = false;
            float popScale = 0.0f;                    // size of the click pop, from the button's area
            std::array<float, 2> contentOffset {};
        };

        explicit Painter (NXFTextButton& owner);
        ~Painter() override;

        void paint (SkCanvas* canvas) override;

        /** The pop's size over one run of progress p in 0..1: up to 1 at p = 1/3, back to 0 at 1. */
        static float popBump (float progress);

        /** The flash's content opacity factor at a run's progress. */
        static float flashAlpha (float progress);

        TWKDataMover<Data> data;
        float onLevel = 0.0f;                         // render thread only
        std::shared_ptr<ButtonData> shownData;        // atomic shared-pointer operations only

    private:
        void paintBackground (SkCanvas& canvas, const Data& look, float width, float height, float level);
        void paintContent (SkCanvas& canvas, const Data& look, const ButtonData& content, float width, float height);
    };

    /** `numStates` below 2 gives one state. */
    NXFTextButton (std::uint32_t value, std::uint32_t numStates);
    ~NXFTextButton() override;

    /** One text for every state. */
    void setAllButtonData (const std::string& text, const NXFTextStyle& style, bool flash);
    /** The text of one state; nothing at all for an index beyond the states. */
    void setButtonData (std::uint32_t index, const std::string& text, const NXFTextStyle& style, bool flash);
    /** Stores `data` as state `index` (below `numStates`); flash pops the content. */
    void storeButtonData (std::uint32_t index, std::shared_ptr<ButtonData> data, bool flash);
    /** Shows state `index`; flash pops the content even when the state stays. */
    void setButtonDataIndex (std::uint32_t index, bool flash);
    /** While state 0 shows, clicks pass through the button. */
    void markStateZeroInactive();
    /** Fades the content out and back, 500 ms a run, 1 + repeatLimit runs. */
    void flash();
    /** Sets how many runs one flash makes beyond the first; before the first flash. */
    void setFlashRepeats (std::int32_t repeatLimit, std::int32_t repeatStep = 1);

    /** A ready line of one run of `text` in `style`, centred. Allocation
        failures propagate. */
    static std::unique_ptr<NXFTextLine> makeTextLine (const std::string& text, const NXFTextStyle& style);

    /** Sets one of the button's colours (0xAARRGGBB) in its own palette and
        asks for a repaint. */
    void setColour (std::int32_t id, std::uint32_t argb);

    void mouseEnter (const MouseEvent& event) override;
    void mouseExit (const MouseEvent& event) override;
    void mouseDown (const MouseEvent& event) override;
    bool keyPressed (const KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;
    void popupMenuClosed() override;
    bool updatePainter (bool force) override;

    NXFSignals::Signal<void (unsigned int, unsigned int)> clickedSignal;   // state after the click, value
    NXFSignals::Signal<void (unsigned int)> altClickedSignal;              // value
    NXFSignals::Signal<void (unsigned int)> commandClickedSignal;          // value
    NXFSignals::Signal<void (unsigned int)> flashFinishedSignal;           // value

    std::uint32_t value;
    std::uint32_t numStates;
    std::shared_ptr<Painter> painter;
    bool needsUpdate = false;
    bool tooltipEnabled = true;
    std::vector<std::int32_t> inactiveStates;
    bool toggles = true;
    bool handCursor = false;
    std::uint32_t currentIndex = 0;
    std::vector<std::shared_ptr<ButtonData>> states;
    std::vector<float> stateAlphas;

private:
    void click();
    void followInactiveStates();
    void hideTooltip();
    void announceFlashEnd();
};
} // namespace juce
