/*
 * One case draws two rectangles through drawSkiaIntoGraphics into a cleared software image and
 * reads the pixels back, checking channel order, alpha and placement. The other passes areas
 * without width or height and checks that the callback is not run.
 */
#include "ui/render/DrawSkiaIntoGraphics.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace juce;

TEST (DrawSkiaIntoGraphicsTest, DrawsInBlueGreenRedAlphaOrderIntoTheImageAndScalesToTheArea)
{
    ensureJuceGui();
    Image target (Image::ARGB, 40, 30, true, SoftwareImageType());
    {
        Graphics g (target);
        int calls = 0;
        drawSkiaIntoGraphics (g, [&] (SkCanvas* canvas) {
            ++calls;
            SkPaint paint;
            paint.setColor (0xFFFF8000u); // orange: red and green differ from blue
            canvas->drawRect (SkRect::MakeXYWH (0, 0, 5, 4), paint);
            paint.setColor (0x80000080u); // half-transparent dark blue
            canvas->drawRect (SkRect::MakeXYWH (5, 0, 5, 4), paint);
        }, { 10.0f, 6.0f, 10.0f, 4.0f });
        EXPECT_EQ (calls, 1);
    }

    // The canvas origin lands on the area's corner (10, 6), so pixel (12, 7) is canvas point (2,
    // 1) in the orange rectangle, and (17, 7) is point (7, 1) in the blue one.
    EXPECT_EQ (target.getPixelAt (12, 7).getARGB(), 0xFFFF8000u);
    const auto translucent = target.getPixelAt (17, 7);
    EXPECT_EQ (translucent.getAlpha(), 0x80);
    EXPECT_EQ (translucent.getRed(), 0);
    // The image stores premultiplied colour: blue 0x80 at alpha 0x80 is kept as about 0x40, and
    // dividing the alpha back out can be off by one.
    EXPECT_NEAR (translucent.getBlue(), 0x80, 1);
    EXPECT_EQ (target.getPixelAt (9, 7).getAlpha(), 0);  // left of the area
    EXPECT_EQ (target.getPixelAt (12, 10).getAlpha(), 0); // below it

    // In memory the JUCE image keeps blue, green, red, alpha.
    const Image::BitmapData bytes (target, 12, 7, 1, 1);
    EXPECT_EQ ((std::array<std::uint8_t, 4> { bytes.data[0], bytes.data[1], bytes.data[2], bytes.data[3] }),
               (std::array<std::uint8_t, 4> { 0x00, 0x80, 0xFF, 0xFF }));
}

TEST (DrawSkiaIntoGraphicsTest, AnEmptyAreaDrawsNothingAndDoesNotCallTheDrawing)
{
    ensureJuceGui();
    Image target (Image::ARGB, 8, 8, true, SoftwareImageType());
    Graphics g (target);
    bool called = false;
    for (const auto area : { Rectangle<float> (1, 1, 0, 5), Rectangle<float> (1, 1, 5, 0) })
        drawSkiaIntoGraphics (g, [&] (SkCanvas*) { called = true; }, area);
    EXPECT_FALSE (called);
}
} // namespace
