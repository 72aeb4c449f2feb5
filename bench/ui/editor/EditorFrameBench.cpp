// The editor's OpenGL frame (renderOpenGL, as the GPU record measures it) at
// 789 x 432, advanced pane open, at 100 % and 200 %, on whatever OpenGL the X
// server offers (Mesa's software renderer under Xvfb): idle, while a slider
// is dragged, and the full repaint after a theme change. Each row reports the
// mean (Time) and the median frame (the "median" counter, in ms). Run it on
// an X server large enough for 200 %:
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench/editor_bench

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"
#include "tools/common/EditorFrames.h"
#include "tools/common/MessageThread.h"
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tools/common/BareXServer.h"
#include "ui/editor/NXFEditorTestAccess.h"

namespace
{
using namespace juce;

NXFAudioProcessorEditor* editor = nullptr;
NXFAudioProcessor* processor = nullptr;

/** The frame durations of one benchmark, for their median. */
std::vector<double> frameMs;

/** Waits for the next drawn frame and reports its duration. */
void timeNextFrame (benchmark::State& state)
{
    const auto& counts = EditorFrames::frameCountsOf (*editor);
    const int before = counts.drawn.load();
    while (counts.drawn.load() == before)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    const double ns = double (counts.lastFrameNanoseconds.load());
    frameMs.push_back (ns * 1e-6);
    state.SetIterationTime (ns * 1e-9);
}

/** Sets the window size the benchmark's argument names (percent) and lets
    the editor settle at it; starts a new list of frame durations. */
void useWindowSize (benchmark::State& state)
{
    const auto percent = static_cast<float> (state.range (0));
    if (static_cast<float> (NXFEditorTestAccess::prefs (*editor).uiScale.value()) != percent)
    {
        onMessageThread ([percent] { editor->setUIScale (percent); });
        EditorFrames::waitForFrames (*editor, 20);
    }
    frameMs.clear();
}

void reportMedian (benchmark::State& state)
{
    if (frameMs.empty())
        return;
    auto middle = frameMs.begin() + static_cast<std::ptrdiff_t> (frameMs.size() / 2);
    std::nth_element (frameMs.begin(), middle, frameMs.end());
    state.counters["median"] = *middle;
}

void BM_EditorFrameIdle (benchmark::State& state)
{
    useWindowSize (state);
    for (auto _ : state)
        timeNextFrame (state);
    reportMedian (state);
}
BENCHMARK (BM_EditorFrameIdle)->ArgName ("percent")->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);

void BM_EditorFrameWhileASliderIsDragged (benchmark::State& state)
{
    useWindowSize (state);
    auto& gain = processor->getParameter (TWK0047Param::midGain);
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.95f ? 0.05f : value + 0.01f;
        gain.beginGesture (0);
        gain.setValue (value);
        gain.endGesture (0);
        timeNextFrame (state);
    }
    reportMedian (state);
}
BENCHMARK (BM_EditorFrameWhileASliderIsDragged)->ArgName ("percent")->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);

void BM_EditorFullRepaint (benchmark::State& state)
{
    useWindowSize (state);
    for (auto _ : state)
    {
        // What a theme change costs the frame: both art layers and every widget painted again.
        onMessageThread ([] {
            NXFEditorTestAccess::repaintAll (*editor).store (true);
            NXFEditorTestAccess::mainContainer (*editor).invalidateAll();
        });
        timeNextFrame (state);
    }
    reportMedian (state);
}
BENCHMARK (BM_EditorFullRepaint)->ArgName ("percent")->Arg (100)->Arg (200)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (30);
} // namespace

int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juceGui;
    TemporaryFile prefsFolder;
    prefsFolder.getFile().createDirectory();
    setenv ("TARNWICK_PREFS_DIR", prefsFolder.getFile().getFullPathName().toRawUTF8(), 1);
    {
        NXFUserPrefsTable prefs;
        prefs.uiScale.setValue (100);
        prefs.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
    }

    NXFAudioProcessor audioProcessor;
    processor = &audioProcessor;
    auto window = std::make_unique<NXFAudioProcessorEditor> (audioProcessor);
    editor = window.get();
    window->addToDesktop (0);
    window->setVisible (true);

    std::thread runner ([] {
        if (EditorFrames::waitForFrames (*editor, 20))
            benchmark::RunSpecifiedBenchmarks();
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    runner.join();
    window.reset();
    prefsFolder.getFile().deleteRecursively();
    benchmark::Shutdown();
    return 0;
}
