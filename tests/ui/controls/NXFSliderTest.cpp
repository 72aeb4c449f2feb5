#include "product/ParameterTable.h"
#include "tests/ui/controls/ControlTestSupport.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFSlider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace juce;
using namespace ControlTestSupport;

struct SliderFixture : ProcessorFixture
{
    std::unique_ptr<NXFSlider> makeSlider (std::uint32_t i)
    {
        const auto& d = kParameterDescriptors[i];
        auto s = std::make_unique<NXFSlider> (&param (static_cast<int> (i)), i, NXFSlider::standalone,
                                              static_cast<std::uint32_t> (d.handleExtent));
        s->setBounds (0, 0, static_cast<int> (d.bounds.width), static_cast<int> (d.bounds.height));
        settle (*s);
        return s;
    }

    /** Sets the parameter and lets the slider show it, thumb at rest. */
    void show (NXFSlider& s, float plain)
    {
        setPlain (static_cast<int> (s.getIndex()), plain);
        settle (s);
    }

    /** The shown value of the pixel `along` the drag axis of slider i, snapped for `mode`. */
    static float valueAtPixel (std::uint32_t i, float along, int mode)
    {
        const Rect t = kParameterDescriptors[i].faceBounds;
        const float v = kParameterDescriptors[i].horizontal ? (along - t.x) / t.width : 1.0f - (along - t.y) / t.height;
        return ControlSteps::quantiseNormalised (i, mode, std::clamp (v, 0.0f, 1.0f));
    }
};

// The thumb sits on the track at the shown value; a horizontal standalone
// slider tilts it about its centre, a vertical one does not.
TEST_F (SliderFixture, ThumbSitsOnTheTrackAtTheShownValue)
{
    struct Case { std::uint32_t index; float plain; };
    for (const Case c : { Case { 9, 50.0f }, Case { 9, 200.0f }, Case { 2, 0.0f }, Case { 2, -12.0f }, Case { 19, 100.0f } })
    {
        auto s = makeSlider (c.index);
        show (*s, c.plain);
        const auto& d = kParameterDescriptors[c.index];
        const Rect t = d.faceBounds;
        const float v = param (static_cast<int> (c.index)).getValue();
        const Point<float> centre = s->thumbCentre();
        if (d.horizontal)
        {
            EXPECT_NEAR (centre.x, t.x + v * t.width, 0.01f) << c.index;
            EXPECT_NEAR (centre.y, t.y + t.height / 2.0f, 0.01f) << c.index;
            EXPECT_NE (s->getFocusRingData()->transform[1], 0.0f) << "tilted ring " << c.index;
        }
        else
        {
            EXPECT_NEAR (centre.y, t.y + (1.0f - v) * t.height, 0.01f) << c.index;
            EXPECT_NEAR (centre.x, t.x + t.width / 2.0f, 0.01f) << c.index;
            EXPECT_EQ (s->getFocusRingData()->transform[1], 0.0f) << c.index;
        }
        const auto thumb = s->getThumbRectangle();
        EXPECT_EQ (thumb.width, static_cast<float> (d.handleExtent));
        EXPECT_EQ (thumb.height, 20.0f);
        EXPECT_TRUE (s->getFocusRingData()->visible);
        EXPECT_EQ (s->getFocusRingData()->width, thumb.width);
    }
}

// A click strictly inside a scale label's zone sets the label's value; on a
// bound, or with Command held, the thumb jumps to the click instead.
TEST_F (SliderFixture, ScaleLabelZones)
{
    struct Case
    {
        std::uint32_t index;
        float start;
        Point<float> click;
        int mods;
        float expectedPlain; // NaN: the value under the click
    };
    const float jump = std::nanf ("");
    const Case cases[] = {
        { 9, 180.0f, { 117.0f, 50.0f }, left, 100.0f },             // inside {100, 116.5, 132.5}
        { 9, 180.0f, { 116.5f, 50.0f }, left, jump },               // on the lower bound
        { 9, 180.0f, { 132.5f, 50.0f }, left, jump },               // on the upper bound
        { 9, 180.0f, { 117.0f, 50.0f }, left | command, jump },     // Command: zones ignored, fine mode
        { 9, 180.0f, { 117.0f, 50.0f }, left | command | shift, 100.0f }, // not Command alone
        { 1, 12.0f, { 40.0f, 60.0f }, left, 0.0f },                 // vertical: {0, 52.94, 68.94} along y
        { 12, 24000.0f, { 70.0f, 40.0f }, left, 100.0f },           // {100, 66.58, 82.58}
    };
    for (const auto& c : cases)
    {
        auto s = makeSlider (c.index);
        show (*s, c.start);
        const int i = static_cast<int> (c.index);
        GestureLog log (param (i));
        s->mouseDown (mouseAt (*s, c.click, c.mods));
        const auto& d = kParameterDescriptors[c.index];
        if (std::isnan (c.expectedPlain))
        {
            const int mode = ControlInput::speedMode (ModifierKeys (c.mods), 0);
            // The click counts in whole pixels; one pixel and one step of slack.
            EXPECT_NEAR (param (i).getValue(), valueAtPixel (c.index, d.horizontal ? c.click.x : c.click.y, mode), 0.011f)
                << c.index << " at " << c.click.x << "," << c.click.y << " mods " << c.mods;
        }
        else
            EXPECT_FLOAT_EQ (plainOf (i), c.expectedPlain) << c.index << " at " << c.click.x << "," << c.click.y;
        EXPECT_EQ (log.begins, 1);
        s->mouseUp (mouseAt (*s, c.click, c.mods));
        EXPECT_EQ (log.ends, 1);
    }
}

// A press on the thumb grabs it and keeps the value; a press beside it moves
// the thumb's centre under the pointer.
TEST_F (SliderFixture, PressOnTheThumbGrabsAndBesideItJumps)
{
    struct Case { std::uint32_t index; float start; Point<float> click; bool onThumb; };
    const Case cases[] = {
        { 9, 50.0f, { 76.0f, 31.0f }, true },    // thumb centre near (74.75, 29)
        { 9, 50.0f, { 150.0f, 29.0f }, false },
        { 1, -24.0f, { 48.0f, 30.0f }, false },  // above the thumb of a vertical slider, between two labels
        { 19, 0.0f, { 84.0f, 37.0f }, true },
        { 19, 0.0f, { 40.0f, 37.0f }, false },
    };
    for (const auto& c : cases)
    {
        auto s = makeSlider (c.index);
        show (*s, c.start);
        const int i = static_cast<int> (c.index);
        const float before = param (i).getValue();
        EXPECT_EQ (s->isInActiveArea (c.click), c.onThumb) << c.index;
        s->mouseDown (mouseAt (*s, c.click));
        settle (*s);
        if (c.onThumb)
            EXPECT_EQ (param (i).getValue(), before) << c.index;
        else
        {
            EXPECT_NE (param (i).getValue(), before) << c.index;
            const auto& d = kParameterDescriptors[c.index];
            const float along = d.horizontal ? s->thumbCentre().x : s->thumbCentre().y;
            EXPECT_NEAR (along, d.horizontal ? c.click.x : c.click.y, 1.0f) << c.index;
        }
        s->mouseUp (mouseAt (*s, c.click));
    }
}

// Dragging past an end pins the value there; it moves again only once the
// pointer is back over the end of the track.
TEST_F (SliderFixture, DragPastEitherEndAndBack)
{
    auto s = makeSlider (9);
    show (*s, 50.0f); // normalised 0.25: the thumb's centre at x 74.75, the track from 25 to 224
    const Point<float> press { 75.0f, 29.0f };
    s->mouseDown (mouseAt (*s, press));
    const float grabbed = param (9).getValue();
    struct Step { float x; float expected; };
    const Step steps[] = {
        { -100.0f, 0.0f }, { 20.0f, 0.0f }, { 25.0f, 0.0f }, { 60.0f, ControlSteps::quantiseNormalised (9, 1, grabbed - 15.0f / 199.0f) },
        { 400.0f, 1.0f },  { 230.0f, 1.0f }, { 200.0f, ControlSteps::quantiseNormalised (9, 1, grabbed + 125.0f / 199.0f) },
    };
    for (const auto& step : steps)
    {
        s->mouseDrag (mouseAt (*s, { step.x, 29.0f }, left, true));
        sync (*s);
        EXPECT_NEAR (param (9).getValue(), step.expected, 0.0051f) << "pointer at " << step.x;
    }
    s->mouseUp (mouseAt (*s, { 200.0f, 29.0f }));
    EXPECT_EQ (param (9).gestureCounts.at (0), 0);
}

// With Command alone the value moves in whole fine steps: movement short of
// two step-widths does nothing yet, a fast one applies several steps.
TEST_F (SliderFixture, CommandDragMovesInWholeFineSteps)
{
    auto s = makeSlider (12); // Mono Below Freq: 1 Hz steps near 4 Hz are several pixels wide
    show (*s, 4.0f);
    const Rect t = kParameterDescriptors[12].faceBounds;
    const float stepPixels = (toNormalised (12, 5.0f) - toNormalised (12, 4.0f)) * t.width;
    ASSERT_GT (stepPixels, 2.0f);

    const Point<float> press { t.x, 27.0f }; // the thumb's centre
    s->mouseDown (mouseAt (*s, press, left | command));
    EXPECT_FLOAT_EQ (plainOf (12), 4.0f);

    const float shortOfAStep = std::floor (stepPixels * 0.9f);
    s->mouseDrag (mouseAt (*s, { press.x + shortOfAStep, 27.0f }, left | command, true));
    sync (*s);
    EXPECT_FLOAT_EQ (plainOf (12), 4.0f) << "a movement short of a step accumulates";
    s->mouseDrag (mouseAt (*s, { press.x + std::ceil (2.0f * stepPixels), 27.0f }, left | command, true));
    sync (*s);
    EXPECT_FLOAT_EQ (plainOf (12), 5.0f) << "two step-widths in all: one step";

    const float here = press.x + std::ceil (2.0f * stepPixels);
    s->mouseDrag (mouseAt (*s, { here + 60.0f, 27.0f }, left | command, true));
    sync (*s);
    EXPECT_GE (plainOf (12), 8.0f) << "a fast movement: several steps at once";
    EXPECT_EQ (plainOf (12), std::round (plainOf (12))) << "whole fine steps";
    s->mouseUp (mouseAt (*s, press));
}

// Pressing or releasing Shift or Command mid-drag continues from the shown
// value where the pointer is, without a jump.
TEST_F (SliderFixture, ModifierChangeReanchorsWithoutAJump)
{
    for (const int changed : { shift, command })
        for (const std::uint32_t index : { 1u, 9u })
        {
            auto s = makeSlider (index);
            show (*s, index == 1 ? -24.0f : 60.0f);
            const int i = static_cast<int> (index);
            const Point<float> grab = s->thumbCentre() + Point<float> (7.0f, 5.0f); // off the centre
            ASSERT_TRUE (s->isInActiveArea (grab));
            s->mouseDown (mouseAt (*s, grab));
            const Point<float> moved = grab + Point<float> (index == 9 ? 12.0f : 0.0f, index == 1 ? -12.0f : 0.0f);
            s->mouseDrag (mouseAt (*s, moved, left, true));
            sync (*s);
            const float beforeChange = param (i).getValue();
            ASSERT_NE (beforeChange, ControlSteps::quantiseNormalised (index, 1, toNormalised (index, index == 1 ? -24.0f : 60.0f)));

            s->mouseDrag (mouseAt (*s, moved, left | changed, true));
            sync (*s);
            EXPECT_EQ (param (i).getValue(), beforeChange) << "index " << index << " mods " << changed;
            if (changed == command)
            {
                // The fine drag counts from the new anchor: one pixel is at most one step.
                s->mouseDrag (mouseAt (*s, moved + Point<float> (1.0f, -1.0f), left | changed, true));
                sync (*s);
                EXPECT_NEAR (param (i).getValue(), beforeChange, 0.006f) << "index " << index;
            }
            s->mouseUp (mouseAt (*s, moved));
        }
}

// The active area (tooltip zone, grab zone) is the thumb's rounded shape as
// drawn: tilted on a horizontal standalone slider.
TEST_F (SliderFixture, ActiveAreaFollowsTheTiltedThumb)
{
    auto s = makeSlider (9);
    show (*s, 100.0f); // centre at (124.5, 29); the thumb 41 by 20
    const Point<float> c = s->thumbCentre();
    const float along = 18.0f;
    const float angle = 0.7679449f; // 44 degrees, up and to the right on screen
    struct Case { Point<float> p; bool inside; };
    const Case cases[] = {
        { c, true },
        { c + Point<float> (along * std::cos (angle), -along * std::sin (angle)), true },  // along the tilted long side
        { c + Point<float> (along, 0.0f), false },                                         // inside the untilted thumb only
        { c + Point<float> (-along * std::cos (angle), along * std::sin (angle)), true },
        { c + Point<float> (0.0f, 18.0f), false },
    };
    for (const auto& k : cases)
        EXPECT_EQ (s->isInActiveArea (k.p), k.inside) << k.p.x << "," << k.p.y;
}

TEST_F (SliderFixture, OptionsAndConstruction)
{
    EXPECT_EQ (NXFSlider::optionsFor (12).entryMode, 3u); // a frequency with note names
    EXPECT_EQ (NXFSlider::optionsFor (22).entryMode, 3u);
    EXPECT_EQ (NXFSlider::optionsFor (9).entryMode, 1u);
    EXPECT_TRUE (NXFSlider::optionsFor (9).gestureOnMouseDown);
    EXPECT_FALSE (NXFSlider::optionsFor (9).tapTempo);
    EXPECT_THROW (NXFSlider (&param (1), 33, NXFSlider::standalone, 51), std::out_of_range);
}
} // namespace

namespace
{
using namespace juce;

// A range end's thumb is pulled inward near either end of its track, by up
// to 16.5 % of its width, and not at all in the middle; the low end's thumb
// sits 15.5 above its bottom edge, the high end's 15.5 below its top.
TEST (SliderThumbFrame, RangeEndsPullTheirThumbsInward)
{
    NXFSlider::Geometry g;
    g.descriptor = &kParameterDescriptors[22];
    g.thumbWidth = 47.0f;
    g.track = { 25.0f, 0.0f, 118.0f, 70.0f };
    g.labelBand = 11.0f;
    struct Case { std::int32_t role; float centreX; float dx; float dy; };
    const Case cases[] = {
        { NXFSlider::lowEnd, 25.0f, 47.0f * 0.165f, 35.0f - 15.5f },
        { NXFSlider::lowEnd, 84.0f, 0.0f, 35.0f - 15.5f },
        { NXFSlider::highEnd, 143.0f, -47.0f * 0.165f, 15.5f },
    };
    for (const auto& c : cases)
    {
        g.role = c.role;
        const NXFRectangleCell::Value thumb { c.centreX - 23.5f, -10.0f, 47.0f, 20.0f };
        const SkMatrix pulled = NXFSlider::thumbTransform (g, thumb, 35.0f, true);
        const SkMatrix plain = NXFSlider::thumbTransform (g, thumb, 35.0f, false);
        EXPECT_NEAR (pulled.getTranslateX(), c.dx, 1e-4f) << c.role << " at " << c.centreX;
        EXPECT_FLOAT_EQ (pulled.getTranslateY(), c.dy);
        EXPECT_FLOAT_EQ (plain.getTranslateX(), 0.0f);
        EXPECT_TRUE (pulled.getSkewX() == 0.0f && pulled.getScaleX() == 1.0f) << "no tilt on a range end";
    }
}
} // namespace

namespace
{
using namespace juce;
using namespace ControlTestSupport;

struct SliderFaceFixture : ProcessorFixture
{
    /** Slider 1's painter output with `entry` typed, on a transparent canvas. */
    std::vector<std::uint32_t> paintWithEntry (const char* entry, NXFRectangleCell::Value& thumb)
    {
        const auto& d = kParameterDescriptors[1];
        NXFSlider s (&param (1), 1, NXFSlider::standalone, static_cast<std::uint32_t> (d.handleExtent));
        s.setBounds (0, 0, w, h);
        for (const char* c = entry; *c != 0; ++c)
            s.typeCharacter (static_cast<juce_wchar> (*c));
        settle (s);
        s.caretPhase.store (0.0f);
        s.updatePainter (true);
        std::vector<std::uint32_t> pixels (static_cast<std::size_t> (w * h));
        const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                                          pixels.data(), static_cast<std::size_t> (w) * 4);
        surface->getCanvas()->clear (0);
        s.getPainter()->paint (surface->getCanvas());
        thumb = s.getThumbRectangle();
        return pixels;
    }

    static constexpr int w = 97, h = 176;
};

// A value text wider than the thumb is clipped to the thumb: outside it the
// picture is the same as with a short text.
TEST_F (SliderFaceFixture, WideTextIsClippedToTheThumb)
{
    NXFRectangleCell::Value thumb;
    const auto narrow = paintWithEntry ("1", thumb);
    const auto wide = paintWithEntry ("-95.55555555", thumb);
    // The thumb in the slider: a vertical slider's frame is moved to the track's middle.
    const float left = 48.5f + thumb.x, right = left + thumb.width, top = thumb.y, bottom = top + thumb.height;
    int differentOutside = 0, differentInside = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool inside = x >= left - 1.0f && x < right + 1.0f && y >= top - 1.0f && y < bottom + 1.0f;
            const bool differs = narrow[static_cast<std::size_t> (y * w + x)] != wide[static_cast<std::size_t> (y * w + x)];
            (inside ? differentInside : differentOutside) += differs ? 1 : 0;
        }
    EXPECT_GT (differentInside, 20);
    EXPECT_EQ (differentOutside, 0);
}
} // namespace
