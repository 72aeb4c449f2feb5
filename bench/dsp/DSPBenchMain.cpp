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

#include "bench/support/KernelClassTableReporter.h"
#include "vector/TWKKernelClass.h"
#include "vector/TWKKernelSelection.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace
{
class ChainTableReporter : public KernelClassTableReporter<std::string>
{
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (rowsInOrder.empty())
            return;
        std::printf ("\nDSP chain, ns per stereo frame\n%-32s", "setting @ block");
        printClassHeads();
        for (const std::string& row : rowsInOrder)
        {
            std::printf ("%-32s", row.c_str());
            printCells ([&] (TWKKernelClass kernelClass) { return figure (row, kernelClass); }, " %11.2f");
        }

        // Each setting's small blocks against its own 512-frame blocks, per
        // class: the cost a short host block adds per frame.
        bool headed = false;
        for (const std::string& row : rowsInOrder)
        {
            const auto at = row.rfind (" @");
            const std::string reference = row.substr (0, at) + " @512";
            if (row == reference || figures.count (reference) == 0)
                continue;
            if (! headed)
            {
                std::printf ("\nper frame, against the same setting at 512 frames\n");
                headed = true;
            }
            std::printf ("%-32s", (row + " / @512").c_str());
            printCells ([&] (TWKKernelClass kernelClass) -> std::optional<double> {
                const auto value = figure (row, kernelClass);
                const auto base = figure (reference, kernelClass);
                if (! value || ! base || *base <= 0.0)
                    return std::nullopt;
                return *value / *base;
            },
                        " %10.2fx");
        }
    }

private:
    bool figureOf (const Run& run, std::string& row, std::string& kernelClass, double& nsPerFrame) const override
    {
        static const std::regex name ("^BM_Chain(.+)/(TWK[A-Z0-9]+)/block:([0-9]+)$");
        std::smatch match;
        const std::string runName = run.run_name.str();
        if (! std::regex_match (runName, match, name))
            return false;
        const auto counter = run.counters.find ("ns_per_frame");
        if (counter == run.counters.end())
            return false;
        row = std::string (match[1]) + " @" + std::string (match[3]);
        kernelClass = match[2];
        nsPerFrame = counter->second.value;
        return true;
    }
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
