/*
 * Drives a headless sketch host through building, replacing and deleting its sketch, handing
 * settings to layers, routing mouse and key input, and losing the focus. The fixture swaps the
 * host's parameter sink for a recorder and can swap the function that builds sketches, so results
 * are read from logs, counters and layer fields instead of pixels. Tests that need a sketch call
 * updateSketch first, then change host state or send events. Settings changed on a live sketch are
 * checked after frame(), since that is when they cross to the layers.
 */
#include "ui/sketch/NXFSketchPublic.h"

#include "dsp/MeterMessaging.h"
#include "framework/NXFAudioProcessor.h"
#include "tests/support/HeadlessGL.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/sketch/SketchTestSupport.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFControl.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWK0047NXFSketch.h"
#include "ui/sketch/NXFSketchTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using namespace juce;

NXFAudioProcessor::AudioParamsForUI usableParams (int block = 256)
{
    auto p = NXFSketchPublic::fallbackParams();
    // Both sizes change together, so usableParams (128) differs from usableParams() and makes the
    // next updateSketch build anew, while two calls with the same block size compare as equal.
    p.processingBlockSize = p.maxBlockSize = block;
    return p;
}

// Claims to be current on whichever thread asks and reports scales of 1, so frame() depends on no
// window or display setting.
struct ActiveContext : SketchGLContext
{
    bool isActiveOnThisThread() const override { return true; }
    double getRenderingScale() const override { return 1.0; }
    float getUIScale() const override { return 1.0f; }
};

/** What the host told the parameters, in order. */
struct RecordingSink : NXFSketchPublic::ParameterSink
{
    // Entries read "begin <index> <source>", so a gesture on parameter 2 from source 0 logs "begin
    // 2 0". Tests compare these strings exactly; a change of format breaks them.
    void beginGesture (std::uint32_t index, int source) override { log.push_back ("begin " + std::to_string (index) + " " + std::to_string (source)); }
    void endGesture (std::uint32_t index, int source) override { log.push_back ("end " + std::to_string (index) + " " + std::to_string (source)); }
    void setValue (std::uint32_t index, float value) override
    {
        // The value stays out of the string so that order can be compared as text and the float on
        // its own. The nth "set" entry belongs to values[n] only as long as both vectors are
        // cleared together.
        log.push_back ("set " + std::to_string (index));
        values.push_back (value);
    }
    std::vector<std::string> log;
    std::vector<float> values;
};

const SketchLayerTable& inputTable()
{
    // Static, so the reference handed to each FillLayer stays valid however long the layer lives.
    // The single row has id 10, which must match the id given to the layer, and links parameter 1
    // as valid.
    static const SketchLayerTable table { testLayerRow (10, { 10, 10, 20, 20 }, false, false, 0, false, 1, true) };
    return table;
}

// Stands in for whatever component contains the host and shows whether a mouse press was passed up
// to it.
class CountingParent : public Component
{
public:
    void mouseDown (const MouseEvent&) override { ++downs; }
    int downs = 0;
};

class SketchHostTest : public HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        ensureJuceGui();
        auto recording = std::make_unique<RecordingSink>();
        // The raw pointer is taken before the move, because the host owns the recorder from the
        // next line on. It stays usable only while the host keeps this sink.
        sink = recording.get();
        NXFSketchTestAccess::parameterSink (host) = std::move (recording);
    }

    void TearDown() override
    {
        // The host is a member and is destroyed only after TearDown, so its graphics are given up
        // here, before the base class takes its GL set-up down.
        host.releaseGraphics();
        HeadlessGLTest::TearDown();
    }

    /** The host builds a plain sketch with one input layer instead of the product's. */
    void useInputSketch()
    {
        // Takes effect at the next updateSketch, so call useInputSketch() before it. Every build
        // puts a new layer into inputLayer; fields such as editsToMake therefore have to be set
        // after updateSketch, or they land on a layer that is no longer in the sketch.
        NXFSketchTestAccess::makeSketch (host) = [this] (const SketchConfig& config, const NXFAudioProcessor::AudioParamsForUI&, MeterMessaging*) {
            auto made = std::make_unique<NXFSketchAbstract> (config);
            inputLayer = std::make_shared<FillLayer> (10, inputTable());
            made->addLayer (inputLayer);
            return made;
        };
    }

    MouseEvent event (Point<float> at, ModifierKeys mods = {})
    {
        // Position and mouse-down position are the same point, relative to the host, with a fixed
        // time and one click. The kind of event is not in here: it is the number passed to
        // forwardMouseEvent.
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &host, &host, Time (1000), at,
                           Time (1000), 1, false);
    }

    void frame()
    {
        host.prepareFrame (context);
        host.renderFrame();
    }

    // Declared before the host, which is built from it, so it is also destroyed after the host.
    NXFAudioProcessor processor;
    NXFSketchPublic host { processor, false };
    RecordingSink* sink = nullptr;
    ActiveContext context;
    std::shared_ptr<FillLayer> inputLayer;
};

TEST_F (SketchHostTest, TheSketchIsKeptReplacedOrDeletedAsTheParametersAndTheHubSay)
{
    auto hubA = std::make_shared<MeterMessaging> (5);
    auto hubB = std::make_shared<MeterMessaging> (5);
    int sketchesMade = 0;
    auto& makeSketch = NXFSketchTestAccess::makeSketch (host);
    // The init-capture copies the current factory before the assignment replaces it. Capturing
    // makeSketch by reference would make the wrapper call itself without end.
    makeSketch = [&sketchesMade, product = makeSketch] (const SketchConfig& config, const NXFAudioProcessor::AudioParamsForUI& params,
                                                        MeterMessaging* hub) {
        ++sketchesMade;
        return product (config, params, hub);
    };

    host.updateSketch (hubA, usableParams());
    ASSERT_TRUE (host.hasSketch());
    auto* first = host.sketch.get();
    EXPECT_TRUE (hubA->isActive());
    EXPECT_FALSE (hubA->isDisabled()) << "the writer may write once the sketch is complete";
    EXPECT_TRUE (host.refreshSurfaces);

    // The same hub and the same bits: nothing happens, the hub stays live.
    host.updateSketch (hubA, usableParams());
    EXPECT_EQ (host.sketch.get(), first);
    // The count backs up the pointer comparison: a rebuilt sketch could be allocated at the old
    // address, but it could not leave the count at 1.
    EXPECT_EQ (sketchesMade, 1);
    EXPECT_FALSE (hubA->isDisabled());

    // One field differs in its last bit: a new sketch.
    auto nudged = usableParams();
    // The next double above 48000 is only about 7.3e-12 higher, so any comparison with a tolerance
    // would miss the change and keep the old sketch.
    nudged.processingRate = std::nextafter (48000.0, 96000.0);
    host.updateSketch (hubA, nudged);
    EXPECT_EQ (sketchesMade, 2);

    // Another hub: both are detached, only the new one comes back.
    host.updateSketch (hubB, nudged);
    // The parameters are the nudged ones again, so the change of hub alone causes this third
    // build.
    EXPECT_EQ (sketchesMade, 3);
    EXPECT_TRUE (hubA->isDisabled());
    EXPECT_FALSE (hubA->isActive());
    EXPECT_FALSE (hubB->isDisabled());
    EXPECT_TRUE (hubB->isActive());

    // Unusable parameters delete the sketch and leave the hub detached.
    auto silent = usableParams();
    silent.processingRate = 0.0;
    host.updateSketch (hubB, silent);
    EXPECT_FALSE (host.hasSketch());
    EXPECT_TRUE (hubB->isDisabled());
    // No sketch is left at this point, so the loop shows that a zero block size or zero output
    // channels is enough by itself to prevent a build.
    for (const auto& unusable : { [] { auto p = usableParams(); p.processingBlockSize = 0; return p; }(),
                                  [] { auto p = usableParams(); p.numOutputChannels = 0; return p; }() })
    {
        host.updateSketch (hubB, unusable);
        EXPECT_FALSE (host.hasSketch());
    }

    // A hub that went away: a sketch without meter input.
    hubA.reset();
    std::weak_ptr<MeterMessaging> expired = hubA;
    host.updateSketch (expired, usableParams (512));
    EXPECT_TRUE (host.hasSketch());
    // A missing hub is not an error as unusable parameters are: the sketch is built all the same,
    // and only hasMeterHub() tells the difference.
    EXPECT_FALSE (host.hasMeterHub());
}

TEST_F (SketchHostTest, ASketchThatCannotBeBuiltLeavesNoneAndADetachedHub)
{
    auto hub = std::make_shared<MeterMessaging> (5);
    int failedBuilds = 0;
    NXFSketchTestAccess::makeSketch (host) = [&failedBuilds] (const SketchConfig&, const NXFAudioProcessor::AudioParamsForUI&,
                                       MeterMessaging* h) -> std::unique_ptr<NXFSketchAbstract> {
        // Half built: one reader registered, then a missing table row.
        ++failedBuilds;
        // With a reader already registered, the failure strikes a hub that is partly set up, and
        // the host has to detach it again.
        h->registerValuesReceiver (0, 0, [] (const MeterData&) {}, 16);
        throw std::out_of_range ("map::at:  key not found");
    };
    testing::internal::CaptureStderr();
    // The exception must end inside updateSketch, since nothing here catches it. Block sizes 256
    // and 128 make two different parameter sets, hence two attempts, yet the failure is reported
    // in one line only.
    host.updateSketch (hub, usableParams());
    host.updateSketch (hub, usableParams (128));
    const auto said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE (host.hasSketch());
    EXPECT_EQ (failedBuilds, 2);
    EXPECT_TRUE (hub->isDisabled());
    EXPECT_FALSE (hub->isActive());
    EXPECT_EQ (std::count (said.begin(), said.end(), '\n'), 1) << said;
    frame(); // a frame without a sketch draws nothing and does not throw

    NXFSketchTestAccess::makeSketch (host) = [] (const SketchConfig& c, const NXFAudioProcessor::AudioParamsForUI& p, MeterMessaging* h) {
        return std::make_unique<TWK0047NXFSketch> (c, p, h);
    };
    host.updateSketch (hub, usableParams (128));
    EXPECT_TRUE (host.hasSketch()) << "a failed build stored nothing: the same parameters try again";
    EXPECT_FALSE (hub->isDisabled());
}

TEST_F (SketchHostTest, SettingsReachTheLayersOncePerFrameWithTheLatestValue)
{
    host.updateSketch ({}, usableParams());
    frame();
    // Refers into the current sketch and dangles once that is replaced, which is why the last loop
    // goes through host.sketch again.
    auto& layers = host.sketch->layers;

    // Two values before one frame: the layers must end up with 5, the later one.
    host.language.set (3);
    host.language.set (5);
    host.darkMode.set (1);
    host.meteringEnabled.set (false);
    frame();
    for (const auto& layer : layers)
    {
        EXPECT_EQ (layer->language, 5);
        EXPECT_EQ (layer->darkTheme, ! layer->themeExempt) << "layer " << layer->layerId;
        EXPECT_FALSE (layer->meteringEnabled);
    }
    EXPECT_TRUE (layers[0]->themeExempt) << "the goniometer stays light";

    // Writes past the host, straight into the layer. If each frame applied the settings again, the
    // 5 would return.
    layers[1]->language = 0;
    frame();
    EXPECT_EQ (layers[1]->language, 0) << "applied once, not every frame";

    // Values and the dependency map cross in the same frames.
    host.setParameterValues (2, 0.9f, 0.9f);
    host.setControlDependency (3, 7, true);
    host.setControlDependency (3, 7, true); // unchanged: nothing published
    frame();
    EXPECT_EQ (host.sketch->targetValues[2], 0.9f);
    EXPECT_TRUE (layers[5]->dimmedByDependency) << "the mid view is dimmed";
    host.setControlDependency (3, 7, false);
    frame();
    EXPECT_FALSE (layers[5]->dimmedByDependency);

    // A new sketch starts with every setting.
    host.updateSketch ({}, usableParams (128));
    // No frame() runs between the update and these checks, so the settings must already be applied
    // when updateSketch returns.
    for (const auto& layer : host.sketch->layers)
    {
        EXPECT_EQ (layer->language, 5);
        EXPECT_FALSE (layer->meteringEnabled);
    }
}

TEST_F (SketchHostTest, EditsBecomeMouseGesturesExceptDuringMidiLearn)
{
    useInputSketch();
    host.updateSketch ({}, usableParams());
    // One quantised edit of parameter 2 with no modifiers, repeated for every mouse event until
    // the list is cleared.
    inputLayer->editsToMake = { SketchParameterEdit { 2, 0.73f, 0, true } };

    // The layer still receives the events and reports them as handled, so forwardMouseEvent
    // returns true although the sink hears nothing.
    host.midiLearnActive = true;
    EXPECT_TRUE (host.forwardMouseEvent (2, event ({ 15.0f, 15.0f })));
    EXPECT_TRUE (host.forwardMouseEvent (5, event ({ 16.0f, 15.0f })));
    EXPECT_TRUE (host.forwardMouseEvent (3, event ({ 16.0f, 15.0f })));
    EXPECT_TRUE (sink->log.empty()) << "learning: the edits are dropped, no gesture opens";

    host.midiLearnActive = false;
    EXPECT_TRUE (host.forwardMouseEvent (2, event ({ 15.0f, 15.0f })));
    // Emptied before the release, so kind 3 adds only the "end" entry. Kind 2 has already opened
    // the gesture and set the value.
    inputLayer->editsToMake.clear();
    EXPECT_TRUE (host.forwardMouseEvent (3, event ({ 15.0f, 15.0f })));
    EXPECT_EQ (sink->log, (std::vector<std::string> { "begin 2 0", "set 2", "end 2 0" }));
    ASSERT_EQ (sink->values.size(), 1u);
    EXPECT_EQ (sink->values[0], ControlSteps::quantiseNormalised (2, 1, 0.73f)) << "Standard granularity: normal steps";

    // Off every layer the event goes to the parent.
    CountingParent parent;
    parent.addChildComponent (host);
    host.mouseDown (event ({ 200.0f, 200.0f }));
    EXPECT_EQ (parent.downs, 1);
    // The host outlives this local parent, so it is detached before the parent goes out of scope.
    parent.removeChildComponent (&host);

    // Dropped files: the product's sketch makes no edits, nothing changes.
    sink->log.clear();
    host.filesDropped ({ "/tmp/a.wav" }, 15, 15);
    EXPECT_TRUE (sink->log.empty());
}

TEST_F (SketchHostTest, WithoutASketchInputGoesNowhere)
{
    // updateSketch is never called here, so the host has no sketch and a press must fall through
    // to the parent.
    CountingParent parent;
    parent.addChildComponent (host);
    EXPECT_FALSE (host.forwardMouseEvent (2, event ({ 15.0f, 15.0f })));
    host.mouseDown (event ({ 15.0f, 15.0f }));
    EXPECT_EQ (parent.downs, 1);
    EXPECT_FALSE (host.keyPressed (KeyPress (KeyPress::upKey)));
    host.filesDropped ({ "/tmp/a.wav" }, 1, 1);
    EXPECT_TRUE (sink->log.empty());
    parent.removeChildComponent (&host);
}

TEST (SketchHostSpeedMode, ModifiersAndTheGranularityPreferenceChooseTheStep)
{
    constexpr int shift = ModifierKeys::shiftModifier, command = ModifierKeys::commandModifier, alt = ModifierKeys::altModifier;
    constexpr int leftButton = ModifierKeys::leftButtonModifier;
    struct Case
    {
        int modifiers;
        bool quantise;
        std::int32_t granularity;
        std::int32_t mode;
    };
    // Without quantise the mode is 0 whatever else is set. Otherwise granularity 0 gives 1 and
    // granularity 1 gives 2; shift alone swaps the two, so shift with granularity 0 gives 2, and
    // command alone gives 0. Mouse button bits are ignored when deciding what counts as alone.
    const Case cases[] = {
        { 0, false, 0, 0 },                        // not quantised: fine
        { shift, false, 1, 0 },
        { 0, true, 0, 1 },                         // Standard: normal
        { 0, true, 1, 2 },                         // Coarse: coarse
        { leftButton, true, 0, 1 },                // buttons do not count
        { command, true, 0, 0 },                   // command alone: fine
        { command | leftButton, true, 1, 0 },
        { shift, true, 0, 2 },                     // shift: the other granularity
        { shift | leftButton, true, 1, 1 },
        { shift | command, true, 0, 1 },           // anything else: the preference
        { alt, true, 1, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NXFSketchPublic::speedModeFor (SketchParameterEdit { 0, 0.5f, c.modifiers, c.quantise }, c.granularity), c.mode)
            << "modifiers " << c.modifiers << ", quantise " << c.quantise << ", granularity " << c.granularity;
}

TEST_F (SketchHostTest, LosingTheFocusReleasesHeldKeysAndTheFocusedLayer)
{
    useInputSketch();
    KeyCountingControl control (processor, 1);
    host.controlsByParameter[1] = &control;
    host.updateSketch ({}, usableParams());
    // Has to name the index under which the control was registered above; the key press travels
    // from the layer's targets through controlsByParameter to the control.
    inputLayer->arrowTargets = { 1 };
    host.sketch->focusedLayer = 0;

    // Every key reads as held, so the up arrow still counts as down when the focus goes, and its
    // key-up has to come from losing the focus.
    NXFKeyHandler::setKeyStateForTesting ([] (int) { return true; });
    EXPECT_TRUE (host.keyPressed (KeyPress (KeyPress::upKey)));
    EXPECT_EQ (control.arrows, 1);
    host.focusGained (Component::focusChangedDirectly);
    frame();

    host.focusLost (Component::focusChangedDirectly);
    EXPECT_EQ (control.keyUps, 1);
    EXPECT_EQ (host.sketch->focusedLayer.load(), -1);
    EXPECT_FALSE (NXFSketchTestAccess::hasKeyboardFocus (host).load());
    EXPECT_FALSE (host.getFocusRingData()->visible);
    // The key state function is static and would carry over into later tests, so it is reset here.
    NXFKeyHandler::setKeyStateForTesting ({});
}
} // namespace
