/*
 * Strokes one dB curve over a logarithmic frequency axis, with a dashed reference line and
 * optional tick lines behind it. The constructor fixes the point grid and the smoothing kernel;
 * after that setCurve turns dB values into layer pixels, smooths them and stores a finished path.
 * The setters only store a value and mark draw layers for redrawing, and the draw functions read
 * that stored state without changing it. The curve is mapped with the dB range in force when
 * setCurve runs, so a new range has to be set before the values that should use it.
 */
#include "ui/sketch/TWKFreqResp.h"

#include "platform/accelerate/vDSP.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkPaint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
enum DrawLayer : unsigned
{
    zeroLine = 0,
    tickLines = 1,
    curve = 2
};

constexpr float tickStepDb = 6.0f;

std::uint32_t pointCountFor (float resolution, float width) noexcept
{
    return static_cast<std::uint32_t> (std::fabs (resolution) * width) + 1u;
}

// Half the kernel's span: the smoothing reaches u points on either side of
// its centre (2u points back, as it is causal).
std::uint32_t smoothingReach (float resolution) noexcept
{
    return resolution > 0.0f ? static_cast<std::uint32_t> (std::round (2.0f * resolution)) : 0u;
}

SkColor4f opaque (const std::array<float, 3>& rgb) noexcept
{
    return { rgb[0], rgb[1], rgb[2], 1.0f };
}
} // namespace

TWKFreqResp::TWKFreqResp (std::int32_t id, TWKRange<float> frequencyRange, float resolution, const SketchLayerTable& table)
    : TWKSketch (id, table),
      numPoints (pointCountFor (resolution, layerInfo->bounds.width)),
      lightColour (opaque (SketchLayerFields::lightColour (*layerInfo))),
      darkColour (opaque (SketchLayerFields::darkColour (*layerInfo))),
      xPositions (numPoints, true),
      frequencies (numPoints, true),
      yValues (numPoints, true)
{
    setDrawLayerCount (3);
    setDrawFunction (zeroLine, [this] (SkCanvas* c) { drawZeroLine (c); });
    drawLayers[zeroLine].live = false;
    setDrawFunction (tickLines, [this] (SkCanvas* c) { drawTickLines (c); });
    drawLayers[tickLines].live = false;
    setDrawFunction (curve, [this] (SkCanvas* c) { drawCurve (c); });
    drawLayers[curve].live = false;

    gridColour = { lightColour.fR * 0.9f, lightColour.fG * 0.9f, lightColour.fB * 0.9f, 0.6f };

    // Equal steps in the logarithm give equal ratios in Hz: from 20 to 20000 Hz the middle point
    // lies near 632 Hz. Both bounds must be above zero.
    const float lowLog = std::log (frequencyRange.min);
    const float highLog = std::log (frequencyRange.max);
    // Number of intervals, held at 1 or more so that a single-point grid does not divide by zero
    // here or in the ramp step below.
    const float last = static_cast<float> (std::max (numPoints, 2u) - 1u);
    for (std::uint32_t i = 0; i < numPoints; ++i)
        frequencies[i] = std::max (std::exp (lowLog + static_cast<float> (i) / last * (highLog - lowLog)), 1.0f);

    const float start = 0.0f;
    const float step = width() / last;
    vDSP_vramp (&start, &step, xPositions.data(), 1, numPoints);

    setReferenceDb (0.0f);

    const std::uint32_t u = smoothingReach (resolution);
    if (resolution > 0.0f)
    {
        // A reach of 0 leaves the span at 1, which setCurve takes as no smoothing.
        smoothSpan = u == 0 ? 1u : 2u * u;
        smoothKernelLength = 2u * u + 1u;
        smoothKernel = TWKArray<float> (smoothKernelLength, true);
        smoothScratch = TWKArray<float> (numPoints + 2u * u, true);
        // The triangular weights 1, 2 … u+1 … 2, 1 add up to (u+1)², so dividing by it gives unit
        // gain and a flat curve stays at its height. For u = 1 the kernel is 1/4, 2/4, 1/4.
        const float norm = static_cast<float> ((u + 1u) * (u + 1u));
        for (std::uint32_t j = 0; j < smoothKernelLength; ++j)
            smoothKernel[j] = static_cast<float> (std::min (j + 1u, 2u * u + 1u - j)) / norm;
    }
}

TWKFreqResp::~TWKFreqResp() = default;

void TWKFreqResp::markDirty (unsigned index)
{
    if (index < drawLayers.size())
        drawLayers[index].state = 1;
}

float TWKFreqResp::yForDb (float db) const noexcept
{
    // Pixels grow downwards, so the range's maximum lands on 0 and its minimum on the full height.
    // With −12 to 12 dB over 240 pixels, 6 dB gives 60. The two bounds must differ.
    const float h = height();
    return h - h * (db - dbRange.min) / (dbRange.max - dbRange.min);
}

void TWKFreqResp::setCurve (const float* valuesDb)
{
    const float h = height();
    const float scale = -h / (dbRange.max - dbRange.min);
    const float offset = -dbRange.min * scale + h;
    // y = (v − min) × scale + h, as one multiply-add per point.
    vDSP_vsmsa (valuesDb, 1, &scale, &offset, yValues.data(), 1, numPoints);

    if (smoothSpan >= 2)
    {
        // Points before the first take its value: the curve starts level.
        const std::uint32_t pad = smoothKernelLength - 1u;
        // The convolution reads numPoints + pad values and writes back into yValues, hence the
        // separate scratch copy. Output i weighs inputs i − 2u to i, so the drawn curve lags by u
        // points.
        std::fill_n (smoothScratch.data(), pad, yValues[0]);
        std::copy_n (yValues.data(), numPoints, smoothScratch.data() + pad);
        vDSP_conv (smoothScratch.data(), 1, smoothKernel.data(), 1, yValues.data(), 1, numPoints, smoothKernelLength);
    }

    SkPath path;
    path.moveTo (xPositions[0], yValues[0]);
    for (std::uint32_t i = 1; i < numPoints; ++i)
        path.lineTo (xPositions[i], yValues[i]);
    curvePath = std::move (path);

    markDirty (curve);
}

void TWKFreqResp::setDbRange (TWKRange<float> range)
{
    if (range.min == dbRange.min && range.max == dbRange.max)
        return;
    // The curve layer is not marked: its path is already in pixels and keeps the former range
    // until the next setCurve.
    dbRange = range;
    markDirty (zeroLine);
    markDirty (tickLines);
}

void TWKFreqResp::setReferenceDb (float db)
{
    if (db == referenceDb)
        return;
    referenceDb = db;
    markDirty (zeroLine);
    markDirty (tickLines);
}

void TWKFreqResp::drawZeroLine (SkCanvas* canvas)
{
    if (! zeroLineVisible)
        return;

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setColor (gridColour);
    // Half a pixel thinner than the curve, but never below 0.5.
    paint.setStrokeWidth (std::max (strokeWidth - 0.5f, 0.5f));
    const SkScalar dashes[] = { 3.0f, 1.5f };
    paint.setPathEffect (SkDashPathEffect::Make (dashes, 2, 0.0f));

    const float y = yForDb (referenceDb);
    canvas->drawLine (0.0f, y, width(), y, paint);
}

void TWKFreqResp::drawTickLines (SkCanvas* canvas)
{
    if (! tickLinesVisible)
        return;

    const float h = height();
    // Whole multiples of 6 dB from the reference that fall inside the range. For −12 to 12 dB and
    // a reference of 3, k runs from −2 to 1, which gives lines at −9, −3 and 9 once k = 0 is
    // skipped.
    const int lowest = static_cast<int> (std::ceil ((dbRange.min - referenceDb) / tickStepDb));
    const int highest = static_cast<int> (std::floor ((dbRange.max - referenceDb) / tickStepDb));

    std::vector<SkPoint> segments;
    for (int k = lowest; k <= highest; ++k)
    {
        if (k == 0)
            continue; // the dashed line marks the reference
        const float y = yForDb (tickStepDb * static_cast<float> (k) + referenceDb);
        // Catches a line that rounding has pushed just past the layer's edge.
        if (y >= 0.0f && y <= h)
        {
            segments.push_back ({ 0.0f, y });
            segments.push_back ({ width(), y });
        }
    }
    if (segments.empty())
        return;

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setColor (gridColour);
    paint.setStrokeWidth (1.0f);
    // In line mode the points are taken in pairs, so each tick must push exactly two.
    canvas->drawPoints (SkCanvas::kLines_PointMode, segments.size(), segments.data(), paint);
}

void TWKFreqResp::drawCurve (SkCanvas* canvas)
{
    if (! curvePath.isValid())
        return;

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setStrokeWidth (strokeWidth);
    paint.setColor (darkTheme ? darkColour : lightColour);
    paint.setStrokeJoin (SkPaint::kRound_Join);
    canvas->drawPath (curvePath.get(), paint);
}
