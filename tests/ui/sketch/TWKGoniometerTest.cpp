#include "ui/sketch/TWKGoniometer.h"

#include "tests/ui/sketch/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace
{
constexpr float frame = 1.0f / 60.0f;
constexpr std::int32_t goniometerLayer = 2; // 54 × 54
constexpr float centre = 27.0f;
constexpr double twoPi = 6.283185307179586;

NXSketchAudioParams params (int block, double rate)
{
    NXSketchAudioParams p;
    p.processingBlockSize = p.maxBlockSize = block;
    p.processingRate = p.sampleRate = rate;
    p.numInputChannels = p.numOutputChannels = 2;
    return p;
}

/** Feeds a goniometer blocks of a stereo signal given per sample index, as
    the hub's drain would. */
struct Feeder
{
    explicit Feeder (TWKGoniometer& g, std::uint32_t channels = 2)
        : gonio (g), payload (channels, g.blockLength)
    {
    }

    void push (std::uint32_t blocks)
    {
        for (std::uint32_t b = 0; b < blocks; ++b)
        {
            for (std::uint32_t i = 0; i < gonio.blockLength; ++i, ++sample)
                for (std::uint32_t c = 0; c < payload.buffer.numChannels; ++c)
                    payload.buffer[c][i] = signal (c, sample);
            payload.numFrames = gonio.blockLength;
            gonio.receiveAudio (payload);
        }
    }

    /** A whole window of the signal, then one frame: every point is new. */
    void freshFrame()
    {
        push (gonio.windowLength / gonio.blockLength);
        gonio.update (frame);
    }

    /** One frame of audio (whole blocks, at least one frame's worth), then
        one update. */
    void nextFrame()
    {
        push ((800 + gonio.blockLength - 1) / gonio.blockLength);
        gonio.update (frame);
    }

    TWKGoniometer& gonio;
    SharedMeterTypes::TWKAudioBufferMeter<float> payload;
    std::function<float (std::uint32_t channel, std::uint64_t sample)> signal = [] (std::uint32_t, std::uint64_t) { return 0.0f; };
    std::uint64_t sample = 0;
};

std::function<float (std::uint32_t, std::uint64_t)> sine (float left, float right, double hz = 997.0)
{
    return [=] (std::uint32_t c, std::uint64_t n) {
        return static_cast<float> (std::sin (twoPi * hz * static_cast<double> (n) / 48000.0)) * (c == 0 ? left : right);
    };
}

/** The largest distance of the frame's points from the centre, in
    half-widths. */
float figureSize (const TWKGoniometer& g)
{
    float size = 0.0f;
    for (std::uint32_t i = 0; i < g.pointCount; ++i)
        size = std::max (size, std::hypot (g.sideValues[i], g.midValues[i]));
    return size;
}
} // namespace

TEST (TWKGoniometer, TheWindowIsWholeBlocksOfAtLeastAThirtiethOfASecond)
{
    const struct
    {
        int block;
        double rate;
        std::uint32_t window;
    } cases[] = {
        { 256, 48000, 1792 },
        { 512, 44100, 1536 },
        { 64, 48000, 1600 },    // 48000 / 30 is exactly 25 blocks of 64
        { 256, 46080, 1536 },   // an exact multiple of 30 × 256
        { 1024, 48000, 2048 },
        { 4096, 96000, 4096 },  // one block is more than enough
        { 256, 0.0, 256 },      // never less than a block
    };
    for (const auto& c : cases)
    {
        TWKGoniometer g (goniometerLayer, params (c.block, c.rate));
        EXPECT_EQ (g.windowLength, c.window) << c.block << " at " << c.rate;
        EXPECT_EQ (g.points.size(), 2 * c.window);
        EXPECT_EQ (g.ring.length, c.window);
    }
    EXPECT_EQ (TWKGoniometer (goniometerLayer, params (0, 48000)).windowLength, 0u);
}

TEST (TWKGoniometer, AFrameWaitsForEnoughNewSamples)
{
    TWKGoniometer g (goniometerLayer, params (256, 48000)); // window 1792, 800 samples a frame
    RasterTarget target (54, 54);
    g.render (target.canvas(), false);

    g.readOffset = 1792 - 800;
    g.update (frame);
    EXPECT_EQ (g.readOffset, 1792);
    EXPECT_EQ (g.pointCount, 800u);
    EXPECT_EQ (g.drawLayers[3].state, 1);

    g.render (target.canvas(), false);
    g.pointCount = 0;
    g.readOffset = 1792 - 800 + 1;
    g.update (frame);
    EXPECT_EQ (g.readOffset, 1792 - 800 + 1) << "one sample short: the frame is skipped";
    EXPECT_EQ (g.pointCount, 0u);
    EXPECT_EQ (g.drawLayers[3].state, 0);

    // A payload longer than what is unread brings the offset to 0, not below.
    Feeder feeder (g);
    feeder.push (1);
    EXPECT_EQ (g.readOffset, 993 - 256);
    feeder.push (4);
    EXPECT_EQ (g.readOffset, 0);

    SharedMeterTypes::DataArray<double> levels (4);
    EXPECT_THROW (g.receiveAudio (levels), std::bad_cast);
}

TEST (TWKGoniometer, SignalsLieOnTheirAxesAndDiagonals)
{
    const struct
    {
        const char* what;
        float left, right;
        std::uint32_t channels;
        // Expected relation of a point's offsets from the centre (dx, dy).
        std::function<bool (float dx, float dy)> onLine;
    } cases[] = {
        { "mono: vertical", 0.5f, 0.5f, 2, [] (float dx, float) { return std::fabs (dx) < 1.0e-4f; } },
        { "one channel to both: vertical", 0.5f, 0.0f, 1, [] (float dx, float) { return std::fabs (dx) < 1.0e-4f; } },
        { "opposite phase: horizontal", 0.5f, -0.5f, 2, [] (float, float dy) { return std::fabs (dy) < 1.0e-4f; } },
        // Left alone: up-left to down-right, dx = dy.
        { "left only", 0.5f, 0.0f, 2, [] (float dx, float dy) { return std::fabs (dx - dy) < 1.0e-4f; } },
        // Right alone: up-right to down-left, dx = −dy.
        { "right only", 0.0f, 0.5f, 2, [] (float dx, float dy) { return std::fabs (dx + dy) < 1.0e-4f; } },
    };
    for (const auto& c : cases)
    {
        TWKGoniometer g (goniometerLayer, params (256, 48000));
        Feeder feeder (g, c.channels);
        feeder.signal = sine (c.left, c.right);
        feeder.freshFrame();
        ASSERT_EQ (g.pointCount, 800u);
        EXPECT_FALSE (g.silent);
        bool sawUpLeft = false;
        for (std::uint32_t i = 0; i < g.pointCount; ++i)
        {
            const float dx = g.points[2 * i] - centre, dy = g.points[2 * i + 1] - centre;
            ASSERT_TRUE (c.onLine (dx, dy)) << c.what << ": point " << i << " at " << dx << ", " << dy;
            sawUpLeft = sawUpLeft || (dx < -1.0f && dy < -1.0f);
        }
        if (std::string (c.what) == "left only")
        {
            EXPECT_TRUE (sawUpLeft) << "a positive left sample goes towards the top-left corner";
        }
    }
}

TEST (TWKGoniometer, TheGainSettlesTheFigureAtOneSizeDownToItsFloor)
{
    const struct
    {
        float left, right, size;
    } cases[] = {
        { 1.0f, 1.0f, 0.891f },     // full scale: 0.63 × √2 of the half-width
        { 0.1f, 0.0f, 0.891f },
        { 0.01f, -0.01f, 0.891f },
        { 0.001f, 0.0f, 0.158f },   // −60 dB: below the floor the gain stays at 112
    };
    for (const auto& c : cases)
    {
        TWKGoniometer g (goniometerLayer, params (256, 48000));
        Feeder feeder (g);
        feeder.signal = sine (c.left, c.right);
        g.gain = 0.63f / std::max (0.0056234132f, std::hypot (c.left, c.right)) * 1.5f;
        for (int n = 0; n < 60; ++n)
            feeder.nextFrame();
        EXPECT_NEAR (figureSize (g), c.size, 0.01f) << c.left << ", " << c.right;
    }
}

TEST (TWKGoniometer, TheGainFallsFastAndRisesSlowly)
{
    TWKGoniometer g (goniometerLayer, params (256, 48000));
    Feeder feeder (g);
    const auto dc = [&feeder] (float level) {
        feeder.signal = [level] (std::uint32_t, std::uint64_t) { return level; };
    };

    // The closed form with the per-sample factor as the goniometer rounds it
    // (single precision, so the slow rise's factor is off by a fraction of a
    // percent in its distance from 1).
    const auto perFrame = [] (float rate, int frames) {
        const float k = std::exp (frame * rate / 800.0f);
        return std::pow (static_cast<double> (k), 800.0 * frames);
    };

    // Loud after quiet: 20 ms time constant, per frame exp (−50 / 60).
    dc (1.0f);
    const float loudTarget = 0.63f / std::sqrt (2.0f);
    const float start = 50.0f;
    g.gain = start;
    feeder.freshFrame();
    for (int n = 1; n <= 5; ++n)
    {
        const double expected = loudTarget + (start - loudTarget) * perFrame (-50.0f, n);
        EXPECT_NEAR (g.gain, expected, expected * 1.0e-4) << "frame " << n;
        feeder.nextFrame();
    }

    // Quiet after loud: 2 s time constant.
    dc (0.01f);
    const float quietTarget = 0.63f / (0.01f * std::sqrt (2.0f));
    const float from = g.gain;
    feeder.freshFrame();
    for (int n = 1; n <= 30; ++n)
    {
        const double expected = quietTarget + (from - quietTarget) * perFrame (-0.5f, n);
        EXPECT_NEAR (g.gain, expected, expected * 1.0e-4) << "frame " << n;
        feeder.nextFrame();
    }
}

TEST (TWKGoniometer, SilenceIsEveryPointWithinMinus96DecibelsOfTheCentre)
{
    TWKGoniometer g (goniometerLayer, params (256, 48000));
    Feeder feeder (g);
    feeder.signal = [] (std::uint32_t, std::uint64_t) { return 1.0e-8f; };
    feeder.freshFrame();
    EXPECT_TRUE (g.silent);

    // One sample that reaches past the threshold is enough to draw.
    feeder.signal = [] (std::uint32_t c, std::uint64_t n) { return c == 0 && n % 800 == 5 ? 1.0e-6f : 0.0f; };
    g.gain = 112.0f;
    feeder.freshFrame();
    EXPECT_FALSE (g.silent);
}

TEST (TWKGoniometer, DrawsTheCrosshairUnderATraceThatFadesAndShrinks)
{
    TWKGoniometer g (goniometerLayer, params (256, 48000));
    EXPECT_EQ (g.fillColour, (SkColor4f { 1, 1, 1, 0.2f }));
    EXPECT_FALSE (g.drawLayers[0].live);
    EXPECT_TRUE (g.drawLayers[3].live);

    RasterTarget target (54, 54);
    const auto renderFrame = [&] {
        target.canvas()->clear (SK_ColorTRANSPARENT);
        g.render (target.canvas(), false);
    };
    renderFrame();

    // The crosshair: white at alpha 0.2, a 1-pixel line on the centre lines.
    const auto alpha = [&] (int x, int y) { return static_cast<int> (target.at (x, y)[3]); };
    EXPECT_NEAR (alpha (5, 26) + alpha (5, 27), 51, 2);
    EXPECT_NEAR (alpha (26, 5) + alpha (27, 5), 51, 2);
    EXPECT_EQ (alpha (5, 5), 0);
    EXPECT_EQ (alpha (45, 10), 0);

    // Left only: dots along the top-left to bottom-right diagonal.
    Feeder feeder (g);
    feeder.signal = sine (0.7f, 0.0f);
    g.gain = 0.63f / 0.7f;
    feeder.freshFrame();
    renderFrame();
    EXPECT_GT (alpha (10, 10), 200) << "the trace's dots";
    EXPECT_LT (alpha (44, 10), 60) << "off the diagonal only the crosshair";
    ASSERT_NE (g.snapshot, nullptr);

    // Then silence: the dots are gone, the trail fades by 0.7 a frame and
    // shrinks towards the centre.
    feeder.signal = sine (0.0f, 0.0f);
    int previous = alpha (10, 10);
    for (int n = 1; n <= 4; ++n)
    {
        feeder.freshFrame();
        ASSERT_TRUE (g.silent);
        renderFrame();
        const int now = alpha (10, 10);
        EXPECT_LE (now, previous * 0.7 + 3) << "frame " << n;
        EXPECT_GT (now, previous * 0.4) << "frame " << n;
        previous = now;
    }

    // Without the old image after a release, nothing but the crosshair.
    g.releaseGraphics();
    EXPECT_EQ (g.snapshot, nullptr);
    g.redrawAll = true; // as the sketch base asks after rebuilding surfaces
    feeder.freshFrame();
    renderFrame();
    EXPECT_EQ (alpha (10, 10), 0);
    EXPECT_NEAR (alpha (5, 26) + alpha (5, 27), 51, 2);
}

TEST (TWKGoniometer, MeteringOffLeavesTheCrosshairAndWakeRestartsFromSilence)
{
    TWKGoniometer g (goniometerLayer, params (256, 48000));
    Feeder feeder (g);
    feeder.signal = sine (0.7f, 0.0f);
    feeder.freshFrame();

    g.meteringEnabled = false;
    RasterTarget target (54, 54);
    g.render (target.canvas(), false);
    EXPECT_EQ (target.at (10, 10)[3], 0);
    EXPECT_GT (target.at (5, 26)[3], 0);

    g.wake();
    EXPECT_EQ (g.readOffset, 0);
    EXPECT_EQ (g.ring.fillLevel, g.windowLength);
    g.update (frame);
    EXPECT_TRUE (g.silent) << "the window is zeros again";

    EXPECT_TRUE (g.hitTest (10.0f, 20.0f));
    EXPECT_FALSE (g.hitTest (10.0f, 20.5f));
    EXPECT_FALSE (g.hitTest (54.5f, 5.0f));
}
