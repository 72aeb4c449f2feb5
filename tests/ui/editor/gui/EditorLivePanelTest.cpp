// The visualiser panel's sketch as the editor keeps it while real audio plays
// through the processor in real time on a thread of its own (48 kHz, blocks
// of 256): made on the processor's meter hub, and made once more when the
// block size changes while audio runs. What the panel shows on screen is
// checked through the built VST3 in a host's window
// (tests/plugin/gui/PluginLivePanelOnScreenTest.cpp); this test
// holds what pixels cannot tell: which hub, and how many sketches.

#include "framework/NXFAudioProcessor.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/live-shot/LiveAudioFeeder.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWK0047NXFSketch.h"
#include "tests/ui/editor/gui/EditorTestSupport.h"

#include <atomic>
#include <functional>

#include "tests/support/MessageLoop.h"
#include "tests/support/StereoRecording.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/sketch/NXFSketchTestAccess.h"
#include "ui/sketch/TWK0047NXFSketchTestAccess.h"

namespace
{
using namespace juce;

/** Reads the product sketch under the host's lock; false without one. */
bool withSketch (NXFAudioProcessorEditor& e, const std::function<void (TWK0047NXFSketch&)>& look)
{
    const std::lock_guard<std::recursive_mutex> lock (NXFEditorTestAccess::sketchHost (e).mutex);
    auto* sketch = dynamic_cast<TWK0047NXFSketch*> (NXFEditorTestAccess::sketchHost (e).sketch.get());
    if (sketch == nullptr)
        return false;
    look (*sketch);
    return true;
}

TEST_F (EditorTest, ThePanelRunsOnTheProcessorsHubAndIsMadeOnceMoreWhenTheBlockSizeChanges)
{
    const TemporaryFile recording (".wav");
    ASSERT_TRUE (writeStereoRecording (recording.getFile(), 48000.0));

    processor->prepareToPlay (48000.0, 256);
    LiveAudioFeeder feeder (*processor, 48000.0, 256);
    feeder.playFile (recording.getFile().getFullPathName().toStdString());
    feeder.start();

    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);

    runMessageLoopWhile ([&] {
        ASSERT_TRUE (EditorShot::waitForFrames (e, 40));
        EXPECT_NE (NXFEditorTestAccess::sketchHost (e).meterHub, nullptr) << "the processor's hub, not the fallback";
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) {
            for (auto& meter : { TWK0047NXFSketchTestAccess::midLevelBefore (s), TWK0047NXFSketchTestAccess::midLevelAfter (s) })
                EXPECT_GT (meter->level, meter->rangeMin + 30.0f);
        }));

        // A new block size while audio runs: one new sketch, on the new
        // hub, and the meters go on.
        std::atomic<int> sketchesMade { 0 };
        {
            const std::lock_guard<std::recursive_mutex> lock (NXFEditorTestAccess::sketchHost (e).mutex);
            auto& makeSketch = NXFSketchTestAccess::makeSketch (NXFEditorTestAccess::sketchHost (e));
            makeSketch = [&sketchesMade, product = makeSketch] (const SketchConfig& config, const NXFAudioProcessor::AudioParamsForUI& params,
                                                                MeterMessaging* hub) {
                ++sketchesMade;
                return product (config, params, hub);
            };
        }
        const auto* hubBefore = NXFEditorTestAccess::sketchHost (e).meterHub.get();
        feeder.stop();
        processor->prepareToPlay (48000.0, 512);
        feeder.start();
        ASSERT_TRUE (EditorShot::waitForFrames (e, 30));
        EXPECT_EQ (sketchesMade.load(), 1);
        EXPECT_EQ (NXFSketchTestAccess::audioParams (NXFEditorTestAccess::sketchHost (e)).processingBlockSize, 512);
        EXPECT_NE (NXFEditorTestAccess::sketchHost (e).meterHub, nullptr);
        EXPECT_NE (NXFEditorTestAccess::sketchHost (e).meterHub.get(), hubBefore);
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) {
            const auto& meter = *TWK0047NXFSketchTestAccess::midLevelAfter (s);
            EXPECT_GT (meter.level, meter.rangeMin + 30.0f);
        }));

        EditorShot::onMessageThread ([&] { editor.reset(); });
    });
    feeder.stop();
}
} // namespace
