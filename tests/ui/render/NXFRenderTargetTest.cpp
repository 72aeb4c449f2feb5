/*
 * Follows render targets through creation, resizing, release and failure on a live GL context,
 * asking GL itself which objects exist and what is attached. Creating a colour texture has to bind
 * the target's framebuffer, so the tests also check that the screen's framebuffer is bound again
 * afterwards, on success and on failure. Ownership is the other theme: a target deletes the
 * framebuffer it made but leaves a borrowed one alone.
 */
#include "ui/render/NXFRenderTarget.h"

#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
using NXFRenderTargetTest = HeadlessGLTest;

// The attachment query works on the bound framebuffer, so this binds the one asked about and then
// restores the earlier binding, which the callers check themselves. The name starts at 0, the
// answer when no texture is attached.
GLint attachedTexture (GLuint framebuffer)
{
    GLint previous = glInteger (GL_FRAMEBUFFER_BINDING);
    glBindFramebuffer (GL_FRAMEBUFFER, framebuffer);
    GLint name = 0;
    glGetFramebufferAttachmentParameteriv (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    glBindFramebuffer (GL_FRAMEBUFFER, static_cast<GLuint> (previous));
    return name;
}

TEST_F (NXFRenderTargetTest, ColourTextureIsMadeAtTheAreaAndRemadeWithTheOldOneReleased)
{
    // The texture size drops the fraction, so 16.9 by 8.2 gives 16 by 8, while the origin keeps
    // its 3.5 and 4.25.
    auto target = NXFRenderTarget::createOffscreen ({ 3.5f, 4.25f, 16.9f, 8.2f });
    ASSERT_NE (target->colourTexture, nullptr);
    // Kept so that the old texture object can be read again after the remake, when its id must be
    // 0.
    const auto first = target->colourTexture;
    EXPECT_EQ (first->width, 16);
    EXPECT_EQ (first->height, 8);
    EXPECT_EQ (first->x, 3.5f);
    EXPECT_EQ (first->y, 4.25f);
    EXPECT_TRUE (first->flipped);
    EXPECT_EQ (attachedTexture (target->framebuffer), GLint (first->id));
    EXPECT_EQ (glInteger (GL_FRAMEBUFFER_BINDING), GLint (screenFramebuffer()));

    // The GL name is copied because the id in the object is zeroed on release, and glIsTexture
    // needs the old number.
    const GLuint firstName = first->id;
    target->area.width = 20;
    target->createColourTexture();
    EXPECT_EQ (glIsTexture (firstName), GL_FALSE);
    EXPECT_EQ (first->id, 0u);
    EXPECT_EQ (target->colourTexture->width, 20);
    EXPECT_EQ (attachedTexture (target->framebuffer), GLint (target->colourTexture->id));
    EXPECT_EQ (glInteger (GL_FRAMEBUFFER_BINDING), GLint (screenFramebuffer()));

    // Both names are saved before release clears the members that hold them.
    const GLuint framebuffer = target->framebuffer;
    const GLuint texture = target->colourTexture->id;
    target->release();
    EXPECT_EQ (glIsFramebuffer (framebuffer), GL_FALSE);
    EXPECT_EQ (glIsTexture (texture), GL_FALSE);
    EXPECT_EQ (target->framebuffer, 0u);
    EXPECT_EQ (target->colourTexture, nullptr);
    // A second release finds nothing left to free and must do no harm.
    target->release();
}

TEST_F (NXFRenderTargetTest, TheScreenGetsNoColourTextureAndABorrowedFramebufferIsNotDeleted)
{
    NXFRenderTarget screen (0, false, { 0, 0, 64, 48 });
    screen.createColourTexture();
    EXPECT_EQ (screen.colourTexture, nullptr);

    // The false flag marks the framebuffer as not owned, so release must leave it alive.
    NXFRenderTarget borrowed (screenFramebuffer(), false, { 0, 0, 8, 8 });
    borrowed.release();
    EXPECT_EQ (glIsFramebuffer (screenFramebuffer()), GL_TRUE);
}

TEST_F (NXFRenderTargetTest, AnIncompleteFramebufferIsReportedAndLeavesNoColourTexture)
{
    GLint maxSize = 0;
    glGetIntegerv (GL_MAX_TEXTURE_SIZE, &maxSize);
    // Each area fails in its own way: a zero width, a height of 0.9 that is cut to 0, and a width
    // twice the largest texture GL allows.
    const struct
    {
        const char* what;
        NXFRenderTarget::Area area;
    } cases[] = {
        { "no width", { 0, 0, 0, 16 } },
        { "no height", { 0, 0, 16, 0.9f } },
        { "wider than GL allows", { 0, 0, float (maxSize) * 2, 4 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GLuint framebuffer = 0;
        glGenFramebuffers (1, &framebuffer);
        // Passing true hands the generated framebuffer to the target, so the release at the end of
        // the loop body also covers the path where creation throws.
        NXFRenderTarget target (framebuffer, true, c.area);
        try
        {
            target.createColourTexture();
            ADD_FAILURE() << "an incomplete framebuffer was accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE (std::string (error.what()).find ("NXFRenderTarget: framebuffer is not complete"), std::string::npos) << error.what();
        }
        EXPECT_EQ (target.colourTexture, nullptr);
        EXPECT_EQ (attachedTexture (framebuffer), 0);
        EXPECT_EQ (glInteger (GL_FRAMEBUFFER_BINDING), GLint (screenFramebuffer()));
        takeGLErrors(); // the oversized texture's allocation fails with GL_INVALID_VALUE
        target.release();
    }

    // The factory has to throw rather than return a half-made target; only the exception type
    // matters here.
    try
    {
        NXFRenderTarget::createOffscreen ({ 0, 0, 0, 0 });
        ADD_FAILURE() << "an empty off-screen target was made";
    }
    catch (const std::runtime_error&)
    {
    }
}
} // namespace
