/*
 * Drives the sketch base through its three jobs: compositing layers on a headless GL context,
 * smoothing parameter values, and routing mouse and key events. A graphics frame runs
 * prepareSurface, which chooses the active layers and sizes their textures, then render, which
 * draws what is marked and composites, then stepAnimation. In the value tests advanceAnimation
 * first takes the slots in, and stepAnimation moves the progress on. Rendering time comes from a
 * clock the tests move by hand, so budgets and timers do not depend on the machine.
 */
#include "ui/sketch/NXFSketchAbstract.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "tests/support/HeadlessGL.h"
#include "tests/ui/render/RenderTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/sketch/SketchTestSupport.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFSketchControl.h"
#include "ui/render/OpenGL.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace
{
using namespace juce;
using namespace std::chrono_literals;

// The ids are the keys under which the test layers find their rows. Layers 10 and 11 overlap in x
// 8 to 12 and y 5 to 11, which the z-order and hit tests rely on. Changing a rectangle here shifts
// the pixels and mouse positions expected further down.
const SketchLayerTable& baseTable()
{
    static const SketchLayerTable table {
        testLayerRow (10, { 2, 3, 10, 8 }, false, false, 0, false, 1, true),
        testLayerRow (11, { 8, 5, 12, 12 }, false, false, 0, false, 5, true),
        testLayerRow (12, { 0, 0, 100, 10 }, false, true, 4),
        testLayerRow (13, { 30, 20, 6, 5 }),
        testLayerRow (14, { 0, 0, 64, 48 }, false, false, 0, true),
        testLayerRow (15, { 40, 30, 10, 10 }, false, true, 2),
        [] {
            auto row = testLayerRow (16, { 0, 0, 4, 4 });
            // Only this row lists an edited parameter, so it decides which sketch controls a layer
            // 16 attaches.
            row.second.editedParameters = { 2 };
            return row;
        }(),
    };
    return table;
}

// Stands in for the host's context. Its fields are open so that a test can change the scale or
// make the context not current between two frames.
struct FakeGLContext : SketchGLContext
{
    bool isActiveOnThisThread() const override { return active; }
    double getRenderingScale() const override { return scale; }
    float getUIScale() const override { return uiScale; }

    bool active = true;
    double scale = 1.0;
    float uiScale = 1.0f;
};

/** A sketch on the headless context with a clock the test moves. */
class SketchBaseTest : public HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // The lambda reads the fixture's time at each call, so moving the time is enough and the
        // clock need not be set again.
        sketch.clock = [this] { return now; };
    }

    void TearDown() override
    {
        // The textures have to go while the GL context still exists, so this comes before the base
        // class tears it down.
        sketch.releaseGraphics();
        HeadlessGLTest::TearDown();
    }

    // The sketch and the test share the layer, which lets a test read its counters and mark its
    // draw layers after it has been added.
    std::shared_ptr<FillLayer> add (std::int32_t id, SkColor colour)
    {
        auto layer = std::make_shared<FillLayer> (id, baseTable());
        const auto& b = layer->getLayerInfo().bounds;
        // The fill is in layer coordinates and starts at 0, 0 whatever the layer's place in the
        // sketch; it covers the bounds exactly, so screen pixels can be worked out from the table.
        layer->fill (0, SkRect::MakeWH (b.width, b.height), colour);
        sketch.addLayer (layer);
        return layer;
    }

    /** One frame as the host runs it: prepare, composite into the screen, step. */
    void frame (bool refresh = false)
    {
        // The screen is cleared for each frame, so a pixel found afterwards was composited by this
        // frame and is not left from the one before.
        glClearColor (0, 0, 0, 0);
        glClear (GL_COLOR_BUFFER_BIT);
        sketch.prepareSurface (context, refresh);
        // No target means the screen, and the widest z range lets layers of every z-order through.
        sketch.render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        sketch.stepAnimation();
        // A redraw request raised in this frame must not reach the next one, where it would draw
        // layers that a test expects to wait.
        sketch.redrawRequested = false;
        now += 16ms;
    }

    NXFSketchAbstract sketch { SketchConfig { 789, 432, false } };
    FakeGLContext context;
    std::chrono::steady_clock::time_point now {};
};

TEST_F (SketchBaseTest, LayersKeepAStableZOrderAndCompositeIntoTheFramebuffer)
{
    auto a = add (10, 0xFFFF0000u);
    auto b = add (11, 0xFF0000FFu);
    auto below = std::make_shared<FillLayer> (13, baseTable());
    // It is added last but has the lowest z-order, so it must move to the front of the list, while
    // the other two keep the order in which they were added.
    below->zOrder = -1;
    sketch.addLayer (below);
    ASSERT_EQ (sketch.layers.size(), 3u);
    EXPECT_EQ (sketch.layers[0], below);
    EXPECT_EQ (sketch.layers[1], a);
    EXPECT_EQ (sketch.layers[2], b);
    // With room for all three before the first frame, filling the active list needs no allocation
    // while rendering.
    EXPECT_GE (sketch.activeLayers.capacity(), 3u);

    frame (true);
    // The first frame has no earlier one to measure from, so the layer is given a sixtieth of a
    // second.
    EXPECT_EQ (a->lastDt, 1.0f / 60.0f);
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 255, 0, 0, 255 }));
    EXPECT_EQ (screenPixel (10, 8), (GLPixel { 0, 0, 255, 255 })) << "the later layer is on top";
    EXPECT_EQ (screenPixel (1, 1), (GLPixel { 0, 0, 0, 0 }));
    // The edges are inclusive: layer 11 spans x 8 to 20 and y 5 to 17, so its last pixel is 19,
    // 16. The layer put below has no fill and adds nothing to the box.
    EXPECT_EQ (coveredBox(), (GLPixelBox { 2, 3, 19, 16 }));

    // Nothing dirty: the textures are composited again without drawing.
    frame();
    EXPECT_EQ (a->draws[0], 1);
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 255, 0, 0, 255 }));

    // A context that is not current on this thread prepares nothing.
    context.active = false;
    const int updates = a->updates;
    sketch.prepareSurface (context, true);
    EXPECT_EQ (a->updates, updates);
}

TEST_F (SketchBaseTest, DimmingFromTheDependencyMapCompositesAtFortyPercent)
{
    auto a = add (10, 0xFFFF0000u);
    auto b = add (11, 0xFF0000FFu);
    frame (true);

    // A single true entry dims the layer although the other is false. Id 99 belongs to no layer in
    // this sketch and must be passed over.
    sketch.applyDependencies ({ { 10, { { 3, false }, { 4, true } } }, { 99, { { 1, true } } } });
    EXPECT_TRUE (a->dimmedByDependency);
    EXPECT_TRUE (a->dimmed);
    EXPECT_FALSE (b->dimmed);

    frame();
    EXPECT_EQ (a->draws[0], 1) << "dimming recomposites the layer without redrawing its draw layers";
    EXPECT_FALSE (a->dimChanged);
    // The colour is premultiplied, so both red and alpha become 255 × 0.4 = 102 over the cleared
    // screen.
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 102, 0, 0, 102 }));

    sketch.applyDependencies ({ { 10, { { 4, false } } } });
    EXPECT_FALSE (a->dimmed);
    frame();
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 255, 0, 0, 255 }));
}

TEST_F (SketchBaseTest, DeviceRectanglesRoundTheOriginDownAndWidenTheTexture)
{
    auto layer = add (13, 0xFF00FF00u); // 30, 20, 6, 5
    // At a scale of 1.25 the origin 37.5 rounds down to 37. The width 7.5 grows by the 0.5 lost
    // there to 8, and the height 6.25 is rounded up to 7.
    const struct
    {
        double renderingScale;
        float uiScale;
        int textureWidth, textureHeight;
    } cases[] = {
        { 1.0, 1.0f, 6, 5 },
        { 1.0, 1.25f, 8, 7 },  // origin 37.5, 25: half a pixel wider
        { 1.5, 1.0f, 9, 8 },   // 45, 30; 9 × 7.5
        { 2.0, 0.85f, 11, 9 }, // 51, 34; 10.2 × 8.5
    };
    int releases = 0;
    for (const auto& c : cases)
    {
        context.scale = c.renderingScale;
        context.uiScale = c.uiScale;
        // Both scales are multiplied in float, as the exact comparison with the sketch's own scale
        // below needs.
        const float scale = static_cast<float> (c.renderingScale) * c.uiScale;
        const float x = 30.0f * scale, y = 20.0f * scale;
        frame (true);
        // The first case counts too, so the number of releases equals the number of cases run so
        // far.
        ++releases;
        EXPECT_EQ (layer->releases, releases) << "a scale change releases the surfaces first";
        EXPECT_EQ (sketch.renderScale, scale);
        ASSERT_NE (layer->surface, nullptr);
        const auto& s = *layer->surface;
        ASSERT_TRUE (s.isUsable());
        EXPECT_EQ (s.deviceX, std::floor (x));
        EXPECT_EQ (s.deviceY, std::floor (y));
        EXPECT_FLOAT_EQ (s.deviceWidth, 6.0f * scale + (x - std::floor (x)));
        EXPECT_FLOAT_EQ (s.deviceHeight, 5.0f * scale + (y - std::floor (y)));
        EXPECT_EQ (s.texture->width, static_cast<int> (std::ceil (s.deviceWidth)));
        EXPECT_EQ (s.texture->height, static_cast<int> (std::ceil (s.deviceHeight)));
        EXPECT_EQ (s.texture->x, s.deviceX);
        EXPECT_EQ (s.texture->y, s.deviceY);
        EXPECT_EQ (s.texture->width, c.textureWidth) << "scale " << scale;
        EXPECT_EQ (s.texture->height, c.textureHeight) << "scale " << scale;
    }

    // The same scale again releases nothing; a refresh without a context
    // change keeps the surface.
    const auto* texture = layer->surface->texture.get();
    // Comparing the texture's address before and after shows that the old object was kept, which
    // an equal size would not prove.
    frame (true);
    EXPECT_EQ (layer->releases, releases);
    EXPECT_EQ (layer->surface->texture.get(), texture);
}

TEST_F (SketchBaseTest, AFractionalOriginMovesTheDrawingIntoTheTexture)
{
    auto layer = add (13, 0xFF00FF00u);
    context.uiScale = 1.25f; // origin 37.5, 25: half a pixel into column 37
    frame (true);
    EXPECT_EQ (screenPixel (38, 26), (GLPixel { 0, 255, 0, 255 }));
    EXPECT_EQ (screenPixel (36, 26), (GLPixel { 0, 0, 0, 0 }));
    // The shape starts at 37.5, so antialiasing covers half of column 37 and gives about 128 of
    // 255; the limits leave room for rounding.
    const auto edge = screenPixel (37, 26);
    EXPECT_GT (edge.g, 100);
    EXPECT_LT (edge.g, 160) << "the first column is half covered";
}

TEST_F (SketchBaseTest, AdvancedPaneLayersAreCulledByThePaneAndItsOffset)
{
    auto pane = add (12, 0xFFFF0000u);  // placement kind 4, x 0 .. 100
    auto tilt = add (15, 0xFF00FF00u);  // advanced pane, kind 2
    // A pane layer's x extent is shifted by the offset minus 453. At 353 layer 12 spans -100 to 0
    // and only touches the edge, so it is out; at 354 it spans -99 to 1 and one column shows.
    const struct
    {
        bool open;
        float offset;
        bool paneLayerActive;
    } cases[] = {
        { false, 400.0f, false },
        { true, 0.0f, false },     // extent -453 .. -353
        { true, 353.0f, false },   // right edge exactly at the pane's left edge
        { true, 354.0f, true },
        { true, 400.0f, true },    // -53 .. 47
        { true, 788.0f, true },    // 335 .. 435
        { true, 789.0f, false },   // left edge at the pane's width
    };
    for (const auto& c : cases)
    {
        sketch.paneOpen = c.open;
        sketch.paneOffset = c.offset;
        const int changes = pane->onScreenChanges;
        // Taken before the frame, because the layer is told of a change only when its visibility
        // really flips; two hidden cases in a row must not count twice.
        const bool wasOnScreen = pane->onScreen;
        sketch.prepareSurface (context, true);
        const bool active = std::find (sketch.activeLayers.begin(), sketch.activeLayers.end(), pane) != sketch.activeLayers.end();
        EXPECT_EQ (active, c.paneLayerActive) << "open " << c.open << ", offset " << c.offset;
        EXPECT_EQ (pane->onScreen, c.paneLayerActive);
        EXPECT_EQ (pane->onScreenChanges, changes + (wasOnScreen != c.paneLayerActive ? 1 : 0));
        const bool tiltActive = std::find (sketch.activeLayers.begin(), sketch.activeLayers.end(), tilt) != sketch.activeLayers.end();
        // The layer of kind 2 follows whether the pane is open and ignores the offset, even where
        // the kind 4 layer is culled.
        EXPECT_EQ (tiltActive, c.open);
        if (! c.paneLayerActive)
        {
            // A layer that has never been on screen has no surface yet, so null counts as given
            // back.
            EXPECT_TRUE (pane->surface == nullptr || ! pane->surface->isUsable()) << "inactive layers give their graphics back on refresh";
        }
    }

    // Kind 4 is composited only into a target of its own, so the screen pass
    // leaves it out.
    sketch.paneOffset = 453.0f;
    // At offset 453 the shift is 0 and layer 12 would cover pixel 5, 5, so an empty pixel means it
    // was left out and not merely moved away.
    frame (true);
    EXPECT_EQ (screenPixel (5, 5), (GLPixel { 0, 0, 0, 0 }));
}

TEST_F (SketchBaseTest, ALayerOverItsDrawBudgetSkipsUntilTheAverageHasDecayed)
{
    auto slow = add (10, 0xFFFF0000u);
    auto cheap = add (11, 0xFF0000FFu);
    // Drawing this layer moves the clock, so each draw costs exactly 10 ms; the other layer's
    // draws take no time at all.
    slow->onDraw = [this] { now += 10ms; };
    frame (true);
    ASSERT_EQ (slow->draws[0], 1);

    // Every frame both layers have something to draw; the slow one's average
    // rises past the budget after two draws and then alternates.
    std::vector<int> slowDraws;
    for (int i = 0; i < 6; ++i)
    {
        slow->drawLayers[0].state = 1;
        cheap->drawLayers[0].state = 1;
        const int before = slow->draws[0];
        // Read before the frame, since the choice to draw rests on the average left by earlier
        // frames, not on the cost of the draw to come.
        const float average = slow->averageRenderMs;
        frame();
        slowDraws.push_back (slow->draws[0] - before);
        EXPECT_EQ (slowDraws.back(), average < NXFSketchAbstract::drawBudgetMs ? 1 : 0) << "frame " << i;
        EXPECT_EQ (sketch.drawsHeldBack, slowDraws.back() == 0) << "frame " << i << ": a frame tells whether it held a layer back";
        if (slowDraws.back() == 0)
        {
            // A skipped frame only shrinks the average by the smoothing factor. Without this decay
            // a layer once over the budget would never be drawn again.
            EXPECT_FLOAT_EQ (slow->averageRenderMs, average * slow->renderTimeSmoothing);
        }
    }
    EXPECT_EQ (slowDraws, (std::vector<int> { 1, 0, 1, 0, 1, 0 }));
    // One draw in the first frame and six in the loop make 7, so one layer's cost is not charged
    // to another.
    EXPECT_EQ (cheap->draws[0], 7) << "the cheap layer draws every frame";
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 255, 0, 0, 255 })) << "a skipped layer keeps its texture on screen";
}

TEST_F (SketchBaseTest, ALayerWhoseDrawingThrowsIsHiddenWhileTheOthersDraw)
{
    auto failing = add (10, 0xFFFF0000u);
    auto fine = add (11, 0xFF0000FFu);
    failing->throwing = true;
    EXPECT_NO_THROW (frame (true));
    // The exception stays inside the frame, and the layer's id is what remembers the failure for
    // later frames.
    EXPECT_EQ (sketch.hiddenLayers.count (10), 1u);
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 0, 0, 0, 0 }));
    EXPECT_EQ (screenPixel (15, 10), (GLPixel { 0, 0, 255, 255 }));

    failing->throwing = false;
    failing->redrawAll = true;
    frame();
    // The one draw counted is the one that threw. Even a request to redraw everything does not
    // bring the layer back.
    EXPECT_EQ (failing->draws[0], 1) << "a hidden layer is never drawn again";
    EXPECT_FALSE (failing->onScreen);
    fine->drawLayers[0].state = 1;
    frame();
    EXPECT_EQ (fine->draws[0], 2);
}

TEST_F (SketchBaseTest, PaneLayersDrawOnlyIntoATargetOfTheirOwn)
{
    auto pane = add (12, 0xFFFF0000u); // placement kind 4
    auto plain = add (10, 0xFF0000FFu);
    sketch.paneOpen = true;
    sketch.paneOffset = 453.0f;
    frame (true);
    // This pixel lies inside layer 12 and outside layer 10, so nothing else could explain colour
    // found here.
    EXPECT_EQ (screenPixel (30, 1), (GLPixel { 0, 0, 0, 0 })) << "the screen pass leaves the pane layer out";
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 0, 0, 255, 255 }));

    auto target = NXFRenderTarget::createOffscreen ({ 0.0f, 0.0f, 16.0f, 12.0f });
    // A new texture's content is undefined, so the target is cleared before anything is composited
    // into it.
    glBindFramebuffer (GL_FRAMEBUFFER, target->framebuffer);
    glClear (GL_COLOR_BUFFER_BIT);
    // The screen is bound again before rendering, which gives the check on the restored binding a
    // known value to compare with.
    glBindFramebuffer (GL_FRAMEBUFFER, screenFramebuffer());
    sketch.render (target.get(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The plain layer, drawn later over the same place, stays out of the target.
    EXPECT_EQ (pixelAt (target->framebuffer, 5, 5, 12), (GLPixel { 255, 0, 0, 255 }));
    EXPECT_EQ (glInteger (GL_FRAMEBUFFER_BINDING), GLint (screenFramebuffer())) << "the framebuffer binding is restored";
    // Released inside the test, while the GL context that owns its texture and framebuffer is
    // still current.
    target->release();
}

TEST_F (SketchBaseTest, ForcedOnlyLayersWaitForAForcedDrawLayerOrTheRedrawRequest)
{
    auto layer = add (10, 0xFF0000FFu);
    layer->redrawsOnlyWhenForced = true;
    bool ready = false;
    layer->drawLayers[0].ready = [&ready] { return ready; };
    frame (true);
    ASSERT_EQ (layer->draws[0], 1);

    // A state of 1 is a plain mark. The frame below leaves it waiting, because this layer draws
    // only when forced.
    layer->drawLayers[0].state = 1;
    frame();
    EXPECT_EQ (layer->draws[0], 1) << "a plain mark waits";
    ready = true;
    frame();
    EXPECT_EQ (layer->draws[0], 2) << "a ready draw layer is forced";
    ready = false;
    layer->drawLayers[0].state = 1;
    sketch.redrawRequested = true;
    // Called directly because frame() offers no z range. The range 0 to 0 still includes the
    // layer, whose z-order is 0.
    sketch.render (nullptr, 0, 0);
    EXPECT_EQ (layer->draws[0], 3) << "the periodic request draws every marked draw layer";
    sketch.render (nullptr, 1, 5);
    // The layer's z-order 0 lies below the range 1 to 5, so not even the stronger mark gets it
    // drawn.
    layer->drawLayers[0].state = 2;
    sketch.render (nullptr, 1, 5);
    EXPECT_EQ (layer->draws[0], 3) << "outside the z range nothing is drawn";
}

TEST_F (SketchBaseTest, ReleasingTheGraphicsFreesTexturesUntilTheNextRefresh)
{
    auto layer = add (10, 0xFF0000FFu);
    frame (true);
    ASSERT_TRUE (layer->surface->isUsable());
    // The GL name is copied now because the surface gives up its texture on release, and the name
    // is needed afterwards to ask whether it still exists.
    const GLuint name = layer->surface->texture->id;

    sketch.releaseGraphics();
    EXPECT_EQ (glIsTexture (name), GL_FALSE);
    EXPECT_EQ (sketch.renderContext, nullptr);
    EXPECT_FALSE (layer->surface->isUsable());
    EXPECT_EQ (layer->drawLayers[0].surface, nullptr);

    // Releasing does not mark the surfaces for rebuilding by itself; an ordinary frame must cope
    // with layers that have none and show nothing.
    frame(); // without a refresh nothing is rebuilt and nothing drawn
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 0, 0, 0, 0 }));
    frame (true);
    EXPECT_TRUE (layer->surface->isUsable());
    EXPECT_EQ (layer->draws[0], 2) << "a rebuilt surface is drawn in full";
    EXPECT_EQ (screenPixel (3, 4), (GLPixel { 0, 0, 255, 255 }));
}

TEST_F (SketchBaseTest, WakeAndTheOneSecondTimerRequestARedraw)
{
    auto a = add (10, 0xFFFF0000u);
    frame (true);
    sketch.wake();
    EXPECT_EQ (a->wakes, 1);
    EXPECT_TRUE (sketch.redrawRequested);
    // Cleared by hand so that the next request can come only from the timer.
    sketch.redrawRequested = false;

    // The first frame already moved the clock 16 ms, so the next two calls come 916 ms and 1016 ms
    // after it was prepared. The call at 916 ms must not restart the second.
    now += 900ms;
    sketch.prepareSurface (context, false);
    EXPECT_FALSE (sketch.redrawRequested);
    now += 100ms;
    sketch.prepareSurface (context, false);
    EXPECT_TRUE (sketch.redrawRequested);
}

//==============================================================================
// Value smoothing

class SketchValuesTest : public testing::Test
{
protected:
    // A slot holds the latest value and one the parameter passed through since the last frame, so
    // a quick move there and back is not lost.
    void set (std::size_t i, float latest, float passing) { slots[i].store ({ latest, passing }); }
    // Equal halves mean that no other value was passed on the way.
    void set (std::size_t i, float v) { set (i, v, v); }

    /** One frame: take the slots, then step the animation. */
    void frame (bool changed)
    {
        // The slots are taken in before the progress moves on; swapping the calls would finish an
        // animation one frame early.
        sketch.advanceAnimation (changed, slots);
        sketch.stepAnimation();
    }

    NXFSketchAbstract sketch { SketchConfig {} };
    SketchValueSlots slots;
    int finished = 0;
    struct Counter : NXFSignals::Trackable
    {
        void count() { ++*target; }
        // count() writes through this pointer, so a test sets it before connecting the signal.
        int* target = nullptr;
    } counter;
};

TEST_F (SketchValuesTest, TheConstantsGiveSixFramesOfSmoothing)
{
    EXPECT_EQ (sketch.progressStep.load(), 1.0f / 6.0f);
    // Each frame leaves this share of the remaining distance: six frames leave 0.4346 to the sixth
    // power, about 0.007, small enough to jump to the target in the seventh.
    EXPECT_NEAR (sketch.smoothingCoefficient.load(), 0.4345982f, 1e-6f);
    // A progress of 1 means that nothing is being animated.
    EXPECT_EQ (sketch.progress.load(), 1.0f);
}

TEST_F (SketchValuesTest, TheFirstFrameCopiesWithoutAnimating)
{
    for (std::size_t i = 0; i < 33; ++i)
        set (i, 0.25f, 0.75f);
    // The first call takes the slots even though it is told that nothing changed, as there are no
    // earlier values to keep.
    sketch.advanceAnimation (false, slots);
    for (std::uint32_t i = 0; i < 33; ++i)
    {
        EXPECT_EQ (sketch.targetValues[i], 0.25f);
        EXPECT_EQ (sketch.smoothedValues[i], 0.25f);
        // Plain values at rest are snapped to the control's steps, and the smoothed ones start
        // from the same snapped value.
        EXPECT_EQ (*sketch.parameterValues[i].value, ControlSteps::quantiseToStep (i, 0, fromNormalised (i, 0.25f)));
        EXPECT_EQ (*sketch.smoothedParameterValues[i].value, *sketch.parameterValues[i].value);
        EXPECT_TRUE (*sketch.parameterValues[i].changed);
        EXPECT_TRUE (*sketch.smoothedParameterValues[i].changed);
        // There is no earlier value to compare with, so the parameter counts as changed but not as
        // having risen.
        EXPECT_FALSE (*sketch.parameterValues[i].rose);
        EXPECT_EQ (slots[i].load().second, 0.75f) << "the first frame does not collapse slots";
    }
    EXPECT_FALSE (sketch.animating.load());
    EXPECT_FALSE (sketch.firstValues);
}

TEST_F (SketchValuesTest, AStepRisesMonotonicallyAndFinishesOnceAFrameAfterReachingItsTarget)
{
    counter.target = &finished;
    sketch.animationFinished.connect (&Counter::count, &counter);

    set (3, 0.0f);
    frame (false);
    set (3, 1.0f);

    // Frame n gives 1 - 0.4346 to the power n: 0.565 after one frame, 1 - 0.189 = 0.811 after two.
    const float expected[] = { 0.565f, 0.811f, 0.918f, 0.964f, 0.985f, 0.993f };
    float previous = 0.0f;
    for (int f = 0; f < 6; ++f)
    {
        // Only the first of these frames reports a change. The later ones approach the stored
        // target without looking for a new one.
        frame (f == 0);
        const float v = sketch.smoothedValues[3];
        EXPECT_NEAR (v, expected[f], 0.0006f) << "frame " << f + 1;
        EXPECT_GT (v, previous);
        EXPECT_LT (v, 1.0f);
        EXPECT_TRUE (sketch.changedSmoothed[3]);
        EXPECT_EQ (sketch.changed[3], f == 0);
        EXPECT_EQ (sketch.rose[3], f == 0);
        // While it moves, the plain value is not snapped to steps, or the motion would show as
        // jumps; snapping returns when it lands.
        EXPECT_EQ (sketch.smoothedPlainValues[3], fromNormalised (3, v));
        previous = v;
        EXPECT_EQ (finished, 0);
    }
    frame (false); // the seventh
    // The curve alone would never arrive, so the last frame sets the target exactly.
    EXPECT_EQ (sketch.smoothedValues[3], 1.0f);
    EXPECT_EQ (sketch.smoothedPlainValues[3], ControlSteps::quantiseToStep (3, 0, fromNormalised (3, 1.0f)));
    EXPECT_EQ (finished, 0);
    frame (false); // the eighth
    // The signal comes one frame after the target was reached, so the final value has been shown
    // before listeners hear of the end; the frames below must not repeat it.
    EXPECT_EQ (finished, 1);
    for (int f = 0; f < 3; ++f)
        frame (false);
    EXPECT_EQ (finished, 1);
    EXPECT_FALSE (sketch.changedSmoothed[3]);
    EXPECT_EQ (sketch.smoothedValues[5], 0.0f) << "resting values stay where they are";
}

TEST_F (SketchValuesTest, APassingValueSetsBothFlagsAndCollapsesTheSlot)
{
    set (7, 0.5f);
    frame (false);
    // From 0.5 the value went down to 0.2 and up to 0.8 between two frames, so it both fell and
    // rose.
    set (7, 0.8f, 0.2f);
    sketch.advanceAnimation (true, slots);
    EXPECT_TRUE (sketch.rose[7]);
    EXPECT_TRUE (sketch.fell[7]);
    EXPECT_TRUE (sketch.roseSmoothed[7]);
    EXPECT_TRUE (sketch.fellSmoothed[7]);
    EXPECT_EQ (sketch.targetValues[7], 0.8f);
    EXPECT_EQ (slots[7].load().first, 0.8f);
    // Both halves now hold the latest value; otherwise the same passing value would set the flags
    // again in the next frame.
    EXPECT_EQ (slots[7].load().second, 0.8f);

    // A passing value equal to the target only moves once.
    sketch.stepAnimation();
    // The passing value 0.8 is where the parameter already was, so only the move down to 0.6 is
    // left to report.
    set (7, 0.6f, 0.8f);
    sketch.advanceAnimation (true, slots);
    EXPECT_FALSE (sketch.rose[7]);
    EXPECT_TRUE (sketch.fell[7]);
    EXPECT_EQ (slots[7].load().second, 0.6f);
}

TEST_F (SketchValuesTest, AChangeDuringAnAnimationRestartsIt)
{
    counter.target = &finished;
    sketch.animationFinished.connect (&Counter::count, &counter);
    set (0, 0.0f);
    frame (false);
    set (0, 1.0f);
    frame (true);
    frame (false);
    frame (false);
    const float midway = sketch.smoothedValues[0];
    // Three frames have run, so the progress is 3 × 1/6 = 0.5 when the change arrives.
    EXPECT_GT (sketch.progress.load(), 0.4f);

    set (0, 0.0f);
    // Called without the step so that the progress can be seen at 0. The same call already moves
    // the value towards its new target.
    sketch.advanceAnimation (true, slots);
    EXPECT_EQ (sketch.progress.load(), 0.0f);
    EXPECT_LT (sketch.smoothedValues[0], midway);
    EXPECT_TRUE (sketch.fell[0]);
    sketch.stepAnimation();

    // The separate advance and step above were the first frame of the restarted animation.
    int frames = 1;
    // The limit ends the loop with a failed count if the signal never comes.
    while (finished == 0 && frames < 20)
    {
        frame (false);
        ++frames;
    }
    EXPECT_EQ (frames, 8) << "the restarted animation runs its full length";
    EXPECT_EQ (sketch.smoothedValues[0], 0.0f);
}

//==============================================================================
// Mouse and keys

/** A control that counts the key operations the sketch drives, and whose
    traverser names the components the test chose. */
class CountingControl : public KeyCountingControl
{
public:
    using KeyCountingControl::KeyCountingControl;

    // Records which component it was asked about and gives back the one the test chose, so a test
    // can follow the order of the focus search.
    struct Traverser : ComponentTraverser
    {
        explicit Traverser (CountingControl& c) : owner (c) {}
        Component* getDefaultComponent (Component*) override { return nullptr; }
        Component* getNextComponent (Component* current) override
        {
            owner.askedNext = current;
            return owner.next;
        }
        Component* getPreviousComponent (Component* current) override
        {
            owner.askedPrevious = current;
            return owner.previous;
        }
        std::vector<Component*> getAllComponents (Component*) override { return {}; }
        CountingControl& owner;
    };

    // The caller owns each new traverser, which refers back to this control and must not outlive
    // it.
    std::unique_ptr<ComponentTraverser> createKeyboardFocusTraverser() override { return std::make_unique<Traverser> (*this); }

    Component* next = nullptr;
    Component* previous = nullptr;
    // Null means that the question has not been asked since the test last cleared it.
    Component* askedNext = nullptr;
    Component* askedPrevious = nullptr;
};

// Needs no GL context: events are handed to the sketch directly, and each layer logs what reaches
// it. Layers keep the order in which they are added here, so hovered and focused indices are 0 for
// a, 1 for b and 2 for meter.
class SketchInputTest : public testing::Test
{
protected:
    SketchInputTest()
    {
        ensureJuceGui();
        a = std::make_shared<FillLayer> (10, baseTable()); // 2, 3, 10, 8; linked to parameter 1
        b = std::make_shared<FillLayer> (11, baseTable()); // 8, 5, 12, 12; linked to parameter 5
        meter = std::make_shared<FillLayer> (14, baseTable());
        sketch.addLayer (a);
        sketch.addLayer (b);
        sketch.addLayer (meter); // on top of everything, but a metered layer takes no mouse
        // Answers for parameters 1 and 5 and gives null for others, which is how the tests get a
        // layer linked to a parameter without a control.
        sketch.controlForParameter = [this] (unsigned i) -> NXFControl* {
            for (auto* c : { &control1, &control5 })
                if (c->getIndex() == i)
                    return c;
            return nullptr;
        };
    }

    // Positions are in sketch coordinates. The originator is the host unless a test wants the
    // event to come from a relaying control.
    MouseEvent event (Point<float> at, int clicks = 1, Component* originator = nullptr)
    {
        auto* c = originator != nullptr ? originator : &host;
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, c,
                           Time (1000), at, Time (1000), clicks, false);
    }

    // The edits start empty for each event, while gesture requests pile up over several events
    // until the test clears them. Kinds used here include 1 for exit, 2 for down, 3 for up and 4
    // for move; a layer's log also shows 0 for enter.
    bool mouse (std::int32_t kind, Point<float> at, int clicks = 1, Component* originator = nullptr)
    {
        edits.clear();
        return sketch.handleMouse (kind, event (at, clicks, originator), edits, gestures);
    }

    static std::vector<std::int32_t> kinds (const FillLayer& layer)
    {
        std::vector<std::int32_t> k;
        for (const auto& call : layer.mouseLog)
            k.push_back (call.kind);
        return k;
    }

    void clearLogs()
    {
        a->mouseLog.clear();
        b->mouseLog.clear();
    }

    bool press (int keyCode, ModifierKeys mods = {}, juce_wchar text = 0)
    {
        return sketch.keyPressed (KeyPress (keyCode, mods, text), &host);
    }

    // Declared before the controls that refer to it, so it is built before them and destroyed
    // after them.
    NXFAudioProcessor processor;
    CountingControl control1 { processor, 1 }, control5 { processor, 5 };
    Component host;
    NXFSketchAbstract sketch { SketchConfig {} };
    std::shared_ptr<FillLayer> a, b, meter;
    std::vector<SketchParameterEdit> edits;
    std::vector<SketchGestureRequest> gestures;
};

TEST_F (SketchInputTest, TheTopMostHitLayerGetsEnterMoveAndExit)
{
    // Over both: the upper one (b) is entered; the metered layer on top is skipped.
    EXPECT_TRUE (mouse (4, { 10.0f, 6.0f }));
    EXPECT_EQ (kinds (*b), (std::vector<std::int32_t> { 0, 4 }));
    EXPECT_TRUE (a->mouseLog.empty());
    EXPECT_TRUE (meter->mouseLog.empty());
    // Layer 11 starts at 8, 5, so 10 - 8 = 2 and 6 - 5 = 1.
    EXPECT_EQ (b->mouseLog[1].position, (Point<float> { 2.0f, 1.0f })) << "events arrive in layer coordinates";
    EXPECT_TRUE (sketch.hovering);
    EXPECT_EQ (sketch.hoveredLayer, 1u);

    EXPECT_TRUE (mouse (4, { 11.0f, 7.0f }));
    EXPECT_EQ (kinds (*b), (std::vector<std::int32_t> { 0, 4, 4 }));

    // Onto a alone: b is left, a entered and moved over.
    clearLogs();
    EXPECT_TRUE (mouse (4, { 3.0f, 4.0f }));
    EXPECT_EQ (kinds (*b), (std::vector<std::int32_t> { 1 }));
    EXPECT_EQ (kinds (*a), (std::vector<std::int32_t> { 0, 4 }));
    EXPECT_EQ (a->mouseLog[1].position, (Point<float> { 1.0f, 1.0f }));

    // Off every layer: a is left and the event is not handled.
    clearLogs();
    // The metered layer does cover this point, but as it takes no mouse the event counts as
    // hitting nothing.
    EXPECT_FALSE (mouse (4, { 40.0f, 40.0f }));
    EXPECT_EQ (kinds (*a), (std::vector<std::int32_t> { 1 }));
    EXPECT_FALSE (sketch.hovering);

    // Back onto b from nowhere, then an exit while over it.
    clearLogs();
    EXPECT_TRUE (mouse (5, { 15.0f, 15.0f }));
    EXPECT_EQ (kinds (*b), (std::vector<std::int32_t> { 0, 5 }));
    EXPECT_TRUE (mouse (1, { 15.0f, 15.0f }));
    EXPECT_EQ (kinds (*b), (std::vector<std::int32_t> { 0, 5, 1 }));
    EXPECT_FALSE (sketch.hovering);
}

TEST_F (SketchInputTest, AHandledMouseDownTakesTheKeyboardFocusUnlessDoubleClicksAreAsked)
{
    EXPECT_TRUE (mouse (2, { 10.0f, 6.0f }));
    EXPECT_EQ (sketch.focusedLayer.load(), 1);
    EXPECT_TRUE (sketch.hasKeyboardFocus());

    EXPECT_TRUE (mouse (2, { 3.0f, 4.0f }));
    EXPECT_EQ (sketch.focusedLayer.load(), 0);

    // A layer that does not handle the press leaves the focus alone.
    b->handlesMouse = false;
    // The event still counts as handled here, so the focus must depend on the layer's own answer
    // and not on this result.
    EXPECT_TRUE (mouse (2, { 15.0f, 15.0f }));
    EXPECT_EQ (sketch.focusedLayer.load(), 0);
    b->handlesMouse = true;

    sketch.doubleClickKeyEntry = true;
    EXPECT_TRUE (mouse (2, { 3.0f, 4.0f }, 1));
    EXPECT_EQ (sketch.focusedLayer.load(), 0) << "a single click on the focused layer keeps it";
    EXPECT_TRUE (mouse (2, { 15.0f, 15.0f }, 1));
    // With key entry on double click, -1 stands for no focus: the old layer loses it, but the
    // clicked one must not gain it yet.
    EXPECT_EQ (sketch.focusedLayer.load(), -1) << "a single click on another layer clears the focus";
    EXPECT_TRUE (mouse (2, { 15.0f, 15.0f }, 2));
    EXPECT_EQ (sketch.focusedLayer.load(), 1) << "a double click focuses";
}

TEST_F (SketchInputTest, PressesRelayedByASketchControlLeaveTheFocusAlone)
{
    NXFSketchControl relay (&processor.getParameter (2), 2, &host);
    // The press is handled as usual; only the focus change is left out, because of the component
    // it came from.
    EXPECT_TRUE (mouse (2, { 15.0f, 15.0f }, 1, &relay));
    EXPECT_EQ (sketch.focusedLayer.load(), -1);
    EXPECT_TRUE (mouse (2, { 15.0f, 15.0f }));
    EXPECT_EQ (sketch.focusedLayer.load(), 1);
}

TEST_F (SketchInputTest, ALayerAttachesTheSketchControlsItsRecordLists)
{
    auto listed = std::make_shared<NXFSketchControl> (&processor.getParameter (2), 2, &host);
    auto unlisted = std::make_shared<NXFSketchControl> (&processor.getParameter (3), 3, &host);
    // Its index matches the listed parameter, but it is not a sketch control, so the index alone
    // must not get it attached.
    auto plainKind = std::make_shared<CountingControl> (processor, 2);
    FillLayer layer (16, baseTable());
    layer.attachControls ({ unlisted, plainKind, listed });
    ASSERT_EQ (layer.attachedControls.size(), 1u);
    EXPECT_EQ (layer.attachedControls[0], listed);

    // This row lists no edited parameters, so it attaches nothing, whatever it is offered.
    FillLayer none (10, baseTable());
    none.attachControls ({ listed });
    EXPECT_TRUE (none.attachedControls.empty());
}

TEST_F (SketchInputTest, EditsOpenOneGestureEachUntilTheMouseGoesUp)
{
    EXPECT_TRUE (mouse (4, { 10.0f, 6.0f }));
    // Both edits are made during one press, and each parameter needs its own gesture; an edit to a
    // parameter already open adds none.
    b->editsToMake = { { 5, 0.5f, 0, true }, { 6, 0.1f, 0, false } };
    EXPECT_TRUE (mouse (2, { 10.0f, 6.0f }));
    EXPECT_EQ (edits.size(), 2u);
    ASSERT_EQ (gestures.size(), 2u);
    EXPECT_EQ (gestures[0].parameterIndex, 5u);
    EXPECT_TRUE (gestures[0].begin);
    EXPECT_EQ (gestures[1].parameterIndex, 6u);

    gestures.clear();
    b->editsToMake = { { 5, 0.6f, 0, true } };
    EXPECT_TRUE (mouse (5, { 12.0f, 6.0f }));
    EXPECT_TRUE (gestures.empty()) << "the gesture is open already";

    b->editsToMake.clear();
    // Not being over a layer must not stop the clean-up: the release is reported as unhandled, yet
    // both gestures are closed. One left open would keep the host waiting for its end.
    EXPECT_FALSE (mouse (3, { 40.0f, 40.0f })) << "released off the layers";
    ASSERT_EQ (gestures.size(), 2u);
    EXPECT_FALSE (gestures[0].begin);
    EXPECT_FALSE (gestures[1].begin);
    EXPECT_TRUE (sketch.openGestures.empty());
}

TEST_F (SketchInputTest, ArrowKeysDriveTheFocusedLayersControlsOnceEachAndReleaseThemAll)
{
    // Replaces the real key state with one in which every key is down. The replacement is static,
    // so it is reset at the end lest it leak into other tests.
    NXFKeyHandler::setKeyStateForTesting ([] (int) { return true; });
    EXPECT_FALSE (press (KeyPress::upKey)) << "no layer has the focus";

    a->arrowTargets = { 1, 5, 9 }; // 9 has no control
    ASSERT_TRUE (mouse (2, { 3.0f, 4.0f }));
    EXPECT_TRUE (press (KeyPress::upKey));
    EXPECT_EQ (control1.arrows, 1);
    EXPECT_EQ (control5.arrows, 1);
    EXPECT_TRUE (press (KeyPress::upKey));
    EXPECT_EQ (control1.arrows, 2);
    // Repeated presses reach the controls again, but each control is listed once, so it gets one
    // key-up. Index 9 has no control and is not listed.
    EXPECT_EQ (sketch.heldKeys.at (KeyPress::upKey), (std::vector<int> { 1, 5 }));
    EXPECT_TRUE (press (KeyPress::leftKey));

    // Up now reads as released while left is still held, so only the controls held by up may get
    // their key-up.
    NXFKeyHandler::setKeyStateForTesting ([] (int key) { return key == KeyPress::leftKey; });
    sketch.keyStateChanged (false, &host);
    EXPECT_EQ (control1.keyUps, 1);
    EXPECT_EQ (control5.keyUps, 1);
    EXPECT_EQ (sketch.heldKeys.count (KeyPress::upKey), 0u);

    // A key that reaches no control is not handled and leaves no entry.
    a->arrowTargets = { 9 };
    EXPECT_FALSE (press (KeyPress::downKey));
    EXPECT_EQ (sketch.heldKeys.count (KeyPress::downKey), 0u);
    EXPECT_FALSE (press ('x', {}, 'x'));

    // A mouse-down releases the held keys with their key-ups first.
    EXPECT_TRUE (mouse (2, { 3.0f, 4.0f }));
    // The left key was still held, and its controls get their second key-up from the mouse-down
    // although the key itself never reads as released.
    EXPECT_EQ (control1.keyUps, 2);
    EXPECT_EQ (control5.keyUps, 2);
    EXPECT_TRUE (sketch.heldKeys.empty());
    NXFKeyHandler::setKeyStateForTesting ({});
}

TEST_F (SketchInputTest, TabMovesTheFocusToTheLinkedControlsNeighbours)
{
    Component before, after;
    // Neighbours are answers for the traverser, not real siblings; the test checks which questions
    // are asked.
    control1.next = &after;
    control1.previous = &before;
    ASSERT_TRUE (mouse (2, { 3.0f, 4.0f })); // a, linked to parameter 1

    EXPECT_TRUE (press (KeyPress::tabKey));
    EXPECT_EQ (control1.askedNext, &control1);
    EXPECT_EQ (control1.askedPrevious, nullptr);

    // Cleared so that the next check sees a fresh question and not the one from the forward Tab.
    control1.askedNext = nullptr;
    EXPECT_TRUE (press (KeyPress::tabKey, ModifierKeys::shiftModifier));
    EXPECT_EQ (control1.askedNext, &control1);
    // Going back takes two steps: the component after the control is found first, then the one
    // before that is asked for.
    EXPECT_EQ (control1.askedPrevious, &after) << "backwards: the one before the one after the control";

    control1.next = nullptr;
    // With no component to move to, the key is reported as unhandled, so others may still use it.
    EXPECT_FALSE (press (KeyPress::tabKey)) << "nowhere to go";

    // A layer linked to a parameter without a control keeps the Tab.
    sketch.controlForParameter = nullptr;
    EXPECT_FALSE (press (KeyPress::tabKey));
    // Neither this key nor Escape depends on finding a control, so both are taken even with the
    // lookup unset.
    EXPECT_TRUE (press ('`', {}, '`')) << "the backtick is always taken";
    EXPECT_TRUE (press (KeyPress::escapeKey));
}
} // namespace
