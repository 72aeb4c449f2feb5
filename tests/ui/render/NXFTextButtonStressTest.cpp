// The text button's state crosses to the render thread through its data
// mover, the shown data pointer and its animators: a painter that draws while
// the button is clicked, restyled and flashed must see each of them whole.

#include "ui/render/NXFTextButton.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace juce;

TEST (NXFTextButtonStressTest, ThePainterDrawsWhileTheButtonIsClickedRestyledAndFlashed)
{
    ensureJuceGui();
    NXFTextButton button (4, 3);
    button.setSize (60, 24);
    button.scaffold->bounds = { 0, 0, 60, 24 };
    button.painter->data.staging.shape = NXFTextButton::roundedRect;
    button.painter->data.push();
    const NXFTextStyle style (6, 0xFF000000u, 1, 0xFF000000u, 0, 14.0f);

    std::atomic<bool> done { false };
    std::atomic<int> frames { 0 };
    std::thread render ([&] {
        ink_test::InkRaster raster (60, 24);
        while (! done.load())
        {
            button.painter->paint (raster.canvas);
            frames.fetch_add (1);
        }
    });

    const auto press = MouseEvent (Desktop::getInstance().getMainMouseSource(), {}, ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, &button, &button, Time(), {}, Time(), 1, false);
    for (int step = 0; step < 2000; ++step)
    {
        button.mouseDown (press);
        if (step % 50 == 0)
            button.setButtonData (std::uint32_t (step / 50 % 3), step % 100 == 0 ? "a" : "b", style, true);
        if (step % 300 == 0)
            button.flash();
        button.updatePainter (false);
    }
    done = true;
    render.join();
    EXPECT_GT (frames.load(), 0);
    EXPECT_EQ (button.currentIndex, 2000u % 3u);
}
} // namespace
