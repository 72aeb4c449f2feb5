// How long registering a meter receiver holds the visualisers' render thread:
// alone, and while the audio thread writes into the hub without a pause (the
// store swap must not wait for the writer). Reported per registration, with
// the longest one seen (a frame at 60 Hz is 16.7 ms). Building the new store
// (46 payloads) is most of the cost.
#include "dsp/MeterMessaging.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint32_t payloadLength = 512;

void registerWhileWriting (benchmark::State& state)
{
    MeterMessaging hub (5);
    const auto ignore = [] (const MeterData&) {};
    hub.registerValuesReceiver (0, 0, ignore, payloadLength);
    hub.enable();

    std::atomic<bool> stop { false };
    std::thread audioThread ([&] {
        const std::vector<double> values (payloadLength, 0.5);
        while (! stop.load (std::memory_order_relaxed))
            hub.writeValues (0, 0, values.data(), payloadLength);
    });

    double longestSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        hub.registerValuesReceiver (0, 0, ignore, payloadLength);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        longestSeconds = std::max (longestSeconds, took.count());
        hub.dispatch(); // the drain also keeps the store from filling up
    }

    stop.store (true);
    audioThread.join();
    state.counters["longest_ms"] = longestSeconds * 1000.0;
}
} // namespace

void registerAlone (benchmark::State& state)
{
    MeterMessaging hub (5);
    const auto ignore = [] (const MeterData&) {};
    double longestSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        hub.registerValuesReceiver (0, 0, ignore, payloadLength);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        longestSeconds = std::max (longestSeconds, took.count());
        hub.dispatch();
    }
    state.counters["longest_ms"] = longestSeconds * 1000.0;
}
BENCHMARK (registerAlone)->Unit (benchmark::kMicrosecond)->Iterations (2000)->UseRealTime();
BENCHMARK (registerWhileWriting)->Unit (benchmark::kMicrosecond)->Iterations (2000)->UseRealTime();
