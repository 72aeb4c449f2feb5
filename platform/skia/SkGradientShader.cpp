/*
 * Validates a linear gradient's input and stores it as a shader with at least two stops in
 * non-decreasing order.
 */
#include "SkGradientShader.h"

#include "EffectInternals.h"

#include <algorithm>
#include <cmath>

sk_sp<SkShader> SkGradientShader::MakeLinear (const SkPoint pts[2], const SkColor colors[], const SkScalar positions[], int count,
                                              SkTileMode /*mode*/, std::uint32_t /*flags*/, const SkMatrix* localMatrix)
{
    if (pts == nullptr || colors == nullptr || count < 1 || ! pts[0].isFinite() || ! pts[1].isFinite())
        return nullptr;
    if (localMatrix != nullptr && ! localMatrix->invert (nullptr))
        return nullptr;

    auto shader = sk_make_sp<skia_effects::LinearGradient>();
    shader->start = pts[0];
    shader->end = pts[1];
    if (localMatrix != nullptr)
        shader->localMatrix = *localMatrix;

    float previous = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // Three colours get 0, 0.5 and 1; a single one is handled apart because count - 1 would be
        // a zero divisor.
        float position = count == 1 ? 0.0f : static_cast<float> (i) / static_cast<float> (count - 1);
        if (positions != nullptr)
        {
            if (! std::isfinite (positions[i]))
                return nullptr;
            // The previous stop is the lower limit, so 0.5, 0.2, 2 becomes 0.5, 0.5, 1. NaN has to
            // be refused beforehand, since clamping would let it through.
            position = std::clamp (positions[i], previous, 1.0f);
        }
        previous = position;
        shader->colours.push_back (SkColor4f::FromColor (colors[i]));
        shader->positions.push_back (position);
    }
    if (count == 1)
    {
        shader->colours.push_back (shader->colours.front());
        shader->positions.push_back (1.0f);
    }
    return shader;
}
