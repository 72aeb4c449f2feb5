/*
 * Shows the editor in a real window and checks what its frames contain and when they are drawn.
 * Pictures come either from EditorShot::runSeries or from a message loop run by the test, whose
 * body waits on frame counters and passes work on components to EditorShot::onMessageThread. The
 * picture test compares pixels with a software rendering of the same layout layers. The frame
 * tests read the counts of drawn frames, settled frames and background paints before and after a
 * change. The last test opens and closes editors while a second thread processes audio.
 */
#include "framework/NXFAudioProcessor.h"
#include "tools/editor-shot/EditorShot.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/sketch/NXFSketchTestAccess.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace juce;

/** Both layout layers as the editor paints its background, in software. */
Image referenceBackground (NXFAudioProcessorEditor& editor)
{
    // The image starts out cleared. The layers paint in canvas units, so the editor's scale is
    // applied to bring them to the same pixels as the window.
    Image image (Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    Graphics g (image);
    g.addTransform (AffineTransform::scale (NXFEditorTestAccess::uiScale (editor).load()));
    for (auto& layer : NXFEditorTestAccess::layoutLayers (editor))
        layer->paint (g);
    return image;
}

// The largest difference among red, green and blue, leaving out alpha. Colours (10, 20, 30) and
// (12, 20, 25) are 5 apart.
int channelDistance (Colour a, Colour b)
{
    return std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
}

/** Places on the canvas where only the background art shows (no control
    lies there): two gaps in the side column (above and below the heads-up cells), and in the
    advanced pane the space between its pan and tilt boxes. */
struct CanvasPoint
{
    // In canvas units, before the window's scale is applied. An advanced point exists only while
    // the pane is open.
    float x, y;
    bool advanced;
};
constexpr CanvasPoint artPoints[] = { { 420.0f, 60.0f, false }, { 420.0f, 380.0f, false }, { 398.0f, 215.0f, false }, { 700.0f, 186.0f, true } };

TEST_F (EditorTest, OnScreenTheFramesShowTheArtAtEverySizeInBothThemes)
{
    std::vector<EditorShot::Shot> shots;
    // Two themes, five sizes and two pane states give 20 pictures.
    for (const int theme : { 0, 1 })
        for (const int percent : { 80, 100, 120, 140, 200 })
            for (const bool open : { true, false })
                shots.push_back ({ theme, 0, percent, open });

    int checked = 0;
    const bool ran = EditorShot::runSeries (*processor, shots, [&] (const EditorShot::Shot& shot, NXFAudioProcessorEditor& e, const Image& picture) {
        SCOPED_TRACE (shot.fileName());
        ++checked;
        EXPECT_EQ (NXFEditorTestAccess::glState (e).load(), 2);
        // The width is the canvas width times the scale, rounded down: 453 at 140 % is 634.2 and
        // gives 634, and 789 at 80 % is 631.2 and gives 631.
        const int base = shot.paneOpen ? 789 : 453;
        EXPECT_EQ (picture.getWidth(), int (std::floor (float (shot.percent) / 100.0f * float (base))));

        // Nothing of the grey clear colour is left inside the window.
        int clearPixels = 0;
        // Compares the exact colour, so a single pixel that was never painted over fails the
        // check.
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getARGB() == 0xFF333333u)
                    ++clearPixels;
        EXPECT_EQ (clearPixels, 0);

        // The background is the layout layers' own rendering.
        const auto reference = referenceBackground (e);
        for (const auto& point : artPoints)
        {
            // With the pane closed the canvas is 453 wide, so the point at 700 lies outside the
            // picture.
            if (point.advanced && ! shot.paneOpen)
                continue;
            // From canvas to window pixels: at a scale of 2.0 the point 420, 60 is read at 840,
            // 120.
            const int x = int (point.x * NXFEditorTestAccess::uiScale (e).load()), y = int (point.y * NXFEditorTestAccess::uiScale (e).load());
            // The window's picture and the software reference come from different renderers, so a
            // channel may be off by up to 8.
            EXPECT_LE (channelDistance (picture.getPixelAt (x, y), reference.getPixelAt (x, y)), 8)
                << "at canvas " << point.x << ", " << point.y << ": " << picture.getPixelAt (x, y).toDisplayString (false) << " against "
                << reference.getPixelAt (x, y).toDisplayString (false);
        }
    });
    EXPECT_TRUE (ran);
    // The pixel checks sit inside the callback. Without this count, a series that handed over too
    // few pictures could pass with little checked.
    EXPECT_EQ (checked, int (shots.size()));
}

TEST_F (EditorTest, OnScreenTheSketchComesOnTheSeventhFrameAndTheArtIsPaintedOnlyWhenTheSizeChanges)
{
    auto& e = openEditor();
    // Gives the editor a native window of its own, with no style flags; frames are drawn only for
    // a window that exists.
    e.addToDesktop (0);
    e.setVisible (true);

    runMessageLoopWhile ([&] {
        ASSERT_TRUE (EditorShot::waitForFrames (e, 10));
        EXPECT_EQ (NXFEditorTestAccess::glState (e).load(), 2);
        {
            // The sketch is read under its host's mutex. The block closes before the next wait, so
            // the lock is not held while frames are being waited for.
            const std::lock_guard<std::recursive_mutex> lock (NXFEditorTestAccess::sketchHost (e).mutex);
            ASSERT_NE (NXFEditorTestAccess::sketchHost (e).sketch, nullptr);
            EXPECT_EQ (NXFSketchTestAccess::audioParams (NXFEditorTestAccess::sketchHost (e)).sampleRate, 48000.0) << "made without the processor's data";
            EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).meterHub, nullptr);
        }
        // The reference follows the live counters, while paints keeps the number as it was before
        // the next ten frames.
        const auto& frames = EditorShot::frameCountsOf (e);
        const int paints = frames.backgroundPaints.load();
        EXPECT_TRUE (EditorShot::waitForFrames (e, 10));
        EXPECT_EQ (frames.backgroundPaints.load(), paints) << "an unchanged size draws the painted art";

        EditorShot::onMessageThread ([&] { e.setWindowScale (e.isAdvancedPaneOpen(), 1.4f); });
        EXPECT_TRUE (EditorShot::waitForFrames (e, 10));
        EXPECT_EQ (frames.backgroundPaints.load(), paints + 1) << "a new size repaints both layers once";

        // The GPU record measures the frames while asked to.
        processor->renderCpuUsage->enabled = true;
        EXPECT_TRUE (EditorShot::waitForFrames (e, 5));
        EXPECT_GT (processor->renderCpuUsage->value.load(), 0.0f);
        processor->renderCpuUsage->enabled = false;

        // The editor is destroyed on the message thread while the loop is still running, as JUCE
        // components require the message thread and closing a window may need it.
        EditorShot::onMessageThread ([&] { editor.reset(); });
    });
}

TEST_F (EditorTest, OnScreenFramesSettleOnlyOnceNothingMoves)
{
    auto& e = openEditor();
    e.addToDesktop (0);
    e.setVisible (true);

    runMessageLoopWhile ([&] {
        // The editor has to be at rest first; otherwise movement left over from opening could be
        // taken for the effect of the new value.
        ASSERT_TRUE (EditorShot::waitUntilSettled (e, 3, 30000)) << "an editor left alone settles";
        const auto& frames = EditorShot::frameCountsOf (e);

        // A new value eases the control towards it: no frame settles until it arrives.
        const int before = frames.drawn.load();
        EditorShot::onMessageThread ([&] { processor->getParameter (9).setValueNotifyingHost (0.9f); });
        // The easing is short, so it is polled every millisecond, with a limit of 20 seconds to
        // keep a failure from hanging the run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (20);
        bool moved = false;
        while (! moved && std::chrono::steady_clock::now() < deadline)
        {
            // Both parts are needed: a frame drawn since the change, and a run of settled frames
            // that has gone back to zero.
            moved = frames.drawn.load() > before && frames.settledInARow.load() == 0;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        EXPECT_TRUE (moved) << "frames went on settling while the width control moved";
        EXPECT_TRUE (EditorShot::waitUntilSettled (e, 0, 30000)) << "the control came to rest";

        EditorShot::onMessageThread ([&] { editor.reset(); });
    });
}

// (A test of its own: JUCE runs one message loop per process.)
TEST_F (EditorTest, OnScreenAPictureSeriesStopsWithoutAPictureWhenTheEditorDoesNotSettle)
{
    // No time to settle: the series stops without handing over a picture.
    int taken = 0;
    EXPECT_FALSE (EditorShot::runSeries (*processor, { EditorShot::Shot {} }, [&] (const EditorShot::Shot&, NXFAudioProcessorEditor&, const Image&) { ++taken; }, 0));
    EXPECT_EQ (taken, 0);
}

// Exercises opening and closing against a processor that is busy on another thread, where a
// lifetime or locking mistake would show as a crash or a hang.
TEST_F (EditorTest, TwentyOpeningsAndClosingsWhileAudioRuns)
{
    // Preparation comes before the audio thread starts, with the same block size of 256 that the
    // thread uses.
    processor->prepareToPlay (48000.0, 256);
    std::atomic<bool> running { true };
    std::thread audio ([&] {
        AudioBuffer<float> buffer (2, 256);
        MidiBuffer midi;
        while (running.load())
        {
            // The block is processed in place, so the sine is written anew before each call;
            // otherwise the output would be fed back as input.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, 0.25f * std::sin (float (i) * 0.05f));
            processor->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    runMessageLoopWhile ([&] {
        for (int round = 0; round < 20; ++round)
        {
            // Carries the editor's address out of the message-thread lambda, so that the wait
            // below can use it. The lambda must have finished by the time onMessageThread returns.
            NXFAudioProcessorEditor* opened = nullptr;
            EditorShot::onMessageThread ([&] {
                editor = std::make_unique<NXFAudioProcessorEditor> (*processor);
                editor->addToDesktop (0);
                editor->setVisible (true);
                opened = editor.get();
            });
            EXPECT_TRUE (EditorShot::waitForFrames (*opened, 2)) << "round " << round;
            EditorShot::onMessageThread ([&] { editor.reset(); });
        }
    });
    // The order matters: the flag ends the loop, join waits for the last block, and only then are
    // the resources released that processBlock uses. A std::thread destroyed without a join would
    // end the process.
    running.store (false);
    audio.join();
    processor->releaseResources();
}
} // namespace
