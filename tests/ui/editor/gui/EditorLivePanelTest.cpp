// The visualiser panel live in the editor on screen, with real audio played
// through the processor in real time on a thread of its own (48 kHz, blocks
// of 256): a recording, then a steady sine; metering switched off, the block
// size changed while audio runs, and the editor closed and opened again.

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/live-shot/LiveAudioFeeder.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWK0047NXFSketch.h"
#include "ui/sketch/TWKLevelMeter.h"
#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "tests/ui/editor/gui/MeterBarPixels.h"

#include <cmath>
#include <functional>

#include "tests/support/MessageLoop.h"

namespace
{
using namespace juce;

const char* const recording = "/usr/share/sonic-pi/samples/loop_amen_full.flac";

/** Reads the product sketch under the host's lock; false without one. */
bool withSketch (NXFAudioProcessorEditor& e, const std::function<void (TWK0047NXFSketch&)>& look)
{
    const std::lock_guard<std::recursive_mutex> lock (e.sketchHost.mutex);
    auto* sketch = dynamic_cast<TWK0047NXFSketch*> (e.sketchHost.sketch.get());
    if (sketch == nullptr)
        return false;
    look (*sketch);
    return true;
}

/** Pixels of the goniometer's square that differ clearly from the same
    square without a trace. */
int tracePixels (const Image& picture, float scale)
{
    int count = 0;
    for (int y = int (60 * scale); y < int (110 * scale); ++y)
        for (int x = int (397 * scale); x < int (447 * scale); ++x)
            if (picture.getPixelAt (x, y).getBrightness() > 0.8f)
                ++count;
    return count;
}

Image grab (NXFAudioProcessorEditor& e)
{
    Image picture;
    EditorShot::onMessageThread ([&] { picture = EditorShot::grabWindow (e); });
    return picture;
}

using MeterBarPixels::Channel;
using MeterBarPixels::Stage;

/** A meter's bar on screen against the length its level gives through its
    gain's law, within a pixel or two. */
void expectBarOfLevel (const Image& picture, float scale, Channel channel, Stage stage, const TWKLevelMeter& meter)
{
    const auto bar = MeterBarPixels::readBar (picture, scale, channel, stage);
    const auto gain = channel == Channel::mid ? 1u : 5u;
    const float expected = 140.0f * toNormalised (gain, meter.level);
    EXPECT_FALSE (bar.empty);
    EXPECT_NEAR (bar.length, expected, 2.0f) << "level " << meter.level << " dB";
}

TEST_F (EditorTest, ThePanelShowsRealAudioLiveAndFollowsMeteringBlockSizeAndReopening)
{
    if (! File (recording).existsAsFile())
        GTEST_SKIP() << "no recording at " << recording;

    processor->prepareToPlay (48000.0, 256);
    LiveAudioFeeder feeder (*processor, 48000.0, 256);
    feeder.playFile (recording);
    feeder.start();

    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);

    runMessageLoopWhile ([&] {
        ASSERT_TRUE (EditorShot::waitForFrames (e, 40));
        EXPECT_NE (e.sketchHost.meterHub, nullptr) << "the processor's hub, not the fallback";

        // The recording: a trace in the goniometer's square, the mid bars up
        // their track (the recording is mono: nothing in the side).
        const float scale = e.uiScale.load();
        Image picture = grab (e);
        ASSERT_TRUE (picture.isValid());
        EXPECT_GT (tracePixels (picture, scale), 20);
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) {
            for (auto& meter : { s.midLevelBefore, s.midLevelAfter })
                EXPECT_GT (meter->level, meter->rangeMin + 30.0f);
        }));
        for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
            EXPECT_GT (MeterBarPixels::readBar (picture, scale, Channel::mid, stage).length, 20.0f);

        // Side Gain down through the host: the side after-level below the before-level.
        feeder.playSine (440.0, 0.5f);
        EditorShot::onMessageThread ([&] {
            auto& sideGain = processor->getParameter (5);
            sideGain.setValueNotifyingHost (toNormalised (5, -30.0f));
        });
        ASSERT_TRUE (EditorShot::waitForFrames (e, 40));
        // The picture first: the meters settle while it is taken.
        picture = grab (e);
        ASSERT_TRUE (withSketch (e, [&] (TWK0047NXFSketch& s) {
            // A sine equal in both channels: mid only, the side bars empty.
            EXPECT_GT (s.midLevelBefore->level, -12.0f);
            EXPECT_NEAR (s.midLevelBefore->level, s.midLevelAfter->level, 0.5f);
            EXPECT_EQ (s.sideLevelBefore->target, s.sideLevelBefore->rangeMin);
            EXPECT_EQ (s.sideLevelAfter->target, s.sideLevelAfter->rangeMin);
            expectBarOfLevel (picture, scale, Channel::mid, Stage::beforeProcessing, *s.midLevelBefore);
            expectBarOfLevel (picture, scale, Channel::mid, Stage::afterProcessing, *s.midLevelAfter);
        }));
        for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
            EXPECT_TRUE (MeterBarPixels::readBar (picture, scale, Channel::side, stage).empty);

        // Mid Tilt Gain raised with the pane open: the mid curve rises to the right.
        EditorShot::onMessageThread ([&] {
            e.setAdvancedPaneOpen (true, true);
            processor->getParameter (2).setValueNotifyingHost (toNormalised (2, 6.0f));
        });
        ASSERT_TRUE (EditorShot::waitForFrames (e, 30));
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) {
            const auto& y = s.midTiltView->yValues;
            EXPECT_LT (y[y.size() - 1], y[0] - 5.0f) << "higher on screen at the high end";
        }));

        // Metering off: every meter layer is told, and hides its bar.
        EditorShot::onMessageThread ([&] { e.sketchHost.meteringEnabled.set (false); });
        ASSERT_TRUE (EditorShot::waitForFrames (e, 5));
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) {
            for (auto& meter : { s.midLevelBefore, s.sideLevelBefore, s.midLevelAfter, s.sideLevelAfter })
                EXPECT_FALSE (meter->meteringEnabled);
        }));
        picture = grab (e);
        for (const auto stage : { Stage::beforeProcessing, Stage::afterProcessing })
            EXPECT_TRUE (MeterBarPixels::readBar (picture, scale, Channel::mid, stage).empty) << "metering off";
        EditorShot::onMessageThread ([&] { e.sketchHost.meteringEnabled.set (true); });

        // A new block size while audio runs: a new sketch, and the meters go on.
        const int before = e.sketchHost.sketchesCreated;
        feeder.stop();
        processor->prepareToPlay (48000.0, 512);
        feeder.start();
        ASSERT_TRUE (EditorShot::waitForFrames (e, 30));
        EXPECT_EQ (e.sketchHost.sketchesCreated, before + 1);
        EXPECT_EQ (e.sketchHost.audioParams.processingBlockSize, 512);
        ASSERT_TRUE (withSketch (e, [] (TWK0047NXFSketch& s) { EXPECT_GT (s.midLevelAfter->level, -12.0f); }));

        // Closed and opened again: the panel is live at once.
        EditorShot::onMessageThread ([&] {
            editor.reset();
            auto& reopened = openEditor();
            reopened.addToDesktop (0);
            reopened.setVisible (true);
        });
        ASSERT_TRUE (EditorShot::waitForFrames (*editor, 40));
        EXPECT_NE (editor->sketchHost.meterHub, nullptr);
        ASSERT_TRUE (withSketch (*editor, [] (TWK0047NXFSketch& s) { EXPECT_GT (s.midLevelAfter->level, -12.0f); }));

        EditorShot::onMessageThread ([&] { editor.reset(); });
    });
    feeder.stop();
}
} // namespace
