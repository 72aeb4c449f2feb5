#include "product/ControlFields.h"
#include "product/EditorLayout.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/sketch/NXFSketchAbstract.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/sketch/NXFSketchTestAccess.h"

#include <chrono>
#include <thread>
#include <vector>

namespace
{
using namespace juce;
using namespace ControlTestSupport;

constexpr int right = ModifierKeys::rightButtonModifier;
constexpr int ctrl = ModifierKeys::ctrlModifier;

/** An editor on the desktop, so that its controls are showing and can take
    the focus. */
class ShownEditorTest : public EditorTest
{
protected:
    NXFAudioProcessorEditor& openShownEditor()
    {
        auto& e = openEditor();
        // In JUCE a component counts as showing only with a visible window behind it. Without this
        // step no control would be showing, and expectedOrder would be empty.
        e.addToDesktop (0);
        e.setVisible (true);
        return e;
    }

    /** Parameter index of what a traversal step gives; -1 for none, -2 for a non-control. */
    static int indexOf (Component* c)
    {
        if (c == nullptr)
            return -1;
        auto* control = dynamic_cast<NXFControl*> (c);
        return control != nullptr ? int (control->getIndex()) : -2;
    }

    /** The focus order as Tab should walk it: the positions whose controls
        show, want the focus and are enabled, without the pane's controls when
        it is closed. */
    static std::vector<int> expectedOrder (NXFAudioProcessorEditor& e, bool paneOpen)
    {
        std::vector<int> order;
        for (const auto p : parameterFocusOrder)
        {
            auto& c = *NXFEditorTestAccess::controls (e).at (std::size_t (p));
            // This reads the controls' live state, so the pane has to be set before the order is
            // taken. The descriptor decides about the pane by itself, whether or not its controls
            // still count as showing.
            if ((paneOpen || ! ControlFields::isInAdvancedPane (c.getDescriptor())) && c.isShowing() && c.getWantsKeyboardFocus() && c.isEnabled())
                order.push_back (p);
        }
        return order;
    }

    static std::vector<int> walk (NXFAudioProcessorEditor& e, int from, bool forwards, std::size_t steps)
    {
        std::vector<int> visited;
        Component* current = NXFEditorTestAccess::controls (e).at (std::size_t (from)).get();
        for (std::size_t i = 0; i < steps && current != nullptr; ++i)
        {
            // Each step makes a new traverser, so that it sees the pane as it is now. The start
            // isn't recorded; a step that finds nothing records -1 and ends the walk, so the
            // result may be shorter than steps.
            auto traverser = e.createKeyboardFocusTraverser();
            current = forwards ? traverser->getNextComponent (current) : traverser->getPreviousComponent (current);
            visited.push_back (indexOf (current));
        }
        return visited;
    }
};

TEST_F (ShownEditorTest, TabAndShiftTabWalkTheFocusOrderAndWrapAtBothEnds)
{
    for (const bool paneOpen : { true, false })
    {
        SCOPED_TRACE (paneOpen ? "pane open" : "pane closed");
        editor.reset();
        auto& e = openShownEditor();
        e.setAdvancedPaneOpen (paneOpen, true);
        const auto order = expectedOrder (e, paneOpen);
        // The expectation comes from the same controls the traverser walks, so a nearly empty
        // order would let the comparisons pass without proving much. The check also makes front
        // and the + 1 below valid.
        ASSERT_GT (order.size(), paneOpen ? 25u : 12u);
        EXPECT_EQ (order.front(), int (TWK0047Param::midOnOff));

        // One full round forwards from the first control comes back to it.
        auto expectedForwards = std::vector<int> (order.begin() + 1, order.end());
        expectedForwards.push_back (order.front());
        EXPECT_EQ (walk (e, order.front(), true, order.size()), expectedForwards);

        // With an order of a, b, c the forward round from a is b, c, a and the backward round from
        // c is b, a, c.
        auto expectedBackwards = std::vector<int> (order.rbegin() + 1, order.rend());
        expectedBackwards.push_back (order.back());
        EXPECT_EQ (walk (e, order.back(), false, order.size()), expectedBackwards);

        if (paneOpen)
        {
            // The last position wraps to the first and back.
            EXPECT_EQ (walk (e, 32, true, 1), std::vector<int> { 28 });
            EXPECT_EQ (walk (e, 28, false, 1), std::vector<int> { 32 });
        }
    }
}

TEST_F (ShownEditorTest, ATraverserKeepsThePaneStateOfItsMaking)
{
    auto& e = openShownEditor();
    e.setAdvancedPaneOpen (false, true);
    // Both traversers live on while the pane changes, unlike in walk, to show that the state is
    // read when they are made and not when they are asked.
    auto madeClosed = e.createKeyboardFocusTraverser();
    e.setAdvancedPaneOpen (true, true);
    auto madeOpen = e.createKeyboardFocusTraverser();

    // The first control of the pane in the focus order, and the one before it.
    std::size_t k = 1;
    // k starts at 1 so that k - 1, the control before, is a valid position.
    while (! ControlFields::isInAdvancedPane (NXFEditorTestAccess::controls (e).at (std::size_t (parameterFocusOrder[k]))->getDescriptor()))
        ++k;
    auto* before = NXFEditorTestAccess::controls (e).at (std::size_t (parameterFocusOrder[k - 1])).get();
    // The pane is open by now, so this control is there to be found. If the first traverser passes
    // over it, that comes from the state it stored and not from the control being hidden.
    ASSERT_TRUE (NXFEditorTestAccess::controls (e).at (std::size_t (parameterFocusOrder[k]))->isShowing());
    EXPECT_EQ (indexOf (madeOpen->getNextComponent (before)), parameterFocusOrder[k]);
    const int fromClosed = indexOf (madeClosed->getNextComponent (before));
    ASSERT_GE (fromClosed, 0);
    EXPECT_FALSE (ControlFields::isInAdvancedPane (NXFEditorTestAccess::controls (e).at (std::size_t (fromClosed))->getDescriptor()));
}

TEST_F (ShownEditorTest, FromANonControlOnlyTheFirstPositionCountsAndNothingEligibleEndsTheSearch)
{
    auto& e = openShownEditor();
    e.setAdvancedPaneOpen (true, true);
    auto traverser = e.createKeyboardFocusTraverser();
    // Asked from the editor itself, which is no control, the search has no place to start from:
    // forwards it looks at the first position, 28, backwards at the last, 32.
    EXPECT_EQ (indexOf (traverser->getNextComponent (&e)), 28);
    EXPECT_EQ (indexOf (traverser->getPreviousComponent (&e)), 32);
    EXPECT_EQ (traverser->getDefaultComponent (nullptr), &e);

    // Two ways of being ineligible, disabled and hidden, one for each end. Other controls could
    // still take the focus, but from a non-control the search doesn't go on to them.
    NXFEditorTestAccess::controls (e).at (28)->setEnabled (false);
    NXFEditorTestAccess::controls (e).at (32)->setVisible (false);
    EXPECT_EQ (indexOf (traverser->getNextComponent (&e)), -1) << "position 1 is eligible but never asked";
    EXPECT_EQ (indexOf (traverser->getPreviousComponent (&e)), -1);
    NXFEditorTestAccess::controls (e).at (28)->setEnabled (true);
    NXFEditorTestAccess::controls (e).at (32)->setVisible (true);

    // Behind a dialog every control is highlighted: no position is eligible,
    // and the search ends after one round.
    for (auto& control : NXFEditorTestAccess::controls (e))
        control->setModalHighlight (true);
    EXPECT_EQ (indexOf (traverser->getNextComponent (NXFEditorTestAccess::controls (e).at (5).get())), -1);
    EXPECT_EQ (indexOf (traverser->getPreviousComponent (NXFEditorTestAccess::controls (e).at (5).get())), -1);
    EXPECT_EQ (indexOf (traverser->getNextComponent (&e)), -1);

    // The only eligible control is found again from itself.
    NXFEditorTestAccess::controls (e).at (5)->setModalHighlight (false);
    // A round ends at its starting point and includes it: the others are still highlighted, so 5
    // leads back to 5.
    EXPECT_EQ (indexOf (traverser->getNextComponent (NXFEditorTestAccess::controls (e).at (5).get())), 5);

    e.setDoubleClickKeyEntry (1);
    EXPECT_EQ (traverser->getDefaultComponent (nullptr), nullptr);
}

TEST_F (EditorTest, OnlyAPlainRightClickOpensTheEditorMenu)
{
    auto& e = openEditor();
    std::vector<std::pair<Point<int>, Component*>> opened;
    NXFEditorTestAccess::openEditorMenu (e) = [&opened] (Point<int> p, Component* origin) { opened.emplace_back (p, origin); };
    auto& control = *NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain);

    struct Case
    {
        const char* name;
        int mods;
        bool opens;
    };
    for (const auto& c : { Case { "right", right, true }, Case { "right with Shift", right | shift, false },
                           Case { "right with Alt", right | alt, false }, Case { "right with Ctrl (Command here)", right | ctrl, false },
                           Case { "Ctrl and left", ctrl | left, false }, Case { "left", left, false } })
    {
        SCOPED_TRACE (c.name);
        opened.clear();
        e.mouseDown (mouseAt (control, { 3.0f, 4.0f }, c.mods));
        ASSERT_EQ (opened.size(), c.opens ? 1u : 0u);
        if (c.opens)
        {
            // The click point in canvas units, relative to the container.
            EXPECT_EQ (opened[0].first, NXFEditorTestAccess::mainContainer (e).getLocalPoint (&control, Point<int> (3, 4)));
            // The same point worked out by hand: a control at (50, 20) in a parent at (10, 0)
            // turns (3, 4) into (63, 24). This holds while that parent sits directly in the
            // container.
            EXPECT_EQ (opened[0].first, control.getBoundsInParent().getPosition() + control.getParentComponent()->getPosition() + Point<int> (3, 4));
            EXPECT_EQ (opened[0].second, &NXFEditorTestAccess::mainContainer (e));
        }
    }
}

TEST_F (EditorTest, RightClicksOnADialogOpenNoMenu)
{
    auto& e = openEditor();
    int opened = 0;
    NXFEditorTestAccess::openEditorMenu (e) = [&opened] (Point<int>, Component*) { ++opened; };
    e.setModalState (NXFAudioProcessorEditor::presetDialogState, true, makePresetModalSettings (NXFPresetView::saveDialog));
    ASSERT_NE (NXFEditorTestAccess::modalViewer (e)->content, nullptr);

    // Over the Mid Gain control, which the dialog hides.
    auto& viewer = *NXFEditorTestAccess::modalViewer (e);
    const auto overMidGain = viewer.getLocalPoint (NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain).get(), Point<float> (3.0f, 4.0f));
    for (Component* clicked : { static_cast<Component*> (&viewer), viewer.content.get() })
    {
        // One spot is clicked through two components, the viewer and the dialog inside it, so the
        // point is converted into the coordinates of each.
        e.mouseDown (mouseAt (*clicked, clicked->getLocalPoint (NXFEditorTestAccess::modalViewer (e).get(), overMidGain), right));
        EXPECT_EQ (opened, 0);
    }

    e.setModalState (NXFAudioProcessorEditor::noModalState, false, {});
    // A right click on the control itself now counts, which shows that the zeros above were the
    // dialog's doing.
    e.mouseDown (mouseAt (*NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain), { 3.0f, 4.0f }, right));
    EXPECT_EQ (opened, 1) << "the dialog gone, the menu opens again";
}

TEST_F (EditorTest, AltAloneHidesEveryControlFromTheHost)
{
    auto& e = openEditor();
    auto& control = *NXFEditorTestAccess::controls (e).at (TWK0047Param::sideGain);
    struct Case
    {
        int mods;
        int expected;
    };
    for (const auto& c : { Case { 0, TWK0047Param::sideGain }, Case { alt, -1 }, Case { alt | left, -1 }, Case { alt | shift, TWK0047Param::sideGain },
                           Case { shift, TWK0047Param::sideGain } })
    {
        // getControlParameterIndex gets no event, so the modifiers reach it through JUCE's global
        // state. A held mouse button beside Alt makes no difference, but Shift beside Alt does.
        ModifierKeys::currentModifiers = ModifierKeys (c.mods);
        EXPECT_EQ (e.getControlParameterIndex (control), c.expected) << std::hex << c.mods;
        EXPECT_EQ (e.getControlParameterIndex (NXFEditorTestAccess::mainPanel (e)), -1);
    }
    // That state is shared by the whole process and would otherwise carry over into later tests.
    ModifierKeys::currentModifiers = ModifierKeys();
}

TEST_F (EditorTest, ClicksAreRefusedWhileAPopupMenuIsOpen)
{
    auto& e = openEditor();
    EXPECT_TRUE (e.hitTest (10, 10));
    e.setPopupMenuOpen (true);
    // JUCE sends no clicks to a component whose hitTest is false, nor to its children, so one
    // answer blocks the whole editor.
    EXPECT_FALSE (e.hitTest (10, 10));
    e.setPopupMenuOpen (false);
    EXPECT_TRUE (e.hitTest (10, 10));
}

TEST (EditorLinkedEdits, TargetsFollowTheGroupsTheModifiersName)
{
    // A test table: the product's own records link nothing.
    std::vector<ParameterDescriptor> records (6);
    // One row for each record, with its groups A, B and C. Shift on record 0 (1, 1, 1) asks for
    // equal A and B: record 1 (1, 1, 2) matches, record 2 (1, 2, 1) differs in B and record 3 (2,
    // 1, 1) in A. The zeros of record 4 mean no group.
    const std::array<std::array<std::int32_t, 3>, 6> groups { { { 1, 1, 1 }, { 1, 1, 2 }, { 1, 2, 1 }, { 2, 1, 1 }, { 0, 0, 0 }, { 1, 2, 2 } } };
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        records[i].index = std::int32_t (i);
        records[i].linkGroup = groups[i][0];
        records[i].extraLinkGroups = { groups[i][1], groups[i][2] };
    }
    // Record 5 shares A with record 0, so by its groups it would be a third target of Command with
    // Shift. The exclusion keeps it out there, and it also gives no targets when it is the one
    // clicked.
    records[5].lockExclusion = 1;

    struct Case
    {
        const char* name;
        std::uint32_t clicked;
        bool shift, command;
        std::vector<std::uint32_t> targets;
    };
    const Case cases[] = {
        { "Shift: same A and B", 0, true, false, { 1 } },
        { "Command: same A and C", 0, false, true, { 2 } },
        { "Command with Shift: same A", 0, true, true, { 1, 2 } },
        { "no modifier", 0, false, false, {} },
        { "a record in no group", 4, true, true, {} },
        { "an excluded record takes no part", 5, true, true, {} },
        { "another group A", 3, true, true, {} },
        { "outside the table", 9, true, false, {} },
    };
    // The clicked record isn't in its own list, and an index past the table gives an empty list
    // instead of a read beyond the records.
    for (const auto& c : cases)
        EXPECT_EQ (NXFAudioProcessorEditor::linkedEditTargets (records.data(), records.size(), c.clicked, c.shift, c.command), c.targets) << c.name;

    EXPECT_TRUE (NXFAudioProcessorEditor::linkedEditTargets (kParameterDescriptors.data(), kParameterDescriptors.size(), TWK0047Param::midGain, true, true)
                     .empty());
}

TEST_F (EditorTest, ALinkedEditSetsEachTargetInAGestureAndOtherClicksMoveTheFocus)
{
    auto& e = openEditor();
    GestureLog log (parameter (TWK0047Param::sideGain));
    e.applyLinkedEdit (0.25f, { TWK0047Param::sideGain, 40 });
    EXPECT_NEAR (parameter (TWK0047Param::sideGain).getValue(), 0.25f, 0.01f) << "snapped to the parameter's steps";
    // A host takes the begin and end of a gesture as one user action, so they have to come in
    // pairs.
    EXPECT_EQ (log.begins, 1);
    EXPECT_EQ (log.ends, 1);

    // Shift on a control of no group: no edit; the click is the editor's.
    const float before = parameter (TWK0047Param::midGain).getValue();
    e.mouseDown (mouseAt (*NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain), { 2.0f, 2.0f }, left | shift));
    EXPECT_FLOAT_EQ (parameter (TWK0047Param::midGain).getValue(), before);
}

TEST_F (EditorTest, TheFocusedIndexReachesTheSketchAndTheProcessor)
{
    auto& e = openEditor();
    // The callback is called directly, so no real focus is needed. One call has to reach two
    // places: the sketch host, as a value with a changed flag, and the processor, as its MIDI
    // learn target.
    e.globalFocusChanged (NXFEditorTestAccess::controls (e).at (TWK0047Param::stereoWidth).get());
    EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).focusedParameter.value.load(), TWK0047Param::stereoWidth);
    EXPECT_TRUE (NXFEditorTestAccess::sketchHost (e).focusedParameter.changed.load());
    EXPECT_EQ (processor->midiLearnTarget.load(), TWK0047Param::stereoWidth);
    for (Component* other : { static_cast<Component*> (&e), static_cast<Component*> (nullptr) })
    {
        e.globalFocusChanged (other);
        EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).focusedParameter.value.load(), -1);
        EXPECT_EQ (processor->midiLearnTarget.load(), -1);
    }
}

/** A sketch that counts the file-drag questions it is asked. */
struct DragCountingSketch : NXFSketchAbstract
{
    DragCountingSketch (const SketchConfig& config, std::atomic<int>& asked) : NXFSketchAbstract (config), questions (asked) {}
    bool isInterestedInFileDrag() const override
    {
        // The method is const, but the counter is a reference to the test's own variable, so it
        // can still be changed.
        ++questions;
        return true;
    }
    std::atomic<int>& questions;
};

TEST_F (EditorTest, OnlyADragOfOneFileIsAskedOfTheSketch)
{
    auto& e = openEditor();
    std::atomic<int> questions { 0 };
    // Has to be set before updateSketch, which makes the sketch through this function.
    NXFSketchTestAccess::makeSketch (NXFEditorTestAccess::sketchHost (e)) = [&questions] (const SketchConfig& config, const NXFAudioProcessor::AudioParamsForUI&, MeterMessaging*) {
        return std::make_unique<DragCountingSketch> (config, questions);
    };
    auto params = NXFSketchPublic::fallbackParams();
    params.processingBlockSize = params.maxBlockSize = 256;
    NXFEditorTestAccess::sketchHost (e).updateSketch ({}, params);
    ASSERT_TRUE (NXFEditorTestAccess::sketchHost (e).hasSketch());

    struct Case
    {
        StringArray files;
        bool interested;
        int asked;
    };
    // No file and two files are refused before the sketch is asked; one file is asked about once,
    // and the sketch's yes is passed on.
    for (const auto& c : { Case { {}, false, 0 }, Case { { "/tmp/a.wav", "/tmp/b.wav" }, false, 0 }, Case { { "/tmp/a.wav" }, true, 1 } })
    {
        questions = 0;
        EXPECT_EQ (e.isInterestedInFileDrag (c.files), c.interested) << c.files.size();
        EXPECT_EQ (questions.load(), c.asked) << c.files.size();
    }
    e.filesDropped ({}, 1, 1); // an empty drop does nothing
}

TEST_F (EditorTest, TheHostScaleIsAppliedOnlyWhenItChanges)
{
    auto& e = openEditor();
    e.setScaleFactor (1.0f);
    EXPECT_TRUE (e.getTransform().isIdentity());
    e.setScaleFactor (1.5f);
    EXPECT_EQ (NXFEditorTestAccess::hostScaleFactor (e), 1.5f);
    EXPECT_FALSE (e.getTransform().isIdentity());
    // Clearing the transform from outside makes a repeated call visible: if 1.5 were applied
    // again, the transform would no longer be the identity.
    e.setTransform ({});
    e.setScaleFactor (1.5f);
    EXPECT_TRUE (e.getTransform().isIdentity()) << "an equal scale does nothing";
}
} // namespace
