/*
 * Checks on a real headless GL context what a texture object does to GL state and who ends the
 * life of its GL name. Construction and upload must leave the caller's binding alone, and the name
 * lives until release() is called, so the tests release or delete what they create.
 */
#include "ui/render/NXFTexture.h"

#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using NXFTextureTest = HeadlessGLTest;

TEST_F (NXFTextureTest, ConstructionAndUploadKeepTheTextureBindingAndPlaceTheTexture)
{
    GLuint other = 0;
    glGenTextures (1, &other);
    glBindTexture (GL_TEXTURE_2D, other);

    NXFTexture texture (5, 3);
    EXPECT_EQ (glInteger (GL_TEXTURE_BINDING_2D), GLint (other));
    EXPECT_NE (texture.id, 0u);
    EXPECT_EQ (texture.displayWidth, 5.0f);
    EXPECT_EQ (texture.displayHeight, 3.0f);

    // Rows 0 to 2 give red 15, 75 and 135, so an upload stored upside down would show red 135 in
    // the first texel instead of 15.
    const auto pixels = patternPixels (5, 3);
    texture.upload (pixels.data(), 7.5f, -2.0f);
    EXPECT_EQ (glInteger (GL_TEXTURE_BINDING_2D), GLint (other));
    EXPECT_EQ (texture.x, 7.5f);
    EXPECT_EQ (texture.y, -2.0f);

    // The texels are stored top row first, as uploaded.
    GLuint readBack = 0;
    glGenFramebuffers (1, &readBack);
    glBindFramebuffer (GL_FRAMEBUFFER, readBack);
    glFramebufferTexture2D (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
    GLPixel firstStored;
    glReadPixels (0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &firstStored);
    EXPECT_EQ (firstStored, patternTexel (0, 0));
    glBindFramebuffer (GL_FRAMEBUFFER, screenFramebuffer());
    glDeleteFramebuffers (1, &readBack);

    texture.release();
    glDeleteTextures (1, &other);
}

TEST_F (NXFTextureTest, ReleaseDeletesTheNameOnceAndDestructionAloneKeepsIt)
{
    GLuint kept = 0;
    {
        NXFTexture texture (4, 4);
        kept = texture.id;
    }
    EXPECT_EQ (glIsTexture (kept), GL_TRUE) << "a destructor deleted a GL name";
    glDeleteTextures (1, &kept);

    NXFTexture texture (4, 4);
    // Copied first, because release() sets the id to 0 and the old name could no longer be
    // queried.
    const GLuint name = texture.id;
    texture.release();
    EXPECT_EQ (texture.id, 0u);
    EXPECT_EQ (glIsTexture (name), GL_FALSE);
    // With the id already 0, a second release has nothing left to delete and must simply return.
    texture.release();
}
} // namespace
