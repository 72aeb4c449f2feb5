/*
 * Draws small component trees through whole frames on a headless GL screen, then checks pixels,
 * paint counts and the GL objects left behind. Tests build nodes with makeNode() and hand them to
 * frame(), which draws them through drawRenderSnapshot() into a pushed screen target. Textures,
 * targets and flags stay in each component's Scaffold between frames, so the order of the frames
 * in a test matters and paint counts add up. A repaint is requested by setting the Scaffold's
 * dirty flag; changing a colour alone does not request one.
 */
#include "ui/render/RenderSnapshot.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using namespace juce;
using Scaffold = NXFSkiaComponent::Scaffold;

class ScaffoldRenderTest : public RenderContextTest
{
protected:
    void SetUp() override
    {
        // JUCE comes up before the GL fixture, so it is there even for a test that builds a plain
        // NXFSkiaComponent before any FilledComponent.
        ensureJuceGui();
        RenderContextTest::SetUp();
    }

    /** One frame of the editor: the screen pushed, cleared, the snapshot drawn. */
    void frame (const std::vector<RenderNode>& roots)
    {
        const auto screen = makeScreenTarget();
        // The context gets a raw pointer to a target owned by this function, so the pop below must
        // come before the return.
        context->pushRenderTarget (screen.get());
        glClearColor (0, 0, 0, 0);
        glClear (GL_COLOR_BUFFER_BIT);
        drawRenderSnapshot (roots, *context);
        context->popRenderTarget();
    }

    static constexpr GLPixel red { 255, 0, 0, 255 };
    static constexpr GLPixel blue { 0, 0, 255, 255 };
    static constexpr GLPixel clear { 0, 0, 0, 0 };
};

TEST_F (ScaffoldRenderTest, PaintsEachComponentIntoItsOwnTextureAndCompositesChildrenOverParents)
{
    FilledComponent parent (0xFFFF0000u), child (0xFF0000FFu);
    // The parent covers x 4 to 23 and y 6 to 15. The child's position is in editor coordinates,
    // not relative to the parent: it covers x 10 to 14 and y 8 to 11.
    auto root = makeNode (parent.scaffold, 20, 10, 4, 6);
    root.children = { makeNode (child.scaffold, 5, 4, 10, 8) };
    const std::vector<RenderNode> roots { root };

    frame (roots);
    EXPECT_EQ (glInteger (GL_BLEND_SRC_RGB), GL_SRC_ALPHA); // straight-alpha blending again after the frame
    EXPECT_EQ (coveredBox(), (GLPixelBox { 4, 6, 23, 15 }));
    EXPECT_EQ (screenPixel (5, 7), red);
    EXPECT_EQ (screenPixel (11, 9), blue);
    EXPECT_EQ (screenPixel (14, 11), blue);
    EXPECT_EQ (screenPixel (15, 11), red);
    EXPECT_EQ (screenPixel (14, 12), red);
    EXPECT_EQ (parent.paints.load(), 1);

    // One texel beyond the physical size, rounded up; the pixels are RGBA.
    const auto texture = parent.scaffold->texture.lock();
    ASSERT_NE (texture, nullptr);
    EXPECT_EQ (texture->width, 21);
    EXPECT_EQ (texture->height, 11);
    std::vector<GLPixel> texels (static_cast<std::size_t> (texture->width * texture->height));
    glBindTexture (GL_TEXTURE_2D, texture->id);
    glGetTexImage (GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture (GL_TEXTURE_2D, 0);
    EXPECT_EQ (texels[0], red);
    EXPECT_TRUE (parent.scaffold->pixels.empty()) << "the texture holds the pixels: no copy is kept beside it";
    EXPECT_FALSE (parent.scaffold->changed);

    // Nothing changed: composited from the old textures, nothing painted.
    frame (roots);
    EXPECT_EQ (parent.paints.load(), 1);
    EXPECT_EQ (child.paints.load(), 1);
    EXPECT_EQ (screenPixel (11, 9), blue);

    // A published change repaints that component alone.
    child.colour = 0xFF00FF00u;
    child.scaffold->dirty.exchange (true);
    frame (roots);
    EXPECT_EQ (parent.paints.load(), 1);
    EXPECT_EQ (child.paints.load(), 2);
    EXPECT_EQ (screenPixel (11, 9), (GLPixel { 0, 255, 0, 255 }));
}

TEST_F (ScaffoldRenderTest, TextureSizeFollowsTheScaleAndAZoomChangeRepaintsEverything)
{
    FilledComponent component;
    const std::vector<RenderNode> roots { makeNode (component.scaffold, 10, 7, 0, 0) };

    struct Case
    {
        float displayScale, uiScale;
        int width, height, paints;
    };
    // Both scales multiply, then each side is rounded up and gets one texel more: 7 * 1.5 = 10.5
    // becomes 11 + 1 = 12, and 10 * 1.25 = 12.5 becomes 13 + 1 = 14. The second case repeats the
    // first scale, so its paint count stays at 1.
    for (const auto& c : { Case { 1.5f, 1.0f, 16, 12, 1 }, Case { 1.5f, 1.0f, 16, 12, 1 }, Case { 1.0f, 1.25f, 14, 10, 2 },
                           Case { 2.0f, 1.0f, 21, 15, 3 } })
    {
        context->displayScale = c.displayScale;
        context->uiScale = c.uiScale;
        frame (roots);
        const auto texture = component.scaffold->texture.lock();
        ASSERT_NE (texture, nullptr);
        EXPECT_EQ (texture->width, c.width) << c.displayScale << " x " << c.uiScale;
        EXPECT_EQ (texture->height, c.height);
        EXPECT_EQ (component.paints.load(), c.paints);
    }
    EXPECT_EQ (context->gpuObjects.size(), 1u); // the replaced textures were released at their frames' ends
}

TEST_F (ScaffoldRenderTest, AnEmptyComponentHasNoTextureUntilItGrowsAgain)
{
    FilledComponent component;
    frame ({ makeNode (component.scaffold, 10, 10, 0, 0) });
    const auto first = component.scaffold->texture.lock();
    ASSERT_NE (first, nullptr);

    // A width of 0 is enough to make the component empty, although its height is still 10.
    frame ({ makeNode (component.scaffold, 0, 10, 0, 0) });
    // The test still holds the texture through `first`, so the weak pointer cannot have expired by
    // itself: the Scaffold must have let go of it.
    EXPECT_EQ (component.scaffold->texture.lock(), nullptr);
    EXPECT_EQ (component.scaffold->surface, nullptr);
    EXPECT_EQ (first->id, 0u); // released at the end of that frame
    EXPECT_EQ (coveredBox(), GLPixelBox {});
    EXPECT_EQ (component.paints.load(), 1);

    frame ({ makeNode (component.scaffold, 6, 5, 0, 0) });
    EXPECT_NE (component.scaffold->texture.lock(), nullptr);
    EXPECT_EQ (component.paints.load(), 2);
    EXPECT_EQ (coveredBox(), (GLPixelBox { 0, 0, 5, 4 }));
}

TEST_F (ScaffoldRenderTest, ComponentsPaintedInAFrameBorrowOnePixelBufferAsLargeAsTheLargestOfThem)
{
    // Textures of 11 x 8, 21 x 11 and 6 x 6 texels: 352, 924 and 144 bytes.
    FilledComponent a (0xFFFF0000u), b (0xFF0000FFu), c (0xFF00FF00u);
    // The sizes rise and then fall: the buffer must grow from 352 to 924 bytes for the second
    // component and then serve the third, smaller one unchanged.
    const std::vector<RenderNode> roots { makeNode (a.scaffold, 10, 7, 0, 0), makeNode (b.scaffold, 20, 10, 0, 20),
                                          makeNode (c.scaffold, 5, 5, 30, 0) };
    ASSERT_NE (context->pixelPool, nullptr);
    for (int repaint = 0; repaint < 2; ++repaint)
    {
        // Marking all three dirty makes the second round paint again, which shows that the buffer
        // is reused and not added to.
        for (auto* component : { &a, &b, &c })
            component->scaffold->dirty.exchange (true);
        frame (roots);
        // A buffer for each component would have held 352 + 924 + 144 = 1420 bytes.
        EXPECT_EQ (context->pixelPool->heldBytes(), 924u) << "repaint " << repaint;
    }
    EXPECT_EQ (c.paints.load(), 2);
    EXPECT_EQ (screenPixel (1, 1), red);
    EXPECT_EQ (screenPixel (1, 21), blue);
    EXPECT_EQ (screenPixel (31, 1), (GLPixel { 0, 255, 0, 255 }));
    for (auto* component : { &a, &b, &c })
        EXPECT_TRUE (component->scaffold->pixels.empty());
}

TEST_F (ScaffoldRenderTest, ATextureThatShowsNothingIsNeitherUploadedNorDrawn)
{
    // A container without a painter holds a child; a second component's
    // painter fills with a colour that may be transparent.
    NXFSkiaComponent container;
    FilledComponent child (0xFF0000FFu), filled (0x00000000u);
    // The child covers 3 to 6 both ways, so the pixel at (6, 6) is its last one, while (2, 2)
    // belongs to the container alone.
    auto root = makeNode (container.scaffold, 30, 20, 2, 2);
    root.children = { makeNode (child.scaffold, 4, 4, 3, 3) };
    const std::vector<RenderNode> roots { root, makeNode (filled.scaffold, 8, 8, 40, 30) };

    frame (roots);
    const auto containerTexture = container.scaffold->texture.lock();
    ASSERT_NE (containerTexture, nullptr);
    EXPECT_FALSE (containerTexture->hasStorage()) << "no painter: never uploaded";
    EXPECT_TRUE (container.scaffold->pixels.empty()) << "no painter: no pixels to paint into";
    EXPECT_EQ (screenPixel (6, 6), blue);
    EXPECT_EQ (screenPixel (2, 2), clear);
    ASSERT_NE (filled.scaffold->texture.lock(), nullptr);
    EXPECT_FALSE (filled.scaffold->texture.lock()->hasStorage()) << "painted transparent: not uploaded";
    EXPECT_EQ (screenPixel (42, 32), clear);

    // Painting something uploads it; painting nothing again leaves the old
    // content in the texture, which must then not be drawn.
    for (const auto& [colour, expected] : { std::pair { 0xFFFF0000u, red }, { 0x00000000u, clear } })
    {
        // The red pass gives the texture its storage; the transparent pass then finds old red
        // texels in it, which would show if they were drawn.
        filled.colour = colour;
        filled.scaffold->dirty.exchange (true);
        frame (roots);
        EXPECT_EQ (screenPixel (42, 32), expected) << std::hex << colour;
    }
    // Storage outlives the transparent paint, so having storage does not tell whether a texture
    // has something to show.
    EXPECT_TRUE (filled.scaffold->texture.lock()->hasStorage());
}

TEST_F (ScaffoldRenderTest, AMoveShiftsTheTextureAtOnceAndRepaintsOnTheThirdStillFrame)
{
    FilledComponent component;
    auto node = makeNode (component.scaffold, 8, 8, 0, 0);
    // This first frame paints and sets the place from which the later moves are measured.
    frame ({ node });
    ASSERT_EQ (component.paints.load(), 1);
    const auto texture = component.scaffold->texture.lock();

    // Move by 10.25 physical pixels: shown at once by shifting the old
    // texture to a fractional position, with no paint.
    node.record.position = { 10.25f, 0.0f };
    frame ({ node });
    EXPECT_EQ (component.paints.load(), 1);
    EXPECT_FLOAT_EQ (texture->x, 10.25f);
    EXPECT_EQ (component.scaffold->settleFrames, 1);
    EXPECT_EQ (screenPixel (14, 4), red);
    EXPECT_EQ (screenPixel (5, 4), clear);

    // The frame that showed the move does not count as still. Frames 1 and 2 composite the shifted
    // texture, and frame 3 paints, which brings the count to 2.
    for (int stillFrame = 1; stillFrame <= 3; ++stillFrame)
    {
        frame ({ node });
        EXPECT_EQ (component.paints.load(), stillFrame < 3 ? 1 : 2) << "still frame " << stillFrame;
    }

    // Repainted at its exact sub-pixel place: whole pixels in the texture's
    // position, the quarter pixel inside its content.
    EXPECT_EQ (component.scaffold->settleFrames, 0);
    EXPECT_FLOAT_EQ (texture->x, 10.0f);
    EXPECT_FLOAT_EQ (component.scaffold->subpixelOffset.get().x, 0.25f);
    EXPECT_EQ (screenPixel (14, 4), red);
    const auto leftEdge = screenPixel (10, 4);
    // The left edge lies at 10.25, so pixel 10 is covered by 0.75, about 191 of 255; the wide
    // range leaves room for the rasteriser's rounding.
    EXPECT_GT (leftEdge.a, 150);
    EXPECT_LT (leftEdge.a, 230); // three quarters covered

    // A further move during the count starts it again.
    node.record.position = { 12.5f, 0.0f };
    frame ({ node });
    frame ({ node });
    // One still frame had passed since 12.5. The new move discards it, so three more still frames
    // are needed: two leave the count at 2 and the third makes it 3.
    node.record.position = { 13.5f, 0.0f };
    frame ({ node });
    frame ({ node });
    frame ({ node });
    EXPECT_EQ (component.paints.load(), 2);
    frame ({ node });
    EXPECT_EQ (component.paints.load(), 3);

    // A move that comes with a repaint request is painted at once.
    node.record.position = { 2.0f, 0.0f };
    // The request overrides the waiting: the component is painted in the same frame as the move,
    // and no settling is left to do.
    component.scaffold->dirty.exchange (true);
    frame ({ node });
    EXPECT_EQ (component.paints.load(), 4);
    EXPECT_EQ (component.scaffold->settleFrames, 0);
}

TEST_F (ScaffoldRenderTest, TranslucencyAndGroupsRenderThroughATargetOfTheirOwn)
{
    FilledComponent component;
    auto node = makeNode (component.scaffold, 8, 8, 2, 2);
    frame ({ node });
    EXPECT_EQ (component.scaffold->renderTarget.lock(), nullptr); // opaque: no target
    EXPECT_EQ (screenPixel (4, 4), red);

    node.record.opacity = 0.5f;
    frame ({ node });
    const auto target = component.scaffold->renderTarget.lock();
    ASSERT_NE (target, nullptr);
    ASSERT_NE (target->colourTexture, nullptr);
    // Opacity is applied once, when the target is drawn. Were the component's own texture to carry
    // it too, the result would be 0.5 * 0.5 = 0.25.
    EXPECT_EQ (target->colourTexture->opacity, 0.5f);
    EXPECT_EQ (component.scaffold->texture.lock()->opacity, 1.0f);
    const auto half = screenPixel (4, 4);
    // The frame starts from a clear screen, so half of 255 is left in both red and alpha; the
    // tolerance of 2 covers 8-bit rounding.
    EXPECT_NEAR (half.r, 128, 2);
    EXPECT_NEAR (half.a, 128, 2);
    EXPECT_EQ (component.paints.load(), 1); // a new opacity is not a repaint

    node.record.opacity = 1.0f;
    frame ({ node });
    EXPECT_EQ (component.scaffold->renderTarget.lock(), nullptr);
    // Holding the shared pointer keeps the object readable after its GL framebuffer is gone.
    EXPECT_EQ (target->framebuffer, 0u); // released at the end of that frame
    EXPECT_EQ (screenPixel (4, 4), red);

    FilledComponent grouped (0xFF0000FFu);
    // The group flag asks for a target even at full opacity, unlike the opaque component above.
    grouped.scaffold->group = true;
    frame ({ makeNode (grouped.scaffold, 4, 4, 20, 20) });
    EXPECT_NE (grouped.scaffold->renderTarget.lock(), nullptr);
    EXPECT_EQ (screenPixel (21, 21), blue);
}

TEST_F (ScaffoldRenderTest, AnUnchangedGroupIsDrawnFromItsTargetAndRedrawnWhenAChildGoes)
{
    FilledComponent group (0xFF0000FFu), first, second (0xFF00FF00u);
    group.scaffold->group = true;
    auto root = makeNode (group.scaffold, 30, 10, 0, 0);
    root.children = { makeNode (first.scaffold, 5, 5, 2, 2), makeNode (second.scaffold, 5, 5, 10, 2) };
    frame ({ root });
    EXPECT_EQ (screenPixel (3, 3), red);
    EXPECT_EQ (screenPixel (11, 3), (GLPixel { 0, 255, 0, 255 }));

    // Unchanged: the children are not visited, their flags stay as they are.
    first.scaffold->changed = false;
    frame ({ root });
    EXPECT_FALSE (Scaffold::isTreeDirty (*group.scaffold));
    EXPECT_EQ (screenPixel (3, 3), red);

    // No remaining component is marked dirty, so the group has to notice the shorter child list
    // itself; otherwise its target would go on showing the green child.
    root.children.pop_back();
    frame ({ root });
    EXPECT_EQ (screenPixel (11, 3), blue); // the group target was drawn again without it
    EXPECT_EQ (screenPixel (3, 3), red);
}

/** A group with overlapping, translucent and nested children, as a test
    changes them: the components stay, their nodes are built per frame. */
struct GroupScene
{
    GroupScene() { group.scaffold->group = true; }

    std::vector<RenderNode> roots() const
    {
        // The first two children overlap at x 6 to 11 and y 5 to 9, so repainting the lower one
        // also means blending the upper one again. The nested child is translucent by opacity and
        // has a child inside its own area.
        auto root = makeNode (group.scaffold, 60, 44, 0, 0);
        auto nestedNode = makeNode (nested.scaffold, 12, 10, 44, 28, 0.5f);
        nestedNode.children = { makeNode (inner.scaffold, 6, 4, 47, 31) };
        root.children = { makeNode (under.scaffold, 10, 8, 2, 2), makeNode (over.scaffold, 12, 8, 6, 5, overOpacity),
                          makeNode (far.scaffold, 6, 6, farX, farY), nestedNode };
        return { root };
    }

    // `over` is translucent through the alpha 0x80 of its colour, not through its node's opacity,
    // so it needs no target of its own until overOpacity drops below 1.
    FilledComponent group { 0xFF202020u }, under { 0xFFFF0000u }, over { 0x8000FF00u }, far { 0xFF0000FFu }, nested { 0xFFFFFF00u },
        inner { 0xFF00FFFFu };
    float overOpacity = 1.0f;
    float farX = 30.0f, farY = 20.0f;
};

TEST_F (ScaffoldRenderTest, AGroupRedrawsOnlyWhatItsChangedChildrenCoverWithTheSamePixelsAsAWholeRedraw)
{
    const auto readScreen = [this] {
        std::vector<GLPixel> pixels (screenWidth * screenHeight);
        // Reads the screen whatever framebuffer the frame left bound. glReadPixels returns the
        // bottom row first, which the index of the mark has to allow for.
        glBindFramebuffer (GL_READ_FRAMEBUFFER, screenFramebuffer());
        glReadPixels (0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };

    struct Case
    {
        const char* change;
        // Applied to two scenes, one already drawn and one new, so it must set fixed values and
        // not depend on what was drawn before.
        std::function<void (GroupScene&)> apply;
        bool partial; // the group's target keeps what lies outside the change
    };
    // The moved child goes by whole pixels because a fractional move would show a shifted texture
    // until it settles, and that differs from a fresh paint. Its old place must be redrawn as well
    // as its new one.
    const std::vector<Case> cases {
        { "a child under a translucent one repainted", [] (GroupScene& s) { s.under.colour = 0xFF804000u; s.under.scaffold->dirty.exchange (true); }, true },
        { "the translucent child repainted", [] (GroupScene& s) { s.over.colour = 0x40FF00FFu; s.over.scaffold->dirty.exchange (true); }, true },
        { "a child moved by whole pixels", [] (GroupScene& s) { s.farX = 33.0f; s.farY = 21.0f; }, true },
        { "a child inside a translucent child repainted", [] (GroupScene& s) { s.inner.colour = 0xFFFF00FFu; s.inner.scaffold->dirty.exchange (true); }, true },
        { "a child made translucent (drawn through a target of its own)", [] (GroupScene& s) { s.overOpacity = 0.5f; }, false },
        { "children far apart changed together", [] (GroupScene& s) {
              // The two children together span x 2 to 52 and y 2 to 34. The mark lies outside even
              // that box, yet here the whole group is expected to be redrawn.
              s.under.colour = 0xFF804000u;
              s.under.scaffold->dirty.exchange (true);
              s.inner.colour = 0xFFFF00FFu;
              s.inner.scaffold->dirty.exchange (true);
          }, false },
    };

    // Left in the group's target away from every change: a redraw of only the
    // changed area keeps it, a whole redraw paints the group's colour over it.
    constexpr int markX = 59, markY = 43;
    // The group is 60 x 44, so the mark at (59, 43) is its bottom right pixel, which no child
    // covers in any case. Its colour occurs nowhere else in the scene.
    const GLPixel mark { 9, 99, 199, 255 }, groupColour { 0x20, 0x20, 0x20, 255 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        GroupScene changed;
        frame (changed.roots());
        // Nothing changes in this second frame, so the change below meets a group that is already
        // being drawn from its kept target.
        frame (changed.roots());
        const auto target = changed.group.scaffold->renderTarget.lock();
        ASSERT_NE (target, nullptr);
        ASSERT_NE (target->colourTexture, nullptr);
        {
            // The target's rows run bottom to top.
            glBindTexture (GL_TEXTURE_2D, target->colourTexture->id);
            // Written straight into the texture, so no flag tells the Scaffold about it. With rows
            // running upwards, row 43 from the top is height - 1 - 43.
            glTexSubImage2D (GL_TEXTURE_2D, 0, markX, target->colourTexture->height - 1 - markY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &mark);
            glBindTexture (GL_TEXTURE_2D, 0);
        }
        c.apply (changed);
        frame (changed.roots());
        auto shown = readScreen();
        const auto markIndex = static_cast<std::size_t> ((screenHeight - 1 - markY) * screenWidth + markX);
        EXPECT_EQ (shown[markIndex], c.partial ? mark : groupColour);
        EXPECT_FALSE (Scaffold::isTreeDirty (*changed.group.scaffold));

        // The reference: a scene that has the change before its first frame has no old target and
        // must be drawn whole.
        GroupScene fresh;
        c.apply (fresh);
        frame (fresh.roots());
        auto expected = readScreen();
        // In the partial cases the mark is still on screen and would fail the comparison, so that
        // one pixel, already checked above, is evened out.
        shown[markIndex] = expected[markIndex];
        EXPECT_TRUE (shown == expected);

        // Nothing changed since: the group is drawn from its target as it is.
        frame (changed.roots());
        // This frame takes the group from its target, where a partial redraw left the mark, so the
        // same pixel is evened out again.
        auto again = readScreen();
        again[markIndex] = expected[markIndex];
        EXPECT_TRUE (again == expected);
    }
}

TEST_F (ScaffoldRenderTest, APainterThatThrowsIsLeftOutOfItsFrameLoggedOnceAndTriedAgain)
{
    struct CapturingLogger : Logger
    {
        void logMessage (const String& message) override { messages.add (message); }
        StringArray messages;
    } logger;
    // JUCE keeps only the pointer, and this logger lives on the stack, so it has to be unset
    // before the test returns.
    Logger::setCurrentLogger (&logger);

    FilledComponent good (0xFF0000FFu), failing;
    failing.failure = true;
    // The failing component comes first, so the good one shows that the frame goes on after the
    // exception.
    const std::vector<RenderNode> roots { makeNode (failing.scaffold, 8, 8, 0, 0), makeNode (good.scaffold, 8, 8, 20, 0) };

    frame (roots);
    EXPECT_EQ (screenPixel (2, 2), clear);
    EXPECT_EQ (screenPixel (22, 2), blue); // the others are drawn as usual
    frame (roots);
    // FilledComponent counts a paint before it throws, so failed tries are included.
    EXPECT_EQ (failing.paints.load(), 2); // tried again on the next frame
    EXPECT_EQ (screenPixel (2, 2), clear);
    // Two failed frames gave one message; a painter that fails on every frame does not fill the
    // log.
    EXPECT_EQ (logger.messages.size(), 1);
    EXPECT_TRUE (logger.messages[0].contains ("painter failure for the test"));

    failing.failure = false;
    frame (roots);
    EXPECT_EQ (screenPixel (2, 2), red);
    EXPECT_EQ (logger.messages.size(), 1);
    Logger::setCurrentLogger (nullptr);
}

TEST_F (ScaffoldRenderTest, NothingHappensWithoutAContextAndADestroyedScaffoldReleasesItsObjects)
{
    // Held by pointer so that the component can be destroyed while the node still refers to its
    // Scaffold.
    auto component = std::make_unique<FilledComponent>();
    auto node = makeNode (component->scaffold, 8, 8, 0, 0);
    // Done by hand because frame() would bring a context. With the node's state applied, the null
    // context is the only thing that keeps the two calls below from painting.
    applyRenderSnapshot (*node.scaffold, node);
    Scaffold::renderTree (*node.scaffold, nullptr);
    Scaffold::compositeTree (*node.scaffold, nullptr);
    EXPECT_EQ (component->paints.load(), 0);

    node.record.opacity = 0.5f;
    frame ({ node });
    // These two pointers keep the objects readable to the end, so their GL names can be checked
    // after the Scaffold is gone.
    const auto texture = component->scaffold->texture.lock();
    const auto target = component->scaffold->renderTarget.lock();
    ASSERT_NE (target, nullptr);

    // The component goes first; the snapshot keeps its Scaffold until it drops.
    component.reset();
    frame ({ node });
    EXPECT_NE (texture->id, 0u);
    // Drops the last reference to the Scaffold. The empty frame after it gives the context a
    // frame's end at which the GL names are released.
    node = {};
    frame ({});
    EXPECT_EQ (texture->id, 0u);
    EXPECT_EQ (target->framebuffer, 0u);
}
} // namespace
