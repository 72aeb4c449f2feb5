#pragma once

#include "tests/support/HeadlessGL.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/NXFTexture.h"
#include "ui/render/OpenGL.h"

#include <cstdint>
#include <memory>
#include <vector>

/** Pixel rows for texture uploads, top row first. */
inline std::vector<GLPixel> solidPixels (int width, int height, GLPixel colour)
{
    return std::vector<GLPixel> (static_cast<std::size_t> (width * height), colour);
}

/** Every texel tells where it came from: red encodes its row, green its column. */
inline GLPixel patternTexel (int column, int row)
{
    return { static_cast<std::uint8_t> (15 + 60 * row), static_cast<std::uint8_t> (15 + 60 * column), 128, 255 };
}

inline std::vector<GLPixel> patternPixels (int width, int height)
{
    std::vector<GLPixel> pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back (patternTexel (column, row));
    return pixels;
}

/** A texture holding `pixels`, placed at (x, y). */
inline std::shared_ptr<NXFTexture> makeTexture (int width, int height, const std::vector<GLPixel>& pixels, float x, float y)
{
    auto texture = std::make_shared<NXFTexture> (width, height);
    texture->upload (pixels.data(), x, y);
    return texture;
}

/** The value of one glGetIntegerv query. */
inline GLint glInteger (GLenum query)
{
    GLint value = 0;
    glGetIntegerv (query, &value);
    return value;
}

/** A render context made on the fixture's context, released after the test. */
class RenderContextTest : public HeadlessGLTest
{
protected:
    void SetUp() override
    {
        HeadlessGLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context = std::make_unique<NXFGLRenderContext>();
    }

    void TearDown() override
    {
        if (context != nullptr)
            context->releaseGPUObjects();
        HeadlessGLTest::TearDown();
    }

    /** The fixture's screen as a borrowed target whose area starts at the origin given. */
    std::unique_ptr<NXFRenderTarget> makeScreenTarget (float originX = 0.0f, float originY = 0.0f) const
    {
        return std::make_unique<NXFRenderTarget> (screenFramebuffer(), false,
                                                  NXFRenderTarget::Area { originX, originY, float (screenWidth), float (screenHeight) });
    }

    std::unique_ptr<NXFGLRenderContext> context;
};
