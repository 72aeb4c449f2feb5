/*
 * Checks the painter behind a control from its arithmetic up to its pixels. Plain tests call
 * static helpers for opacity, hatch path, text placement and colour with hand-worked tables.
 * Fixture tests build a real control on a processor's parameter, change the painter's staged data
 * or the control's state, then paint into an off-screen raster and compare pixels. A new painter
 * has channels already running, so a test that compares pictures paints once and drops that frame
 * before it takes its reference.
 */
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterTable.h"
#include "product/SketchLayerInfo.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/SeriesExp.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
using namespace juce;
using Painter = NXFControl::Painter;

struct PainterFixture : testing::Test
{
    PainterFixture() { ensureJuceGui(); }

    // Sizes the control from its own table row, at the origin and with fractions cut off, so pixel
    // positions in a test are the control's local coordinates.
    std::unique_ptr<NXFBlankControl> makeControl (std::uint32_t i)
    {
        auto c = std::make_unique<NXFBlankControl> (&processor.getParameter (static_cast<int> (i)), i,
                                                    NXFBlankControl::defaultOptions (i));
        const auto& b = kParameterDescriptors[i].bounds;
        c->setBounds (0, 0, static_cast<int> (b.width), static_cast<int> (b.height));
        return c;
    }

    // Controls are built on pointers to this processor's parameters, so it has to outlive them.
    // The tests keep their controls in locals, which are gone before the fixture is.
    NXFAudioProcessor processor;
};

TEST_F (PainterFixture, ChannelsEaseWithTheSeriesExponential)
{
    auto control = makeControl (1);
    auto painter = control->getPainter();
    ASSERT_EQ (painter->animators.size(), 7u);
    // About 0.0067, the share of the distance still open when an animation's nominal duration has
    // passed.
    const float residual = seriesExp (-5.0f);
    struct Case { std::size_t channel; float durationMs; bool eased; };
    // At 60 frames a second 150 ms is 9 frames, so the step is 1/9; 500 ms is 30 frames and 1/30;
    // 90 ms is 5.4 frames and about 0.185.
    const Case cases[] = { { 0, 150, true }, { 1, 150, false }, { 2, 150, true }, { 3, 150, false },
                           { 4, 150, true }, { 5, 500, true },  { 6, 90, true } };
    for (const auto& c : cases)
    {
        const auto& channel = painter->animators[c.channel];
        const float step = 1.0f / (60.0f * c.durationMs / 1000.0f);
        EXPECT_FLOAT_EQ (channel.durationMs.load(), c.durationMs) << c.channel;
        EXPECT_FLOAT_EQ (channel.step.load(), step) << c.channel;
        // The coefficient is the factor by which the remaining distance shrinks in one frame.
        // Raising the residual to the step makes the product over a full duration equal the
        // residual again, whatever the duration is.
        EXPECT_FLOAT_EQ (channel.coefficient.load(), std::pow (residual, step)) << c.channel;
        EXPECT_EQ (channel.startFromZero, c.eased) << c.channel;
    }
    // After one run's frames the distance left is e^-5 of the start.
    const auto& value = painter->animators[0];
    // Channel 0 runs for 150 ms, hence the power of 9.
    EXPECT_NEAR (std::pow (value.coefficient.load(), 9.0f), residual, 1e-6f);
}

TEST (ControlPainterOpacity, DimAndFlashLaws)
{
    struct Case { bool flashRunning; float progress; float dim; bool rangeMember; float expected; };
    // Full dim leaves 0.4 and half dim 0.7, so dim takes off 0.6 times its value; a range member
    // ignores it. A flash at progress 0.25 halves the opacity, and at 0 and 1 leaves it whole. The
    // two factors multiply: 0.5 * 0.4 = 0.2 for a dimmed control in mid-flash.
    const Case cases[] = {
        { false, 1.0f, 0.0f, false, 1.0f },  { false, 1.0f, 1.0f, false, 0.4f }, { false, 1.0f, 0.5f, false, 0.7f },
        { false, 1.0f, 1.0f, true, 1.0f },   { true, 0.25f, 0.0f, false, 0.5f }, { true, 0.0f, 0.0f, false, 1.0f },
        { true, 1.0f, 0.0f, false, 1.0f },   { true, 0.25f, 1.0f, false, 0.2f }, { true, 0.25f, 1.0f, true, 0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (Painter::drawOpacity (c.flashRunning, c.progress, c.dim, c.rangeMember), c.expected, 1e-6f)
            << c.flashRunning << " " << c.progress << " " << c.dim << " " << c.rangeMember;
}

// The hatch band is as wide as the margin around the face, 3 to 6 pixels.
TEST (ControlPainterHatch, NarrowAndWideControls)
{
    struct Case { std::array<float, 2> size; Rect face; int band; };
    // In the third row the margins are 12 and 13, well over the limit, so the band is 6. In the
    // fourth the margin is exactly 3, the lower limit.
    const Case cases[] = {
        { { 97, 176 }, { 0, 18, 97, 140 }, 6 },  // wide margin above and below: clamped to 6
        { { 30, 36 }, { 1, 1, 28, 34 }, 3 },     // a very narrow margin still gives 3
        { { 103, 64 }, { 12, 13, 79, 26 }, 6 },
        { { 46, 36 }, { 3, 3, 40, 30 }, 3 },
    };
    for (const auto& c : cases)
    {
        // The path's bounds must be the whole control and not the face, even in the first row,
        // where the face touches the left and right edges and only the top and bottom have a
        // margin.
        const SkPath path = Painter::buildHatchPath (c.size, c.face);
        const SkRect bounds = path.getBounds();
        EXPECT_FLOAT_EQ (bounds.fLeft, 0.0f);
        EXPECT_FLOAT_EQ (bounds.fTop, 0.0f);
        EXPECT_FLOAT_EQ (bounds.fRight, c.size[0]);
        EXPECT_FLOAT_EQ (bounds.fBottom, c.size[1]);

        const int w = static_cast<int> (c.size[0]), h = static_cast<int> (c.size[1]);
        // The bounds alone would not show a line crossing the face, so the path is also stroked
        // and its ink looked up by region.
        ink_test::InkRaster raster (w, h);
        SkPaint paint;
        paint.setStyle (SkPaint::kStroke_Style);
        paint.setStrokeWidth (1.0f);
        paint.setColor (0xFF000000);
        raster.canvas->drawPath (path, paint);
        const int mid = h / 2;
        EXPECT_FALSE (raster.inkIn (0, mid - 3, c.band, mid + 3).empty) << w << "x" << h; // ticks on the left edge
        EXPECT_FALSE (raster.inkIn (w - c.band, mid - 3, w, mid + 3).empty) << w << "x" << h;
        // The inner region starts one pixel inside the band to leave room for the stroke's own
        // width. For the 97 by 176 control with band 6 it runs from 7 to 90 across and from 7 to
        // 169 down.
        EXPECT_TRUE (raster.inkIn (c.band + 1, c.band + 1, w - c.band - 1, h - c.band - 1).empty) << w << "x" << h;
    }
}

TEST (ControlPainterText, LinePlacementPerAlignment)
{
    Painter::TextLine line;
    NXFTextRun run;
    // The ink starts left of the origin and ends on the baseline, so placement has to use the
    // run's real edges and not just its width of 20.
    run.bounds = SkRect::MakeLTRB (-2.0f, -10.0f, 18.0f, 0.0f);
    line.runs.push_back (run);
    struct Case { int alignment; float tx; };
    // The box spans 10 to 110. Alignment 1 puts the ink's left edge on it: 10 + 2 = 12. Alignment
    // 2 puts the right edge on it: 110 - 18 = 92. Other values centre: 60 - 8 = 52, which 7 shows
    // as well as 0.
    const Case cases[] = { { 1, 12.0f }, { 2, 92.0f }, { 0, 52.0f }, { 7, 52.0f } };
    for (const auto& c : cases)
    {
        line.alignment = c.alignment;
        const SkMatrix m = Painter::placement (line, { 10.0f, 20.0f }, 100.0f, 40.0f, 1.0f);
        EXPECT_FLOAT_EQ (m.getTranslateX(), c.tx) << c.alignment;
        // Vertical placement ignores the alignment: the box centre 40 less the ink centre -5 gives
        // 45.
        EXPECT_FLOAT_EQ (m.getTranslateY(), 45.0f) << c.alignment;
    }
    line.alignment = 2; // a right-aligned line with a negative left edge ends at the box's right edge
    EXPECT_FLOAT_EQ (Painter::placedBounds (line, { 10.0f, 20.0f }, 100.0f, 40.0f).fRight, 110.0f);
    // The scale applies to the ink before it is aligned, so the right edge at 18 counts as 36 and
    // the translation is 110 - 36 = 74.
    const SkMatrix scaled = Painter::placement (line, { 10.0f, 20.0f }, 100.0f, 40.0f, 2.0f);
    EXPECT_FLOAT_EQ (scaled.getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ (scaled.getTranslateX(), 10.0f + 100.0f - 18.0f * 2.0f);

    Painter::TextLine empty; // centred: its empty union sits at the box centre
    const SkRect placed = Painter::placedBounds (empty, { 10.0f, 20.0f }, 100.0f, 40.0f);
    EXPECT_FLOAT_EQ (placed.centerX(), 60.0f);
    EXPECT_FLOAT_EQ (placed.centerY(), 40.0f);
    ink_test::InkRaster raster (50, 50);
    // A line that is not marked ready must leave the canvas untouched, although it holds a run.
    line.ready.store (false);
    Painter::drawLine (line, raster.canvas, { 0.0f, 0.0f }, 50.0f, 50.0f, 1.0f);
    EXPECT_TRUE (raster.ink().empty);
}

TEST (ControlPainterText, ValueTextColourPerKindAndFaceStyle)
{
    struct Case { std::uint32_t index; std::int32_t theme; bool hide; std::uint32_t expected; };
    // The expected colour depends on the kind of control, its face style and the theme together.
    // Hiding clears the alpha byte only, so 0xFF59626C becomes 0x0059626C.
    const Case cases[] = {
        { 1, 0, false, 0xFFFFFFFFu },  // slider, face style 0: white
        { 11, 0, false, 0xFF59626Cu }, // number box, face style 1: the light accent
        { 11, 1, false, 0xFFA7AFB7u }, // the dark accent
        { 31, 1, false, 0xFFFFFFFFu }, // number box, face style 9: white accent triple
        { 11, 0, true, 0x0059626Cu },  // hidden: transparent, same colour
        { 10, 1, false, 0xFFFFFFFFu }, // a choice control
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueTextColour (kParameterDescriptors[c.index], c.theme, c.hide), c.expected) << c.index;

    // Works on a copy, so the shared table stays as it is for other tests. With style 11 the same
    // slider row takes its accent in place of white.
    auto slider = kParameterDescriptors[1];
    slider.controlStyle = 11;
    EXPECT_EQ (valueTextColour (slider, 0, false), 0xFF315F94u);
}

// Every face and ring takes a parameter's accent from accentArgb: the
// table's dark colour in theme 1, its light colour in any other.
TEST (ControlColours, AccentsFollowTheThemeFromTheParameterTable)
{
    struct Group
    {
        std::vector<int> parameters;
        std::uint32_t light, dark;
    };
    // The groups list the parameters 0 to 32 once each, so a new table row needs an entry here and
    // a new total below.
    const Group groups[] = {
        { { 0, 31, 32 }, 0xFFFFFFFFu, 0xFFFFFFFFu },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 28, 29 }, 0xFF315F94u, 0xFF315F94u },
        { { 11, 13, 14 }, 0xFF59626Cu, 0xFFA7AFB7u },
        { { 12, 30 }, 0xFF59626Cu, 0xFF707B88u },
        { { 15, 16, 17 }, 0xFF6F7176u, 0xFFBDBEC1u },
        { { 18, 21, 24, 27 }, 0xFF3A5492u, 0xFF8AA2DBu },
        { { 19, 20, 22, 23, 25, 26 }, 0xFF3A5492u, 0xFF4869B6u },
    };
    int covered = 0;
    // Theme 2 and the unlisted theme 5 must both fall back to the light colour; only theme 1 picks
    // the dark one.
    for (const int theme : { 2, 1, 0, 5 })
        for (const auto& group : groups)
            for (const int parameter : group.parameters)
            {
                const auto& d = kParameterDescriptors[static_cast<std::size_t> (parameter)];
                const std::uint32_t expected = theme == 1 ? group.dark : group.light;
                EXPECT_EQ (accentArgb (d, theme), expected) << "parameter " << parameter << ", theme " << theme;
                // The ring takes the same colour as floats in red, green, blue, alpha order with
                // alpha fixed at 1. For example, 0xA7 in the red byte becomes 167 / 255.
                const auto ring = accentRingColour (d, theme);
                EXPECT_EQ (ring, (std::array<float, 4> { float ((expected >> 16) & 0xFFu) / 255.0f, float ((expected >> 8) & 0xFFu) / 255.0f,
                                                         float (expected & 0xFFu) / 255.0f, 1.0f }));
                // Counts in one of the four theme passes only, so the total is the number of
                // parameters listed and not four times that.
                covered += theme == 2 ? 1 : 0;
            }
    EXPECT_EQ (covered, 33);

    // The alpha of a colour scaled by a fraction, rounded to nearest.
    EXPECT_EQ (withAlpha (0xFF315F94u, 0.5f), 0x80315F94u);
    // 255 * 0.625 is 159.375, which rounds down to 0x9F, while the half above gives 127.5 and
    // rounds up to 0x80.
    EXPECT_EQ (withAlpha (0xFF315F94u, 0.625f), 0x9F315F94u);
    EXPECT_EQ (withAlpha (0x00FFFFFFu, 0.5f), 0x00FFFFFFu) << "a hidden colour stays hidden";
    // Fractions outside 0 to 1 are clamped: 2 keeps the full alpha and -1 gives 0, with no wrap of
    // the byte.
    EXPECT_EQ (withAlpha (0xFF000000u, 2.0f), 0xFF000000u);
    EXPECT_EQ (withAlpha (0xFF000000u, -1.0f), 0x00000000u);
}

TEST_F (PainterFixture, ArtIsRebuiltOnlyForANewKeyAndTheDocumentStaysUnchanged)
{
    auto control = makeControl (9);
    auto painter = control->getPainter();
    const auto before = painter->drawing->snapshot();
    // The text is taken before the first load, so it can later reveal an edit made in place to the
    // document.
    const std::string beforeText = before->dump();

    Painter::Data data;
    data.language = 12;
    data.theme = 0;
    Painter::loadArt (*painter, &data);
    EXPECT_EQ (painter->artLoads.load(), 1);
    EXPECT_TRUE (painter->labelArt.empty()); // language "none": no labels
    // Background art may be empty only if the document has no filled array for this parameter, so
    // the check follows the document's content and does not fix an answer.
    const auto& bgs = NXDrawingJSON::find (*before, { "param-bgs", "9" });
    EXPECT_EQ (painter->backgroundArt.empty(), ! bgs.is_array() || bgs.empty());
    // The same language, theme and marker setting again must not add a load. Each of the three
    // changes that follow adds exactly one, which takes the counter from 1 to 4.
    Painter::loadArt (*painter, &data);
    EXPECT_EQ (painter->artLoads.load(), 1);
    data.language = 0;
    Painter::loadArt (*painter, &data);
    EXPECT_EQ (painter->artLoads.load(), 2);
    data.theme = 1;
    Painter::loadArt (*painter, &data);
    data.hoverMarkers = false;
    Painter::loadArt (*painter, &data);
    EXPECT_EQ (painter->artLoads.load(), 4);

    const auto after = painter->drawing->snapshot();
    // The first check shows that the painter still hands out the same snapshot, the second that
    // its content did not change underneath.
    EXPECT_EQ (after, before);
    EXPECT_EQ (after->dump(), beforeText);

    // A copied layer must keep the number of elements and the opacity of its source.
    const NXDrawingLayer copy = copyDrawingLayer (painter->backgroundArt);
    EXPECT_EQ (copy.elements.size(), painter->backgroundArt.elements.size());
    EXPECT_EQ (copy.opacity, painter->backgroundArt.opacity);
}

TEST_F (PainterFixture, ValueTextRunsAndEntryCaret)
{
    struct Case { std::uint32_t index; std::size_t runs; };
    const Case cases[] = { { 1, 3 }, { 9, 3 }, { 10, 1 } }; // value, blank, unit; a label has no unit
    for (const auto& c : cases)
    {
        auto control = makeControl (c.index);
        auto painter = control->getPainter();
        // Fills the staged text without painting, so the runs can be counted directly. The first
        // line holds the value; the second stays empty here, as no entry is in progress.
        painter->updateValueText (*control);
        const auto& text = painter->mover.staging.text;
        ASSERT_NE (text, nullptr);
        EXPECT_EQ (text->lines[0].runs.size(), c.runs) << c.index;
        EXPECT_TRUE (text->lines[0].ready.load());
        EXPECT_TRUE (text->lines[1].runs.empty());
    }
}

TEST_F (PainterFixture, HoverMarksOnlyWithThePreference)
{
    auto control = makeControl (11); // marker area 12, 13, 79, 26
    auto painter = control->getPainter();
    // Sets the hover flag straight in the staged data, without a mouse event, so the marker
    // preference is the only thing that decides whether it shows. Each call paints on a new opaque
    // black raster, which keeps frames independent.
    const auto render = [&] (bool markers, bool hover) {
        control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), markers);
        painter->mover.staging.hover = hover;
        painter->pushData();
        auto raster = std::make_unique<ink_test::InkRaster> (103, 64, 0xFF000000u);
        painter->paint (raster->canvas);
        return raster;
    };
    render (false, false); // settles the channels started at construction
    const auto plain = render (false, false);
    const auto offButOver = render (false, true);
    const auto onAndOver = render (true, true);
    // Hovering with the preference off must not change a single pixel.
    EXPECT_EQ (offButOver->pixels, plain->pixels);
    // The mark's arm along the top edge of the marker area, and nothing in the middle.
    int changedOnMark = 0, changedInside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 103; ++x)
        {
            // Pixels are stored row by row at the raster's width of 103. The mark is looked for on
            // row 13, columns 12 to 17, which is the top left corner of the marker area.
            const auto i = static_cast<std::size_t> (y * 103 + x);
            const bool changed = onAndOver->pixels[i] != plain->pixels[i];
            changedOnMark += (changed && y == 13 && x >= 12 && x <= 17) ? 1 : 0;
            changedInside += (changed && y > 20 && y < 32 && x > 20 && x < 80) ? 1 : 0;
        }
    EXPECT_GT (changedOnMark, 0);
    EXPECT_EQ (changedInside, 0);
}

// The hatch of a sketch control depends on the sketch's record of its id: a
// record that does not name the parameter first gives none, for good, and an
// id the sketch does not know is an error of the tables.
TEST_F (PainterFixture, ASketchControlsHatchNeedsTheSketchsRecordToNameItsParameter)
{
    auto control = makeControl (11);
    auto painter = control->getPainter();
    control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), false);
    // Captures the control and painter variables by reference, so after they are reassigned below
    // the same lambda draws the new control.
    const auto render = [&] (bool locked) {
        control->setLocked (locked);
        control->updatePainter (true);
        auto raster = std::make_unique<ink_test::InkRaster> (103, 64, 0xFF000000u);
        painter->paint (raster->canvas);
        return raster;
    };
    render (false); // settles the channels started at construction
    const auto unlocked = render (false);
    ASSERT_NE (render (true)->pixels, unlocked->pixels) << "a locked blank control shows its hatch";

    // Turns a copy of row 11 into a sketch row. Geometry and colours stay those of the blank
    // control, so its unlocked picture remains a valid reference.
    ParameterDescriptor sketchRow = kParameterDescriptors[11];
    sketchRow.controlKind = ParameterKind::sketch;
    ASSERT_GT (sketchLayerTable.size(), 0u);
    const auto& [id, record] = *sketchLayerTable.begin();
    // The case rests on this record naming no parameter; if the table changes, the test stops here
    // instead of passing for another reason.
    ASSERT_TRUE (SketchLayerFields::controlParameters (record).empty()) << "no record of this product names a parameter";
    sketchRow.sketchControlId = id;
    control = makeControl (11);
    painter = control->getPainter();
    // The painter keeps a pointer to the row, so the local copy has to stay alive while it paints.
    painter->descriptor = &sketchRow;
    control->setLanguage (NXFControl::packLanguageAndTheme (0, 1), false);
    render (false);
    // Locked now looks the same as unlocked. The two flags show that the hatch was turned off for
    // this painter, not built and left undrawn.
    EXPECT_EQ (render (true)->pixels, unlocked->pixels);
    EXPECT_TRUE (painter->hatchDisabled);
    EXPECT_FALSE (painter->hatchBuilt);

    ParameterDescriptor unknown = sketchRow;
    // Locking and updating run outside the expectation: the table lookup that throws for -1
    // happens in paint, when the hatch is first needed.
    unknown.sketchControlId = -1;
    control = makeControl (11);
    painter = control->getPainter();
    painter->descriptor = &unknown;
    control->setLocked (true);
    control->updatePainter (true);
    auto raster = std::make_unique<ink_test::InkRaster> (103, 64, 0xFF000000u);
    EXPECT_THROW (painter->paint (raster->canvas), std::out_of_range);
}
} // namespace
