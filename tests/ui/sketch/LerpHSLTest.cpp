/*
 * Checks colour interpolation in hue, saturation and lightness, with alpha mixed linearly beside
 * them. A table of colour pairs and positions goes through lerpHSL and is compared channel by
 * channel; a separate test feeds it a position that is not a number.
 */
#include "ui/sketch/LerpHSL.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Compares within a small tolerance because the way to HSL and back rounds; the text names the
// table row that failed.
void expectColour (const SkColor4f& actual, const SkColor4f& expected, const char* what)
{
    constexpr float tolerance = 1.0e-5f;
    EXPECT_NEAR (actual.fR, expected.fR, tolerance) << what;
    EXPECT_NEAR (actual.fG, expected.fG, tolerance) << what;
    EXPECT_NEAR (actual.fB, expected.fB, tolerance) << what;
    EXPECT_NEAR (actual.fA, expected.fA, tolerance) << what;
}
} // namespace

TEST (LerpHSL, InterpolatesHueSaturationLightnessAndAlpha)
{
    const SkColor4f red { 1, 0, 0, 1 };
    const SkColor4f blue { 0, 0, 1, 1 };
    const SkColor4f magentaRed { 1, 0, 0.5f, 1 }; // hue 330°
    const SkColor4f black { 0, 0, 0, 0.5f };
    const SkColor4f white { 1, 1, 1, 0.5f };
    const SkColor4f grey { 0.5f, 0.5f, 0.5f, 1 };

    // For grey to red at 0.5, saturation goes from 0 to 0.5 while lightness stays 0.5. That puts
    // the channels 0.25 either side of the lightness, at 0.75 and 0.25. Alpha from 0.5 to 1 at
    // 0.25 gives 0.5 + 0.25 × 0.5 = 0.625.
    const struct
    {
        const char* what;
        SkColor4f a, b;
        float t;
        SkColor4f expected;
    } cases[] = {
        { "equal colours stay", red, red, 0.3f, red },
        { "ends are exact", red, blue, 0.0f, red },
        { "the other end", red, blue, 1.0f, blue },
        // Red (0°) to blue (240°) goes the short way, through 300° (magenta).
        { "short way across 0°", red, blue, 0.5f, { 1, 0, 1, 1 } },
        // 330° to 0°/360° passes 345°, not back through green.
        { "wrap from 330° towards 0°", magentaRed, red, 0.5f, { 1, 0, 0.25f, 1 } },
        // Grey to red takes red's hue: only saturation and lightness move.
        { "grey takes the colour's hue", grey, red, 0.5f, { 0.75f, 0.25f, 0.25f, 1 } },
        { "a colour to grey keeps its hue", red, grey, 0.5f, { 0.75f, 0.25f, 0.25f, 1 } },
        // The meter's light set: black to black fades nothing but alpha.
        { "alpha is linear", black, { 0, 0, 0, 1 }, 0.25f, { 0, 0, 0, 0.625f } },
        { "greys mix by lightness", black, white, 0.5f, { 0.5f, 0.5f, 0.5f, 0.5f } },
        { "the meter's dark clip", white, { 1, 0.5f, 0.5f, 0.6f }, 1.0f, { 1, 0.5f, 0.5f, 0.6f } },
    };
    for (const auto& c : cases)
        expectColour (lerpHSL (c.a, c.b, c.t), c.expected, c.what);
}

TEST (LerpHSL, ANaNPositionGivesNoColour)
{
    // Comparisons with NaN are false, so a range check alone would not catch it; the result has to
    // be NaN in all four channels, not one of the end colours.
    const SkColor4f c = lerpHSL ({ 1, 0, 0, 1 }, { 0, 0, 1, 1 }, std::nanf (""));
    EXPECT_TRUE (std::isnan (c.fR) && std::isnan (c.fG) && std::isnan (c.fB) && std::isnan (c.fA));
}
