// The vector benchmark's main: Google Benchmark's console output, followed by
// a table of each kernel class's speed relative to TWKSSE41 for every
// benchmark named <kernel>/<class>/<n> that also ran for TWKSSE41 (the time
// per call of TWKSSE41 divided by the class's: 2.0 is twice as fast), and a
// table of the audio-path kernels' throughput (benchmarks named
// audio:<kernel>/<class>/<n>) in millions of elements per second, one column
// per kernel class.
#include "vector/TWKKernelClass.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
class RatioToSse41Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        // With repetitions, the median stands for the class; otherwise the
        // one measurement does.
        static const std::regex name ("^(.+)/(TWK[A-Z0-9]+)/([0-9]+)$");
        for (const Run& run : runs)
        {
            std::smatch match;
            const std::string runName = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && ! median) || ! std::regex_match (runName, match, name))
                continue;
            const Key key { match[1], std::stol (match[3]) };
            const std::string kernelClass = match[2];
            if (median || medians.count ({ key, kernelClass }) == 0)
                seconds[key][kernelClass] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
            if (median)
                medians.insert ({ key, kernelClass });
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const char* sse41 = vTWK_kernelClassName (TWKKernelClass::SSE41);
        std::printf ("\nSpeed relative to %s (its time per call divided by the class's)\n", sse41);
        std::printf ("%-22s %10s", "kernel", "n");
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            if (kernelClass != TWKKernelClass::SSE41)
                std::printf (" %11s", vTWK_kernelClassName (kernelClass));
        std::printf ("\n");
        for (const auto& [key, byClass] : seconds)
        {
            const auto reference = byClass.find (sse41);
            if (reference == byClass.end())
                continue;
            std::printf ("%-22s %10ld", std::get<0> (key).c_str(), std::get<1> (key));
            for (TWKKernelClass kernelClass : kAllKernelClasses)
            {
                if (kernelClass == TWKKernelClass::SSE41)
                    continue;
                const auto measured = byClass.find (vTWK_kernelClassName (kernelClass));
                if (measured == byClass.end() || measured->second <= 0.0)
                    std::printf (" %11s", "-");
                else
                    std::printf (" %10.2fx", reference->second / measured->second);
            }
            std::printf ("\n");
        }
        printAudioPathThroughput();
    }

private:
    void printAudioPathThroughput() const
    {
        static const std::string audioPath = "audio:";
        std::printf ("\nAudio-path kernels: millions of elements per second\n");
        std::printf ("%-30s %6s", "kernel", "n");
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            std::printf (" %11s", vTWK_kernelClassName (kernelClass));
        std::printf ("\n");
        for (const auto& [key, byClass] : seconds)
        {
            const std::string& kernel = std::get<0> (key);
            if (kernel.compare (0, audioPath.size(), audioPath) != 0)
                continue;
            std::printf ("%-30s %6ld", kernel.substr (audioPath.size()).c_str(), std::get<1> (key));
            for (TWKKernelClass kernelClass : kAllKernelClasses)
            {
                const auto measured = byClass.find (vTWK_kernelClassName (kernelClass));
                if (measured == byClass.end() || measured->second <= 0.0)
                    std::printf (" %11s", "-");
                else
                    std::printf (" %11.0f", double (std::get<1> (key)) / measured->second / 1.0e6);
            }
            std::printf ("\n");
        }
    }

    using Key = std::tuple<std::string, long>;
    std::map<Key, std::map<std::string, double>> seconds;
    std::set<std::pair<Key, std::string>> medians;
};
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioToSse41Reporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
