// The vector benchmark's main: Google Benchmark's console output, followed by
// a table of each kernel class's speed relative to TWKSSE41 for every
// benchmark named <kernel>/<class>/<n> that also ran for TWKSSE41 (the time
// per call of TWKSSE41 divided by the class's: 2.0 is twice as fast), and a
// table of the audio-path kernels' throughput (benchmarks named
// audio:<kernel>/<class>/<n>) in millions of elements per second, one column
// per kernel class.
#include "bench/support/KernelClassTableReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <tuple>

namespace
{
using KernelAndLength = std::tuple<std::string, long>;

class RatioToSse41Reporter : public KernelClassTableReporter<KernelAndLength>
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const TWKKernelClass reference = TWKKernelClass::SSE41;
        std::printf ("\nSpeed relative to %s (its time per call divided by the class's)\n", vTWK_kernelClassName (reference));
        std::printf ("%-22s %10s", "kernel", "n");
        printClassHeads (reference);
        for (const auto& [row, byClass] : figures)
        {
            const std::optional<double> referenceSeconds = figure (row, reference);
            if (! referenceSeconds)
                continue;
            std::printf ("%-22s %10ld", std::get<0> (row).c_str(), std::get<1> (row));
            printCells ([&] (TWKKernelClass kernelClass) -> std::optional<double> {
                const auto seconds = figure (row, kernelClass);
                if (! seconds || *seconds <= 0.0)
                    return std::nullopt;
                return *referenceSeconds / *seconds;
            },
                        " %10.2fx", reference);
        }
        printAudioPathThroughput();
    }

private:
    bool figureOf (const Run& run, KernelAndLength& row, std::string& kernelClass, double& seconds) const override
    {
        static const std::regex name ("^(.+)/(TWK[A-Z0-9]+)/([0-9]+)$");
        std::smatch match;
        const std::string runName = run.run_name.str();
        if (! std::regex_match (runName, match, name))
            return false;
        row = { match[1], std::stol (match[3]) };
        kernelClass = match[2];
        seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
        return true;
    }

    void printAudioPathThroughput() const
    {
        static const std::string audioPath = "audio:";
        std::printf ("\nAudio-path kernels: millions of elements per second\n");
        std::printf ("%-30s %6s", "kernel", "n");
        printClassHeads();
        for (const auto& [row, byClass] : figures)
        {
            const std::string& kernel = std::get<0> (row);
            if (kernel.compare (0, audioPath.size(), audioPath) != 0)
                continue;
            const long n = std::get<1> (row);
            std::printf ("%-30s %6ld", kernel.substr (audioPath.size()).c_str(), n);
            printCells ([&] (TWKKernelClass kernelClass) -> std::optional<double> {
                const auto seconds = figure (row, kernelClass);
                if (! seconds || *seconds <= 0.0)
                    return std::nullopt;
                return double (n) / *seconds / 1.0e6;
            },
                        " %11.0f");
        }
    }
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
