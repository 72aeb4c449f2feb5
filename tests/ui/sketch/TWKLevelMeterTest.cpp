/*
 * Feeds a level meter by hand and checks its numbers and pixels. A block of doubles goes in
 * through receiveLevel, which sets the target in decibels; update then moves level, clip hold,
 * opacity and position by one frame, and barRect and render turn the position into a bar. The
 * order matters, because a new block does not reach the position until update has run. Tests of
 * geometry switch ballistics off so that a single update lands on the target, while the others
 * compare each frame with an exponential.
 */
#include "ui/sketch/TWKLevelMeter.h"

#include "product/ParameterConversions.h"
#include "tests/ui/sketch/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <typeinfo>
#include <vector>

namespace
{
constexpr float frameLength = 1.0f / 60.0f;
constexpr std::int32_t midLevel = 0, sideLevel = 1;

/** One block of doubles as the DSP pushes it. */
SharedMeterTypes::DataArray<double> block (std::initializer_list<double> values)
{
    // The list has to fit in the 16 values asked for here, since the loop writes at count without
    // checking.
    SharedMeterTypes::DataArray<double> payload (16);
    for (double v : values)
        payload.values[payload.count++] = v;
    return payload;
}

/** The gains' law: −96 dB at the bottom of the track, +12 dB at the top. */
float gainLaw (float db)
{
    // The exponential turns decibels into amplitude, as 0.115129255 is ln(10)/20, and 3.9810717 is
    // the amplitude of +12 dB, so the power's base is 1 at the top. At −96 dB the power gives
    // 0.044013, which is subtracted and divided out to make the bottom 0. At 0 dB it gives 0.7068,
    // hence (0.7068 − 0.0440) / 0.9560 = 0.693.
    return (std::pow (std::exp (db * 0.115129255f) / 3.9810717f, 0.25118864f) - 0.044013035f) / 0.955987f;
}
} // namespace

TEST (TWKLevelMeter, TheTargetIsTheLastBlocksPeakInDecibelsClampedToTheGainsRange)
{
    TWKLevelMeter meter (midLevel, TWKLevelMeter::ColorPreset::standard);
    EXPECT_EQ (meter.rangeMin, -96.0f);
    EXPECT_EQ (meter.rangeMax, 12.0f);
    EXPECT_EQ (meter.target, -96.0f);
    EXPECT_EQ (meter.level, -96.0f);

    const struct
    {
        std::vector<double> values;
        float target;
    } cases[] = {
        { { 0.0, 0.0, 0.0 }, -96.0f },       // silence is the bottom of the range
        { {}, -96.0f },                      // so is an empty block
        { { 0.25, -1.0, 0.5 }, 0.0f },       // the magnitude counts: full scale is 0 dB
        { { 2.0 }, 6.0206f },
        { { -8.0 }, 12.0f },                 // above the range: its top
        { { 1.0e-3 }, -60.0f },
        { { 1.0e-6 }, -96.0f },              // −120 dB: below the range
        { { NAN, 0.5 }, -96.0f },            // a damaged block reads as silence
    };
    for (const auto& c : cases)
    {
        SharedMeterTypes::DataArray<double> payload (8);
        for (double v : c.values)
            payload.values[payload.count++] = v;
        // The return value is the number of values consumed, and it stays the full count even for
        // the block with NAN in it.
        EXPECT_EQ (meter.receiveLevel (payload), c.values.size());
        EXPECT_NEAR (meter.target, c.target, 1.0e-3f) << (c.values.empty() ? 0.0 : c.values[0]);
    }

    // Two payloads before one frame: only the second counts.
    meter.receiveLevel (block ({ 1.0 }));
    meter.receiveLevel (block ({ 1.0e-3 }));
    EXPECT_NEAR (meter.target, -60.0f, 1.0e-3f);

    // A payload of another meter type is refused at run time with an exception rather than
    // ignored.
    SharedMeterTypes::TWKAudioBufferMeter<float> audio (2, 16);
    EXPECT_THROW (meter.receiveLevel (audio), std::bad_cast);
}

TEST (TWKLevelMeter, BallisticsAndClipHoldFollowTheirClosedForms)
{
    TWKLevelMeter meter (midLevel, TWKLevelMeter::ColorPreset::standard);
    meter.receiveLevel (block ({ 1.0 })); // 0 dB: rising, and clipping
    for (int n = 1; n <= 6; ++n)
    {
        meter.update (frameLength);
        // Equal frames multiply their decay factors, so n updates must equal one exponential over
        // n frames. With a 10 ms time constant the first frame leaves exp(−1.667) = 0.189 of the
        // distance: the level is about −18.1 dB and the clip hold 0.811.
        const double rise = std::exp (-1000.0 / 10.0 * frameLength * n);
        EXPECT_NEAR (meter.level, -96.0 * rise, 1.0e-3) << "frame " << n;
        EXPECT_NEAR (meter.clipHold, 1.0 - std::exp (-100.0 * frameLength * n), 1.0e-5) << "frame " << n;
        EXPECT_NEAR (meter.position, gainLaw (meter.level), 1.0e-6) << "frame " << n;
    }

    // Settled at 0 dB: the bar meets the Mid Gain fader's 0 dB position.
    for (int n = 0; n < 60; ++n)
        meter.update (frameLength);
    EXPECT_NEAR (meter.position, 0.693f, 1.0e-3f);
    EXPECT_NEAR (meter.position, toNormalised (1, 0.0f), 1.0e-6f);

    // Falling to −60 dB: 250 ms release; the clip hold decays over 1 s.
    const float startLevel = meter.level, startHold = meter.clipHold;
    // The start values are taken before this call because the level is only nearly at 0 dB. After
    // 30 frames, half a second, exp(−2) = 0.135 of the 60 dB remains, which puts the level near
    // −51.9 dB, while the clip hold has fallen to 0.61 of its start.
    meter.receiveLevel (block ({ 1.0e-3 }));
    for (int n = 1; n <= 30; ++n)
    {
        meter.update (frameLength);
        const double fall = std::exp (-1000.0 / 250.0 * frameLength * n);
        EXPECT_NEAR (meter.level, -60.0 + (startLevel + 60.0) * fall, 1.0e-3) << "frame " << n;
        EXPECT_NEAR (meter.clipHold, startHold * std::exp (-1.0 * frameLength * n), 1.0e-5) << "frame " << n;
    }
    // Ten seconds are 40 release time constants, so what is left of the fall is far below the
    // tolerance.
    for (int n = 0; n < 600; ++n)
        meter.update (frameLength);
    EXPECT_NEAR (meter.position, 0.084f, 1.0e-3f);
}

TEST (TWKLevelMeter, ThePositionFollowsTheGainLawOfEitherChannel)
{
    for (std::int32_t layer : { midLevel, sideLevel })
        for (double peak : { 1.0, 2.0, 8.0, 1.0e-3, 0.0 })
        {
            TWKLevelMeter meter (layer, TWKLevelMeter::ColorPreset::standard);
            // Without ballistics one update takes the level straight to the target, so the
            // position depends on the peak alone.
            meter.ballistics = false;
            meter.receiveLevel (block ({ peak }));
            meter.update (frameLength);
            // Zero is handled apart because its logarithm is minus infinity; a peak of 8 would be
            // 18.06 dB and is cut to 12.
            const float db = peak > 0.0 ? std::min (20.0f * std::log10 (static_cast<float> (peak)), 12.0f) : -96.0f;
            EXPECT_NEAR (meter.position, std::clamp (gainLaw (db), 0.0f, 1.0f), 1.0e-5f) << "layer " << layer << ", peak " << peak;
        }

    const struct
    {
        double peak;
        float position;
    } landmarks[] = { { 2.0, 0.833f }, { 8.0, 1.0f }, { 0.0, 0.0f } };
    for (const auto& l : landmarks)
    {
        TWKLevelMeter meter (sideLevel, TWKLevelMeter::ColorPreset::standard);
        meter.ballistics = false;
        meter.receiveLevel (block ({ l.peak }));
        meter.update (frameLength);
        EXPECT_NEAR (meter.position, l.position, 1.0e-3f) << l.peak;
    }
}

TEST (TWKLevelMeter, TheBarStandsInTheFaderTrackBesideItsTwin)
{
    const struct
    {
        std::int32_t layer;
        float offsetX;
        // Left edge: half the track width, plus the offset, minus half of the 8 pixel bar. For the
        // middle layer that is 97 / 2 − 4 − 4 = 40.5, and for the side layer 98 / 2 − 4 − 4 = 41.
        float left;
    } cases[] = {
        { midLevel, -4.0f, 40.5f },  // before processing, 4 pixels left of the centre line
        { midLevel, 4.0f, 48.5f },   // after processing, 4 pixels right
        { sideLevel, -4.0f, 41.0f }, // the side control's track is 98 wide
        { sideLevel, 4.0f, 49.0f },
    };
    for (const auto& c : cases)
    {
        TWKLevelMeter meter (c.layer, TWKLevelMeter::ColorPreset::standard);
        meter.offsetX = c.offsetX;
        meter.ballistics = false;
        EXPECT_TRUE (meter.barRect().isEmpty()) << "no bar before any level";

        meter.receiveLevel (block ({ 1.0 }));
        meter.update (frameLength);
        const SkRect bar = meter.barRect();
        EXPECT_FLOAT_EQ (bar.fLeft, c.left);
        EXPECT_FLOAT_EQ (bar.fRight, c.left + 8.0f);
        EXPECT_FLOAT_EQ (bar.fBottom, 158.0f);
        // The track runs from 158 at the bottom up to 18, so 0 dB at 0.693 puts the top edge near
        // 60.9.
        EXPECT_NEAR (bar.fTop, 158.0f - 140.0f * toNormalised (1, 0.0f), 1.0e-4f); // 97 of 140 pixels

        meter.receiveLevel (block ({ 8.0 }));
        meter.update (frameLength);
        EXPECT_FLOAT_EQ (meter.barRect().fTop, 18.0f) << "never above the track";
    }

    // The table is a static inside the lambda because the meter keeps a pointer to its layer
    // record, which must outlive it.
    TWKLevelMeter noParameter (4, TWKLevelMeter::ColorPreset::standard, [] () -> const SketchLayerTable& {
        static const SketchLayerTable table = [] {
            auto row = testLayerRow (4, { 0, 0, 10, 10 }, true, false, 0, true);
            row.second.a = 40;
            return SketchLayerTable { row };
        }();
        return table;
    }());
    // Construction succeeds for this record with an empty range; the exception comes later, when
    // the bar's rectangle is asked for.
    EXPECT_EQ (noParameter.rangeMin, 0.0f);
    EXPECT_EQ (noParameter.rangeMax, 0.0f);
    EXPECT_THROW (noParameter.barRect(), std::out_of_range);
}

TEST (TWKLevelMeter, DrawsItsBarInEitherThemeAndOnlyWhileMetering)
{
    const struct
    {
        bool dark;
        double peak;
        RGBA inside; // premultiplied
    } cases[] = {
        { false, 0.1, { 0, 0, 0, 128 } },     // black at alpha 0.5
        { true, 0.1, { 128, 128, 128, 128 } }, // white at alpha 0.5
        { false, 1.0, { 128, 0, 0, 128 } },   // settled clip: red at 0.5
        { true, 1.0, { 153, 77, 77, 153 } },  // settled clip: light red at 0.6
    };
    for (const auto& c : cases)
    {
        TWKLevelMeter meter (midLevel, TWKLevelMeter::ColorPreset::standard);
        meter.darkTheme = c.dark;
        meter.offsetX = 4.0f;
        meter.receiveLevel (block ({ c.peak }));
        // Two seconds let both the level and the clip hold settle, so the colours below are end
        // states and not a blend.
        for (int n = 0; n < 120; ++n)
            meter.update (frameLength);

        RasterTarget target (97, 176);
        meter.render (target.canvas(), false);
        EXPECT_TRUE (meter.painted);
        const SkRect bar = meter.barRect();
        // Row 150 is close to the bar's foot at 158, so it is covered at −20 dB too, where the top
        // edge is near 106.4.
        const RGBA inside = target.at (52, 150);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (inside[i], c.inside[i], 2) << (c.dark ? "dark " : "light ") << c.peak << " channel " << i;
        EXPECT_EQ (target.at (47, 150)[3], 0) << "left of the bar";
        EXPECT_EQ (target.at (57, 150)[3], 0) << "right of the bar";
        // The top edge usually falls inside a pixel row, which is then partly covered. Looking one
        // row above and one below the truncated edge avoids it: rows 105 and 107 for an edge at
        // 106.4.
        EXPECT_EQ (target.at (52, static_cast<int> (bar.fTop) - 1)[3], 0) << "above the bar";
        EXPECT_NE (target.at (52, static_cast<int> (bar.fTop) + 1)[3], 0);
    }

    // The before-processing twin at half opacity.
    TWKLevelMeter before (midLevel, TWKLevelMeter::ColorPreset::standard);
    // Setting both values keeps update from starting a fade. Half opacity on the bar's own 0.5
    // gives 0.25 × 255, about 64.
    before.opacity = before.opacityTarget = 0.5f;
    before.offsetX = -4.0f;
    before.receiveLevel (block ({ 0.1 }));
    before.update (frameLength);
    RasterTarget target (97, 176);
    before.render (target.canvas(), false);
    EXPECT_NEAR (target.at (44, 157)[3], 64, 1);
    EXPECT_EQ (target.at (52, 157)[3], 0);

    // Metering off hides the bar at once; on again, it starts from the bottom.
    before.meteringEnabled = false;
    before.update (frameLength);
    // Rendering draws over what the canvas holds, so the old bar must be wiped before its absence
    // can be checked.
    target.canvas()->clear (SK_ColorTRANSPARENT);
    before.render (target.canvas(), false);
    EXPECT_EQ (target.at (44, 157)[3], 0);

    before.meteringEnabled = true;
    before.wake();
    EXPECT_EQ (before.target, -96.0f);
    EXPECT_EQ (before.level, -96.0f);
    before.update (frameLength);
    EXPECT_NEAR (before.position, 0.0f, 1.0e-6f);
}

TEST (TWKLevelMeter, OpacityEasesToItsTargetAndHidesAtZero)
{
    TWKLevelMeter meter (midLevel, TWKLevelMeter::ColorPreset::standard);
    meter.opacityTarget = 0.0f;
    int frames = 0;
    // The limit of 100 frames ends the loop if the opacity fails to reach zero exactly.
    while (meter.opacity != 0.0f && frames < 100)
    {
        // Cleared before each update, so the check below shows that every fading frame asks for a
        // full redraw by itself.
        meter.redrawAll = false;
        meter.update (frameLength);
        ++frames;
        EXPECT_TRUE (meter.redrawAll);
        if (meter.opacity != 0.0f)
        {
            EXPECT_NEAR (meter.opacity, std::exp (-4.0 * frameLength * frames), 1.0e-5);
        }
    }
    // exp (−4 t) < 0.01 from t = 1.15 s: the 70th frame snaps to the target.
    EXPECT_EQ (frames, 70);
    EXPECT_TRUE (meter.drawLayers[0].hidden);

    meter.redrawAll = false;
    meter.update (frameLength);
    EXPECT_FALSE (meter.redrawAll) << "no fade once settled";
}
