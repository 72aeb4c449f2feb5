/*
 * Builds the panel's layers once, wires the metering layers to the hub if there is one, and then
 * recomputes tilt curves frame by frame. Metering data bypasses the update step: hub callbacks
 * push payloads straight into the goniometer and level meters. Tilt data goes the other way,
 * pulled from the smoothed parameter values, turned into a decibel curve in one shared buffer and
 * handed to the matching view. The tilt views must exist before that buffer and its grid, which
 * take their size and frequencies from the mid view.
 */
#include "ui/sketch/TWK0047NXFSketch.h"

#include "dsp/TWKTiltCurve.h"

#include <algorithm>

namespace juce
{
namespace
{
constexpr TWKRange<float> tiltViewFrequencyRange { 10.0f, 24000.0f };
constexpr float tiltViewResolution = 0.75f; // curve points per pixel of width
} // namespace

std::uint32_t TWK0047NXFSketch::payloadLength (const NXSketchAudioParams& params) noexcept
{
    // A negative block size becomes 0; cast directly, -1 would turn into 4294967295.
    return static_cast<std::uint32_t> (std::max (params.processingBlockSize, 0));
}

TWK0047NXFSketch::TWK0047NXFSketch (const SketchConfig& sketchConfig, const NXSketchAudioParams& params, MeterMessaging* hub)
    : NXFSketchAbstract (sketchConfig)
{
    goniometer = std::make_shared<TWKGoniometer> (2, params);
    addLayer (goniometer);
    if (hub != nullptr)
    {
        // The callback captures this local copy, so it shares ownership of the layer and needs no
        // pointer to the sketch.
        auto layer = goniometer;
        hub->registerAudioReceiver (2, 0, [layer] (const MeterData& payload) { layer->receiveAudio (payload); },
                                    static_cast<std::uint32_t> (std::max (params.numOutputChannels, 0)), payloadLength (params));
    }

    // Position 0 is before processing and 1 after, while meter id 0 is mid and 1 is side; side
    // after processing therefore registers as (1, 1).
    for (int position : { 0, 1 })
    {
        auto& mid = position == 0 ? midLevelBefore : midLevelAfter;
        auto& side = position == 0 ? sideLevelBefore : sideLevelAfter;
        mid = std::make_shared<TWKLevelMeter> (0, TWKLevelMeter::ColorPreset::standard);
        side = std::make_shared<TWKLevelMeter> (1, TWKLevelMeter::ColorPreset::standard);
        addLayer (mid);
        addLayer (side);
        if (hub != nullptr)
        {
            registerMeterCallback (*hub, 0, position, &TWKLevelMeter::receiveLevel, mid, params);
            registerMeterCallback (*hub, 1, position, &TWKLevelMeter::receiveLevel, side, params);
        }
    }

    // Before processing: half opaque, and from the first paint on.
    for (auto* meter : { midLevelBefore.get(), sideLevelBefore.get() })
    {
        meter->opacityTarget = beforeOpacity;
        if (! meter->painted)
            meter->opacity = beforeOpacity;
        meter->offsetX = -meterOffsetPixels;
        meter->offsetY = 0.0f;
    }
    for (auto* meter : { midLevelAfter.get(), sideLevelAfter.get() })
    {
        meter->offsetX = meterOffsetPixels;
        meter->offsetY = 0.0f;
    }

    addFreqResp (0, 3);
    addFreqResp (1, 4);

    // Both views share this point count, buffer and grid, so they must keep the same frequency
    // range and resolution.
    numDisplayPoints = midTiltView->numPoints;
    tiltCurveDb.allocateArray (numDisplayPoints);
    tiltCurveDb.clear();
    tiltGrid = std::make_unique<TWKTiltDisplayGrid> (midTiltView->frequencies.data(), numDisplayPoints, params.processingRate);
}

TWK0047NXFSketch::~TWK0047NXFSketch() = default;

void TWK0047NXFSketch::addFreqResp (unsigned slot, std::int32_t layerId)
{
    auto& view = slot == 0 ? midTiltView : sideTiltView;
    view = std::make_shared<TWKFreqResp> (layerId, tiltViewFrequencyRange, tiltViewResolution);
    view->tickLinesVisible = true;
    view->setDbRange ({ -initialHalfRangeDb, initialHalfRangeDb });
    addLayer (view);
}

void TWK0047NXFSketch::update (float)
{
    computeTiltDisplayCurve (0);
    computeTiltDisplayCurve (1);
}

bool TWK0047NXFSketch::computeTiltDisplayCurve (unsigned slot)
{
    const auto& row = tiltDisplayParams.at (slot);
    const auto& values = smoothedParameterValues;
    // A view whose four parameters are all at rest keeps its last curve and range.
    if (std::none_of (row.begin(), row.end(), [&values] (std::uint32_t index) { return *values.at (index).changed; }))
        return false;

    TWKTiltSettings settings;
    settings.tiltGainDb = *values.at (row[0]).value;
    settings.rangeLowHz = *values.at (row[1]).value;
    settings.rangeHighHz = *values.at (row[2]).value;
    settings.loudnessMode = *values.at (row[3]).value;

    // The leading :: is needed because the member function of the same name would hide the free
    // one. The call fills the buffer and returns the half range: 12 gives an axis from -12 to 12
    // dB. Slot 1 overwrites what slot 0 wrote.
    const float halfRange = ::computeTiltDisplayCurve (*tiltGrid, settings, tiltCurveDb.data());
    auto& view = slot == 0 ? *midTiltView : *sideTiltView;
    view.setDbRange ({ -halfRange, halfRange });
    view.setCurve (tiltCurveDb.data());
    return true;
}
} // namespace juce
