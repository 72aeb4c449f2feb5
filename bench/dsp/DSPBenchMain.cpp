// The DSP benchmark's main. Google Benchmark's options, plus
//   --kernel <class>   run everything on this kernel class (TWKSSE41,
//                      TWKAVX, TWKAVXFMA, TWKAVX2FMA, TWKAVX512F; one this
//                      processor can run), the chain benchmarks for it alone.
// Without it the chain benchmarks run once for every class this processor
// can run and the rest on the class the library selected. After Google
// Benchmark's console output comes a table of the chain's nanoseconds per
// stereo frame, one column per class, and each block length's figure as a
// multiple of the same setting's at 512 frames.
#include "ChainBench.h"

#include "vector/TWKKernelClass.h"
#include "vector/TWKKernelSelection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{
class ChainTableReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        static const std::regex name ("^BM_Chain(.+)/(TWK[A-Z0-9]+)/block:([0-9]+)$");
        for (const Run& run : runs)
        {
            std::smatch match;
            const std::string runName = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && ! median) || ! std::regex_match (runName, match, name))
                continue;
            const auto counter = run.counters.find ("ns_per_frame");
            if (counter == run.counters.end())
                continue;
            const std::string row = std::string (match[1]) + " @" + std::string (match[3]);
            if (rows.count (row) == 0)
                order.push_back (row);
            if (median || rows[row].count (match[2]) == 0)
                rows[row][match[2]] = counter->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (order.empty())
            return;
        std::printf ("\nDSP chain, ns per stereo frame\n%-32s", "setting @ block");
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            std::printf (" %11s", vTWK_kernelClassName (kernelClass));
        std::printf ("\n");
        for (const std::string& row : order)
        {
            std::printf ("%-32s", row.c_str());
            for (TWKKernelClass kernelClass : kAllKernelClasses)
            {
                const auto value = rows[row].find (vTWK_kernelClassName (kernelClass));
                if (value == rows[row].end())
                    std::printf (" %11s", "-");
                else
                    std::printf (" %11.2f", value->second);
            }
            std::printf ("\n");
        }

        // Each setting's small blocks against its own 512-frame blocks, per
        // class: the cost a short host block adds per frame.
        bool headed = false;
        for (const std::string& row : order)
        {
            const auto at = row.rfind (" @");
            const std::string reference = row.substr (0, at) + " @512";
            if (row == reference || rows.count (reference) == 0)
                continue;
            if (! headed)
            {
                std::printf ("\nper frame, against the same setting at 512 frames\n");
                headed = true;
            }
            std::printf ("%-32s", (row + " / @512").c_str());
            for (TWKKernelClass kernelClass : kAllKernelClasses)
            {
                const auto value = rows[row].find (vTWK_kernelClassName (kernelClass));
                const auto base = rows[reference].find (vTWK_kernelClassName (kernelClass));
                if (value == rows[row].end() || base == rows[reference].end() || base->second <= 0.0)
                    std::printf (" %11s", "-");
                else
                    std::printf (" %10.2fx", value->second / base->second);
            }
            std::printf ("\n");
        }
    }

private:
    std::vector<std::string> order;
    std::map<std::string, std::map<std::string, double>> rows;
};

/** Takes --kernel <class> or --kernel=<class> out of the arguments; empty
    when absent. */
std::string takeKernelOption (int& argc, char** argv, bool& malformed)
{
    std::string wanted;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--kernel") == 0)
        {
            if (i + 1 >= argc)
                malformed = true;
            else
                wanted = argv[++i];
        }
        else if (std::strncmp (argv[i], "--kernel=", 9) == 0)
            wanted = argv[i] + 9;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return wanted;
}
} // namespace

int main (int argc, char** argv)
{
    bool malformed = false;
    const std::string wanted = takeKernelOption (argc, argv, malformed);
    std::vector<TWKKernelClass> classes;
    for (TWKKernelClass kernelClass : kAllKernelClasses)
        if (vTWK_isKernelClassBuilt (kernelClass) && vTWK_canRunKernelClass (kernelClass)
            && (wanted.empty() || wanted == vTWK_kernelClassName (kernelClass)))
            classes.push_back (kernelClass);
    if (malformed || (! wanted.empty() && classes.empty()))
    {
        std::fprintf (stderr, "--kernel wants a kernel class this processor runs:");
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            if (vTWK_isKernelClassBuilt (kernelClass) && vTWK_canRunKernelClass (kernelClass))
                std::fprintf (stderr, " %s", vTWK_kernelClassName (kernelClass));
        std::fprintf (stderr, "\n");
        return 1;
    }
    if (! wanted.empty())
        vTWK_forceKernelClassForTesting (classes.front());

    registerChainBenchmarks (classes);
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    ChainTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
