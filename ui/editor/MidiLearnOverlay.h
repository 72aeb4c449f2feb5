#pragma once

#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/render/NXFSkiaComponent.h"

#include <memory>

namespace juce
{
/** The glowing frame over the whole canvas while MIDI learn is armed: a pink
    rectangle along the canvas edges, blurred, on an otherwise transparent
    layer. It takes no clicks and never the keyboard focus, so the controls
    beneath stay usable; it follows its parent's size.

    Threading: message thread; the painter runs on the render thread and
    reads only the scaffold's size. */
class NXFAudioProcessorEditor::MidiLearnOverlay : public NXFSkiaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        explicit Painter (MidiLearnOverlay& owner);
        ~Painter() override;

        void paint (SkCanvas* canvas) override;
    };

    MidiLearnOverlay();
    ~MidiLearnOverlay() override;

    /** Keeps the frame on the edges of a resized parent. */
    void parentSizeChanged() override;

    /** The frame's colour (8-bit 255, 20, 147, fully opaque). */
    static constexpr std::uint32_t frameColour = 0xFFFF1493u;
    static constexpr float strokeWidth = 4.0f;
    static constexpr float blurRadius = 10.0f;

    std::shared_ptr<Painter> painter;
};
} // namespace juce
