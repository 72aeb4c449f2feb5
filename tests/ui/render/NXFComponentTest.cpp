/*
 * Exercises the widget layer and the snapshot that carries its state to the scaffolds. The widget
 * tests follow mouse events up the parent chain, enablement down to children, and painter updates
 * through a container's component list. The snapshot tests first collect a tree of nodes from live
 * components, with clips and positions worked out against the top-level component, and then apply
 * such trees to scaffolds. Two scaffold flags are watched throughout: dirty asks for a repaint,
 * and changed marks a different child list. Tests clear a flag before the step whose effect they
 * check.
 */
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/RenderSnapshot.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

/** A widget that records the calls the tests look for. */
class Probe : public NXFComponent
{
public:
    Probe() { ensureJuceGui(); }

    // The answer is whatever the test put in publishes, so a container's combined result can be
    // traced to one child. Forced calls are counted separately as well as in the total.
    bool updatePainter (bool force) override
    {
        forcedCalls += force ? 1 : 0;
        ++calls;
        return publishes;
    }

    void mouseDown (const MouseEvent& event) override
    {
        // Just the address is kept, to compare identity; the event belongs to the caller and must
        // not be read through this pointer later.
        lastMouseDown = &event;
        NXFComponent::mouseDown (event);
    }

    int calls = 0, forcedCalls = 0;
    bool publishes = false;
    const MouseEvent* lastMouseDown = nullptr;
};

TEST (NXFComponentTest, MouseDownTravelsUpWithTheSameEventObject)
{
    Probe top;
    NXFComponent middle;
    NXFComponent leaf;
    top.addAndMakeVisible (middle);
    middle.addAndMakeVisible (leaf);

    // The event names leaf as its component and keeps that on the way up, so the position (3, 4)
    // stays relative to leaf even when an ancestor handles it.
    const MouseEvent event (Desktop::getInstance().getMainMouseSource(), { 3.0f, 4.0f }, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &leaf, &leaf, Time(), { 3.0f, 4.0f }, Time(), 1, false);
    leaf.mouseDown (event);
    EXPECT_EQ (top.lastMouseDown, &event);

    NXFComponent orphan;
    orphan.mouseDown (event); // no parent: nothing happens
}

TEST (NXFComponentTest, EnablementDrivesClickHandlingAndTheSignal)
{
    NXFMetaComponent container;
    NXFComponent child;
    container.addAndMakeVisible (child);

    int signals = 0;
    struct Receiver : NXFSignals::Trackable
    {
        int* count;
        void note() { ++*count; }
    } receiver;
    // The pointer has no initial value, so it must be set before the first setEnabled call can
    // reach note().
    receiver.count = &signals;
    container.enablementChangedSignal.connect (&Receiver::note, &receiver);

    bool clicks = true, childClicks = true;
    container.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks); // a container passes clicks to its children
    EXPECT_TRUE (childClicks);

    // The container's pair of flags goes from (false, true) to (false, false) here and to (true,
    // true) after enabling; the starting pair is not restored. Each of the two changes sends one
    // signal.
    container.setEnabled (false);
    container.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    child.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks); // disabled through its parent
    EXPECT_EQ (signals, 1);

    container.setEnabled (true);
    container.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks); // after a disable and enable the container takes clicks itself
    EXPECT_TRUE (childClicks);
    EXPECT_EQ (signals, 2);
}

TEST (NXFComponentTest, UpdatePainterVisitsAHiddenContainerOnlyWhenForcedAndNeverForcesChildren)
{
    NXFMetaComponent container; // not on screen: never showing
    auto quiet = std::make_shared<Probe>();
    auto talker = std::make_shared<Probe>();
    talker->publishes = true;
    // The probes are put in the container's own list and not added as JUCE children, so this list
    // is what updatePainter walks.
    container.components = { quiet, talker };

    EXPECT_FALSE (container.updatePainter (false));
    EXPECT_EQ (quiet->calls, 0);

    // The result is true as soon as one child reports true, yet each child is still called: quiet
    // answers false and talker true, and both counts reach 1. The force flag stops at the
    // container, so the children receive false.
    EXPECT_TRUE (container.updatePainter (true));
    EXPECT_EQ (quiet->calls, 1);
    EXPECT_EQ (talker->calls, 1);
    EXPECT_EQ (quiet->forcedCalls + talker->forcedCalls, 0);

    // With both children answering false, a forced update returns false too: forcing gets past the
    // visibility test but does not decide the result.
    talker->publishes = false;
    EXPECT_FALSE (container.updatePainter (true));
    EXPECT_FALSE (NXFComponent().updatePainter (true));
}

TEST (NXFComponentTest, VisibilityAlphaAndPainterChangesRequestARepaint)
{
    FilledComponent component;
    auto& dirty = component.scaffold->dirty;
    // exchange reads and clears the flag in one step, so each later check sees just the effect of
    // the call before it.
    EXPECT_TRUE (dirty.exchange (false)); // a new Scaffold starts dirty

    component.setVisible (true);
    EXPECT_TRUE (dirty.exchange (false));
    component.setAlpha (0.5f);
    EXPECT_TRUE (dirty.exchange (false));
    component.setPainter (nullptr);
    EXPECT_TRUE (dirty.exchange (false));
    EXPECT_TRUE (component.isOpaque());
}

TEST (RenderSnapshotTest, CollectsVisibleSkiaComponentsWithTheirClipPositionAndFocus)
{
    ensureJuceGui();
    Component editor; // stands in for the editor: the top-level component
    editor.setBounds (0, 0, 100, 80);

    FilledComponent panel;   // a Skia container, partly outside the editor
    Component plain;         // a plain JUCE component holding a Skia component
    FilledComponent inPanel, inPlain, hidden, outside;
    editor.addAndMakeVisible (panel);
    editor.addAndMakeVisible (plain);
    panel.setBounds (60, 10, 60, 40);
    panel.addAndMakeVisible (inPanel);
    panel.addAndMakeVisible (hidden);
    panel.addAndMakeVisible (outside);
    inPanel.setBounds (30, 5, 20, 10);
    hidden.setBounds (0, 0, 5, 5);
    hidden.setVisible (false);
    outside.setBounds (45, 0, 10, 10); // beyond the editor's right edge
    plain.setBounds (0, 50, 40, 30);
    plain.addAndMakeVisible (inPlain);
    inPlain.setBounds (10, 20, 20, 20); // its lower half hangs out of the editor
    inPlain.setTransform (AffineTransform::translation (0.25f, 0.0f));
    inPanel.setAlpha (0.5f);

    std::vector<RenderNode> roots;
    collectSkiaComponentRects (roots, editor, {});

    ASSERT_EQ (roots.size(), 2u); // panel, and inPlain lifted out of the plain component
    const auto& panelNode = roots[0];
    EXPECT_EQ (panelNode.scaffold, panel.scaffold);
    // The clip is in the panel's own coordinates: it starts at x = 60 in an editor 100 wide, so 40
    // of its 60 pixels remain. The bounds below keep the full width.
    EXPECT_EQ (panelNode.record.clip, (std::array<float, 4> { 0, 0, 40, 40 }));
    EXPECT_EQ (panelNode.record.position, (std::array<float, 2> { 60, 10 }));
    EXPECT_EQ (panelNode.record.bounds, (std::array<std::int32_t, 4> { 60, 10, 60, 40 }));

    ASSERT_EQ (panelNode.children.size(), 1u); // hidden and outside are left out
    const auto& inPanelNode = panelNode.children[0];
    EXPECT_EQ (inPanelNode.scaffold, inPanel.scaffold);
    // Positions add up through the parents: 60 + 30 = 90 and 10 + 5 = 15. That leaves 100 - 90 =
    // 10 of the 20 pixels of width, while the height fits.
    EXPECT_EQ (inPanelNode.record.clip, (std::array<float, 4> { 0, 0, 10, 10 }));
    EXPECT_EQ (inPanelNode.record.position, (std::array<float, 2> { 90, 15 }));
    // JUCE stores a component's alpha in eight bits, so 0.5 reads back as 128/255.
    EXPECT_FLOAT_EQ (inPanelNode.record.opacity, 128.0f / 255.0f);

    const auto& inPlainNode = roots[1];
    EXPECT_EQ (inPlainNode.scaffold, inPlain.scaffold);
    // The plain parent gets no node, but its offset still counts: y is 50 + 20 = 70, and x is 10
    // plus the transform's 0.25, kept as a fraction. The clip height is then 80 - 70 = 10.
    EXPECT_EQ (inPlainNode.record.position, (std::array<float, 2> { 10.25f, 70 }));
    EXPECT_FLOAT_EQ (inPlainNode.record.clip[3], 10.0f);
    EXPECT_TRUE (inPlainNode.record.visible);
}

TEST (RenderSnapshotTest, ApplyingMarksAChangedChildListAndCopiesTheRecords)
{
    FilledComponent parent, first, second;
    auto node = makeNode (parent.scaffold, 40, 40, 0, 0);
    node.children = { makeNode (first.scaffold, 10, 10, 1, 1), makeNode (second.scaffold, 10, 10, 20, 1) };

    parent.scaffold->changed = false;
    applyRenderSnapshot (*parent.scaffold, node);
    EXPECT_TRUE (parent.scaffold->changed);
    EXPECT_EQ (parent.scaffold->children.size(), 2u);
    EXPECT_EQ (second.scaffold->position, (std::array<float, 2> { 20, 1 }));

    parent.scaffold->changed = false;
    node.children[1].record.position = { 22, 1 };
    applyRenderSnapshot (*parent.scaffold, node);
    EXPECT_FALSE (parent.scaffold->changed); // same children, only a record changed
    EXPECT_EQ (second.scaffold->position, (std::array<float, 2> { 22, 1 }));

    // The same two scaffolds in another order count as a changed list, so comparing the sets of
    // children would not be enough.
    std::swap (node.children[0], node.children[1]);
    applyRenderSnapshot (*parent.scaffold, node);
    EXPECT_TRUE (parent.scaffold->changed);

    parent.scaffold->changed = false;
    node.children.pop_back();
    applyRenderSnapshot (*parent.scaffold, node);
    EXPECT_TRUE (parent.scaffold->changed);
    EXPECT_EQ (parent.scaffold->children.size(), 1u);
}
TEST (RenderSnapshotTest, AFocusChangeAloneMarksThePainterForRepaint)
{
    FilledComponent component;
    auto node = makeNode (component.scaffold, 10, 10, 0, 0);
    applyRenderSnapshot (*component.scaffold, node);
    // The first application may itself set dirty, so the flag is cleared before the identical
    // record is applied again.
    component.scaffold->dirty.exchange (false);

    applyRenderSnapshot (*component.scaffold, node);
    EXPECT_FALSE (component.scaffold->dirty.load()) << "the same record repaints nothing";

    // Each value differs from the one applied before it, and the last step returns to 0, so
    // leaving a focus state must mark the painter just as entering one does.
    for (const int focus : { 1, 2, 0 })
    {
        node.record.focus = focus;
        applyRenderSnapshot (*component.scaffold, node);
        EXPECT_TRUE (component.scaffold->dirty.exchange (false)) << focus;
        EXPECT_EQ (component.scaffold->focus, focus);
    }
}
} // namespace
