#pragma once

/** Internal to the drawing layer: what the shader, mask filter and image
    filter objects hold, read by the canvas when it draws with them. */

#include "SkColor.h"
#include "SkImageFilter.h"
#include "SkMaskFilter.h"
#include "SkMatrix.h"
#include "SkShader.h"

#include <vector>

namespace skia_effects
{
class LinearGradient final : public SkShader
{
public:
    SkPoint start, end;               // in the shader's space (after localMatrix)
    std::vector<SkColor4f> colours;   // unpremultiplied, at least one
    std::vector<float> positions;     // 0..1, non-decreasing, one per colour
    SkMatrix localMatrix;             // shader space → local drawing space
};

class BlurMaskFilter final : public SkMaskFilter
{
public:
    BlurMaskFilter (SkScalar s, bool respect) : sigma (s), respectCTM (respect) {}

    SkScalar sigma;
    bool respectCTM;
};

class DropShadowFilter final : public SkImageFilter
{
public:
    SkScalar dx = 0, dy = 0, sigmaX = 0, sigmaY = 0;
    SkColor colour = 0;
    sk_sp<SkImageFilter> input;
};
} // namespace skia_effects
