// Per-block costs of the building blocks on the audio path: a smoothed gain
// settled and ramping, and one meter write into the hub.
#include "dsp/MeterMessaging.h"
#include "dsp/TWKEasingFloat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr std::uint32_t kBlockSize = 512;

TWKAudioConfig blockConfig()
{
    return TWKAudioConfig { static_cast<std::int32_t> (kBlockSize), 48000.0, nullptr, 0 };
}

void BM_EasingGainSettled (benchmark::State& state)
{
    TWKEasingFloat<float> gain (blockConfig());
    gain.addTransform (TWKEasingFloat<float>::dbToGain);
    // Snapping sets the level without a ramp, so every timed block measures the settled path.
    gain.snapTo (-6.0f);
    for (auto _ : state)
    {
        gain.process (kBlockSize);
        benchmark::DoNotOptimize (gain.getBuffer());
    }
}
BENCHMARK (BM_EasingGainSettled);

void BM_EasingGainRamping (benchmark::State& state)
{
    TWKEasingFloat<float> gain (blockConfig());
    gain.addTransform (TWKEasingFloat<float>::dbToGain);
    gain.fullScale = 12.0f;
    // 240 / 48000 = 0.005, a rate of 240 a second expressed per sample at the 48 kHz of
    // blockConfig().
    gain.maxSlope = static_cast<float> (240.0 / 48000.0);
    bool up = false;
    for (auto _ : state)
    {
        // A new target is set only when the last ramp has ended, so the gain keeps moving through
        // the run. It heads for -24 first, then back to 0, and so on; the cost of setTarget is
        // part of the timing.
        if (! gain.isMoving())
        {
            gain.setTarget (up ? 0.0f : -24.0f, 0.25f);
            up = ! up;
        }
        gain.process (kBlockSize);
        benchmark::DoNotOptimize (gain.getBuffer());
    }
}
BENCHMARK (BM_EasingGainRamping);

void BM_MeterHubWriteAndDrain (benchmark::State& state)
{
    MeterMessaging hub (5);
    // The receiver does nothing with the data, which leaves the hub's own work as the figure.
    hub.registerValuesReceiver (0, 0, [] (const MeterData& data) { benchmark::DoNotOptimize (&data); }, kBlockSize);
    hub.enable();
    std::vector<double> values (kBlockSize, 0.5);
    for (auto _ : state)
    {
        hub.writeValues (0, 0, values.data(), kBlockSize);
        // Draining after each write keeps values from piling up in the hub between iterations.
        hub.dispatch();
    }
}
BENCHMARK (BM_MeterHubWriteAndDrain);
} // namespace
