// Loading the plug-in as a host opening a session does, through JUCE's
// hosting classes: each run is a process of its own that loads N instances
// of the VST3 or the LV2 (created and prepared for 48 kHz, blocks of 512)
// and opens editors on some of them, and reports the load time of each
// instance and the resident memory after each step.
//
//   LoadInstances/<format>/<N>   N = 1, 2, 8
//     cold_ms      the first instance of a new process (library not loaded)
//     warm_ms      each further one (median)
//     cold_cpu_ms, warm_cpu_ms  the same in CPU time of the loading thread,
//                  which a busy machine does not stretch (the plug-in's own
//                  threads not counted)
//     first_MiB    resident memory the first instance added (its library's
//                  pages included)
//     next_MiB     each further instance, loaded and prepared
//     played_MiB   each further instance after a second of audio through it
//   OpenEditors/<format>/<N>     N = 1, 2, 4 (needs an X server)
//     open_ms      the first editor, asked for until its window shows a frame
//     first_MiB    resident memory the first editor added once settled
//     next_MiB     each further editor
//
// Figures are the median of the runs (iterations). The runs use a temporary
// HOME and preferences folder, so the user's presets and settings play no
// part, and the maker's support folder of the user's HOME (the installed
// fonts and translations) unless TARNWICK_SUPPORT_DIR says otherwise.
//
//   bench/plugin_load_bench [--vst3 <bundle>] [--lv2 <folder>] [--lv2-uri <uri>] [benchmark flags]
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench/plugin_load_bench
//
// Without options it loads the plug-ins of the build tree; --lv2-uri loads
// another LV2 plug-in from the --lv2 folder, a peer to compare with (say
// Calf's Stereo Tools, http://calf.sourceforge.net/plugins/StereoTools, from
// a folder holding a link to its bundle).

#include "bench/plugin/PluginLoadChild.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace
{
using namespace juce;
using HostedPlugin::Format;

/** The readings of one child run: name -> values by index (1-based for
    instances and editors, 0 for single readings). */
using Readings = std::map<String, std::map<int, double>>;

struct Setup
{
    String vst3 = LUMENFOLD_VST3_BUNDLE;
    String lv2 = LUMENFOLD_LV2_FOLDER;
    String lv2Uri = HostedPlugin::lv2Uri;
    File home;
    File descriptions[2];
};

Setup setup;

const String& locationOf (Format format)
{
    return format == Format::vst3 ? setup.vst3 : setup.lv2;
}

String argumentOf (Format format)
{
    return format == Format::vst3 ? "vst3" : "lv2";
}

File& descriptionOf (Format format)
{
    return setup.descriptions[format == Format::vst3 ? 0 : 1];
}

/** Runs this program as a child with the given arguments; its standard
    output, or nothing when it failed. */
std::optional<String> runChild (const StringArray& arguments)
{
    StringArray command { File::getSpecialLocation (File::currentExecutableFile).getFullPathName(), PluginLoadChild::marker };
    command.addArray (arguments);
    ChildProcess child;
    if (! child.start (command, ChildProcess::wantStdOut))
        return std::nullopt;
    const String output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    if (child.getExitCode() != 0)
        return std::nullopt;
    return output;
}

Readings parse (const String& output)
{
    Readings readings;
    for (const auto& line : StringArray::fromLines (output))
    {
        const auto words = StringArray::fromTokens (line, " ", "");
        if (words.size() == 4 && words[0] == "measure")
            readings[words[1]][words[2].getIntValue()] = words[3].getDoubleValue();
    }
    return readings;
}

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

/** The plug-in's description as a host's list keeps it, found once per
    format by a child of its own, so that no measured run has loaded the
    plug-in before. */
bool describe (Format format)
{
    File& file = descriptionOf (format);
    if (file.existsAsFile())
        return true;
    file = setup.home.getChildFile (argumentOf (format) + "-description.xml");
    return runChild ({ "describe", argumentOf (format), locationOf (format), file.getFullPathName(), setup.lv2Uri }).has_value();
}

/** One measured run; nothing when it failed (the state is told). A bare
    context size other than empty opens bare OpenGL contexts of that size in
    place of the editors. */
std::optional<Readings> measureOnce (benchmark::State& state, Format format, int instances, int editors,
                                     Rectangle<int> bareContextSize = {}, bool bareContextDrawsATexture = false)
{
    StringArray arguments { "measure", argumentOf (format), locationOf (format), descriptionOf (format).getFullPathName(),
                            String (instances), String (editors) };
    if (! bareContextSize.isEmpty())
        arguments.add (String (bareContextSize.getWidth()) + "x" + String (bareContextSize.getHeight())
                       + (bareContextDrawsATexture ? "+texture" : ""));
    const auto output = runChild (arguments);
    if (! output)
    {
        state.SkipWithError ("the measuring run failed (run it alone to see why)");
        return std::nullopt;
    }
    return parse (*output);
}

void loadInstances (benchmark::State& state, Format format)
{
    const int n = static_cast<int> (state.range (0));
    if (! describe (format))
    {
        state.SkipWithError ("the plug-in was not found");
        return;
    }
    std::vector<double> cold, warm, coldCpu, warmCpu, first, next, played, resident;
    for (auto _ : state)
    {
        const auto readings = measureOnce (state, format, n, 0);
        if (! readings)
            return;
        auto r = *readings;
        double total = 0.0;
        std::vector<double> further;
        for (const auto& [index, ms] : r["load_ms"])
        {
            total += ms;
            if (index > 1)
                further.push_back (ms);
        }
        std::vector<double> furtherCpu;
        for (const auto& [index, ms] : r["load_cpu_ms"])
            if (index > 1)
                furtherCpu.push_back (ms);
        state.SetIterationTime (total * 1e-3);
        cold.push_back (r["load_ms"][1]);
        coldCpu.push_back (r["load_cpu_ms"][1]);
        first.push_back (r["rss_loaded"][1] - r["rss_start"][0]);
        resident.push_back (r["rss_loaded"][n]);
        if (n > 1)
        {
            warm.push_back (median (further));
            warmCpu.push_back (median (furtherCpu));
            next.push_back ((r["rss_loaded"][n] - r["rss_loaded"][1]) / (n - 1));
            played.push_back ((r["rss_played"][n] - r["rss_played"][1]) / (n - 1));
        }
    }
    state.counters["cold_ms"] = median (cold);
    state.counters["cold_cpu_ms"] = median (coldCpu);
    state.counters["first_MiB"] = median (first);
    state.counters["rss_MiB"] = median (resident);
    if (n > 1)
    {
        state.counters["warm_ms"] = median (warm);
        state.counters["warm_cpu_ms"] = median (warmCpu);
        state.counters["next_MiB"] = median (next);
        state.counters["played_MiB"] = median (played);
    }
}

void openEditors (benchmark::State& state, Format format)
{
    const int n = static_cast<int> (state.range (0));
    if (std::getenv ("DISPLAY") == nullptr)
    {
        state.SkipWithError ("needs an X server (xvfb-run)");
        return;
    }
    if (! describe (format))
    {
        state.SkipWithError ("the plug-in was not found");
        return;
    }
    struct Figures
    {
        std::vector<double> open, first, next, resident;

        void add (Readings& r, int n)
        {
            open.push_back (r["editor_ms"][1]);
            first.push_back (r["rss_editor"][1] - r["rss_before_editors"][0]);
            resident.push_back (r["rss_editor"][n]);
            if (n > 1)
                next.push_back ((r["rss_editor"][n] - r["rss_editor"][1]) / (n - 1));
        }
    };
    Figures editors, bare, textured;
    std::vector<double> aboveFirst, aboveNext;
    for (auto _ : state)
    {
        const auto readings = measureOnce (state, format, n, n);
        if (! readings)
            return;
        auto r = *readings;
        state.SetIterationTime (r["editor_ms"][1] * 1e-3);
        editors.add (r, n);

        const Rectangle<int> size (static_cast<int> (r["editor_width"][1]), static_cast<int> (r["editor_height"][1]));
        const auto bareReadings = measureOnce (state, format, n, n, size);
        if (! bareReadings)
            return;
        auto b = *bareReadings;
        bare.add (b, n);
        const auto texturedReadings = measureOnce (state, format, n, n, size, true);
        if (! texturedReadings)
            return;
        auto t = *texturedReadings;
        textured.add (t, n);
        aboveFirst.push_back (editors.first.back() - bare.first.back());
        if (n > 1)
            aboveNext.push_back (editors.next.back() - bare.next.back());
    }
    state.counters["open_ms"] = median (editors.open);
    state.counters["first_MiB"] = median (editors.first);
    state.counters["rss_MiB"] = median (editors.resident);
    state.counters["bare_open_ms"] = median (bare.open);
    state.counters["bare_first_MiB"] = median (bare.first);
    state.counters["above_bare_first_MiB"] = median (aboveFirst);
    state.counters["textured_first_MiB"] = median (textured.first);
    if (n > 1)
    {
        state.counters["textured_next_MiB"] = median (textured.next);
        state.counters["next_MiB"] = median (editors.next);
        state.counters["bare_next_MiB"] = median (bare.next);
        state.counters["above_bare_next_MiB"] = median (aboveNext);
    }
}

/** Where the plug-in finds the maker's support folder in the user's HOME,
    before HOME is replaced for the runs. */
String supportFolderOfUser()
{
    if (const char* folder = std::getenv ("TARNWICK_SUPPORT_DIR"); folder != nullptr && *folder != 0)
        return folder;
    if (const char* data = std::getenv ("XDG_DATA_HOME"); data != nullptr && *data == '/')
        return String (data) + "/Tarnwick";
    const char* home = std::getenv ("HOME");
    return String (home != nullptr ? home : "") + "/.local/share/Tarnwick";
}

void registerBenchmarks()
{
    for (const Format format : { Format::vst3, Format::lv2 })
    {
        const String name = HostedPlugin::nameOf (format);
        benchmark::RegisterBenchmark (("LoadInstances/" + name).toRawUTF8(), loadInstances, format)
            ->Arg (1)->Arg (2)->Arg (8)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
    }
    for (const Format format : { Format::vst3, Format::lv2 })
    {
        const String name = HostedPlugin::nameOf (format);
        benchmark::RegisterBenchmark (("OpenEditors/" + name).toRawUTF8(), openEditors, format)
            ->Arg (1)->Arg (2)->Arg (4)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc > 1 && String (argv[1]) == PluginLoadChild::marker)
    {
        StringArray arguments;
        for (int i = 2; i < argc; ++i)
            arguments.add (argv[i]);
        return PluginLoadChild::main (arguments);
    }

    benchmark::Initialize (&argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (String (argv[i]) == "--vst3")
            setup.vst3 = File::getCurrentWorkingDirectory().getChildFile (argv[++i]).getFullPathName();
        else if (String (argv[i]) == "--lv2")
            setup.lv2 = File::getCurrentWorkingDirectory().getChildFile (argv[++i]).getFullPathName();
        else if (String (argv[i]) == "--lv2-uri")
            setup.lv2Uri = argv[++i];
    }

    setenv ("TARNWICK_SUPPORT_DIR", supportFolderOfUser().toRawUTF8(), 1);
    setup.home = File::createTempFile ("-plugin-load-home");
    setup.home.createDirectory();
    setenv ("HOME", setup.home.getFullPathName().toRawUTF8(), 1);
    setenv ("TARNWICK_PREFS_DIR", setup.home.getChildFile ("prefs").getFullPathName().toRawUTF8(), 1);

    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setup.home.deleteRecursively();
    return 0;
}
