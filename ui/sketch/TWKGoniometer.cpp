/*
 * Turns stereo audio blocks into a rotated, gain-levelled cloud of points and draws it over a
 * fading image of earlier frames. receiveAudio pushes blocks into the ring, and readOffset marks
 * how much of the held window has been consumed. update takes one frame's worth from there,
 * applies the gain, rotates the samples and leaves layer pixels in points for drawTrace. The work
 * arrays are reused in place, so the order of the steps inside update matters.
 */
#include "ui/sketch/TWKGoniometer.h"

#include "platform/accelerate/vDSP.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkCornerPathEffect.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkSurface.h"
#include "ui/sketch/LerpHSL.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
enum DrawLayer : unsigned
{
    crosshair = 0,
    spareMetering = 1,
    spareRecord = 2,
    trace = 3
};

constexpr double windowSeconds = 1.0 / 30.0;
// For a signal on one channel only, the loudest sample comes to rest 0.63 of the way from the
// centre to the edge on both axes.
constexpr float edgeLevel = 0.63f;              // where the loudest point settles, per axis
// The peak is not taken as lower than this, so the gain's target never exceeds 0.63 / 0.00562,
// about 112.
constexpr float quietestPeak = 0.0056234132f;   // −45 dB: below it the gain stops growing
constexpr float fallRate = -50.0f;              // 20 ms time constant
constexpr float riseRate = -0.5f;               // 2 s time constant
constexpr float silenceThreshold = 1.5848942e-5f; // −96 dB
constexpr float hitBandHeight = 20.0f;
constexpr float cornerRadius = 2.0f;
} // namespace

std::uint32_t TWKGoniometer::windowLengthFor (std::uint32_t block, double rate) noexcept
{
    if (block == 0)
        return 0;
    // Rounded up to whole blocks: at 48 kHz a window needs 1600 samples, so blocks of 512 give 4
    // blocks or 2048 samples, while a block of 2048 already suffices alone. The zero check above
    // keeps this division valid.
    const double blocks = std::ceil (rate * windowSeconds / static_cast<double> (block));
    return block * static_cast<std::uint32_t> (std::max (blocks, 1.0));
}

// The buffer sizes come from blockLength and windowLength, so those members must stay declared
// ahead of the buffers in the class. A negative block size counts as 0.
TWKGoniometer::TWKGoniometer (std::int32_t id, const NXSketchAudioParams& params, const SketchLayerTable& table)
    : TWKSketch (id, table),
      audioParams (params),
      blockLength (static_cast<std::uint32_t> (std::max (params.processingBlockSize, 0))),
      sampleRate (params.processingRate),
      windowLength (windowLengthFor (blockLength, sampleRate)),
      sideValues (windowLength, true),
      midValues (windowLength, true),
      points (2u * windowLength, true),
      negatedFirst (windowLength, true),
      gains (windowLength, true),
      ring (2, windowLength, true),
      intakeBuffers (2)
{
    intakeBuffers.allocate (blockLength);

    setDrawLayerCount (4);
    setDrawFunction (crosshair, [this] (SkCanvas* c) { drawCrosshair (c); });
    drawLayers[crosshair].live = false;
    setDrawFunction (spareMetering, [] (SkCanvas*) {});
    drawLayers[spareMetering].live = true;
    setDrawFunction (spareRecord, [] (SkCanvas*) {});
    setDrawFunction (trace, [this] (SkCanvas* c) { drawTrace (c); });

    const auto light = SketchLayerFields::lightColour (*layerInfo);
    const SkColor4f mixed = lerpHSL ({ light[0], light[1], light[2], 1.0f }, { 1, 1, 1, 1 }, 0.5f);
    fillColour = { mixed.fR, mixed.fG, mixed.fB, 0.2f };
}

TWKGoniometer::~TWKGoniometer() = default;

void TWKGoniometer::receiveAudio (const MeterData& payload)
{
    const auto& audio = dynamic_cast<const SharedMeterTypes::TWKAudioBufferMeter<float>&> (payload);
    const std::uint32_t channels = audio.buffer.numChannels;
    // The intake buffers hold one block length per channel; frames beyond that are dropped.
    const std::uint32_t n = std::min (audio.numFrames, blockLength);

    // Equal channels cancel in the across direction, which makes mono a vertical line.
    if (channels == 1)
    {
        std::memcpy (intakeBuffers[0], audio.buffer[0], n * sizeof (float));
        std::memcpy (intakeBuffers[1], audio.buffer[0], n * sizeof (float));
    }
    else
    {
        for (std::uint32_t c = 0; c < std::min (channels, 2u); ++c)
            std::memcpy (intakeBuffers[c], audio.buffer[c], n * sizeof (float));
    }

    ring.readWrite (intakeBuffers.channels.data(), 0, n);
    // The offset counts from the oldest held sample, and n new ones push out the n oldest, so it
    // moves back by n. An offset of 2000 becomes 1488 after 512 frames. Stopping at 0 means that
    // unread samples were overwritten, and reading goes on from the oldest left.
    readOffset = std::max (readOffset - static_cast<std::int32_t> (n), 0);
}

void TWKGoniometer::update (float dt)
{
    const std::uint32_t n = windowLength;
    // Samples that belong to this frame, at most the whole window: 1/64 s at 48 kHz is 750.
    const auto d = static_cast<std::uint32_t> (std::min (static_cast<float> (n), std::floor (static_cast<float> (sampleRate) * dt)));
    // A skipped frame leaves the gain, the points and the layer states alone, so the last picture
    // stays.
    if (static_cast<std::uint32_t> (readOffset) + d > n)
        return; // not enough new samples for a frame

    // The copies run straight on from here without wrapping, so they rely on the held window being
    // contiguous from readPosition.
    const std::uint32_t start = ring.readPosition + static_cast<std::uint32_t> (readOffset);
    std::memcpy (sideValues.data(), ring.rings[0].data() + start, d * sizeof (float));
    std::memcpy (midValues.data(), ring.rings[1].data() + start, d * sizeof (float));
    readOffset += static_cast<std::int32_t> (d);

    // Despite their names the two arrays hold plain left and right until the swap further down.
    float* x = sideValues.data(); // left
    float* y = midValues.data();  // right
    float peak = 0.0f;
    if (d > 0)
    {
        // Distance of each sample from the centre, with gains borrowed as scratch space. The
        // largest one sets the gain, so the level is judged by radius and not per channel.
        vDSP_vdist (x, 1, y, 1, gains.data(), 1, d);
        vDSP_maxmgv (gains.data(), 1, &peak, d);
    }

    // Loud signals are pulled in within a few frames, quiet ones grow back
    // over seconds, sample by sample.
    const float target = edgeLevel / std::max (quietestPeak, peak);
    // Spreads the frame's decay over its d samples, so the total is exp(rate × dt) however many
    // there are. In 20 ms a gain above its target keeps about 37% of the excess, while one below
    // it closes only about 1% of the gap.
    const float k = std::exp (dt * (gain > target ? fallRate : riseRate) / static_cast<float> (std::max (d, 1u)));
    for (std::uint32_t i = 0; i < d; ++i)
    {
        // The gain carries over between frames, so there is no jump where two frames meet.
        gain = (gain - target) * k + target;
        gains[i] = gain;
    }

    // Across: (right − left) × gain; upwards: (left + right) × gain.
    vDSP_vneg (x, 1, negatedFirst.data(), 1, d);
    // This overwrites left with the sum, so the negated copy of left has to be taken before it.
    // The swap then puts the across values in sideValues and the upward values in midValues.
    vTWK_simd->vAddMul (x, y, gains.data(), x, d);
    vTWK_simd->vAddMul (negatedFirst.data(), y, gains.data(), y, d);
    vTWK_simd->vSwap (x, y, d);

    // Tested after the gain, so very quiet input can still count as sound once it has been raised.
    // A frame without samples is silent.
    silent = true;
    for (std::uint32_t i = 0; i < d; ++i)
        if (std::fabs (sideValues[i]) > silenceThreshold || std::fabs (midValues[i]) > silenceThreshold)
        {
            silent = false;
            break;
        }
    pointCount = d;

    const float w = layerInfo->bounds.width;
    const float h = layerInfo->bounds.height;
    for (std::uint32_t i = 0; i < d; ++i)
    {
        // Values of ±1 reach the layer's edges: 0.63 across a width of 200 lands at 163. The
        // vertical factor is negative because pixels grow downwards.
        points[2 * i] = sideValues[i] * (w / 2.0f) + w / 2.0f;
        points[2 * i + 1] = midValues[i] * (-h / 2.0f) + h / 2.0f;
    }

    for (unsigned index : { spareRecord, trace })
        if (index < drawLayers.size())
            drawLayers[index].state = 1;
}

void TWKGoniometer::drawCrosshair (SkCanvas* canvas)
{
    if (crosshairColour.fA == 0.0f)
        return;

    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStrokeWidth (crosshairWidth);
    paint.setColor (crosshairColour.toSkColor());

    const float w = layerInfo->bounds.width;
    const float h = layerInfo->bounds.height;
    canvas->drawLine (0.0f, h / 2.0f, w, h / 2.0f, paint);
    canvas->drawLine (w / 2.0f, 0.0f, w / 2.0f, h, paint);
}

void TWKGoniometer::drawTrace (SkCanvas* canvas)
{
    const float w = layerInfo->bounds.width;
    const float h = layerInfo->bounds.height;

    // Drawn first so that the new frame lies on top. The snapshot already contains its
    // predecessors, so fading and shrinking compound: at a persistence of 0.7 a frame is down to
    // about 34% after three redraws. For a width of 100 the shrink is 0.01, half a pixel on each
    // side.
    if (snapshot != nullptr)
    {
        // The previous frames again, fainter and shrunk towards the centre.
        const float shrink = std::sqrt (0.01f / w);
        SkPaint fade;
        fade.setAlphaf (persistence);
        canvas->drawImageRect (snapshot.get(),
                               SkRect::MakeWH (static_cast<float> (snapshot->width()), static_cast<float> (snapshot->height())),
                               SkRect::MakeLTRB (w * shrink / 2.0f, h * shrink / 2.0f, w - w * shrink / 2.0f, h - h * shrink / 2.0f),
                               SkSamplingOptions (SkFilterMode::kLinear, SkMipmapMode::kNone), &fade,
                               SkCanvas::kFast_SrcRectConstraint);
    }

    // Relies on SkPoint being two consecutive floats, x then y.
    const auto* framePoints = reinterpret_cast<const SkPoint*> (points.data());
    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStyle (SkPaint::kFill_Style);
    paint.setStrokeWidth (1.0f);
    paint.setColor (fillColour);
    paint.setPathEffect (SkCornerPathEffect::Make (cornerRadius));
    if (! silent && pointCount > 0)
    {
        // Empties the path but keeps its storage for the next frame.
        polygon.rewind();
        polygon.moveTo (framePoints[0]);
        for (std::uint32_t i = 1; i < pointCount; ++i)
            polygon.lineTo (framePoints[i]);
        canvas->drawPath (polygon, paint);
    }

    paint.setStrokeCap (SkPaint::kRound_Cap);
    paint.setColor (dotColour);
    paint.setStrokeWidth (dotWidth);
    // Each dot is laid over the ones before it.
    if (! silent)
        canvas->drawPoints (SkCanvas::kPoints_PointMode, pointCount, framePoints, paint);

    // Taken in silence too, so the old trace goes on fading. Without a surface there is no trail.
    if (drawLayers.size() > trace && drawLayers[trace].surface != nullptr)
        snapshot = drawLayers[trace].surface->makeImageSnapshot();
    else
        snapshot = nullptr;
}

void TWKGoniometer::releaseGraphics()
{
    // The image was made from the trace layer's surface, so it is let go before the base class
    // releases its graphics.
    snapshot = nullptr;
    TWKSketch::releaseGraphics();
}

void TWKGoniometer::wake()
{
    // Unread audio from before the pause is discarded; the gain and the snapshot stay as they
    // were.
    ring.reset();
    readOffset = 0;
    for (std::uint32_t c = 0; c < intakeBuffers.numChannels; ++c)
        std::fill_n (intakeBuffers[c], blockLength, 0.0f);
}

bool TWKGoniometer::hitTest (float x, float y)
{
    const float w = layerInfo->bounds.width;
    // Without this check a layer of no width would still be hit at x = 0.
    if (w <= 0.0f)
        return false;
    return x >= 0.0f && x <= w && y >= 0.0f && y <= hitBandHeight;
}
