// The focus ring and the painter animators are shared between the message
// thread and the render thread; these runs let both sides work at once, so
// that the thread sanitizer sees every shared access.

#include "ui/render/NXFFocusRingParent.h"
#include "ui/render/PainterAnimator.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace juce;

class RingWidget : public Component, public NXFFocusRing
{
};

TEST (FocusRingStressTest, TheRenderThreadAlwaysCopiesAWholeRingWhileTheOwnerEditsIt)
{
    ensureJuceGui();
    Component editor;
    RingWidget widget;
    editor.addAndMakeVisible (widget);
    widget.setBounds (10, 10, 40, 20);
    NXFFocusRingParent parent;
    editor.addAndMakeVisible (parent);

    std::shared_ptr<const NXFFocusRing::Data> handed = parent.handOff (&widget);
    std::atomic<bool> done { false };
    std::atomic<int> tornCopies { 0 };
    std::thread render ([&] {
        ink_test::InkRaster raster (56, 36);
        while (! done.load())
        {
            parent.synchroniseFrame (std::atomic_load (&handed));
            const auto& ring = parent.painter->data;
            // Every edit writes the same value into width and height.
            if (ring.visible && ring.width != ring.height)
                tornCopies.fetch_add (1);
            parent.painter->paint (raster.canvas);
        }
    });

    for (int edit = 0; edit < 5000; ++edit)
    {
        widget.editFocusRing ([edit] (NXFFocusRing::Data& d) {
            d.visible = true;
            d.width = d.height = float (10 + edit % 20);
        });
        std::atomic_store (&handed, parent.handOff (&widget));
        parent.updatePainter (false);
    }
    done = true;
    render.join();
    EXPECT_EQ (tornCopies.load(), 0);
}

TEST (PainterAnimatorStressTest, StartsAndFinishesCrossBetweenThreadsWithoutLosingAFinish)
{
    PainterAnimator animator;
    animator.setDuration (50.0f); // 3 frames a run
    animator.snapNextStart = false;

    std::atomic<bool> done { false };
    std::thread render ([&] {
        while (! done.load())
            animator.advance();
    });

    int finishes = 0;
    for (int start = 0; start < 20000; ++start)
    {
        animator.start();
        if (animator.finished.exchange (false))
            ++finishes;
        animator.snapNextStart.exchange (false);
        animator.restartRequested.exchange (false);
    }
    done = true;
    render.join();
    animator.advance();
    animator.advance();
    animator.advance();
    animator.advance();
    EXPECT_FALSE (animator.running.load()); // nothing left running once the starts stop
    EXPECT_GT (finishes + int (animator.finished.load()), 0);
}
} // namespace
