#pragma once

#include "dsp/MeterData.h"
#include "platform/skia/SkColor.h"
#include "ui/sketch/TWKSketch.h"

#include <cstdint>

/** A peak level meter: a thin bar inside the fader track of a gain control,
    on that control's own scale, so that the bar's top meets the fader at
    the same dB. The intake takes one block of doubles per payload and keeps
    the last block's peak (in dB, clamped to the gain's range); each frame
    the displayed level follows it with attack and release times, a clip
    hold rises while the peak is at or above 0 dB, and the position comes
    from the gain parameter's law. The bar is live metering content: hidden
    while metering is off.

    Threading: render thread only (construction, intake, update, drawing). */
class TWKLevelMeter : public TWKSketch
{
public:
    enum class ColorPreset
    {
        standard = 0
    };

    /** Throws std::out_of_range for a missing layer id. */
    TWKLevelMeter (std::int32_t layerId, ColorPreset preset, const SketchLayerTable& table = sketchLayerTable);
    ~TWKLevelMeter() override;

    /** Takes a SharedMeterTypes::DataArray<double>; any other payload throws
        std::bad_cast. Returns the payload's value count. */
    std::uint32_t receiveLevel (const MeterData& payload);

    void update (float dtSeconds) override;
    void wake() override;

    /** The bar's rectangle in layer pixels for the current position; empty
        when the bar has no length. Throws std::out_of_range ("array::at")
        when the record's parameter index is above 32. */
    SkRect barRect() const;

    float rangeMin = 0.0f;
    float rangeMax = 1.0f;
    bool painted = false;
    bool clampPosition = true;
    bool clipIndicator = true;
    bool ballistics = true;
    bool rawPosition = false;
    bool decibels = true;
    float barWidth = 8.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float target = 0.0f;
    float level = 0.0f;
    float clipHold = 0.0f;
    float position = 0.0f;
    float opacityTarget = 1.0f;
    float opacity = 1.0f;
    SkColor4f lightLow, lightHigh, lightClip;
    SkColor4f darkLow, darkHigh, darkClip;
    float attackMs = 10.0f;
    float releaseMs = 250.0f;

private:
    void drawFace (SkCanvas* canvas);
    bool usesParameterRange() const noexcept;
};
