/*
 * Drives the render context's target stack and its release of GPU objects on a headless GL
 * context, checking the bindings, the quad's coordinates and the pixels that result. Pushing a
 * target makes it current and popping hands back the one below; the outermost push and pop
 * together must leave the caller's bindings as they were. That last pop is also where objects
 * marked pendingRelease are deleted. Tests share ownership of such objects with the context, so
 * they can still read the fields once the GL names are gone.
 */
#include "ui/render/NXFGLRenderContext.h"

#include "tests/support/HeadlessGL.h"
#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
/** The GL state a frame must hand back as it found it. */
struct BoundState
{
    GLint framebuffer = 0, vertexArray = 0, texture = 0;
    std::array<GLint, 4> viewport {};

    static BoundState now()
    {
        BoundState state { glInteger (GL_FRAMEBUFFER_BINDING), glInteger (GL_VERTEX_ARRAY_BINDING), glInteger (GL_TEXTURE_BINDING_2D) };
        glGetIntegerv (GL_VIEWPORT, state.viewport.data());
        return state;
    }
    bool operator== (const BoundState& other) const
    {
        return framebuffer == other.framebuffer && vertexArray == other.vertexArray && texture == other.texture && viewport == other.viewport;
    }
};

// GoogleTest finds this operator by argument-dependent lookup and prints both states when an
// EXPECT_EQ on them fails; without it the message would show raw bytes.
std::ostream& operator<< (std::ostream& out, const BoundState& state)
{
    return out << "framebuffer " << state.framebuffer << ", vertex array " << state.vertexArray << ", texture " << state.texture
               << ", viewport " << state.viewport[0] << " " << state.viewport[1] << " " << state.viewport[2] << " " << state.viewport[3];
}

class NXFGLRenderContextTest : public RenderContextTest
{
protected:
    void SetUp() override
    {
        RenderContextTest::SetUp();
        if (context != nullptr)
            screen = makeScreenTarget();
    }

    /** An off-screen target that the context will release. */
    std::shared_ptr<NXFRenderTarget> makeTarget (NXFRenderTarget::Area area)
    {
        auto target = NXFRenderTarget::createOffscreen (area);
        // Shared, not handed over: after releaseGPUObjects() the caller's pointer still refers to
        // a live object, whose framebuffer name then reads 0.
        context->gpuObjects.push_back (target);
        return target;
    }

    /** Expects `target` to be the one drawn into. */
    void expectCurrent (const NXFRenderTarget& target)
    {
        const BoundState state = BoundState::now();
        EXPECT_EQ (state.framebuffer, GLint (target.framebuffer));
        // The viewport starts at 0, 0 whatever the target's position; the position goes to the
        // quad's origin instead. Fractional sizes are cut, so a width of 16.7 gives 16.
        EXPECT_EQ (state.viewport, (std::array<GLint, 4> { 0, 0, GLint (target.area.width), GLint (target.area.height) }));
        EXPECT_EQ (context->quad->originX, target.area.x);
        EXPECT_EQ (context->quad->originY, target.area.y);
        EXPECT_EQ (context->quad->viewportWidth, std::uint32_t (target.area.width));
        EXPECT_EQ (context->quad->viewportHeight, std::uint32_t (target.area.height));
    }

    std::unique_ptr<NXFRenderTarget> screen;
};

TEST_F (NXFGLRenderContextTest, NestedTargetsBecomeCurrentAgainAndTheLastPopRestoresTheFrameBefore)
{
    // Names other than 0 and an unusual viewport, so that resetting to GL's defaults instead of
    // restoring would be noticed.
    GLuint vertexArray = 0, texture = 0;
    glGenVertexArrays (1, &vertexArray);
    glGenTextures (1, &texture);
    glBindVertexArray (vertexArray);
    glBindTexture (GL_TEXTURE_2D, texture);
    glViewport (1, 2, 30, 40);
    const BoundState before = BoundState::now();

    auto outer = makeTarget ({ 8, 4, 40, 30 });
    auto inner = makeTarget ({ 12, 10, 16.7f, 8 });
    auto drawn = makeTexture (4, 4, patternPixels (4, 4), 0, 0);

    context->pushRenderTarget (outer.get());
    expectCurrent (*outer);
    context->pushRenderTarget (inner.get());
    expectCurrent (*inner);
    context->quad->draw (*drawn); // binds its own texture and leaves it bound
    // A null entry changes no binding but takes a place on the stack, so it needs its own pop:
    // three pushes, three pops.
    context->pushRenderTarget (nullptr);
    expectCurrent (*inner);
    context->popRenderTarget();
    expectCurrent (*inner);
    context->popRenderTarget();
    expectCurrent (*outer);
    context->popRenderTarget();

    EXPECT_EQ (BoundState::now(), before);
    EXPECT_TRUE (context->targetStack.empty());
    EXPECT_TRUE (context->savedBindings.isEmpty());

    drawn->release();
    glBindVertexArray (0);
    glDeleteVertexArrays (1, &vertexArray);
    glDeleteTextures (1, &texture);
}

TEST_F (NXFGLRenderContextTest, AfterANullEntryIsPassedThePoppedTargetHandsBackTheOneBelow)
{
    auto outer = makeTarget ({ 0, 0, 32, 32 });
    auto inner = makeTarget ({ 4, 4, 8, 8 });

    context->pushRenderTarget (screen.get());
    context->pushRenderTarget (outer.get());
    context->pushRenderTarget (nullptr);
    context->pushRenderTarget (inner.get());
    // The entry directly below inner is the null one, yet outer must become current again, so a
    // null entry has to stand for the target it was pushed over.
    context->popRenderTarget();
    expectCurrent (*outer);
    context->popRenderTarget();
    context->popRenderTarget();
    expectCurrent (*screen);
    context->popRenderTarget();

    // A frame that starts with a null entry hands back the state it found.
    const BoundState before = BoundState::now();
    context->pushRenderTarget (nullptr);
    context->pushRenderTarget (outer.get());
    context->popRenderTarget();
    // The null entry is still on the stack here: the state comes back as soon as no real target is
    // left, not when the stack is empty.
    EXPECT_EQ (BoundState::now(), before);
    context->popRenderTarget();

    context->popRenderTarget(); // unbalanced: nothing to pop
    EXPECT_TRUE (context->targetStack.empty());
}

TEST_F (NXFGLRenderContextTest, NestedGroupsCompositeAtTheirOriginsIntoTheScreen)
{
    auto outer = makeTarget ({ 8, 4, 40, 30 });
    auto inner = makeTarget ({ 12, 10, 16, 8 });
    auto pattern = makeTexture (4, 4, patternPixels (4, 4), 15, 12);
    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    context->pushRenderTarget (screen.get());
    context->pushRenderTarget (outer.get());
    // glClear acts on the framebuffer bound at that moment, so each group is cleared after its
    // push and before anything is drawn into it.
    glClear (GL_COLOR_BUFFER_BIT);
    context->pushRenderTarget (inner.get());
    glClear (GL_COLOR_BUFFER_BIT);
    // The offsets add up on the way to the screen: 15, 12 lies at 3, 2 in inner (origin 12, 10),
    // and inner lies at 4, 6 in outer (origin 8, 4), so 8 + 4 + 3 = 15 and 4 + 6 + 2 = 12.
    context->quad->draw (*pattern);
    context->popRenderTarget();
    context->quad->draw (*inner->colourTexture);
    context->popRenderTarget();
    context->quad->draw (*outer->colourTexture);
    context->popRenderTarget();
    glDisable (GL_BLEND);

    EXPECT_EQ (coveredBox(), (GLPixelBox { 15, 12, 18, 15 }));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ (screenPixel (15 + column, 12 + row), patternTexel (column, row)) << "column " << column << ", row " << row;
    pattern->release();
}

TEST_F (NXFGLRenderContextTest, ObjectsPendingReleaseLiveUntilTheLastPopAndTheOthersKeepTheirOrder)
{
    auto kept = makeTexture (4, 4, patternPixels (4, 4), 0, 0);
    auto dropped = makeTexture (4, 4, patternPixels (4, 4), 0, 0);
    auto droppedTarget = NXFRenderTarget::createOffscreen ({ 0, 0, 8, 8 });
    auto keptTarget = NXFRenderTarget::createOffscreen ({ 0, 0, 8, 8 });
    context->gpuObjects = { kept, dropped, droppedTarget, keptTarget };
    // The names are copied first because releasing sets id to 0, and glIsTexture needs the old
    // number.
    const GLuint droppedName = dropped->id;
    const GLuint droppedFramebuffer = droppedTarget->framebuffer;
    const GLuint droppedColour = droppedTarget->colourTexture->id;

    context->pushRenderTarget (screen.get());
    context->pushRenderTarget (droppedTarget.get());
    // Marked in mid-frame, while droppedTarget is the current target; both are still drawn from
    // afterwards, so deleting them at once would break the frame.
    dropped->pendingRelease.exchange (true);
    droppedTarget->pendingRelease.exchange (true);
    context->quad->draw (*dropped);
    context->popRenderTarget();
    EXPECT_EQ (glIsTexture (droppedName), GL_TRUE) << "released before the frame ended";
    EXPECT_EQ (glIsFramebuffer (droppedFramebuffer), GL_TRUE);
    context->quad->draw (*droppedTarget->colourTexture);
    context->popRenderTarget();

    EXPECT_EQ (glIsTexture (droppedName), GL_FALSE);
    EXPECT_EQ (glIsFramebuffer (droppedFramebuffer), GL_FALSE);
    // Releasing a target takes its colour texture along, though that texture is not listed in
    // gpuObjects itself.
    EXPECT_EQ (glIsTexture (droppedColour), GL_FALSE);
    EXPECT_EQ (dropped->id, 0u);
    ASSERT_EQ (context->gpuObjects.size(), 2u);
    EXPECT_EQ (context->gpuObjects[0], kept);
    EXPECT_EQ (context->gpuObjects[1], keptTarget);
    EXPECT_EQ (glIsTexture (kept->id), GL_TRUE);
    EXPECT_EQ (glIsFramebuffer (keptTarget->framebuffer), GL_TRUE);
}

TEST_F (NXFGLRenderContextTest, ReleasingEverythingTwiceIsHarmless)
{
    auto texture = makeTexture (4, 4, patternPixels (4, 4), 0, 0);
    auto target = makeTarget ({ 0, 0, 8, 8 });
    context->gpuObjects.push_back (texture);
    const GLuint textureName = texture->id;
    const GLuint vertexArray = context->quad->vertexArray;

    context->releaseGPUObjects();
    EXPECT_TRUE (context->gpuObjects.empty());
    EXPECT_EQ (glIsTexture (textureName), GL_FALSE);
    // The quad's own objects are not in gpuObjects, yet the same call deletes them.
    EXPECT_EQ (glIsVertexArray (vertexArray), GL_FALSE);
    EXPECT_EQ (context->quad->vertexArray, 0u);
    EXPECT_EQ (context->quad->vertexBuffer, 0u);
    EXPECT_EQ (context->quad->indexBuffer, 0u);
    EXPECT_EQ (target->framebuffer, 0u);

    context->releaseGPUObjects();
    EXPECT_TRUE (context->gpuObjects.empty());
}
} // namespace
