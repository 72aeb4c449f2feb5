/*
 * Gives tests an OpenGL context without a window and reads back what they draw. One EGL display is
 * set up per process and shared; each context is created on it, made current, and destroyed with
 * its wrapper. The fixture's SetUp draws on that to build a renderbuffer-backed framebuffer as the
 * screen, and TearDown checks for GL errors before taking it apart. Read-back flips rows, because
 * GL counts them from the bottom and the tests from the top.
 */
#include "tests/support/HeadlessGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <sstream>

namespace
{
/** The surfaceless display, initialised once per process; EGL_NO_DISPLAY with
    the reason when there is none. */
EGLDisplay surfacelessDisplay (std::string& whyNot)
{
    // Kept beside the display because the initialiser runs once: later calls get the same reason
    // for the same failure. It must be declared before display, whose initialiser writes to it.
    static std::string failure;
    static const EGLDisplay display = [] {
        // The same pixels on every machine, GPU or not.
        setenv ("LIBGL_ALWAYS_SOFTWARE", "1", 0);

        // Querying with EGL_NO_DISPLAY asks for the client extensions, and returns null where EGL
        // does not support that query.
        const char* const clientExtensions = eglQueryString (EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (clientExtensions == nullptr || std::strstr (clientExtensions, "EGL_MESA_platform_surfaceless") == nullptr)
        {
            failure = "EGL has no surfaceless platform (is Mesa's EGL, libegl-mesa0, installed?)";
            return EGL_NO_DISPLAY;
        }
        const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC> (eglGetProcAddress ("eglGetPlatformDisplayEXT"));
        EGLDisplay made = getPlatformDisplay != nullptr ? getPlatformDisplay (EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                                        : EGL_NO_DISPLAY;
        if (made == EGL_NO_DISPLAY || eglInitialize (made, nullptr, nullptr) != EGL_TRUE)
        {
            failure = "no EGL device: the surfaceless display did not initialise (EGL error 0x" + [] {
                std::ostringstream text;
                text << std::hex << eglGetError();
                return text.str();
            }() + ")";
            return EGL_NO_DISPLAY;
        }
        return made;
    }();
    whyNot = failure;
    return display;
}
} // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create (Api api, std::string& whyNot)
{
    const EGLDisplay display = surfacelessDisplay (whyNot);
    if (display == EGL_NO_DISPLAY)
        return nullptr;

    const bool core = api == Api::openGLCore;
    // eglCreateContext makes a context for the API bound to the thread, so the binding has to come
    // first.
    if (eglBindAPI (core ? EGL_OPENGL_API : EGL_OPENGL_ES_API) != EGL_TRUE)
    {
        whyNot = core ? "EGL offers no desktop OpenGL" : "EGL offers no OpenGL ES";
        return nullptr;
    }
    const EGLint coreAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE };
    const EGLint esAttributes[] = { EGL_CONTEXT_MAJOR_VERSION, 2, EGL_NONE };
    // Surfaceless contexts need no config (EGL_KHR_no_config_context).
    const EGLContext made = eglCreateContext (display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, core ? coreAttributes : esAttributes);
    if (made == EGL_NO_CONTEXT)
    {
        whyNot = core ? "no OpenGL 3.3 core context on this EGL device" : "no OpenGL ES 2 context on this EGL device";
        return nullptr;
    }
    if (eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, made) != EGL_TRUE)
    {
        // No wrapper owns the context yet, so it is destroyed by hand here.
        eglDestroyContext (display, made);
        whyNot = "the EGL context could not be made current without a surface";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<HeadlessGLContext> (new HeadlessGLContext (made));
}

HeadlessGLContext::~HeadlessGLContext()
{
    std::string ignored;
    const EGLDisplay display = surfacelessDisplay (ignored);
    // A context that is still current is only marked for deletion, so it is released first. The
    // display is not terminated, as later contexts share it.
    eglMakeCurrent (display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext (display, context);
}

std::ostream& operator<< (std::ostream& out, const GLPixel& pixel)
{
    // Without the casts, the 8-bit channels would print as characters.
    return out << "rgba(" << int (pixel.r) << ", " << int (pixel.g) << ", " << int (pixel.b) << ", " << int (pixel.a) << ")";
}

std::ostream& operator<< (std::ostream& out, const GLPixelBox& box)
{
    return out << "columns " << box.x0 << ".." << box.x1 << ", rows " << box.y0 << ".." << box.y1;
}

void HeadlessGLTest::SetUp()
{
    std::string whyNot;
    context = HeadlessGLContext::create (HeadlessGLContext::Api::openGLCore, whyNot);
    // The skip leaves SetUp at once and the test body does not run, but TearDown still does, hence
    // its null check.
    if (context == nullptr)
        GTEST_SKIP() << "OpenGL test skipped: " << whyNot;

    glGenRenderbuffers (1, &screenColour);
    glBindRenderbuffer (GL_RENDERBUFFER, screenColour);
    glRenderbufferStorage (GL_RENDERBUFFER, GL_RGBA8, screenWidth, screenHeight);
    glBindRenderbuffer (GL_RENDERBUFFER, 0);
    glGenFramebuffers (1, &screen);
    glBindFramebuffer (GL_FRAMEBUFFER, screen);
    glFramebufferRenderbuffer (GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColour);
    ASSERT_EQ (glCheckFramebufferStatus (GL_FRAMEBUFFER), GLenum (GL_FRAMEBUFFER_COMPLETE));
    glViewport (0, 0, screenWidth, screenHeight);
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    glClear (GL_COLOR_BUFFER_BIT);
}

void HeadlessGLTest::TearDown()
{
    if (context == nullptr)
        return;
    // Errors are collected before the clean-up calls, so what is reported comes from the test. The
    // GL objects are then deleted while the context is still current, and the context goes last.
    EXPECT_EQ (takeGLErrors(), std::vector<unsigned int>()) << "GL errors left by the test";
    glDeleteFramebuffers (1, &screen);
    glDeleteRenderbuffers (1, &screenColour);
    context.reset();
}

GLPixel HeadlessGLTest::pixelAt (unsigned int framebuffer, int x, int y, int framebufferHeight) const
{
    // Only the read binding is changed and put back, so a test can look at pixels in the middle of
    // drawing without losing its draw target.
    GLint previousRead = 0;
    glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer (GL_READ_FRAMEBUFFER, framebuffer);
    GLPixel pixel;
    // With a height of 48, row 0 from the top is GL row 47. GLPixel's four bytes match GL_RGBA
    // with GL_UNSIGNED_BYTE.
    glReadPixels (x, framebufferHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glBindFramebuffer (GL_READ_FRAMEBUFFER, static_cast<GLuint> (previousRead));
    return pixel;
}

GLPixelBox HeadlessGLTest::coveredBox() const
{
    std::vector<GLPixel> pixels (screenWidth * screenHeight);
    GLint previousRead = 0;
    glGetIntegerv (GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer (GL_READ_FRAMEBUFFER, screen);
    // A row is 64 × 4 = 256 bytes, a multiple of GL's default pack alignment of 4, so rows arrive
    // without padding.
    glReadPixels (0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer (GL_READ_FRAMEBUFFER, static_cast<GLuint> (previousRead));

    GLPixelBox box;
    for (int glRow = 0; glRow < screenHeight; ++glRow)
    {
        const int y = screenHeight - 1 - glRow;
        for (int x = 0; x < screenWidth; ++x)
        {
            if (pixels[static_cast<std::size_t> (glRow * screenWidth + x)] == GLPixel {})
                continue;
            // −1 marks "nothing found yet". The minimum needs this test, since std::min would keep
            // −1 for good; the maximum grows from −1 unaided.
            box.x0 = box.x0 < 0 ? x : std::min (box.x0, x);
            box.x1 = std::max (box.x1, x);
            box.y0 = box.y0 < 0 ? y : std::min (box.y0, y);
            box.y1 = std::max (box.y1, y);
        }
    }
    return box;
}

std::vector<unsigned int> HeadlessGLTest::takeGLErrors()
{
    std::vector<unsigned int> errors;
    // GL can hold several error flags, so it is asked until none is left. The limit of 16 ends the
    // loop even if glGetError never returns GL_NO_ERROR.
    for (GLenum error = glGetError(); error != GL_NO_ERROR && errors.size() < 16; error = glGetError())
        errors.push_back (error);
    return errors;
}
