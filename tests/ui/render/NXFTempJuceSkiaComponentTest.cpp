/*
 * Checks that a press on the component reaches its parent as the very same event object, and that
 * the component stops taking clicks when an ancestor is disabled. The parent records the address
 * of the event, and a small receiver counts the enablement signals.
 */
#include "ui/render/NXFTempJuceSkiaComponent.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

struct Parent : Component
{
    void mouseDown (const MouseEvent& event) override { received = &event; }
    // Only the address is kept for comparison; it is valid no longer than the event itself.
    const MouseEvent* received = nullptr;
};

TEST (NXFTempJuceSkiaComponentTest, PressesGoToTheParentAndClicksFollowEnablement)
{
    ensureJuceGui();
    Parent parent;
    NXFTempJuceSkiaComponent child;
    parent.addAndMakeVisible (child);

    const MouseEvent event (Desktop::getInstance().getMainMouseSource(), { 1.0f, 2.0f }, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &child, &child, Time(), { 1.0f, 2.0f }, Time(), 1, false);
    child.mouseDown (event);
    EXPECT_EQ (parent.received, &event);
    NXFTempJuceSkiaComponent orphan;
    orphan.mouseDown (event); // no parent: nothing happens

    int signals = 0;
    struct Receiver : NXFSignals::Trackable
    {
        int* count;
        void note() { ++*count; }
    } receiver;
    receiver.count = &signals;
    child.enablementChangedSignal.connect (&Receiver::note, &receiver);
    parent.setEnabled (false);
    // Both start as true, so reading false proves the query wrote them.
    bool clicks = true, childClicks = true;
    child.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks) << "a disabled ancestor disables the child's clicks";
    EXPECT_EQ (signals, 1);
    parent.setEnabled (true);
    child.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks && childClicks);
    EXPECT_EQ (signals, 2);
    EXPECT_FALSE (child.updatePainter (true));
}
} // namespace
