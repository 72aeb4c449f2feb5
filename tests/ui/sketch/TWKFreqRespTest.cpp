#include "ui/sketch/TWKFreqResp.h"

#include "tests/ui/sketch/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The product's mid tilt view: 54 × 108, tilt blue in both themes.
constexpr std::int32_t tiltView = 3;
constexpr TWKRange<float> audioRange { 10.0f, 24000.0f };

bool painted (const RasterTarget& target, int x, int y)
{
    return target.at (x, y)[3] != 0;
}

/** Rows that hold paint anywhere along the row. */
std::vector<int> paintedRows (const RasterTarget& target)
{
    std::vector<int> rows;
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if (painted (target, x, y))
            {
                rows.push_back (y);
                break;
            }
    return rows;
}

/** The centre line of every horizontal line crossing column x: the
    coverage-weighted mean of the pixel centres of each run of painted rows. */
std::vector<float> lineCentres (const RasterTarget& target, int x)
{
    std::vector<float> centres;
    double weight = 0.0, sum = 0.0;
    for (int y = 0; y <= target.height; ++y)
    {
        const int alpha = y < target.height ? target.at (x, y)[3] : 0;
        if (alpha > 0)
        {
            weight += alpha;
            sum += alpha * (y + 0.5);
        }
        else if (weight > 0.0)
        {
            centres.push_back (static_cast<float> (sum / weight));
            weight = sum = 0.0;
        }
    }
    return centres;
}

/** A tilt-view-sized layer with a red light and a blue dark colour. */
const SketchLayerTable& themedTable()
{
    static const SketchLayerTable table = [] {
        auto row = testLayerRow (3, { 0, 0, 54, 108 }, true);
        row.second.colourComponents = { 1, 0, 0, 0, 0, 1 };
        return SketchLayerTable { row };
    }();
    return table;
}
} // namespace

TEST (TWKFreqResp, BuildsItsGridAndKernelFromTheResolution)
{
    TWKFreqResp view (tiltView, audioRange, 0.75f);
    ASSERT_EQ (view.numPoints, 41u);
    EXPECT_NEAR (view.frequencies[0], 10.0f, 1.0e-4f);
    EXPECT_NEAR (view.frequencies[40], 24000.0f, 0.05f);
    EXPECT_NEAR (view.frequencies[20], std::sqrt (10.0f * 24000.0f), 0.05f); // log spacing
    EXPECT_FLOAT_EQ (view.xPositions[40], 54.0f);
    EXPECT_FLOAT_EQ (view.xPositions[1], 54.0f / 40.0f);
    EXPECT_EQ (view.gridColour, (SkColor4f { 65.0f / 255 * 0.9f, 95.0f / 255 * 0.9f, 164.0f / 255 * 0.9f, 0.6f }));
    for (const auto& d : view.drawLayers)
        EXPECT_FALSE (d.live) << "the view is not metering: it draws while metering is off";

    const struct
    {
        float resolution;
        std::uint32_t points, span;
        std::vector<float> kernel;
    } cases[] = {
        { 0.75f, 41, 4, { 1 / 9.f, 2 / 9.f, 3 / 9.f, 2 / 9.f, 1 / 9.f } },
        { 0.25f, 14, 2, { 0.25f, 0.5f, 0.25f } }, // 0.5 rounds away from zero
        { 0.2f, 11, 1, { 1.0f } },                // u = 0: no smoothing
        { -0.5f, 28, 1, {} },                     // only the magnitude counts for the points
    };
    for (const auto& c : cases)
    {
        TWKFreqResp v (tiltView, audioRange, c.resolution);
        EXPECT_EQ (v.numPoints, c.points) << c.resolution;
        EXPECT_EQ (v.smoothSpan, c.span) << c.resolution;
        ASSERT_EQ (v.smoothKernel.size(), c.kernel.size()) << c.resolution;
        for (std::size_t j = 0; j < c.kernel.size(); ++j)
            EXPECT_FLOAT_EQ (v.smoothKernel[j], c.kernel[j]) << c.resolution << " element " << j;
    }
}

TEST (TWKFreqResp, MapsDecibelsToPixelsWithoutClampingAndSmoothsCausally)
{
    // Without smoothing: the range's ends are the layer's edges, beyond them
    // the curve leaves the layer.
    TWKFreqResp plain (tiltView, audioRange, 0.2f);
    plain.setDbRange ({ -6.0f, 6.0f });
    std::vector<float> values (plain.numPoints, 0.0f);
    values[0] = -6.0f;
    values[1] = 6.0f;
    values[2] = 12.0f;
    values[3] = -18.0f;
    plain.setCurve (values.data());
    EXPECT_FLOAT_EQ (plain.yValues[0], 108.0f);
    EXPECT_FLOAT_EQ (plain.yValues[1], 0.0f);
    EXPECT_FLOAT_EQ (plain.yValues[2], -54.0f);
    EXPECT_FLOAT_EQ (plain.yValues[3], 216.0f);
    EXPECT_FLOAT_EQ (plain.yValues[4], 54.0f);

    // With smoothing, point i is the kernel's mean of points i − 2u .. i, the
    // first point standing in for those before it.
    for (float resolution : { 0.25f, 0.75f, 1.5f })
    {
        TWKFreqResp view (tiltView, audioRange, resolution);
        std::vector<float> step (view.numPoints);
        for (std::uint32_t i = 0; i < view.numPoints; ++i)
            step[i] = i < view.numPoints / 2 ? -3.0f + 0.1f * static_cast<float> (i) : 9.0f;
        view.setCurve (step.data());

        const std::uint32_t width = view.smoothKernelLength;
        for (std::uint32_t i = 0; i < view.numPoints; ++i)
        {
            double expected = 0.0;
            for (std::uint32_t j = 0; j < width; ++j)
            {
                const long source = static_cast<long> (i + j) - static_cast<long> (width - 1);
                const float db = step[static_cast<std::size_t> (std::max (source, 0L))];
                expected += (54.0 - 108.0 * db / 24.0) * view.smoothKernel[j];
            }
            ASSERT_NEAR (view.yValues[i], expected, 1.0e-4) << "resolution " << resolution << " point " << i;
        }
    }
}

TEST (TWKFreqResp, RangeAndReferenceSettersRedrawOnlyOnAChange)
{
    TWKFreqResp view (tiltView, audioRange, 0.75f);
    RasterTarget target (54, 108);
    view.render (target.canvas(), false);
    for (const auto& d : view.drawLayers)
        ASSERT_EQ (d.state, 0);

    view.setDbRange ({ -12.0f, 12.0f });
    view.setReferenceDb (0.0f);
    for (const auto& d : view.drawLayers)
        EXPECT_EQ (d.state, 0) << "the same range and reference";

    view.setDbRange ({ -12.0f, 12.5f });
    EXPECT_EQ (view.drawLayers[0].state, 1);
    EXPECT_EQ (view.drawLayers[1].state, 1);
    EXPECT_EQ (view.drawLayers[2].state, 0);

    view.render (target.canvas(), false);
    view.setReferenceDb (-3.0f);
    EXPECT_EQ (view.drawLayers[0].state, 1);
    EXPECT_EQ (view.drawLayers[1].state, 1);
    EXPECT_EQ (view.drawLayers[2].state, 0);

    view.render (target.canvas(), false);
    std::vector<float> flat (view.numPoints, 0.0f);
    view.setCurve (flat.data());
    EXPECT_EQ (view.drawLayers[0].state, 0);
    EXPECT_EQ (view.drawLayers[2].state, 1);
}

TEST (TWKFreqResp, TickLinesEverySixDecibelsFromTheReferenceButNotAtIt)
{
    const struct
    {
        TWKRange<float> range;
        float reference;
        std::vector<float> lines; // y of each 1-pixel line
    } cases[] = {
        { { -5.9f, 5.9f }, 0.0f, {} },
        // ±13.5: lines at +12, +6, −6, −12 dB.
        { { -13.5f, 13.5f }, 0.0f, { 6, 30, 78, 102 } },
        // ±25.5 (a ±12 dB tilt): ±6, ±12, ±18 and ±24 dB.
        { { -25.5f, 25.5f }, 0.0f, { 3.18f, 15.88f, 28.59f, 41.29f, 66.71f, 79.41f, 92.12f, 104.82f } },
        // From a reference of −3 dB on ±12: +9, +3 and −9 dB.
        { { -12.0f, 12.0f }, -3.0f, { 13.5f, 40.5f, 94.5f } },
    };
    for (const auto& c : cases)
    {
        TWKFreqResp view (tiltView, audioRange, 0.75f);
        view.tickLinesVisible = true;
        view.setDbRange (c.range);
        view.setReferenceDb (c.reference);
        RasterTarget target (54, 108);
        view.drawTickLines (target.canvas());

        const auto centres = lineCentres (target, 27);
        ASSERT_EQ (centres.size(), c.lines.size()) << c.range.max << " from " << c.reference;
        for (std::size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR (centres[i], c.lines[i], 0.05f) << c.range.max << " from " << c.reference;
    }

    TWKFreqResp hidden (tiltView, audioRange, 0.75f);
    hidden.setDbRange ({ -13.5f, 13.5f });
    RasterTarget target (54, 108);
    hidden.drawTickLines (target.canvas());
    EXPECT_TRUE (paintedRows (target).empty()) << "tick lines are off until the product turns them on";
}

TEST (TWKFreqResp, DrawsTheDashedLineFirstAndTheCurveInTheThemesColour)
{
    TWKFreqResp view (3, audioRange, 0.75f, themedTable());
    view.meteringEnabled = false; // the view draws regardless
    RasterTarget target (54, 108);
    view.render (target.canvas(), false);

    // Before any curve only the dashed line: 1.5 pixels wide at y = 54,
    // 3 pixels on and 1.5 off.
    EXPECT_EQ (paintedRows (target), (std::vector<int> { 53, 54 }));
    int on = 0, off = 0;
    for (int x = 0; x < 54; ++x)
        (target.at (x, 53)[3] > 60 ? on : off) += 1;
    EXPECT_GT (on, 24);
    EXPECT_GT (off, 8) << "the line is dashed";
    const RGBA dash = target.at (1, 54);
    EXPECT_NEAR (dash[0], 0.9 * 0.6 * 0.75 * 255, 3.0); // 0.9 red at alpha 0.6, 3/4 coverage
    EXPECT_EQ (dash[2], 0);

    // A rising curve: −12 dB at the left edge, +12 dB at the right.
    std::vector<float> ramp (view.numPoints);
    for (std::uint32_t i = 0; i < view.numPoints; ++i)
        ramp[i] = -12.0f + 24.0f * static_cast<float> (i) / 40.0f;
    view.setCurve (ramp.data());
    for (bool dark : { false, true })
    {
        view.darkTheme = dark;
        view.redrawAll = true;
        target.canvas()->clear (SK_ColorTRANSPARENT);
        view.render (target.canvas(), false);
        view.redrawAll = false;

        // The smoothed curve trails the ramp by two points (2.7 pixels); the
        // pixel lies wholly inside the 2-pixel stroke.
        const int x = 40;
        const int y = static_cast<int> (std::floor (108.0f - 2.0f * (x + 0.5f - 2.7f)));
        const RGBA pixel = target.at (x, y);
        EXPECT_EQ (pixel, dark ? (RGBA { 0, 0, 255, 255 }) : (RGBA { 255, 0, 0, 255 })) << (dark ? "dark" : "light");
        EXPECT_FALSE (painted (target, 10, 10));
    }
}
