#pragma once

#include "dsp/MeterMessaging.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWKFreqResp.h"
#include "ui/sketch/TWKGoniometer.h"
#include "ui/sketch/TWKLevelMeter.h"
#include "ui/sketch/TiltDisplayCurve.h"
#include "vector/TWKArray.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace juce
{
/** The product's visualiser panel: the goniometer of the processed output,
    level meters of mid and side before (half opaque, 4 pixels left) and after
    processing (4 pixels right) inside the two gain faders, and the mid and
    side tilt-response views of the advanced pane.

    The meters and the goniometer are fed only by the meter hub's drain,
    through the callbacks the constructor registers; the sketch keeps no
    pointer to the hub. Each frame the tilt views recompute their curve while
    one of their four parameters is still moving towards its target.

    Threading: render thread (construction, frames, the hub's drain); input
    as the sketch base's. Construction allocates everything a frame uses. */
class TWK0047NXFSketch : public NXFSketchAbstract
{
public:
    /** The four parameters of one tilt view: gain, range low, range high,
        loudness mode. */
    static constexpr std::array<std::array<std::uint32_t, 4>, 2> tiltDisplayParams { { { 2, 22, 23, 24 }, { 6, 25, 26, 27 } } };

    /** Without a hub the panel is static: nothing registers, nothing feeds
        the meters. The registrations leave the hub disabled: the host lets
        the writer in once the sketch is complete. Throws what the layers and
        the allocations throw (std::out_of_range, std::bad_alloc). */
    TWK0047NXFSketch (const SketchConfig& config, const NXSketchAudioParams& params, MeterMessaging* hub);
    ~TWK0047NXFSketch() override;

    void update (float dtSeconds) override;

private:
    // The tests reach the layers and the tilt curve through this one class
    // (TWK0047NXFSketchTestAccess.h).
    friend class TWK0047NXFSketchTestAccess;

    /** Creates the tilt view of slot 0 (mid) or 1 (side) for a layer id, with
        visible tick lines and a ±5.9 dB range, and adds it. */
    void addFreqResp (unsigned slot, std::int32_t layerId);

    /** Makes `layer` the reader of one key: a store of DataArray<double>
        payloads of the block length, and a callback that holds a share of
        the layer. */
    template <typename Layer, typename Result>
    static void registerMeterCallback (MeterMessaging& hub, int meterId, int position, Result (Layer::*intake) (const MeterData&),
                                       const std::shared_ptr<Layer>& layer, const NXSketchAudioParams& params)
    {
        hub.registerValuesReceiver (meterId, position, [layer, intake] (const MeterData& payload) { ((*layer).*intake) (payload); },
                                    payloadLength (params));
    }

    /** Recomputes the curve of one view when one of its four parameters
        moved this frame; true when it did. */
    bool computeTiltDisplayCurve (unsigned slot);

    static std::uint32_t payloadLength (const NXSketchAudioParams& params) noexcept;

    std::shared_ptr<TWKGoniometer> goniometer;
    std::shared_ptr<TWKLevelMeter> midLevelBefore, midLevelAfter, sideLevelBefore, sideLevelAfter;
    std::shared_ptr<TWKFreqResp> midTiltView, sideTiltView;
    std::uint32_t numDisplayPoints = 0;
    TWKArray<float> tiltCurveDb;
    /** The equaliser's bins and loudness weights at the audio's rate: the
        Auto offset is taken over them, as the equaliser takes it. */
    std::unique_ptr<TWKTiltDisplayGrid> tiltGrid;

    static constexpr float initialHalfRangeDb = 5.9f;
    static constexpr float meterOffsetPixels = 4.0f;
    static constexpr float beforeOpacity = 0.5f;
};
} // namespace juce
