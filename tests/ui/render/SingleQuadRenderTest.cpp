/*
 * Draws small textures through the quad renderer on a headless OpenGL context and reads pixels
 * back to check position, size, row order, opacity and restored bindings. The usual path is to
 * push a target, let a quad draw a texture and pop the target before the pixels are read. Quads of
 * one context share a shader, so the release tests follow one program until its last holder lets
 * go. The remaining tests cover the messages for shaders that do not build and the check of the
 * OpenGL version.
 */
#include "ui/render/SingleQuadRender.h"

#include "tests/support/HeadlessGL.h"
#include "tests/ui/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{
using SingleQuadRenderTest = RenderContextTest;

constexpr GLPixel opaqueRed { 255, 0, 0, 255 };

TEST_F (SingleQuadRenderTest, QuadLandsAtTheTexturePositionMinusTheTargetOrigin)
{
    struct Case
    {
        const char* what;
        float x, y;                 // texture position
        float width, height;        // display size
        float originX, originY;     // target area origin
        GLPixelBox expected;
    };
    // Expected boxes include both corners: 4 pixels from x 10 end at 13. With origin (4, 8) the
    // quad moves to 10 - 4 = 6 and 20 - 8 = 12, and at (-2, -3) only columns 0 and 1 of row 0
    // remain on the target.
    const Case cases[] = {
        { "4x4 at (10, 20)", 10, 20, 4, 4, 0, 0, { 10, 20, 13, 23 } },
        { "target origin (4, 8)", 10, 20, 4, 4, 4, 8, { 6, 12, 9, 15 } },
        { "stretched to 8x2", 10, 20, 8, 2, 0, 0, { 10, 20, 17, 21 } },
        { "partly above and left of the target", -2, -3, 4, 4, 0, 0, { 0, 0, 1, 0 } },
        { "touching the bottom-right corner", 60, 44, 4, 4, 0, 0, { 60, 44, 63, 47 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        glClear (GL_COLOR_BUFFER_BIT);
        const auto target = makeScreenTarget (c.originX, c.originY);
        auto texture = makeTexture (4, 4, solidPixels (4, 4, opaqueRed), c.x, c.y);
        // The texture itself stays 4x4 texels in each case, so a box of another size can only come
        // from the display size.
        texture->displayWidth = c.width;
        texture->displayHeight = c.height;

        context->pushRenderTarget (target.get());
        context->quad->draw (*texture);
        context->popRenderTarget();

        EXPECT_EQ (coveredBox(), c.expected);
        EXPECT_EQ (screenPixel (int (c.expected.x0), int (c.expected.y0)), opaqueRed);
        texture->release();
    }
}

TEST_F (SingleQuadRenderTest, UploadedRowsShowTopDownAndFlippedRowsBottomUp)
{
    for (const bool flipped : { false, true })
    {
        SCOPED_TRACE (flipped ? "flipped" : "uploaded");
        glClear (GL_COLOR_BUFFER_BIT);
        const auto target = makeScreenTarget();
        auto texture = makeTexture (4, 4, patternPixels (4, 4), 10, 20);
        texture->flipped = flipped;

        context->pushRenderTarget (target.get());
        context->quad->draw (*texture);
        context->popRenderTarget();

        // Row 0 is the top row of the drawn quad. A flipped texture shows its texel row 3 there,
        // an uploaded one its row 0.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ (screenPixel (10 + column, 20 + row), patternTexel (column, flipped ? 3 - row : row))
                    << "screen column " << 10 + column << ", row " << 20 + row;
        texture->release();
    }
}

TEST_F (SingleQuadRenderTest, FramebufferContentDrawnFromItsColourTextureIsUpright)
{
    const auto screen = makeScreenTarget();
    auto offscreen = NXFRenderTarget::createOffscreen ({ 8, 8, 16, 16 });
    auto pattern = makeTexture (4, 4, patternPixels (4, 4), 10, 11);

    context->pushRenderTarget (screen.get());
    // The targets nest: while the offscreen one is on top, the pattern at (10, 11) lands at (2, 3)
    // inside it, since its area starts at (8, 8). Popping it makes the screen current again before
    // the colour texture is drawn, which would otherwise be read and written at once.
    context->pushRenderTarget (offscreen.get());
    glClearColor (0, 0, 0, 0);
    glClear (GL_COLOR_BUFFER_BIT);
    context->quad->draw (*pattern);
    context->popRenderTarget();
    context->quad->draw (*offscreen->colourTexture);
    context->popRenderTarget();

    EXPECT_EQ (coveredBox(), (GLPixelBox { 10, 11, 13, 14 }));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ (screenPixel (10 + column, 11 + row), patternTexel (column, row)) << "column " << column << ", row " << row;

    offscreen->release();
    pattern->release();
}

TEST_F (SingleQuadRenderTest, ExtraAlphaScalesColourAndAlphaOfPremultipliedPixels)
{
    struct Case
    {
        float opacity;
        GLPixel background, expected;
    };
    const GLPixel premultiplied { 100, 50, 200, 200 };
    const GLPixel white { 255, 255, 255, 255 };
    // At half opacity every channel halves, so 100, 50, 200, 200 becomes 50, 25, 100, 100. Over
    // white, each channel keeps 255 - 100 = 155 of the background, which gives 155 + 50 = 205 for
    // red and 155 + 25 = 180 for green.
    const Case cases[] = {
        { 1.0f, {}, premultiplied },
        { 0.5f, {}, { 50, 25, 100, 100 } },
        { 0.0f, {}, {} },
        // src × 0.5 + dst × (1 − 100/255), the premultiplied "over"
        { 0.5f, white, { 205, 180, 255, 255 } },
    };
    // The source colours already contain their alpha, hence GL_ONE as the source factor. Blending
    // is context state, so it is switched off again after the loop.
    glEnable (GL_BLEND);
    glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("opacity " + std::to_string (c.opacity));
        glClearColor (c.background.r / 255.0f, c.background.g / 255.0f, c.background.b / 255.0f, c.background.a / 255.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        const auto target = makeScreenTarget();
        auto texture = makeTexture (4, 4, solidPixels (4, 4, premultiplied), 10, 20);
        texture->opacity = c.opacity;

        context->pushRenderTarget (target.get());
        context->quad->draw (*texture);
        context->popRenderTarget();

        const GLPixel drawn = screenPixel (11, 21);
        // One step of difference per channel is allowed for rounding in the blend and in the 8-bit
        // framebuffer.
        const auto near = [] (int a, int b) { return std::abs (a - b) <= 1; };
        EXPECT_TRUE (near (drawn.r, c.expected.r) && near (drawn.g, c.expected.g) && near (drawn.b, c.expected.b) && near (drawn.a, c.expected.a))
            << drawn << " expected " << c.expected;
        texture->release();
    }
    glDisable (GL_BLEND);
}

TEST_F (SingleQuadRenderTest, ConstructionAndDrawingLeaveTheVertexArrayAndBufferBindingsAsTheyWere)
{
    GLuint vertexArray = 0, buffers[2] = {};
    glGenVertexArrays (1, &vertexArray);
    glGenBuffers (2, buffers);
    // The element buffer binding belongs to the bound vertex array, so the vertex array has to be
    // bound first. All three names are non-zero, so code that merely resets the bindings to 0
    // would fail the checks below.
    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, buffers[1]);

    SingleQuadRender quad;
    const auto target = makeScreenTarget();
    auto texture = makeTexture (4, 4, solidPixels (4, 4, opaqueRed), 0, 0);
    context->pushRenderTarget (target.get());
    quad.viewportWidth = screenWidth;
    quad.viewportHeight = screenHeight;
    quad.draw (*texture);
    context->popRenderTarget();

    const auto binding = [] (GLenum query) { return GLuint (glInteger (query)); };
    EXPECT_EQ (binding (GL_VERTEX_ARRAY_BINDING), vertexArray);
    EXPECT_EQ (binding (GL_ARRAY_BUFFER_BINDING), buffers[0]);
    EXPECT_EQ (binding (GL_ELEMENT_ARRAY_BUFFER_BINDING), buffers[1]);
    EXPECT_EQ (coveredBox(), (GLPixelBox { 0, 0, 3, 3 }));

    // A location of -1 means that the linked program has no such active uniform. OpenGL silently
    // ignores values set at -1, so a misspelt name would otherwise go unnoticed.
    for (const char* name : { "Loc", "ViewportSize", "TextureOffset", "TextureScale", "ExtraAlpha" })
        EXPECT_GE (quad.shader->uniformLocation (name), 0) << name;
    EXPECT_EQ (quad.shader->uniformLocation ("NoSuchUniform"), -1);

    quad.releaseGLObjects();
    texture->release();
    glBindVertexArray (0);
    glDeleteVertexArrays (1, &vertexArray);
    glDeleteBuffers (2, buffers);
}

TEST_F (SingleQuadRenderTest, ReleasedQuadDrawsNothingAndReleasesOnce)
{
    // The fixture's render context holds the context's other quad.
    SingleQuadRender quad;
    // Read before the release, which clears the shader pointer; the name is needed later to ask
    // whether the program still exists.
    const GLuint program = quad.shader->program;
    quad.releaseGLObjects();
    EXPECT_EQ (quad.vertexArray, 0u);
    EXPECT_EQ (quad.shader, nullptr);
    quad.releaseGLObjects();

    const auto target = makeScreenTarget();
    auto texture = makeTexture (4, 4, solidPixels (4, 4, opaqueRed), 0, 0);
    context->pushRenderTarget (target.get());
    quad.draw (*texture);
    context->popRenderTarget();
    EXPECT_EQ (coveredBox(), GLPixelBox {});

    context->releaseGPUObjects();
    EXPECT_EQ (glIsProgram (program), GL_FALSE) << "the last quad of the context deletes the program";
    texture->release();
}

TEST_F (SingleQuadRenderTest, QuadsOfOneContextDrawWithOneProgramThatOutlivesAllButTheLastRelease)
{
    SingleQuadRender first, second;
    ASSERT_NE (first.shader, nullptr);
    EXPECT_EQ (first.shader, second.shader);
    EXPECT_EQ (first.shader, context->quad->shader);
    const GLuint program = first.shader->program;

    // Three quads share the shader: first, second and the context's own. After two releases second
    // still holds it, so the program must exist.
    first.releaseGLObjects();
    context->releaseGPUObjects();
    EXPECT_EQ (glIsProgram (program), GL_TRUE) << "a quad still draws with it";

    auto texture = makeTexture (4, 4, solidPixels (4, 4, opaqueRed), 0, 0);
    second.viewportWidth = screenWidth;
    second.viewportHeight = screenHeight;
    // The context's GPU objects are released by now, so the framebuffer, the viewport and the
    // quad's viewport size are set directly instead of by pushing a target.
    glBindFramebuffer (GL_FRAMEBUFFER, screenFramebuffer());
    glViewport (0, 0, screenWidth, screenHeight);
    second.draw (*texture);
    EXPECT_EQ (coveredBox(), (GLPixelBox { 0, 0, 3, 3 }));

    second.releaseGLObjects();
    glUseProgram (0); // a program in use is deleted once it no longer is
    EXPECT_EQ (glIsProgram (program), GL_FALSE);
    texture->release();
}

TEST_F (SingleQuadRenderTest, ShaderThatDoesNotBuildIsReportedWithAShortLog)
{
    struct Case
    {
        const char* what;
        const char* vertex;
        const char* fragment;
        const char* expected;
    };
    // Each working stage is paired with a broken one, so the message has to name the step that
    // failed. The fragment stage without main compiles on its own and fails only when the program
    // is linked.
    const char* const goodVertex = "#version 150 core\nin vec3 position; out vec2 v; void main() { v = position.xy; gl_Position = vec4(position, 1.0); }\n";
    const char* const goodFragment = "#version 150 core\nin vec2 v; out vec4 c; void main() { c = vec4(v, 0.0, 1.0); }\n";
    const Case cases[] = {
        { "vertex syntax", "#version 150 core\nvoid main() { gl_Position = nonsense; }\n", goodFragment, "the vertex shader did not compile: " },
        { "fragment syntax", goodVertex, "#version 150 core\nout vec4 c; void main() { c = ; }\n", "the fragment shader did not compile: " },
        { "fragment stage without main", goodVertex, "#version 150 core\nout vec4 c; void helper() { c = vec4(1.0); }\n",
          "the shader program did not link: " },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        try
        {
            SingleQuadRender::Shader shader (c.vertex, c.fragment);
            ADD_FAILURE() << "the shader was built";
        }
        catch (const std::runtime_error& error)
        {
            const std::string text = error.what();
            const std::string prefix = std::string ("SingleQuadRender: ") + c.expected;
            // A hard stop, because the subtraction below is unsigned and would wrap round if the
            // text were shorter than the prefix.
            ASSERT_EQ (text.compare (0, prefix.size(), prefix), 0) << text;
            EXPECT_GT (text.size(), prefix.size()) << "no log";
            EXPECT_LE (text.size() - prefix.size(), 512u);
        }
    }
}

TEST_F (SingleQuadRenderTest, ALongInfoLogIsCutTo512Characters)
{
    std::string source = "#version 150 core\nvoid main() {\n";
    // Each line uses a different undeclared name, so that the compiler has up to 200 separate
    // errors to log.
    for (int i = 0; i < 200; ++i)
        source += "undeclared" + std::to_string (i) + " = 1;\n";
    source += "}\n";
    try
    {
        SingleQuadRender::Shader shader (source.c_str(), SingleQuadRender::fragmentShaderSource);
        ADD_FAILURE() << "the shader was built";
    }
    catch (const std::runtime_error& error)
    {
        const std::string prefix = "SingleQuadRender: the vertex shader did not compile: ";
        const std::size_t logLength = std::string (error.what()).size() - prefix.size();
        EXPECT_GT (logLength, 256u) << "the log should be long enough to be cut";
        EXPECT_LE (logLength, 512u);
    }
}

TEST (QuadShaderSupport, NeedsDesktopOpenGL32OrNewer)
{
    struct Case
    {
        const char* version;
        bool supported;
    };
    // Numbers decide, not text order: 10.0 passes though it sorts before 3.2 as text, and 3.1 is
    // refused. ES versions are refused even at 3.2, and a lone 4 without a minor number does not
    // count as a version.
    const Case cases[] = {
        { "4.5 (Core Profile) Mesa 22.3.6", true },
        { "3.2.0 NVIDIA 535.0", true },
        { "3.3", true },
        { "10.0 Future", true },
        { "3.1 Mesa 22.3.6", false },
        { "2.1 Metal - 76.3", false },
        { "OpenGL ES 3.2 Mesa 22.3.6", false },
        { "OpenGL ES-CM 1.1 Mesa", false },
        { "", false },
        { "four point five", false },
        { "4", false },
    };
    for (const auto& c : cases)
    {
        const std::string reason = describeMissingQuadShaderSupport (c.version);
        EXPECT_EQ (reason.empty(), c.supported) << '"' << c.version << "\": " << reason;
        if (! c.supported)
        {
            EXPECT_NE (reason.find (c.version), std::string::npos) << "the reason should quote the version: " << reason;
        }
    }
    // glGetString returns null when no context is current, and that case gets a reason of its own.
    EXPECT_EQ (describeMissingQuadShaderSupport (nullptr), "no OpenGL context is current");
}

TEST (QuadShaderSupport, AnOpenGLESContextIsRefusedBeforeAnythingIsBuilt)
{
    std::string whyNot;
    // Not every machine can create an ES context; the test is then skipped with the reason instead
    // of failing.
    const auto context = HeadlessGLContext::create (HeadlessGLContext::Api::openGLES2, whyNot);
    if (context == nullptr)
        GTEST_SKIP() << "OpenGL test skipped: " << whyNot;

    try
    {
        SingleQuadRender quad;
        ADD_FAILURE() << "an OpenGL ES context was accepted";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE (std::string (error.what()).find ("needs desktop OpenGL 3.2 or newer"), std::string::npos) << error.what();
        EXPECT_NE (std::string (error.what()).find ("OpenGL ES"), std::string::npos) << error.what();
    }
}
} // namespace
