/*
 * Exercises a sketch layer and its stack of draw layers on small raster canvases. A layer takes
 * its record from a table by id; each draw layer has a draw function, a state and a surface of its
 * own, and render redraws the stale ones into their surfaces before compositing the visible ones
 * onto the destination. The draws counters tell how often a function ran and the target's pixels
 * tell what was shown, so drawing and showing can be checked apart. Metering, dimming and hiding
 * are flags on the layer that change one or both of these.
 */
#include "ui/sketch/TWKSketch.h"

#include "tests/support/ErrorText.h"
#include "tests/ui/sketch/SketchTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
constexpr RGBA clear { 0, 0, 0, 0 };
constexpr RGBA red { 255, 0, 0, 255 };
constexpr RGBA blue { 0, 0, 255, 255 };

const SketchLayerTable& testTable()
{
    // Static, because layers point into the table instead of copying their record. Row 1 carries
    // the live flag, and row 2 has no width.
    static const SketchLayerTable table {
        testLayerRow (0, { 0, 0, 10, 10 }),
        testLayerRow (1, { 0, 0, 10, 10 }, true),
        testLayerRow (2, { 5, 5, 0, 10 }),
    };
    return table;
}

TEST (TWKSketchLayer, TakesItsRecordFromTheTableAndRefusesAMissingId)
{
    // The expected text is libc++'s own wording, two spaces included, so this check is tied to
    // that library and to the exception passing through unchanged.
    EXPECT_EQ (errorTextOf<std::out_of_range> ([] { FillLayer layer (7, testTable()); }), "map::at:  key not found");
    EXPECT_EQ (errorTextOf<std::out_of_range> ([] { TWKSketch layer (5); }), "map::at:  key not found");

    // Of the product's layers only the side bar lies inside the centre strip.
    for (std::int32_t id = 0; id < 5; ++id)
    {
        TWKSketch layer (id);
        EXPECT_EQ (layer.layerInfo, &sketchLayerTable.at (id));
        EXPECT_EQ (layer.themeExempt, id == 2) << "layer " << id;
    }

    TWKSketch tilt (3);
    EXPECT_EQ (tilt.linkedParameter(), std::make_pair (std::int32_t (24), true));
}

TEST (TWKSketchLayer, TheCentreStripIncludesItsEdges)
{
    // The strip spans x 391 to 453 and y 0 to 432, and a rectangle must lie wholly within it,
    // edges included. A bottom of 422 + 10 = 432 still fits, while 423 + 10 = 433 does not.
    const struct
    {
        Rect bounds;
        bool exempt;
    } cases[] = {
        { { 391, 0, 62, 432 }, true },   // the strip itself
        { { 395, 58, 54, 54 }, true },
        { { 391, 0, 63, 432 }, false },  // one unit beyond the right edge
        { { 390, 0, 10, 10 }, false },   // one unit left of it
        { { 400, -1, 10, 10 }, false },  // above it
        { { 400, 423, 10, 10 }, false }, // below it
        { { 400, 422, 10, 10 }, true },  // touching the bottom edge
    };
    for (const auto& c : cases)
        EXPECT_EQ (isThemeExempt (c.bounds), c.exempt) << c.bounds.x << ", " << c.bounds.y << ", " << c.bounds.width << ", " << c.bounds.height;
}

TEST (TWKSketchLayer, HitTestIncludesTheEdgesAndNeverHitsAnEmptyRectangle)
{
    FillLayer layer (0, testTable());
    EXPECT_TRUE (layer.hitTest (0.0f, 0.0f));
    EXPECT_TRUE (layer.hitTest (10.0f, 10.0f));
    EXPECT_FALSE (layer.hitTest (10.001f, 0.0f));
    EXPECT_FALSE (layer.hitTest (-0.001f, 5.0f));
    EXPECT_FALSE (layer.hitTest (5.0f, 10.001f));

    FillLayer empty (2, testTable());
    EXPECT_FALSE (empty.hitTest (0.0f, 0.0f));
    EXPECT_FALSE (empty.hitTest (0.0f, 5.0f));
}

TEST (TWKSketchLayer, DrawFunctionsAndCountsGrowTheStackAtTheEnd)
{
    FillLayer layer (1, testTable());
    // Setting the same count again is not a no-op: it resets the flag changed by hand in between.
    layer.setDrawLayerCount (1);
    layer.drawLayers[0].live = false;
    layer.setDrawLayerCount (1);
    EXPECT_TRUE (layer.drawLayers[0].live) << "the count takes the record's live flag again";

    // Filling index 3 on a stack of one grows it to four, leaving 1 and 2 without a draw function.
    layer.fill (3, SkRect::MakeWH (10, 10), SkColor (0xFFFF0000u));
    ASSERT_EQ (layer.drawLayers.size(), 4u);
    // State 2 marks a draw layer that is waiting to be drawn; 0 means nothing is pending.
    EXPECT_EQ (layer.drawLayers[3].state, 2);
    EXPECT_TRUE (layer.drawLayers[3].live);
    EXPECT_FALSE (layer.drawLayers[1].draw);
    EXPECT_EQ (layer.drawLayers[1].state, 0);

    // Draw layers 1 and 2 have nothing to draw: they are skipped, with or
    // without a full redraw.
    RasterTarget target (10, 10);
    layer.render (target.canvas(), false);
    EXPECT_EQ (layer.draws[3], 1);
    // A full redraw visits draw layers whatever their state, and calling an empty std::function
    // would throw, so the missing functions have to be tested for.
    layer.redrawAll = true;
    EXPECT_NO_THROW (layer.render (target.canvas(), false));
    EXPECT_EQ (layer.draws[3], 2);
    EXPECT_EQ (layer.drawLayers[1].surface, nullptr);

    // The count also shrinks the stack, dropping draw layers from the end.
    layer.setDrawLayerCount (2);
    EXPECT_EQ (layer.drawLayers.size(), 2u);
}

TEST (TWKSketchLayer, LiveContentWaitsForMeteringWhileStaticContentDraws)
{
    // Draw layer 0 static on the left half, draw layer 1 live on the right.
    FillLayer layer (0, testTable());
    layer.fill (0, SkRect::MakeLTRB (0, 0, 5, 10), SkColor (0xFFFF0000u));
    layer.fill (1, SkRect::MakeLTRB (5, 0, 10, 10), SkColor (0xFF0000FFu));
    layer.drawLayers[1].live = true;
    layer.meteringEnabled = false;

    RasterTarget target (10, 10);
    layer.render (target.canvas(), true);
    EXPECT_EQ (layer.draws[0], 1);
    EXPECT_EQ (layer.draws[1], 0) << "a dirty live draw layer is not drawn while metering is off";
    // The draw layer stays pending, so its content is not lost while metering is off.
    EXPECT_EQ (layer.drawLayers[1].state, 2);
    EXPECT_EQ (target.at (2, 5), red);
    EXPECT_EQ (target.at (7, 5), clear);

    // A full redraw draws the live content too, but it is still not shown.
    layer.redrawAll = true;
    target.canvas()->clear (SK_ColorTRANSPARENT);
    layer.render (target.canvas(), false);
    EXPECT_EQ (layer.draws[0], 2);
    EXPECT_EQ (layer.draws[1], 1);
    EXPECT_EQ (layer.drawLayers[1].state, 0);
    EXPECT_EQ (target.at (2, 5), red);
    EXPECT_EQ (target.at (7, 5), clear);

    // With metering back, the drawn live content is composited without a redraw.
    layer.redrawAll = false;
    layer.meteringEnabled = true;
    target.canvas()->clear (SK_ColorTRANSPARENT);
    layer.render (target.canvas(), false);
    EXPECT_EQ (layer.draws[1], 1);
    EXPECT_EQ (target.at (7, 5), blue);
    EXPECT_EQ (target.at (2, 5), red);

    // Clean draw layers are composited from their surfaces, not redrawn.
    EXPECT_EQ (layer.draws[0], 2);
}

TEST (TWKSketchLayer, ADrawLayerSurfaceIsMadeOnceAndAgainOnlyAfterARelease)
{
    FillLayer layer (0, testTable());
    layer.fill (0, SkRect::MakeWH (4, 4), SkColor (0xFFFF0000u));

    RasterTarget small (8, 6);
    small.canvas()->translate (2, 1);
    layer.render (small.canvas(), false);
    // This reference points into the stack and is used to the end of the test, which works as long
    // as nothing resizes the stack.
    auto& drawLayer = layer.drawLayers[0];
    ASSERT_NE (drawLayer.surface, nullptr);
    const auto* first = drawLayer.surface.get();
    // The surface takes the size of the whole destination, 8 by 6, not that of the layer's 10 by
    // 10 bounds.
    EXPECT_EQ (drawLayer.surface->width(), 8);
    EXPECT_EQ (drawLayer.surface->height(), 6);
    // The draw layer takes the destination's transform: the square lands at (2, 1).
    EXPECT_EQ (small.at (2, 1), red);
    // The 4 by 4 square moved by (2, 1) covers columns 2 to 5 and rows 1 to 4, so this is its last
    // pixel.
    EXPECT_EQ (small.at (5, 4), red);
    EXPECT_EQ (small.at (1, 1), clear);
    EXPECT_EQ (small.at (6, 1), clear);

    RasterTarget large (12, 12);
    drawLayer.prepare (large.canvas());
    EXPECT_EQ (drawLayer.surface.get(), first) << "prepare keeps an existing surface, whatever the destination";
    // State 1 asks for a redraw, which must go into the existing 8 by 6 surface although the
    // canvas is now 12 by 12.
    drawLayer.state = 1;
    layer.render (large.canvas(), false);
    EXPECT_EQ (drawLayer.surface.get(), first);

    // Releasing drops both the surface and its pixel memory. That is how a layer adapts to a new
    // destination size: the next drawing makes a surface of 12 by 12.
    layer.releaseGraphics();
    EXPECT_EQ (drawLayer.surface, nullptr);
    EXPECT_TRUE (drawLayer.pixels.empty());
    drawLayer.state = 1;
    layer.render (large.canvas(), false);
    ASSERT_NE (drawLayer.surface, nullptr);
    EXPECT_EQ (drawLayer.surface->width(), 12);
    EXPECT_EQ (large.at (0, 0), red);
}

TEST (TWKSketchLayer, CompositeHandsOnItsPaintOnlyWhenItHasOne)
{
    TWKSketch::SkiaDrawLayer drawLayer;
    SkPaint unset;
    // Starts at a non-null address, so a null afterwards proves that the function was called and
    // was handed no paint.
    SkPaint* received = &unset;
    TWKSketch::SkiaDrawLayer::CanvasDrawFunction spy = [&] (SkCanvas*, SkPaint* p, SkSamplingOptions) { received = p; };

    RasterTarget target (4, 4);
    drawLayer.composite (target.canvas(), spy);
    EXPECT_EQ (received, nullptr);
    drawLayer.hasPaint = true;
    drawLayer.composite (target.canvas(), spy);
    // The function gets the address of the draw layer's own paint, not of a copy.
    EXPECT_EQ (received, &drawLayer.paint);

    TWKSketch::SkiaDrawLayer::CanvasDrawFunction none;
    EXPECT_THROW (drawLayer.composite (target.canvas(), none), std::bad_function_call);

    // Without a surface nothing is drawn and the save stack stays as it was.
    const int before = target.canvas()->getSaveCount();
    drawLayer.drawSurface (target.canvas(), nullptr, {});
    EXPECT_EQ (target.canvas()->getSaveCount(), before);
    EXPECT_EQ (target.at (0, 0), clear);
}

TEST (TWKSketchLayer, DimmingFollowsRequestOrDependencyAndCompositesAtFortyPercent)
{
    FillLayer layer (0, testTable());
    layer.fill (0, SkRect::MakeWH (10, 10), SkColor (0xFFFF0000u));

    // A layer is dimmed while either source asks for it. dimChanged is raised when that combined
    // result flips, not when one source changes, and the test lowers it by hand to see the next
    // flip.
    layer.setDimmedByDependency (true);
    EXPECT_TRUE (layer.dimmed);
    EXPECT_TRUE (layer.dimChanged);
    layer.dimChanged = false;
    layer.setDimRequested (true);
    EXPECT_TRUE (layer.dimmed);
    EXPECT_FALSE (layer.dimChanged) << "already dimmed by a dependency";
    layer.setDimmedByDependency (false);
    EXPECT_TRUE (layer.dimmed);
    EXPECT_FALSE (layer.dimChanged);
    layer.setDimRequested (false);
    EXPECT_FALSE (layer.dimmed);
    EXPECT_TRUE (layer.dimChanged);

    layer.setDimRequested (true);
    RasterTarget target (10, 10);
    // Dimming must leave the canvas's save stack balanced, or later layers would inherit its
    // state.
    const int saves = target.canvas()->getSaveCount();
    layer.render (target.canvas(), false);
    EXPECT_EQ (target.canvas()->getSaveCount(), saves);
    EXPECT_EQ (layer.draws[0], 1) << "a dimmed layer keeps drawing";
    // Forty percent of 255 is 102, and in premultiplied form red and alpha shrink together.
    const RGBA dimmedRed { 102, 0, 0, 102 };
    EXPECT_EQ (target.at (5, 5), dimmedRed);
}

TEST (TWKSketchLayer, HiddenDrawLayersAreDrawnButNotComposited)
{
    FillLayer layer (0, testTable());
    layer.fill (0, SkRect::MakeWH (10, 10), SkColor (0xFFFF0000u));
    layer.setDrawLayersHidden (true);
    EXPECT_TRUE (layer.redrawAll);

    RasterTarget target (10, 10);
    layer.render (target.canvas(), false);
    EXPECT_EQ (layer.draws[0], 1);
    EXPECT_EQ (target.at (5, 5), clear);

    // The same canvas can be used again without clearing, because the hidden render left it
    // untouched.
    layer.setDrawLayersHidden (false);
    layer.render (target.canvas(), false);
    EXPECT_EQ (target.at (5, 5), red);
}
} // namespace
