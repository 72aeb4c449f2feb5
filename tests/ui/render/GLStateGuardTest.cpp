/*
 * Moves GL bindings between two sets of objects around a GLStateGuard and queries GL for what is
 * bound afterwards. The cases cover restoring on destruction, queries that are saved but not
 * restored, and a guard driven by hand through capture, restore and clear.
 */
#include "ui/render/GLStateGuard.h"

#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** One object of each kind the guard restores, bound as set 0 or set 1. */
class GLStateGuardTest : public HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any GL call.
        if (IsSkipped() || HasFatalFailure())
            return;
        glGenTextures (2, textures);
        glGenVertexArrays (2, vertexArrays);
        glGenBuffers (4, buffers);
        glGenFramebuffers (1, &framebuffer);
    }

    void TearDown() override
    {
        if (! IsSkipped())
        {
            glBindVertexArray (0);
            glBindFramebuffer (GL_FRAMEBUFFER, 0);
            glDeleteTextures (2, textures);
            glDeleteVertexArrays (2, vertexArrays);
            glDeleteBuffers (4, buffers);
            glDeleteFramebuffers (1, &framebuffer);
        }
        HeadlessGLTest::TearDown();
    }

    /** Binds set 0 or set 1 of the objects (set 1 binds the screen's framebuffer). */
    void bindSet (int set)
    {
        glBindTexture (GL_TEXTURE_2D, textures[set]);
        glBindVertexArray (vertexArrays[set]);
        glBindBuffer (GL_ARRAY_BUFFER, buffers[set]);
        // The element buffer binding belongs to the bound vertex array, so the array must be bound
        // before this line.
        glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffers[2 + set]);
        glBindFramebuffer (GL_FRAMEBUFFER, set == 0 ? framebuffer : screenFramebuffer());
    }

    void expectSet (int set)
    {
        EXPECT_EQ (glInteger (GL_TEXTURE_BINDING_2D), GLint (textures[set]));
        EXPECT_EQ (glInteger (GL_VERTEX_ARRAY_BINDING), GLint (vertexArrays[set]));
        EXPECT_EQ (glInteger (GL_ARRAY_BUFFER_BINDING), GLint (buffers[set]));
        EXPECT_EQ (glInteger (GL_ELEMENT_ARRAY_BUFFER_BINDING), GLint (buffers[2 + set]));
        EXPECT_EQ (glInteger (GL_FRAMEBUFFER_BINDING), GLint (set == 0 ? framebuffer : screenFramebuffer()));
    }

    // Buffers 0 and 1 are the array buffers of the two sets, 2 and 3 their element buffers.
    GLuint textures[2] = {}, vertexArrays[2] = {}, buffers[4] = {}, framebuffer = 0;
};

TEST_F (GLStateGuardTest, DestructionRestoresTheFiveKnownBindingsWithEachElementBufferInItsVertexArray)
{
    bindSet (0);
    {
        // The element buffer is listed before the vertex array on purpose. Restoring in list order
        // would put buffer 2 into vertex array 1, which is still bound at that point.
        const GLStateGuard guard { GL_FRAMEBUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING, GL_ARRAY_BUFFER_BINDING,
                                   GL_VERTEX_ARRAY_BINDING, GL_TEXTURE_BINDING_2D };
        bindSet (1);
    }
    expectSet (0);
    // Vertex array 1 keeps the element buffer it had: restoring bound array 0 first.
    glBindVertexArray (vertexArrays[1]);
    EXPECT_EQ (glInteger (GL_ELEMENT_ARRAY_BUFFER_BINDING), GLint (buffers[3]));
}

TEST_F (GLStateGuardTest, OtherQueriesAreSavedButNotRestored)
{
    glActiveTexture (GL_TEXTURE0);
    {
        const GLStateGuard guard { GL_ACTIVE_TEXTURE, GL_TEXTURE_BINDING_2D };
        glActiveTexture (GL_TEXTURE3);
    }
    EXPECT_EQ (glInteger (GL_ACTIVE_TEXTURE), GLint (GL_TEXTURE3));
    // The guard left unit 3 active, so unit 0 is selected again by hand.
    glActiveTexture (GL_TEXTURE0);
}

TEST_F (GLStateGuardTest, AnInactiveGuardRestoresOnlyWhenToldAndCaptureReplacesWhatItHeld)
{
    bindSet (1);
    {
        GLStateGuard guard;
        EXPECT_TRUE (guard.isEmpty());
        guard.capture ({ GL_TEXTURE_BINDING_2D });
        bindSet (0);
        // The guard now holds only vertex array 0, so the restore below leaves texture 1 bound.
        guard.capture ({ GL_VERTEX_ARRAY_BINDING });
        bindSet (1);
        guard.restore();
        EXPECT_EQ (glInteger (GL_VERTEX_ARRAY_BINDING), GLint (vertexArrays[0]));
        EXPECT_EQ (glInteger (GL_TEXTURE_BINDING_2D), GLint (textures[1])) << "the first capture was forgotten";
        guard.clear();
        EXPECT_TRUE (guard.isEmpty());
        // Vertex array 1 is bound again after the clear. Had the guard kept its capture, its
        // destruction would bring back array 0 and the final check would fail.
        bindSet (1);
    }
    expectSet (1);
}
} // namespace
