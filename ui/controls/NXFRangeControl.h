#pragma once

#include "framework/NXFSignals.h"
#include "ui/controls/NXFKeyHandler.h"
#include "ui/controls/NXFSlider.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFFocusRing.h"
#include "ui/render/NXFFocusTraversers.h"
#include "ui/render/TWKDataMover.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace juce
{
class NXFAudioParameter;

/** One control over a frequency range held in two parameters: two slider
    ends laid over one area (the low end above, the high end below), and
    the band between their thumbs. A press on the band grabs both ends, so a
    drag moves both by the same distance, each stopping at its own track end.
    Arrow keys step both ends; Tab from the range control goes to its high
    end, Shift-Tab to its low end; Escape gives the focus to the editor.

    The range control keeps no order between the two values: the parameter
    manager pushes the partner along (the ends stay an octave apart), and the
    band is drawn between the thumbs whichever way round they lie.

    Its opacity follows the low end's dimming (the painter never fades range
    ends itself); its painter draws the pair's artwork once, under the ends.

    Threading: message thread; the painter runs on the render thread and
    receives its data through a TWKDataMover. */
class NXFRangeControl : public NXFComponent, public NXFFocusRing, public NXFSignals::Trackable, public NXFKeyHandler
{
public:
    class Painter;
    using NXFKeyboardFocusTraverser = juce::NXFKeyboardFocusTraverser;

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFRangeControl (NXFAudioParameter* lowParameter, std::uint32_t lowIndex, NXFAudioParameter* highParameter,
                     std::uint32_t highIndex);
    ~NXFRangeControl() override;

    void mouseDown (const MouseEvent& e) override;
    void mouseUp (const MouseEvent& e) override;
    std::unique_ptr<ComponentTraverser> createKeyboardFocusTraverser() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;
    bool updatePainter (bool force) override;

    bool keyDown (const KeyRecord& record) override;
    bool keyUp (const KeyRecord& record) override;

    NXFSlider& getLowEnd() const noexcept { return *lowEnd; }
    NXFSlider& getHighEnd() const noexcept { return *highEnd; }
    std::shared_ptr<NXFSlider> getLowEndShared() const noexcept { return lowEnd; }
    std::shared_ptr<NXFSlider> getHighEndShared() const noexcept { return highEnd; }
    std::shared_ptr<Painter> getPainter() const noexcept { return painter; }
    bool isPressed() const noexcept { return pressed.load(); }

private:
    /** Clicks are refused by the range control and both ends while either
        end, or anything above it, is disabled. */
    void applyClickInterception();
    void markChanged();

    std::shared_ptr<NXFSlider> lowEnd;
    std::shared_ptr<NXFSlider> highEnd;
    std::shared_ptr<Painter> painter;
    std::atomic<bool> pressed { false };
    std::atomic<bool> changed { false };
};

/** Draws the pair's artwork (from the low end's painter), the band between
    the thumbs with its edges, and a stem from the band to each thumb. */
class NXFRangeControl::Painter : public NXFSkiaComponent::PainterBase
{
public:
    struct Data
    {
        float lowX = 0.0f, lowY = 0.0f;     // the low end's thumb centre
        float highX = 0.0f, highY = 0.0f;   // the high end's thumb centre
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f; // the band, in either order
        std::uint32_t colour = 0;           // ARGB, the low end's accent
    };

    Painter (NXFRangeControl& owner, std::shared_ptr<NXFControl::Painter> lowEndPainter);

    void paint (SkCanvas* canvas) override;

    std::shared_ptr<NXFControl::Painter> lowEndPainter;
    TWKDataMover<Data> mover;
};
} // namespace juce
