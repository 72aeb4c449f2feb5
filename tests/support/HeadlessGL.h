#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

/** An OpenGL context with no window: EGL on Mesa's surfaceless platform, on
    the software rasteriser, current on the creating thread while it lives. */
class HeadlessGLContext
{
public:
    enum class Api
    {
        openGLCore, // desktop OpenGL, core profile, 3.3 or newer
        openGLES2,  // OpenGL ES 2.0 or newer (to see code refuse it)
    };

    /** A current context, or null with the reason in `whyNot` (no EGL, no
        surfaceless platform, no such context on this machine). */
    static std::unique_ptr<HeadlessGLContext> create (Api api, std::string& whyNot);

    HeadlessGLContext (const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator= (const HeadlessGLContext&) = delete;
    ~HeadlessGLContext();

private:
    explicit HeadlessGLContext (void* eglContext) : context (eglContext) {}
    void* context;
};

/** An RGBA pixel as glReadPixels returns it. */
struct GLPixel
{
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator== (const GLPixel& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!= (const GLPixel& other) const { return ! (*this == other); }
};
std::ostream& operator<< (std::ostream& out, const GLPixel& pixel);

/** Columns x0..x1 and rows y0..y1, inclusive, counted from the top-left; all
    −1 when empty. */
struct GLPixelBox
{
    int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    bool operator== (const GLPixelBox& other) const { return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1; }
};
std::ostream& operator<< (std::ostream& out, const GLPixelBox& box);

/** Fixture for GL tests: each test gets a fresh core context and a "screen",
    an RGBA framebuffer of screenWidth × screenHeight, bound, cleared to
    transparent black, with the viewport on it. A machine without an EGL device
    skips the test, saying why. A GL error left at the end fails the test. */
class HeadlessGLTest : public testing::Test
{
protected:
    static constexpr int screenWidth = 64;
    static constexpr int screenHeight = 48;

    void SetUp() override;
    void TearDown() override;

    unsigned int screenFramebuffer() const { return screen; }

    /** The pixel at column x, row y of `framebuffer` counted from the top (the
        renderer's coordinates; glReadPixels counts from the bottom). */
    GLPixel pixelAt (unsigned int framebuffer, int x, int y, int framebufferHeight) const;
    GLPixel screenPixel (int x, int y) const { return pixelAt (screen, x, y, screenHeight); }

    /** The smallest box around the screen's pixels that are not transparent black. */
    GLPixelBox coveredBox() const;

    /** Reads and forgets every pending GL error (for tests that cause one). */
    static std::vector<unsigned int> takeGLErrors();

private:
    std::unique_ptr<HeadlessGLContext> context;
    unsigned int screen = 0, screenColour = 0;
};
