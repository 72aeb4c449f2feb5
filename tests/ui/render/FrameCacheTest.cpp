#include "ui/render/FrameCache.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/RenderTestSupport.h"
#include "ui/render/RenderSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using namespace juce;

class FrameCacheTest : public RenderContextTest
{
protected:
    void SetUp() override
    {
        ensureJuceGui();
        RenderContextTest::SetUp();
    }

    void TearDown() override
    {
        cache.release();
        RenderContextTest::TearDown();
    }

    std::vector<GLPixel> readScreen() const
    {
        std::vector<GLPixel> pixels (screenWidth * screenHeight);
        glBindFramebuffer (GL_READ_FRAMEBUFFER, screenFramebuffer());
        glReadPixels (0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /** The whole frame as the editor draws it: a grey, then the widgets. */
    void drawWholeFrame (const std::vector<RenderNode>& roots)
    {
        glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        glEnable (GL_BLEND);
        compositeRenderSnapshot (roots, *context);
    }

    /** A frame through the cache, in either order the editor uses: the cache
        first and then the screen, or the screen (old frame and changed
        regions) first and the cache after. Returns the regions drawn. */
    std::vector<PixelArea> cachedFrame (const std::vector<RenderNode>& roots, bool screenFirst)
    {
        const auto screen = makeScreenTarget();
        context->pushRenderTarget (screen.get());
        std::vector<PixelArea> damage;
        if (! prepareRenderSnapshot (roots, *context, &damage))
            cache.invalidate();
        for (const auto& area : damage)
            cache.addDamage (area);
        cache.noteRoots (roots);
        const auto regions = cache.beginFrame (screenWidth, screenHeight);
        const auto draw = [&] { drawWholeFrame (roots); };
        if (screenFirst && cache.holdsLastFrame())
        {
            cache.present (*context);
            FrameCache::drawRegions (regions, float (screenHeight), draw);
            cache.update (*context, regions, draw);
        }
        else
        {
            cache.update (*context, regions, draw);
            cache.present (*context);
        }
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        context->popRenderTarget();
        return regions;
    }

    /** The same roots drawn whole onto the screen, for comparison. */
    std::vector<GLPixel> wholeFrame (const std::vector<RenderNode>& roots)
    {
        const auto screen = makeScreenTarget();
        context->pushRenderTarget (screen.get());
        prepareRenderSnapshot (roots, *context);
        drawWholeFrame (roots);
        glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        context->popRenderTarget();
        return readScreen();
    }

    FrameCache cache;
};

TEST_F (FrameCacheTest, DamageBecomesAFewRegionsAndTheFirstFrameIsWhole)
{
    const std::function<void()> nothing = [] {};
    EXPECT_FALSE (cache.holdsLastFrame());
    cache.addDamage ({ 1, 1, 2, 2 });
    const auto first = cache.beginFrame (screenWidth, screenHeight);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0], (PixelArea { 0, 0, float (screenWidth), float (screenHeight) }));
    cache.update (*context, first, nothing);
    EXPECT_TRUE (cache.holdsLastFrame());

    // Nothing changed: nothing to draw.
    EXPECT_TRUE (cache.beginFrame (screenWidth, screenHeight).empty());

    // Areas are taken out to whole pixels with a pixel's margin (linear
    // sampling at a fractional place), cut to the frame, and those that
    // touch are drawn as one.
    cache.addDamage ({ 10.5f, 10.0f, 12.0f, 12.25f });
    cache.addDamage ({ 13.0f, 11.0f, 15.0f, 12.0f });
    cache.addDamage ({ 40, 30, 50, 60 });
    cache.addDamage ({ 20, 20, 20, 30 }); // empty
    const auto regions = cache.beginFrame (screenWidth, screenHeight);
    ASSERT_EQ (regions.size(), 2u);
    EXPECT_EQ (regions[0], (PixelArea { 9, 9, 16, 14 }));
    EXPECT_EQ (regions[1], (PixelArea { 39, 29, 51, float (screenHeight) }));

    // Many apart: merged to the limit, fewest pixels added first.
    for (int i = 0; i < 8; ++i)
        cache.addDamage ({ float (i * 8), float (i % 2) * 30, float (i * 8 + 2), float (i % 2) * 30 + 2 });
    const auto merged = cache.beginFrame (screenWidth, screenHeight);
    EXPECT_EQ (merged.size(), FrameCache::maxRegions);

    // Invalidated, resized or released: the whole frame again.
    cache.invalidate();
    EXPECT_FALSE (cache.holdsLastFrame());
    EXPECT_EQ (cache.beginFrame (screenWidth, screenHeight).size(), 1u);
    cache.update (*context, { { 0, 0, float (screenWidth), float (screenHeight) } }, nothing);
    EXPECT_TRUE (cache.holdsLastFrame());
    const auto resized = cache.beginFrame (screenWidth / 2, screenHeight);
    ASSERT_EQ (resized.size(), 1u);
    EXPECT_EQ (resized[0], (PixelArea { 0, 0, float (screenWidth / 2), float (screenHeight) }));
    cache.release();
    EXPECT_FALSE (cache.holdsLastFrame());
}

/** Widgets as a test changes them: a group (its own target) with children,
    and components straight on the frame, opaque and translucent. */
struct Scene
{
    Scene() { group.scaffold->group = true; }

    std::vector<RenderNode> roots() const
    {
        auto root = makeNode (group.scaffold, 30, 24, 0, 0);
        root.children = { makeNode (under.scaffold, 10, 8, 2, 2), makeNode (over.scaffold, 12, 8, 6, 5) };
        auto loose = makeNode (plain.scaffold, 14, 10, plainX, 30);
        loose.children = { makeNode (inner.scaffold, 6, 4, plainX + 2, 32) };
        std::vector<RenderNode> list { root, loose };
        if (withFloating)
            list.push_back (makeNode (floating.scaffold, 8, 8, 50, 4, floatingOpacity));
        return list;
    }

    FilledComponent group { 0xFF202020u }, under { 0xFFFF0000u }, over { 0x8000FF00u }, plain { 0xFF0000FFu }, inner { 0xFFFFFF00u },
        floating { 0xFF00FFFFu };
    float plainX = 34.0f, floatingOpacity = 1.0f;
    bool withFloating = true;
};

TEST_F (FrameCacheTest, EveryChangeReachesTheScreenWithThePixelsOfAWholeFrame)
{
    struct Case
    {
        const char* change;
        std::function<void (Scene&)> apply;
        bool wholeFrame; // the change cannot say what it changed
    };
    const std::vector<Case> cases {
        { "nothing", [] (Scene&) {}, false },
        { "a child of the group repainted", [] (Scene& s) { s.under.colour = 0xFF804000u; s.under.scaffold->dirty.exchange (true); }, false },
        { "a translucent child of the group repainted", [] (Scene& s) { s.over.colour = 0x40FF00FFu; s.over.scaffold->dirty.exchange (true); }, false },
        { "a component on the frame repainted", [] (Scene& s) { s.plain.colour = 0xFF00FF00u; s.plain.scaffold->dirty.exchange (true); }, false },
        { "a child of a component on the frame repainted", [] (Scene& s) { s.inner.colour = 0xFFFF00FFu; s.inner.scaffold->dirty.exchange (true); }, false },
        { "a component on the frame moved", [] (Scene& s) { s.plainX = 40.0f; }, false },
        { "a component made translucent", [] (Scene& s) { s.floatingOpacity = 0.5f; }, false },
        { "a component gone", [] (Scene& s) { s.withFloating = false; }, true },
    };

    for (const bool screenFirst : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.change) + (screenFirst ? ", screen first" : ", cache first"));
            cache.release();
            Scene changed;
            cachedFrame (changed.roots(), screenFirst);
            cachedFrame (changed.roots(), screenFirst);
            c.apply (changed);
            const auto regions = cachedFrame (changed.roots(), screenFirst);
            const auto shown = readScreen();
            if (c.wholeFrame)
            {
                ASSERT_EQ (regions.size(), 1u);
                EXPECT_EQ (regions[0], (PixelArea { 0, 0, float (screenWidth), float (screenHeight) }));
            }
            else if (std::string (c.change) == "nothing")
                EXPECT_TRUE (regions.empty());
            else
                EXPECT_FALSE (regions.empty());

            Scene fresh;
            c.apply (fresh);
            EXPECT_TRUE (shown == wholeFrame (fresh.roots()));

            // And the frame after, with nothing changed, from the cache alone.
            EXPECT_TRUE (cachedFrame (changed.roots(), screenFirst).empty());
            EXPECT_TRUE (readScreen() == shown);
        }
}
} // namespace
