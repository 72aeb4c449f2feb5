/*
 * Shows the peak of the latest audio block as a bar on a parameter's own scale. receiveLevel
 * reduces a block to a clamped target, and update moves level, clip hold, position and opacity
 * towards their goals by elapsed time. drawFace then paints barRect from the stored position
 * without advancing anything. Several blocks between two frames overwrite one another, so only the
 * last one's peak counts.
 */
#include "ui/sketch/TWKLevelMeter.h"

#include "platform/accelerate/vDSP.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "product/ParameterConversions.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "ui/sketch/LerpHSL.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double decibelsPerNeper = 8.6858896380650368; // 20 / ln 10
constexpr std::uint32_t lastParameterIndex = 32;
constexpr float clipRiseRate = 100.0f;  // per second: 10 ms towards full hold
constexpr float clipFallRate = 1.0f;    // per second: 1 s towards none
constexpr float opacityRate = 4.0f;
constexpr double opacitySnap = 0.01;
} // namespace

TWKLevelMeter::TWKLevelMeter (std::int32_t id, ColorPreset, const SketchLayerTable& table)
    : TWKSketch (id, table),
      lightLow { 0, 0, 0, 0.5f },
      lightHigh { 0, 0, 0, 0.5f },
      lightClip { 1, 0, 0, 0.5f },
      darkLow { 1, 1, 1, 0.5f },
      darkHigh { 1, 1, 1, 0.5f },
      darkClip { 1, 0.5f, 0.5f, 0.6f }
{
    if (usesParameterRange())
    {
        const auto index = static_cast<std::uint32_t> (SketchLayerFields::meteredParameter (*layerInfo));
        // Guards the range table, whose last index used here is 32; a higher index collapses the
        // range to 0.
        if (index <= lastParameterIndex)
        {
            rangeMin = kParameterRangeSpecs[index].minValue;
            rangeMax = kParameterRangeSpecs[index].maxValue;
        }
        else
        {
            rangeMin = rangeMax = 0.0f;
        }
        // Starting at the bottom of the range lets the bar rise from empty.
        target = level = rangeMin;
    }

    setDrawFunction (0, [this] (SkCanvas* c) { drawFace (c); });
}

TWKLevelMeter::~TWKLevelMeter() = default;

bool TWKLevelMeter::usesParameterRange() const noexcept
{
    return SketchLayerFields::hasParameter (*layerInfo);
}

std::uint32_t TWKLevelMeter::receiveLevel (const MeterData& payload)
{
    const auto& block = dynamic_cast<const SharedMeterTypes::DataArray<double>&> (payload);

    // An empty block keeps this 0, which becomes minus infinity in dB and is then clamped to
    // rangeMin.
    double peak = 0.0;
    if (block.count > 0)
        vDSP_maxmgvD (block.values.data(), 1, &peak, block.count);
    if (std::isnan (peak))
        peak = 0.0; // a damaged block shows as silence, not as full scale
    // Zero is handled apart from the logarithm. A peak of 0.5 gives about −6.02 dB.
    if (decibels)
        peak = peak > 0.0 ? std::log (peak) * decibelsPerNeper : -std::numeric_limits<double>::infinity();

    // Clamped to the range.
    const double low = rangeMin, high = rangeMax;
    // A peak at or above the upper bound takes rangeMax, as does any peak when the range is empty.
    if (high > std::max (peak, low))
        target = static_cast<float> (peak > low ? peak : low);
    else
        target = rangeMax;
    return block.count;
}

void TWKLevelMeter::update (float dt)
{
    if (ballistics)
    {
        // Attack applies while rising, release while falling. From −40 towards 0 with a 10 ms
        // attack, a 10 ms frame reaches about −14.7. The exponential makes the motion independent
        // of the frame rate.
        const float tau = target > level ? attackMs : releaseMs;
        level = (level - target) * std::exp (-1000.0f / tau * dt) + target;
    }
    else
    {
        level = target;
    }

    if (clipIndicator)
    {
        // Looks at target and not at the smoothed level, so a short clip registers before the bar
        // gets there. One 20 ms frame lifts the hold from 0 to about 0.86.
        if (target >= 0.0f)
            clipHold = (clipHold - 1.0f) * std::exp (-clipRiseRate * dt) + 1.0f;
        else
            clipHold = clipHold * std::exp (-clipFallRate * dt);
    }

    if (usesParameterRange() && ! rawPosition)
        position = toNormalised (static_cast<std::uint32_t> (SketchLayerFields::meteredParameter (*layerInfo)), level);
    else
        position = level;
    if (clampPosition)
        position = std::clamp (position, 0.0f, 1.0f);

    if (opacity != opacityTarget)
    {
        opacity = (opacity - opacityTarget) * std::exp (-opacityRate * dt) + opacityTarget;
        // The exponential only approaches its goal, so the last 0.01 is jumped. This lets opacity
        // become exactly 0, which the hidden test below depends on.
        if (std::fabs (static_cast<double> (opacity) - static_cast<double> (opacityTarget)) < opacitySnap)
            opacity = opacityTarget;
        for (auto& drawLayer : drawLayers)
            drawLayer.hidden = opacity == 0.0f;
        redrawAll = true;
    }

    if (! drawLayers.empty())
        drawLayers[0].state = 1;
}

void TWKLevelMeter::wake()
{
    target = level = rangeMin;
}

SkRect TWKLevelMeter::barRect() const
{
    const auto& descriptor = kParameterDescriptors.at (static_cast<std::size_t> (SketchLayerFields::meteredParameter (*layerInfo)));
    const Rect& control = descriptor.bounds;
    const Rect& track = descriptor.faceBounds;
    const Rect& layer = layerInfo->bounds;

    // Moves the track from control to layer coordinates and centres the bar in it: 8 pixels in a
    // track of 20 leave 6 on each side. A positive offsetY moves the bar up.
    const float left = control.x - layer.x + offsetX + track.x + (track.width - barWidth) / 2.0f;
    const float top = control.y - layer.y - offsetY + track.y;
    const float bottom = top + track.height;
    const float length = std::min (track.height * position, track.height);
    // Written as a negation so that a NaN length also gives an empty bar.
    if (! (length > 0.0f))
        return SkRect::MakeEmpty();
    return SkRect::MakeLTRB (left, bottom - length, left + barWidth, bottom);
}

void TWKLevelMeter::drawFace (SkCanvas* canvas)
{
    painted = true;

    SkPaint paint;
    paint.setAntiAlias (false);
    paint.setStyle (SkPaint::kFill_Style);

    const bool dark = darkTheme;
    // The position blends low into high first, then the clip hold pulls the result towards the
    // clip colour, reaching it fully at 1. Opacity scales alpha last, so a fade also covers the
    // clip colour.
    SkColor4f colour = lerpHSL (dark ? darkLow : lightLow, dark ? darkHigh : lightHigh, position);
    colour = lerpHSL (colour, dark ? darkClip : lightClip, clipHold);
    colour.fA *= opacity;
    paint.setColor (colour);

    const SkRect bar = barRect();
    if (! bar.isEmpty())
        canvas->drawRect (bar, paint);
}
