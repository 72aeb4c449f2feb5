// The goniometer, the mid and side level meters and the mid tilt view in a
// window, composited by the sketch base on JUCE's OpenGL context at their
// places on the canvas, fed each frame with one frame of a synthetic stereo
// signal as the meter hub's drain would feed them: left only, then opposite
// phase. The picture shows the trace on the diagonal, then on the horizontal
// axis, and the bars at the heights the gains' law gives. The two pictures
// stay in the working folder.

#include "platform/skia/SkCanvas.h"
#include "product/ParameterConversions.h"
#include "product/SketchLayerInfo.h"
#include "tests/ui/editor/gui/MeterBarPixels.h"
#include "ui/sketch/JuceSketchGLContext.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWKFreqResp.h"
#include "ui/sketch/TWKGoniometer.h"
#include "ui/sketch/TWKLevelMeter.h"
#include "ui/sketch/TiltDisplayCurve.h"

// Last: the X headers behind it define names that JUCE uses.
#include "tests/ui/render/gui/GuiTestSupport.h"
#include "tools/common/WindowPixels.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace juce;
using MeterBarPixels::Channel;
using MeterBarPixels::Stage;

constexpr int canvasWidth = 789, canvasHeight = 432;
constexpr std::uint32_t blockLength = 256;
constexpr double sampleRate = 48000.0;
constexpr float amplitude = 0.8f;
const Colour background (0xFF333333);

enum class Signal
{
    silence,
    leftOnly,
    oppositePhase
};

NXSketchAudioParams audioParams()
{
    NXSketchAudioParams p;
    p.processingBlockSize = p.maxBlockSize = static_cast<int> (blockLength);
    p.processingRate = p.sampleRate = sampleRate;
    p.numInputChannels = p.numOutputChannels = 2;
    return p;
}

/** The four visualisers on the product's layer records, in a window of the
    canvas's size. Each OpenGL frame first hands the layers one frame of the
    signal (whole blocks, at least 1/60 s), as the hub's drain does before the
    sketch's frame, then prepares and composites the sketch. */
class VisualiserWindow : public Component, private OpenGLRenderer
{
public:
    VisualiserWindow()
        : goniometer (std::make_shared<TWKGoniometer> (2, audioParams())),
          midMeter (std::make_shared<TWKLevelMeter> (0, TWKLevelMeter::ColorPreset::standard)),
          sideMeter (std::make_shared<TWKLevelMeter> (1, TWKLevelMeter::ColorPreset::standard)),
          tiltView (std::make_shared<TWKFreqResp> (3, TWKRange<float> { 10.0f, 24000.0f }, 0.75f)),
          stereo (2, blockLength),
          mid (blockLength),
          side (blockLength)
    {
        // The meters stand where the product puts those after processing.
        for (auto* meter : { midMeter.get(), sideMeter.get() })
            meter->offsetX = MeterBarPixels::barOffset;

        // +6 dB of mid tilt over the default range: a curve rising to the right.
        tiltView->tickLinesVisible = true;
        TWKTiltDisplayGrid grid (tiltView->frequencies.data(), tiltView->numPoints, sampleRate);
        TWKTiltSettings settings;
        settings.tiltGainDb = 6.0;
        std::vector<float> curve (tiltView->numPoints);
        const float halfRange = computeTiltDisplayCurve (grid, settings, curve.data());
        tiltView->setDbRange ({ -halfRange, halfRange });
        tiltView->setCurve (curve.data());

        for (auto layer : std::initializer_list<std::shared_ptr<TWKSketch>> { goniometer, midMeter, sideMeter, tiltView })
        {
            layer->darkTheme = true;
            sketch.addLayer (layer);
        }
        sketch.paneOpen = true; // the tilt view belongs to the advanced pane

        setSize (canvasWidth, canvasHeight);
        setOpaque (true);
        context.setOpenGLVersionRequired (OpenGLContext::openGL3_2);
        context.setRenderer (this);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (true);
        context.attachTo (*this);
    }

    ~VisualiserWindow() override { context.detach(); }

    std::atomic<Signal> signal { Signal::silence };
    std::atomic<int> frames { 0 };

    /** Waits for `count` more frames; false when they do not come. */
    bool waitForFrames (int count)
    {
        const int target = frames.load() + count;
        return waitUntil ([&] { return frames.load() >= target; }, 20000);
    }

private:
    void newOpenGLContextCreated() override { refresh = true; }

    void openGLContextClosing() override { sketch.releaseGraphics(); }

    void renderOpenGL() override
    {
        feedOneFrame();
        OpenGLHelpers::clear (background);
        sketch.prepareSurface (JuceSketchGLContext (context, 1.0f), refresh);
        refresh = false;
        sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sketch.stepAnimation();
        ++frames;
    }

    void feedOneFrame()
    {
        const Signal now = signal.load();
        const std::uint32_t blocks = (static_cast<std::uint32_t> (sampleRate / 60.0) + blockLength - 1) / blockLength;
        for (std::uint32_t b = 0; b < blocks; ++b)
        {
            for (std::uint32_t i = 0; i < blockLength; ++i, ++sample)
            {
                const float s = now == Signal::silence ? 0.0f : amplitude * static_cast<float> (std::sin (2.0 * MathConstants<double>::pi * 997.0 * static_cast<double> (sample) / sampleRate));
                const float left = s, right = now == Signal::oppositePhase ? -s : 0.0f;
                stereo.buffer[0][i] = left;
                stereo.buffer[1][i] = right;
                mid.values[i] = 0.5 * (static_cast<double> (left) + right);
                side.values[i] = 0.5 * (static_cast<double> (left) - right);
            }
            stereo.numFrames = blockLength;
            mid.count = side.count = blockLength;
            goniometer->receiveAudio (stereo);
            midMeter->receiveLevel (mid);
            sideMeter->receiveLevel (side);
        }
    }

    NXFSketchAbstract sketch { SketchConfig { canvasWidth, canvasHeight, false } };
    std::shared_ptr<TWKGoniometer> goniometer;
    std::shared_ptr<TWKLevelMeter> midMeter, sideMeter;
    std::shared_ptr<TWKFreqResp> tiltView;
    SharedMeterTypes::TWKAudioBufferMeter<float> stereo;
    SharedMeterTypes::DataArray<double> mid, side;
    std::uint64_t sample = 0;
    bool refresh = true;
    OpenGLContext context;
};

/** The trace's pixels in the goniometer's square: clearly brighter than
    the crosshair, which is white at alpha 0.2. Offsets from the centre. */
std::vector<Point<int>> tracePixels (const Image& picture)
{
    const Rect& square = sketchLayerTable.at (2).bounds;
    const int centreX = static_cast<int> (square.x + square.width / 2.0f), centreY = static_cast<int> (square.y + square.height / 2.0f);
    std::vector<Point<int>> points;
    for (int y = static_cast<int> (square.y); y < static_cast<int> (square.y + square.height); ++y)
        for (int x = static_cast<int> (square.x); x < static_cast<int> (square.x + square.width); ++x)
            if (picture.getPixelAt (x, y).getBrightness() > 0.6f)
                points.push_back ({ x - centreX, y - centreY });
    return points;
}

/** The length the gains' law gives a peak of `peak` on a 140-pixel track. */
float barLengthOf (Channel channel, float peak)
{
    return 140.0f * toNormalised (channel == Channel::mid ? 1u : 5u, 20.0f * std::log10 (peak));
}

/** The row of the curve's colour (more blue than red) in a column of the tilt view. */
int curveRow (const Image& picture, int x)
{
    const Rect& view = sketchLayerTable.at (3).bounds;
    for (int y = static_cast<int> (view.y); y < static_cast<int> (view.y + view.height); ++y)
    {
        const auto c = picture.getPixelAt (x, y);
        if (c.getBlue() - c.getRed() > 40)
            return y;
    }
    return -1;
}

TEST (VisualisersOnScreen, TheTraceAndTheBarsFollowALeftOnlyThenAnOppositePhaseSignal)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<VisualiserWindow> window;
    Image leftOnly, oppositePhase;
    bool framesCame = false;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            window = std::make_unique<VisualiserWindow>();
            window->addToDesktop (0);
            window->setVisible (true);
        });
        if (window == nullptr)
            return;
        window->signal = Signal::leftOnly;
        // A second: the attack and the goniometer's gain have long settled.
        framesCame = window->waitForFrames (60);
        if (framesCame)
            onMessageThread ([&] { leftOnly = grabWindowPixels (*window); });

        // Opposite phase: the mid falls to nothing with its 250 ms release.
        window->signal = Signal::oppositePhase;
        framesCame = framesCame && window->waitForFrames (90);
        if (framesCame)
            onMessageThread ([&] { oppositePhase = grabWindowPixels (*window); });
        onMessageThread ([&] { window.reset(); });
    });

    ASSERT_TRUE (framesCame) << "the window drew too few frames";
    ASSERT_TRUE (leftOnly.isValid() && oppositePhase.isValid());
    // Left in the working folder for a person to look at.
    for (auto [picture, name] : { std::pair { &leftOnly, "left-only" }, std::pair { &oppositePhase, "opposite-phase" } })
    {
        const File file = File::getCurrentWorkingDirectory().getChildFile (String ("visualisers-") + name + ".png");
        file.deleteFile();
        FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && PNGImageFormat().writeImageToStream (*picture, out)) << file.getFullPathName();
    }

    // Left only: the trace on the diagonal from top left to bottom right, out
    // to most of the square's half-width.
    const auto diagonal = tracePixels (leftOnly);
    ASSERT_GT (diagonal.size(), 30u);
    int onDiagonal = 0, reach = 0;
    for (const auto& p : diagonal)
    {
        onDiagonal += std::abs (p.x - p.y) <= 2 ? 1 : 0;
        reach = std::max (reach, static_cast<int> (std::hypot (p.x, p.y)));
    }
    EXPECT_GT (onDiagonal, static_cast<int> (diagonal.size()) * 9 / 10);
    EXPECT_GT (reach, 15);

    // Mid and side each carry half the left channel.
    for (const auto channel : { Channel::mid, Channel::side })
    {
        const auto bar = MeterBarPixels::readBar (leftOnly, 1.0f, channel, Stage::afterProcessing);
        EXPECT_FALSE (bar.empty);
        EXPECT_NEAR (bar.length, barLengthOf (channel, amplitude / 2.0f), 2.0f) << (channel == Channel::mid ? "mid" : "side");
    }

    // Opposite phase: the trace on the horizontal axis; the mid bar empty,
    // the side bar at the whole amplitude.
    const auto axis = tracePixels (oppositePhase);
    ASSERT_GT (axis.size(), 30u);
    int onAxis = 0;
    reach = 0;
    for (const auto& p : axis)
    {
        onAxis += std::abs (p.y) <= 1 ? 1 : 0;
        reach = std::max (reach, std::abs (p.x));
    }
    EXPECT_GT (onAxis, static_cast<int> (axis.size()) * 9 / 10);
    EXPECT_GT (reach, 15);
    EXPECT_TRUE (MeterBarPixels::readBar (oppositePhase, 1.0f, Channel::mid, Stage::afterProcessing).empty);
    const auto sideBar = MeterBarPixels::readBar (oppositePhase, 1.0f, Channel::side, Stage::afterProcessing);
    EXPECT_NEAR (sideBar.length, barLengthOf (Channel::side, amplitude), 2.0f);

    // The tilt view beside them: its curve higher on the right than on the left.
    const Rect& view = sketchLayerTable.at (3).bounds;
    const int left = curveRow (oppositePhase, static_cast<int> (view.x) + 4);
    const int right = curveRow (oppositePhase, static_cast<int> (view.x + view.width) - 4);
    ASSERT_GE (left, 0);
    ASSERT_GE (right, 0);
    EXPECT_LT (right, left - 10);
}
} // namespace
