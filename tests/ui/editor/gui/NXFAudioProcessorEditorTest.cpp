/*
 * Checks how an editor builds itself from the stored state, the preferences and the parameters,
 * and how it follows them afterwards. Most tests prepare the processor or preferences first, open
 * an editor, then read its internals through NXFEditorTestAccess. Changes made later reach the
 * controls through tick(), which the tests call by hand: it updates dimming, runs ring items,
 * repairs ranges, takes over a new audio configuration and asks for frames. The last two tests
 * need no editor and check static rules for the OpenGL version text and the frame time record.
 */
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "tools/editor-shot/EditorShot.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFRangeControl.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace
{
using namespace juce;
using namespace std::chrono_literals;

/** The plug-in state as a host restores it: only the attributes given. */
void restorePluginState (NXFAudioProcessor& processor, std::initializer_list<std::pair<const char*, var>> attributes)
{
    // The element holds nothing but the given attributes, so a case can tell an absent attribute
    // from one stored as 0.
    XmlElement element (NXFPluginState::tagName);
    for (const auto& [name, value] : attributes)
        element.setAttribute (name, value.toString());
    processor.getPluginState().restore (element);
}

// Gives an empty string when the attribute is absent, as JUCE's getStringAttribute does by
// default.
String storedLockText (NXFAudioProcessor& processor)
{
    return processor.getPluginState().getElement().getStringAttribute ("ParameterLockStates");
}

TEST_F (EditorTest, ThePaneFollowsTheStoredStateAndOtherwiseThePreference)
{
    struct Case
    {
        const char* name;
        // Without a value nothing is restored, and the new processor's own state decides together
        // with the preference.
        std::optional<std::pair<const char*, int>> attribute;
        bool preferenceOpen;
        bool expectOpen;
    };
    // AdvancedPaneOpen counts with either value, while the older name counts only as 1. A stored
    // AdvancedPaneIsOpen of 0 with an open preference therefore still opens the pane, and the
    // attribute is then rewritten as 1.
    const Case cases[] = {
        { "no state, preference closed", std::nullopt, false, false },
        { "no state, preference open", std::nullopt, true, true },
        { "AdvancedPaneOpen 0 beats the preference", std::pair { "AdvancedPaneOpen", 0 }, true, false },
        { "AdvancedPaneOpen 1", std::pair { "AdvancedPaneOpen", 1 }, false, true },
        { "only the older AdvancedPaneIsOpen 1", std::pair { "AdvancedPaneIsOpen", 1 }, false, true },
        { "older AdvancedPaneIsOpen 0 leaves it to the preference", std::pair { "AdvancedPaneIsOpen", 0 }, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The editor goes before its processor is replaced, since a JUCE editor must not outlive
        // its processor. The new processor is needed because opening an editor writes both pane
        // attributes, which would decide the next case.
        editor.reset();
        processor = std::make_unique<NXFAudioProcessor>();
        // Preferences and state are both set before openEditor(), because the pane's first state
        // is settled while the editor opens.
        setPrefs ([&] (NXFUserPrefsTable& t) {
            t.alwaysOpenAdvPane.setValue (c.preferenceOpen ? NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances
                                                           : NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances);
        });
        if (c.attribute)
            restorePluginState (*processor, { { c.attribute->first, c.attribute->second } });

        auto& e = openEditor();
        EXPECT_EQ (e.isAdvancedPaneOpen(), c.expectOpen);
        EXPECT_EQ (e.getWidth(), c.expectOpen ? 789 : 453);
        EXPECT_EQ (e.getHeight(), 432);
        EXPECT_EQ (NXFEditorTestAccess::advancedPane (e).isVisible(), c.expectOpen);
        EXPECT_EQ (NXFEditorTestAccess::mainContainer (e).getWidth(), c.expectOpen ? 789 : 453);
        // Both attributes are written, whatever was stored.
        const auto& state = processor->getPluginState().getElement();
        // The default of -1 makes a missing attribute fail even where 0 is expected.
        EXPECT_EQ (state.getIntAttribute ("AdvancedPaneOpen", -1), c.expectOpen ? 1 : 0);
        EXPECT_EQ (state.getIntAttribute ("AdvancedPaneIsOpen", -1), c.expectOpen ? 1 : 0);
    }
}

TEST_F (EditorTest, WindowSizesStayWithinTheWidthLimits)
{
    auto& e = openEditor();
    struct Case
    {
        bool open;
        float factor;
        int width, height;
    };
    // The width is the base times the factor, rounded down and held between 100 and 2000; the
    // height follows from that width. Closed at 0.5, 226.5 becomes 226 and 432 * 226 / 453 gives
    // 215. Open at 10, 7890 is cut to 2000 and the height is 1095. A negative factor ends at the
    // lower limit.
    for (const auto& c : { Case { false, 0.5f, 226, 215 }, Case { true, 10.0f, 2000, 1095 }, Case { false, 0.1f, 100, 95 },
                           Case { true, 1.4f, 1104, 604 }, Case { false, -3.0f, 100, 95 } })
    {
        SCOPED_TRACE (String (c.factor) + (c.open ? " open" : " closed"));
        EXPECT_TRUE (e.setWindowScale (c.open, c.factor));
        EXPECT_EQ (e.getWidth(), c.width);
        EXPECT_EQ (e.getHeight(), c.height);
        EXPECT_EQ (NXFEditorTestAccess::requestedSize (e), (std::array<int, 2> { c.width, c.height }));
        // The scale comes from the width reached, not from the factor asked for: 226 / 453 is
        // slightly less than 0.5, and a clamped width gives a very different scale.
        EXPECT_FLOAT_EQ (NXFEditorTestAccess::uiScale (e).load(), float (c.width) / (c.open ? 789.0f : 453.0f));
    }
}

TEST_F (EditorTest, TheFiveWindowSizesWithThePaneOpenAndClosed)
{
    for (const int percent : { 80, 100, 120, 140, 200 })
    {
        SCOPED_TRACE (percent);
        editor.reset();
        setPrefs ([&] (NXFUserPrefsTable& t) { t.uiScale.setValue (percent); });
        auto& e = openEditor();
        // Starts open, closes and opens again, so both directions are covered and a size that
        // drifts with each toggle would show.
        for (const bool open : { true, false, true })
        {
            e.setAdvancedPaneOpen (open, false);
            const int base = open ? 789 : 453;
            EXPECT_EQ (e.getWidth(), int (std::floor (float (percent) / 100.0f * float (base))));
            // The height is derived from the width already rounded down. At 120 percent with the
            // pane closed, 543.6 becomes 543 and the height 517, where 1.2 * 432 would round down
            // to 518.
            EXPECT_EQ (e.getHeight(), int (std::floor (432.0f * float (e.getWidth()) / float (base))));
            EXPECT_EQ (e.isAdvancedPaneOpen(), open);
            // The canvas scales with the window: its transform maps the canvas onto it.
            const auto corner = Point<float> (float (base), 432.0f).transformedBy (NXFEditorTestAccess::mainContainer (e).getTransform());
            // Only x is compared: the height is rounded down separately, so y need not meet the
            // window's edge this closely.
            EXPECT_NEAR (corner.x, float (e.getWidth()), 0.01f);
        }
    }
}

/** A host window that keeps its child at one size whatever it asks for. */
struct SizeKeepingParent : Component
{
    // JUCE calls this after the child changed its size, so the editor's request is undone before
    // its own setSize returns. Forcing the size calls back here once more; that pass finds the
    // kept size and stops.
    void childBoundsChanged (Component* child) override
    {
        if (child->getWidth() != kept.getWidth() || child->getHeight() != kept.getHeight())
            child->setSize (kept.getWidth(), kept.getHeight());
    }
    // Neither 453 by 432 nor 789 by 432 has this shape, so a scale taken from the height would
    // differ from one taken from the width.
    Rectangle<int> kept { 0, 0, 600, 300 };
};

TEST_F (EditorTest, UnderAHostThatKeepsAnotherSizeTheScaleFollowsTheKeptWidth)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.isAdvancedPaneOpen());
    SizeKeepingParent host;
    host.addAndMakeVisible (e);

    // False tells the caller that the size asked for was not the size obtained: 789 wide was
    // requested and 600 came back.
    EXPECT_FALSE (e.setWindowScale (true, 1.0f));
    EXPECT_EQ (e.getWidth(), 600);
    EXPECT_FLOAT_EQ (NXFEditorTestAccess::uiScale (e).load(), 600.0f / 453.0f) << "the pane state the editor has now decides the base";
    // The request is replaced by what the host allowed, so the two values agree again.
    EXPECT_EQ (NXFEditorTestAccess::requestedSize (e), (std::array<int, 2> { 600, 300 }));

    e.setAdvancedPaneOpen (true, false);
    EXPECT_FALSE (e.isAdvancedPaneOpen()) << "a refused size keeps the pane as it was";
    EXPECT_FALSE (NXFEditorTestAccess::advancedPane (e).isVisible());
    // The stored attribute stays 0 too, so a refused opening is not remembered for the next
    // editor.
    EXPECT_EQ (processor->getPluginState().getElement().getIntAttribute ("AdvancedPaneOpen", -1), 0);
    // The host is a local and ends before the fixture's editor, so the editor is taken out of it
    // first.
    host.removeChildComponent (&e);
}

TEST_F (EditorTest, LockStatesAreReadFromWhatTheStateHoldsAndCorrectedOnlyWhenNeeded)
{
    struct Case
    {
        const char* text;
        std::vector<int> locked;
        bool rewritten;
    };
    // The text must be a JSON object whose keys are read in order from "0", stopping at the first
    // one that is absent or not a boolean. Locks read up to there stay in force. Only a lock on
    // parameter 0 makes the editor write the list back.
    const Case cases[] = {
        { "{not json", {}, false },
        { "[true, true]", {}, false },
        { "7", {}, false },
        { "{\"0\":false,\"1\":true,\"2\":5,\"3\":true}", { 1 }, false },            // stops at the first value that is not a boolean
        { "{\"0\":true,\"1\":false,\"2\":true}", { 2 }, true },                        // Master On/Off is never locked
        { "{\"0\":false,\"1\":true,\"2\":true,\"31\":true}", { 1, 2 }, false },       // stops at the missing "3"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        editor.reset();
        processor = std::make_unique<NXFAudioProcessor>();
        // Restored before the editor opens, which is when the locks are read.
        restorePluginState (*processor, { { "ParameterLockStates", String (c.text) } });

        auto& e = openEditor();
        // Goes through all 33 parameters, so a lock on the wrong one fails as well as a missing
        // lock.
        for (int i = 0; i < 33; ++i)
        {
            const bool expected = std::find (c.locked.begin(), c.locked.end(), i) != c.locked.end();
            EXPECT_EQ (NXFEditorTestAccess::controls (e).at (std::size_t (i))->getPainter()->mover.staging.locked, expected) << "parameter " << i;
        }
        const auto stored = storedLockText (*processor);
        if (c.rewritten)
        {
            // Read back through the editor's own reader instead of compared as text, so the exact
            // form of the rewritten JSON is left open.
            const auto reread = NXFAudioProcessorEditor::readParameterLockStates (processor->getPluginState());
            EXPECT_FALSE (reread[0]);
            EXPECT_TRUE (reread[2]);
        }
        else
            EXPECT_EQ (stored, String (c.text)) << "an unchanged list is not written back";
    }
}

TEST_F (EditorTest, TheFactoryMakesOneEntryPerParameterAndFillsTheContainersInOrderingKeyOrder)
{
    auto& e = openEditor();
    // Asserted, not just expected, because the loops below index the list up to 32.
    ASSERT_EQ (NXFEditorTestAccess::controls (e).size(), 33u);
    for (std::size_t i = 0; i < 33; ++i)
    {
        ASSERT_NE (NXFEditorTestAccess::controls (e)[i], nullptr) << i;
        EXPECT_EQ (NXFEditorTestAccess::controls (e)[i]->getIndex(), i);
        // The sketch host finds controls by parameter index and must point to the same objects,
        // not to a second set.
        EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).controlsByParameter.at (std::uint32_t (i)), NXFEditorTestAccess::controls (e)[i].get());
    }

    // The control a container holds: a range pair is one control over two ends.
    auto firstControlOf = [] (Component* child) -> NXFControl* {
        // For a range pair the low end stands in for the whole when the key and the bounds are
        // checked.
        if (auto* range = dynamic_cast<NXFRangeControl*> (child))
            return &range->getLowEnd();
        return dynamic_cast<NXFControl*> (child);
    };
    for (auto* container : { &NXFEditorTestAccess::mainPanel (e), &NXFEditorTestAccess::sideColumn (e), &NXFEditorTestAccess::advancedPane (e),
                             &NXFEditorTestAccess::bannerArea (e) })
    {
        // Starts below zero so that a key of 0 passes. It begins again for each container: keys
        // must rise strictly within one, but nothing is said about the order between containers.
        std::int32_t previousKey = -1;
        for (std::size_t k = 0; k < container->components.size(); ++k)
        {
            auto* child = container->components[k].get();
            auto* control = firstControlOf (child);
            ASSERT_NE (control, nullptr);
            const auto key = control->getDescriptor().focusOrder;
            EXPECT_GT (key, previousKey) << "children in ordering-key order";
            previousKey = key;
            EXPECT_EQ (container->getChildComponent (int (k)), child) << "JUCE children in the same order";
            const auto& bounds = control->getDescriptor().bounds;
            // Descriptor bounds are canvas coordinates and a child's position is relative to its
            // container, so adding the container's origin must give the descriptor's values back.
            // For a pair this compares the pair's own corner with that of its low end.
            EXPECT_EQ (child->getX() + container->getX(), int (bounds.x)) << "canvas bounds moved into the container";
            EXPECT_EQ (child->getY() + container->getY(), int (bounds.y));
        }
    }
    // A range pair joins its container once, as a whole; its ends are both entries of `controls`.
    const auto& advanced = NXFEditorTestAccess::advancedPane (e).components;
    // Searches by the identity of the low end, so the pair found is the one made from the entries
    // in `controls`.
    const auto range = std::find_if (advanced.begin(), advanced.end(), [&] (auto& c) {
        auto* r = dynamic_cast<NXFRangeControl*> (c.get());
        return r != nullptr && &r->getLowEnd() == NXFEditorTestAccess::controls (e)[TWK0047Param::midTiltRangeLow].get();
    });
    ASSERT_NE (range, advanced.end());
    EXPECT_EQ (&dynamic_cast<NXFRangeControl&> (**range).getHighEnd(), NXFEditorTestAccess::controls (e)[TWK0047Param::midTiltRangeHigh].get());
    // There are 33 entries but 31 children: the mid tilt and side tilt ranges each fold two
    // entries into one component. A pair added twice, or ends added on their own, would change the
    // sum.
    EXPECT_EQ (NXFEditorTestAccess::mainPanel (e).components.size() + NXFEditorTestAccess::sideColumn (e).components.size()
                   + NXFEditorTestAccess::advancedPane (e).components.size() + NXFEditorTestAccess::bannerArea (e).components.size(),
               31u);
}

TEST_F (EditorTest, DimmingFollowsTheParameterTable)
{
    auto& e = openEditor();
    // Takes a plain value, stores it normalised and ticks, because the dimmed flags are brought up
    // to date by the tick and not by setValue.
    auto set = [&] (int index, float plain) {
        parameter (index).setValue (toNormalised (std::uint32_t (index), plain));
        e.tick();
    };
    // Collects in rising index order, so the expected lists must be in that order too.
    auto dimmedSet = [&] {
        std::vector<int> dimmed;
        for (int i = 0; i < 33; ++i)
            if (NXFEditorTestAccess::controls (e)[std::size_t (i)]->dimmed.load())
                dimmed.push_back (i);
        return dimmed;
    };
    // At the defaults Mono Below Freq sits at its lowest value (off), which
    // dims Strength and Bass Makeup, and Advanced Tilt Link is on, which
    // leaves the side tilt controls to follow the mid ones.
    const std::vector<int> atDefaults { TWK0047Param::monoBelowStrength, TWK0047Param::monoBelowBassMakeup, TWK0047Param::sideTiltRangeLow,
                                        TWK0047Param::sideTiltRangeHigh, TWK0047Param::sideTiltLoudnessMode };
    ASSERT_EQ (dimmedSet(), atDefaults);

    set (TWK0047Param::midMute, 1.0f);
    auto withMidMuted = atDefaults;
    // Put at the front because both indices are lower than those dimmed at the defaults, which
    // keeps the list in rising order.
    withMidMuted.insert (withMidMuted.begin(), { TWK0047Param::midGain, TWK0047Param::midTiltGain });
    EXPECT_EQ (dimmedSet(), withMidMuted);
    set (TWK0047Param::midMute, 0.0f);
    EXPECT_EQ (dimmedSet(), atDefaults);

    set (TWK0047Param::power, 0.0f);
    const auto dimmed = dimmedSet();
    EXPECT_EQ (dimmed.size(), 32u) << "Master On/Off off dims every other control";
    // Index 0 is Master On/Off itself. It must stay undimmed, or the switch that brings the rest
    // back would look unavailable.
    EXPECT_EQ (std::count (dimmed.begin(), dimmed.end(), 0), 0);
    set (TWK0047Param::power, 1.0f);
    // Returning to the exact default set shows that dimming is worked out afresh and not
    // accumulated from earlier changes.
    EXPECT_EQ (dimmedSet(), atDefaults);
}

TEST_F (EditorTest, ValuesChangedBeforeTheEditorShowAndRingItemsPostedBeforeItNeverRun)
{
    const float midGain = toNormalised (TWK0047Param::midGain, -12.0f);
    parameter (TWK0047Param::midGain).setValue (midGain);
    int staleRuns = 0, freshRuns = 0;
    // Both rings get an item before an editor exists. They share one counter, so a run from either
    // would show.
    processor->toEditorFifo.push ([&staleRuns] (NXFEditorHooks*) { ++staleRuns; });
    processor->toRenderFifo.push ([&staleRuns] (NXFEditorHooks*) { ++staleRuns; });

    auto& e = openEditor();
    // The control shows the value set beforehand without a further notification, so the editor
    // reads the parameters when it opens.
    EXPECT_FLOAT_EQ (NXFEditorTestAccess::controls (e)[TWK0047Param::midGain]->displayedValue.load(), midGain);
    EXPECT_TRUE (processor->toEditorFifo.isOpen()) << "the first tick opens the ring";

    // Pushed once the ring is open: the next tick runs it exactly once, while the earlier items
    // stay dropped.
    processor->toEditorFifo.push ([&freshRuns] (NXFEditorHooks*) { ++freshRuns; });
    e.tick();
    EXPECT_EQ (staleRuns, 0);
    EXPECT_EQ (freshRuns, 1);

    editor.reset();
    EXPECT_FALSE (processor->toEditorFifo.isOpen()) << "the destructor closes both rings";
    EXPECT_FALSE (processor->toRenderFifo.isOpen());
}

// A host (or a JUCE attachment) moving a range end while the user drags it
// reaches the parameter manager inside JUCE's listener lock, where it only
// notes the value: the editor's next tick applies the rule.
TEST_F (EditorTest, TheTickKeepsTheRangeConsistentAfterAHostMovedAnEndDuringADrag)
{
    auto& e = openEditor();
    auto& low = parameter (TWK0047Param::midTiltRangeLow);
    auto& high = parameter (TWK0047Param::midTiltRangeHigh);
    // Puts the low end at 250, so that a high end of 100 will break the order of the range.
    low.setValueAndAnnounce (toNormalised (TWK0047Param::midTiltRangeLow, 250.0f));
    {
        // Marks the high end as being dragged until the scope ends. Both the host's change and the
        // tick have to fall inside it.
        const ScopedParameterGesture drag (&high, NXFAudioParameter::pointerGesture);
        // Called through the JUCE base class, the way a host or an attachment reaches the
        // parameter.
        static_cast<AudioProcessorParameter&> (high).setValueNotifyingHost (toNormalised (TWK0047Param::midTiltRangeHigh, 100.0f));
        // Until the tick the range stays inverted, 250 over 100. Code that runs between the change
        // and the tick must cope with that.
        EXPECT_EQ (low.plainValue.load(), 250.0f);
        e.tick();
        // The low end gives way and drops to 50, while the end under the drag keeps its 100.
        EXPECT_EQ (low.plainValue.load(), 50.0f);
        EXPECT_EQ (high.plainValue.load(), 100.0f);
    }
}

TEST_F (EditorTest, TheTickFollowsTheAudioConfiguration)
{
    auto& e = openEditor();
    NXFAudioProcessor::AudioParamsForUI params;
    params.sampleRate = params.processingRate = 48000.0;
    params.maxBlockSize = params.processingBlockSize = 512;
    params.numInputChannels = params.numOutputChannels = 2;
    params.inputLayout = params.outputLayout = 1;
    // Publishing just hands the configuration over; the editor takes it up in the next tick.
    processor->uiAudioParams.publish (params);
    e.tick();
    ASSERT_TRUE (NXFEditorTestAccess::audioParams (e).valid);

    // An equal configuration changes nothing, even with the flags moved.
    auto& pan = parameter (TWK0047Param::midPan);
    // The flag alone must not disable the control. The tick compares configurations and looks at
    // the flags again only when something differs.
    pan.enabledByLayout.store (false);
    processor->uiAudioParams.publish (params);
    e.tick();
    EXPECT_TRUE (NXFEditorTestAccess::controls (e)[TWK0047Param::midPan]->isEnabled());

    // A parameter unusable in the layout: disabled and dimmed.
    params.outputLayout = 0;
    processor->uiAudioParams.publish (params);
    e.tick();
    auto& control = *NXFEditorTestAccess::controls (e)[TWK0047Param::midPan];
    EXPECT_FALSE (control.isEnabled());
    EXPECT_TRUE (control.dimmed.load());

    // Usable again: it regains its link state (off: Advanced Pan Link on).
    pan.enabledByLayout.store (true);
    // The layout allows the control again but the link does not. Both flags must be true before it
    // is enabled, so it stays disabled and dimmed here.
    pan.enabledByLink.store (false);
    params.outputLayout = 1;
    processor->uiAudioParams.publish (params);
    e.tick();
    EXPECT_FALSE (control.isEnabled());
    EXPECT_TRUE (control.dimmed.load());
    pan.enabledByLink.store (true);
    // The latency changes just to make this configuration differ from the last; otherwise the tick
    // would ignore the restored link flag. The step to 2 below serves the same purpose.
    params.latencySamples = 1;
    processor->uiAudioParams.publish (params);
    e.tick();
    EXPECT_TRUE (control.isEnabled());
    EXPECT_FALSE (control.dimmed.load());

    // The hidden set reaches the layout layers and repaints the background.
    NXFEditorTestAccess::repaintAll (e).store (false);
    parameter (TWK0047Param::flip).hiddenByLayout.store (true);
    params.latencySamples = 2;
    processor->uiAudioParams.publish (params);
    e.tick();
    EXPECT_EQ (NXFEditorTestAccess::hiddenParameters (e), (std::set<std::int32_t> { TWK0047Param::flip }));
    EXPECT_TRUE (NXFEditorTestAccess::repaintAll (e).load());
    EXPECT_FALSE (NXFEditorTestAccess::controls (e)[TWK0047Param::flip]->isVisible());
}

TEST_F (EditorTest, TheTickAsksForFramesNoCloserThanFourMilliseconds)
{
    auto& e = openEditor();
    // A reference to the live counters, while `before` is a copy taken ahead of the ticks. The
    // test compares differences, so frames requested during opening do not matter.
    const auto& frames = EditorShot::frameCountsOf (e);
    const int before = frames.requested.load();
    // Pretends that a frame was drawn just now, so a tick within the next four milliseconds must
    // not ask for another.
    NXFEditorTestAccess::lastRenderTime (e).store (std::chrono::steady_clock::now());
    e.tick();
    EXPECT_EQ (frames.requested.load(), before);
    // Moves the last frame back past the limit instead of sleeping. One tick must then ask for
    // exactly one frame.
    NXFEditorTestAccess::lastRenderTime (e).store (std::chrono::steady_clock::now() - 5ms);
    e.tick();
    EXPECT_EQ (frames.requested.load(), before + 1);
}

TEST_F (EditorTest, WithTheFocusOutsideTheEditorNoRingIsHandedOver)
{
    auto& e = openEditor();
    Component outside;
    outside.setWantsKeyboardFocus (true);
    e.tick();
    EXPECT_EQ (std::atomic_load (&NXFEditorTestAccess::focusRingParent (e)->current), nullptr);
    // The list being prepared for the renderer must be empty of a ring as well, not just the
    // handover point above.
    EXPECT_EQ (NXFEditorTestAccess::renderList (e).staging.focusRing, nullptr);
}

TEST (EditorFrameRules, TheVersionTextMustNameThreePointTwoOrLater)
{
    struct Case
    {
        const char* text;
        bool usable;
    };
    // The major number decides before the minor, so 4.1 passes although its minor is below 2,
    // while 3.1 fails. The text must begin with the number: the ES text fails despite naming 3.2.
    // A two-digit minor such as 3.20 is accepted.
    for (const auto& c : { Case { "2.1 Mesa 22.3.6", false }, Case { "4.1 Metal - 83", true }, Case { "3.2", true },
                           Case { "3.1 Mesa", false }, Case { "4.5 (Core Profile) Mesa 22.3.6", true }, Case { "", false },
                           Case { "3.20", true }, Case { "OpenGL ES 3.2", false } })
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (NXFAudioProcessorEditor::isGLVersionUsable (c.text), c.usable);
    }
    // glGetString returns null when it fails, so a null text must count as unusable instead of
    // being read.
    EXPECT_FALSE (NXFAudioProcessorEditor::isGLVersionUsable (nullptr));
}

TEST (EditorFrameRules, TheGpuRecordKeepsTheRunningMeanOfTheFrameTimesInPercentOfASixtiethOfASecond)
{
    NXFAudioProcessor::CPUUsage usage;
    // A sixtieth of a second is about 16.67 ms, so 4 ms is 24 percent. The mean goes from 24 to 36
    // to 26 over the three calls.
    NXFAudioProcessorEditor::addFrameTime (usage, 4ms);  // 24 %
    EXPECT_FLOAT_EQ (usage.value.load(), 24.0f);
    NXFAudioProcessorEditor::addFrameTime (usage, 8ms);  // 48 %
    NXFAudioProcessorEditor::addFrameTime (usage, 1ms);  // 6 %
    EXPECT_FLOAT_EQ (usage.value.load(), 26.0f);
    EXPECT_EQ (usage.count, 3);
    // The sum holds squared distances from the mean, not the squares of the values: 24, 48 and 6
    // lie 2, 22 and 20 away from 26, which gives 4 + 484 + 400 = 888. Divided by the count, it
    // yields the variance.
    EXPECT_NEAR (usage.sumOfSquares, (2.0 * 2.0 + 22.0 * 22.0 + 20.0 * 20.0), 1e-9);
}
} // namespace
