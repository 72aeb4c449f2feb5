// The editor's OpenGL frame (renderOpenGL, as the GPU record measures it) at
// 789 x 432, advanced pane open, 100 %, on whatever OpenGL the X server
// offers (Mesa's software renderer under Xvfb): idle, while a slider is
// dragged, and the full repaint after a theme change. Run it on an X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" bench/editor_bench

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"
#include "tools/editor-shot/EditorShot.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

#include "tools/common/BareXServer.h"

namespace
{
using namespace juce;

NXFAudioProcessorEditor* editor = nullptr;
NXFAudioProcessor* processor = nullptr;

/** Waits for the next drawn frame and reports its duration. */
void timeNextFrame (benchmark::State& state)
{
    const int before = editor->framesDrawn.load();
    while (editor->framesDrawn.load() == before)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    state.SetIterationTime (double (editor->lastFrameNanoseconds.load()) * 1e-9);
}

void BM_EditorFrameIdle (benchmark::State& state)
{
    for (auto _ : state)
        timeNextFrame (state);
}
BENCHMARK (BM_EditorFrameIdle)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);

void BM_EditorFrameWhileASliderIsDragged (benchmark::State& state)
{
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
}
BENCHMARK (BM_EditorFrameWhileASliderIsDragged)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);

void BM_EditorFullRepaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        // What a theme change costs the frame: both art layers and every widget painted again.
        EditorShot::onMessageThread ([] {
            editor->repaintAll.store (true);
            editor->mainContainer.invalidateAll();
        });
        timeNextFrame (state);
    }
}
BENCHMARK (BM_EditorFullRepaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (30);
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
        if (EditorShot::waitForFrames (*editor, 20))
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
