#pragma once

#include "platform/skia/SkMatrix.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkRect.h"
#include "ui/controls/NXFControl.h"
#include "ui/render/NXDrawingLayer.h"
#include "ui/render/NXFTextLine.h"
#include "ui/render/TWKDataMover.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class SkCanvas;
class SkTextBlob;

namespace juce
{
/** Draws a control on the render thread: hover corner marks, the lock hatch,
    the control's background and label artwork, then the kind's face
    (paintFace). It receives the control's state as Data snapshots through a
    TWKDataMover and animates hover, dimming, highlight and flashes with seven
    easing channels (the PainterBase animators):

    | channel | use                          | duration | eased |
    |---------|------------------------------|----------|-------|
    | 0       | displayed value changed      | 150 ms   | yes   |
    | 1       | dimmed changed               | 150 ms   | jumps |
    | 2       | press pulse (kinds)          | 150 ms   | yes   |
    | 3       | modal highlight changed      | 150 ms   | jumps |
    | 4       | free for kinds               | 150 ms   | yes   |
    | 5       | hover                        | 500 ms   | yes   |
    | 6       | tap flash                    | 90 ms    | yes   |

    Threading: the control (message thread) edits `mover.staging`, pushes and
    starts channels; paint runs on the render thread and alone touches the
    art cache and the hatch path. */
class NXFControl::Painter : public NXFSkiaComponent::PainterBase
{
public:
    using TextRun = NXFTextRun;
    using TextLine = NXFTextLine;

    /** A control's face text: line 1 the value or typed text, line 2 a
        sketch control's unit. Built on the message thread, then only read. */
    struct TextData
    {
        /** Appends a run shaped at the line's current width; returns the new width. */
        static float addRun (TextLine& line, const std::string& text, const NXFTextStyle& style);
        /** Gives an empty line room for its first run. */
        static void reserveLine (TextLine& line);

        std::array<TextLine, 2> lines;
    };

    /** The state one frame is drawn from; copied whole on each push. */
    struct Data
    {
        std::int32_t language = 12; // "none" until the first setLanguage
        std::int32_t theme = 2;     // 0 light, 1 dark; 2 until the first setLanguage
        bool hoverMarkers = true;
        float value = 0.0f;         // normalised
        float dim = 0.0f;           // 0 undimmed .. 1 dimmed
        bool locked = false;
        bool hover = false;
        bool modalHighlight = false;
        bool lockable = false;
        std::shared_ptr<TextData> text;        // its lines' opacity follows the dim on the render thread
    };

    static constexpr std::size_t numChannels = 7;

    Painter (NXFControl& control, std::size_t channelCount, const ParameterDescriptor& descriptor, float value);
    ~Painter() override;

    /** Message thread: publishes the staging data. */
    void pushData() { mover.push(); }

    /** Message thread: starts channel i (std::out_of_range beyond the channels). */
    void startChannel (std::size_t i);

    /** Render thread. */
    void paint (SkCanvas* canvas) override;

    /** Render thread: the kind's face; the base draws none. */
    virtual void paintFace (SkCanvas*, const Data&) {}

    /** Message thread: builds the face text of `control` (its value or typed
        entry), installs it in the staging data and pushes; returns the union
        of line 1's run bounds. */
    SkRect updateValueText (NXFControl& control);

    /** Render thread: keeps the two art layers current for the data's
        language, theme and hover-marker flag; `data` null takes the newest. */
    static void loadArt (Painter& painter, const Data* data = nullptr);

    /** The transform that places `line` in the box at `origin`, scaled by s. */
    static SkMatrix placement (const TextLine& line, SkPoint origin, float boxWidth, float boxHeight, float scale);
    static void drawLine (const TextLine& line, SkCanvas* canvas, SkPoint origin, float boxWidth, float boxHeight, float scale);
    static SkRect placedBounds (const TextLine& line, SkPoint origin, float boxWidth, float boxHeight);

    /** The lock hatch of a control of `size` (width, height) whose face is
        `activeArea`, as the painter strokes it. */
    static SkPath buildHatchPath (std::array<float, 2> size, Rect activeArea);

    /** The opacity the painter draws a control with: 1, less during the tap
        flash (progress 0..1 of channel 6 while it runs) and when dimmed
        (dim 0..1); range ends are never faded by the dim. */
    static float drawOpacity (bool flashRunning, float flashProgress, float dim, bool rangeMember);

    const ParameterDescriptor* descriptor;
    float hoverAmount = 0.0f;
    struct ArtKey
    {
        std::int32_t language = 12;
        std::int32_t theme = 2;
        bool hoverMarkers = true;
        bool loaded = false;
    } artKey;
    NXDrawingLayer labelArt, backgroundArt;
    TWKDataMover<Data> mover;
    std::shared_ptr<NXDrawingJSON> drawing;
    bool hatchBuilt = false;
    bool hatchDisabled = false;
    std::atomic<bool> textDirty { false };
    SkPath hatchPath;
    std::uint32_t index;
    std::atomic<int> artLoads { 0 }; // how often the art was rebuilt (tests)
};

/** The accent colour of a theme (dark when 1, light otherwise) as opaque
    ARGB: each component clamped to 0..1, times 255, rounded to nearest
    (halves away from zero). Every control face and ring takes it from here. */
std::uint32_t accentArgb (const ParameterDescriptor& descriptor, std::int32_t theme) noexcept;

/** accentArgb as a focus ring takes its colour: the 8-bit red, green and
    blue over 255, alpha 1. */
std::array<float, 4> accentRingColour (const ParameterDescriptor& descriptor, std::int32_t theme) noexcept;

/** `argb` with its alpha multiplied by `alpha` (clamped to 0..1) and
    rounded to nearest (halves away from zero); for an opaque colour, the
    alpha becomes `alpha` × 255 so rounded. */
std::uint32_t withAlpha (std::uint32_t argb, float alpha) noexcept;

/** The colour of a control's value text: the light or dark accent for the
    slider and number faces that show it, else white; alpha 0 when `hide`. */
std::uint32_t valueTextColour (const ParameterDescriptor& descriptor, std::int32_t theme, bool hide);

/** A copy of a drawing layer, element by element. */
NXDrawingLayer copyDrawingLayer (const NXDrawingLayer& layer);

/** The outlines of a shaped blob's glyphs, at their positions, as one path. */
SkPath glyphOutlines (const SkTextBlob& blob);
} // namespace juce
