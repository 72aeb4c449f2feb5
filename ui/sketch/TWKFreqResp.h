#pragma once

#include "framework/TWKChecked.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkPath.h"
#include "ui/sketch/TWKSketch.h"
#include "vector/TWKArray.h"
#include "vector/TWKValueTypes.h"

#include <cstdint>

/** A visualiser layer that draws one response curve, in dB over a
    logarithmic frequency axis, across its layer rectangle: a dashed line at
    the reference level, optional solid lines every 6 dB from it, and the
    curve, each in a draw layer of its own (0, 1, 2) so that a new curve
    redraws only the curve. It knows nothing of equalisers: it is handed one
    dB value per point of its grid. Drawn also while metering is off.

    Threading: render thread only, like every layer. */
class TWKFreqResp : public TWKSketch
{
public:
    /** frequencyRange in Hz; resolution in curve points per pixel of layer
        width (its sign is ignored for the point count; a resolution at or
        below 0 turns the smoothing off). Allocates; throws std::out_of_range
        for a missing layer id. */
    TWKFreqResp (std::int32_t layerId, TWKRange<float> frequencyRange, float resolution,
                 const SketchLayerTable& table = sketchLayerTable);
    ~TWKFreqResp() override;

    /** numPoints values in dB: mapped to pixels over dbRange (values outside
        land outside the layer), smoothed by a causal triangular kernel, and
        made the new curve. Allocates only the path. */
    void setCurve (const float* valuesDb);

    /** Redraw the lines only when a bound really changed. */
    void setDbRange (TWKRange<float> range);
    void setReferenceDb (float db);

    void drawZeroLine (SkCanvas* canvas);
    void drawTickLines (SkCanvas* canvas);
    void drawCurve (SkCanvas* canvas);

    TWKChecked<SkPath> curvePath;
    bool tickLinesVisible = false;
    bool zeroLineVisible = true;
    std::uint32_t numPoints;
    SkColor4f lightColour;
    SkColor4f darkColour;
    SkColor4f gridColour;
    TWKRange<float> dbRange { -12.0f, 12.0f };
    float strokeWidth = 2.0f;
    float referenceDb = 0.0f;
    TWKArray<float> xPositions;
    TWKArray<float> frequencies;  // Hz, logarithmically spaced
    TWKArray<float> yValues;      // layer pixels
    std::uint32_t smoothKernelLength = 1;
    std::uint32_t smoothSpan = 1;  // smoothing happens from 2 on
    TWKArray<float> smoothKernel;
    TWKArray<float> smoothScratch;

private:
    void markDirty (unsigned index);
    float width() const noexcept { return layerInfo->bounds.width; }
    float height() const noexcept { return layerInfo->bounds.height; }
    float yForDb (float db) const noexcept;
};
