/*
 * Draws a texture as a rectangle with OpenGL, using one compiled program shared by the quads of a
 * context. Construction checks the context's version text, fetches or builds the shared program,
 * then records the corner data in a vertex array. Each draw sets the uniforms afresh, because
 * another quad may have left its own values in the program, and the vertex shader turns pixel
 * positions into clip space. The GL names are freed by an explicit release call, which must come
 * while the context is still current; the last quad holding the program deletes it.
 */
#include "ui/render/SingleQuadRender.h"

#include "ui/render/GLStateGuard.h"
#include "ui/render/OpenGL.h"

#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <dlfcn.h>

// The shaders ask for GLSL 1.50, which every OpenGL 3.2 core context has: the
// editor asks for 3.2, and nothing below needs a later language.
const char* const SingleQuadRender::vertexShaderSource = R"(#version 150 core
    in vec3 position;
    in vec2 texcoord_in;
    out vec2 texcoord_from_vshader;
    uniform vec4 Loc;
    uniform vec2 ViewportSize;
    uniform vec2 TextureOffset;
    uniform vec3 TextureScale;

    void main()
    {
        vec2 tc = vec2(texcoord_in.x,  texcoord_in.y + TextureScale.z - 2.0 * texcoord_in.y * TextureScale.z);
        texcoord_from_vshader = (tc + TextureOffset) * TextureScale.xy;
        vec2 scaledPos = ((Loc.xy + (Loc.zw * position.xy)) / ViewportSize) * 2.0 - 1.0;
        gl_Position =  vec4(scaledPos.x, scaledPos.y, position.z, 1.0);
    }
)";

// Scaling all four channels keeps a premultiplied colour premultiplied: (0.5, 0, 0, 0.5) at
// ExtraAlpha 0.5 becomes (0.25, 0, 0, 0.25).
const char* const SingleQuadRender::fragmentShaderSource = R"(#version 150 core
    in vec2 texcoord_from_vshader;
    out vec4 outColor;
    uniform sampler2D texSampler;
    uniform float ExtraAlpha;

    void main()
    {
        outColor = texture(texSampler, texcoord_from_vshader);
        outColor *= ExtraAlpha;
        //outColor.a *= ExtraAlpha; // use this for unpremul alpha
        //outColor.a = 1.0; // set with wireframe viewing
    }
)";

namespace
{
constexpr GLsizei infoLogCapacity = 512;

// Quad corners: positions (x, y, z), then texture coordinates (s, t); y runs
// from 0 down to −1 so that Loc.y is the quad's top edge.
constexpr float quadVertices[] = {
    0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f,
};
// The positions fill 48 bytes and the texture coordinates the next 32, so this size is also the
// byte offset at which the coordinates start.
constexpr GLsizeiptr positionBytes = 4 * 3 * sizeof (float);
constexpr GLsizeiptr texcoordBytes = 4 * 2 * sizeof (float);
// Corners 0 and 1 are the shared diagonal, top left to bottom right. Both triangles wind clockwise
// on screen for positive display sizes, which GL's default settings count as back-facing, so face
// culling would affect the quad.
constexpr GLuint quadIndices[] = { 0, 1, 2, 0, 3, 1 };

// GL counts the terminating null in the capacity but not in the returned length, so a longer log
// is cut to 511 characters.
std::string shaderInfoLog (GLuint shaderName)
{
    char text[infoLogCapacity] = {};
    GLsizei length = 0;
    glGetShaderInfoLog (shaderName, infoLogCapacity, &length, text);
    return std::string (text, static_cast<std::size_t> (length));
}

std::string programInfoLog (GLuint programName)
{
    char text[infoLogCapacity] = {};
    GLsizei length = 0;
    glGetProgramInfoLog (programName, infoLogCapacity, &length, text);
    return std::string (text, static_cast<std::size_t> (length));
}

/** A compiled shader object, or 0 with the reason in `error`. */
GLuint compileStage (GLenum stage, const char* source, const char* stageName, std::string& error)
{
    const GLuint name = glCreateShader (stage);
    glShaderSource (name, 1, &source, nullptr);
    glCompileShader (name);
    // Starting from GL_FALSE means a query that writes nothing is treated as a failed compile.
    GLint compiled = GL_FALSE;
    glGetShaderiv (name, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return name;

    // The log has to be read before the shader is deleted, since it goes with the shader.
    error = std::string ("the ") + stageName + " shader did not compile: " + shaderInfoLog (name);
    glDeleteShader (name);
    return 0;
}
} // namespace

namespace
{
/** The OpenGL context current on this thread, as GLX and EGL name it (both
    null when neither has one): the programs of one context serve every quad
    drawn in it. */
using ContextKey = std::pair<void*, void*>;

// Looks the two functions up at run time, so this code needs no link-time dependency on GLX or
// EGL. A function that is not loaded contributes null to the key.
ContextKey currentContext()
{
    using GetCurrent = void* (*)();
    static const auto glx = reinterpret_cast<GetCurrent> (dlsym (RTLD_DEFAULT, "glXGetCurrentContext"));
    static const auto egl = reinterpret_cast<GetCurrent> (dlsym (RTLD_DEFAULT, "eglGetCurrentContext"));
    return { glx != nullptr ? glx() : nullptr, egl != nullptr ? egl() : nullptr };
}

/** The quad shader of each context while a quad uses it. Every quad renderer
    of a context (the editor's, its sketch panel's) draws with the same
    program: Mesa keeps a megabyte of compiled state per program. */
std::shared_ptr<SingleQuadRender::Shader> sharedQuadShader()
{
    static std::mutex mutex;
    // Weak references let a program's lifetime depend on the quads alone; the map does not add to
    // the use count that releaseGLObjects tests.
    static std::map<ContextKey, std::weak_ptr<SingleQuadRender::Shader>> shaders;

    const auto key = currentContext();
    // Without an identifiable context there is no key to share under, so the quad gets a program
    // of its own.
    if (key == ContextKey {})
        return std::make_shared<SingleQuadRender::Shader> (SingleQuadRender::vertexShaderSource, SingleQuadRender::fragmentShaderSource);

    const std::lock_guard<std::mutex> lock (mutex);
    // Dropping expired entries keeps the map from growing as contexts come and go. It also clears
    // the empty entry that the lookup below leaves behind when the build throws.
    for (auto it = shaders.begin(); it != shaders.end();)
        it = it->second.expired() ? shaders.erase (it) : std::next (it);
    if (auto shader = shaders[key].lock(); shader != nullptr && shader->program != 0)
        return shader;
    auto shader = std::make_shared<SingleQuadRender::Shader> (SingleQuadRender::vertexShaderSource, SingleQuadRender::fragmentShaderSource);
    shaders[key] = shader;
    return shader;
}
} // namespace

SingleQuadRender::Shader::Shader (const char* vertexSource, const char* fragmentSource)
{
    cache.max_load_factor (1.0f);
    std::string error;
    const GLuint vertexShader = compileStage (GL_VERTEX_SHADER, vertexSource, "vertex", error);
    // The fragment stage is skipped after a vertex failure, so the error text names the first
    // stage that failed and a zero here covers both cases.
    const GLuint fragmentShader = vertexShader != 0 ? compileStage (GL_FRAGMENT_SHADER, fragmentSource, "fragment", error) : 0;
    if (fragmentShader == 0)
    {
        // Deleting shader 0 is silently ignored by GL, so this also suits a vertex failure.
        glDeleteShader (vertexShader);
        throw std::runtime_error ("SingleQuadRender: " + error);
    }

    program = glCreateProgram();
    glAttachShader (program, vertexShader);
    glAttachShader (program, fragmentShader);
    glLinkProgram (program);
    // Attached shaders are only marked for deletion; GL frees them together with the program, on
    // the failure path below as well.
    glDeleteShader (vertexShader);
    glDeleteShader (fragmentShader);

    GLint linked = GL_FALSE;
    glGetProgramiv (program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        error = "the shader program did not link: " + programInfoLog (program);
        glDeleteProgram (program);
        program = 0;
        throw std::runtime_error ("SingleQuadRender: " + error);
    }
}

// A missing uniform's −1 is cached too, and glUniform calls ignore that location.
int SingleQuadRender::Shader::uniformLocation (const char* name)
{
    const auto found = cache.find (name);
    if (found != cache.end())
        return found->second;

    const GLint location = glGetUniformLocation (program, name);
    cache.emplace (name, location);
    return location;
}

SingleQuadRender::SingleQuadRender()
{
    const auto* version = reinterpret_cast<const char*> (glGetString (GL_VERSION));
    const std::string unsupported = describeMissingQuadShaderSupport (version);
    if (! unsupported.empty())
        throw std::runtime_error ("SingleQuadRender: " + unsupported);

    // Must stay alive to the end of the constructor, as the code below rebinds all three.
    const GLStateGuard keepBindings { GL_VERTEX_ARRAY_BINDING, GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING };

    shader = sharedQuadShader();
    // The order must match the sequence of nextLocation calls in draw, which pairs values with
    // uniforms by position alone.
    const char* const uniformNames[] = { "Loc", "ViewportSize", "TextureOffset", "TextureScale", "ExtraAlpha" };
    for (std::size_t slot = 0; slot < std::size (uniformNames); ++slot)
        shader->locations[slot] = shader->uniformLocation (uniformNames[slot]);

    glGenBuffers (1, &indexBuffer);
    glGenBuffers (1, &vertexBuffer);
    glGenVertexArrays (1, &vertexArray);
    // Bound before the index buffer and the attribute setup, because the vertex array records
    // both; draw then needs to bind nothing else for geometry.
    glBindVertexArray (vertexArray);
    glBindBuffer (GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData (GL_ARRAY_BUFFER, sizeof (quadVertices), nullptr, GL_STATIC_DRAW);
    glBufferSubData (GL_ARRAY_BUFFER, 0, positionBytes, quadVertices);
    glBufferSubData (GL_ARRAY_BUFFER, positionBytes, texcoordBytes, quadVertices + 12);
    glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData (GL_ELEMENT_ARRAY_BUFFER, sizeof (quadIndices), quadIndices, GL_STATIC_DRAW);

    const GLint position = glGetAttribLocation (shader->program, "position");
    if (position >= 0)
    {
        glVertexAttribPointer (static_cast<GLuint> (position), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray (static_cast<GLuint> (position));

        const GLint texcoord = glGetAttribLocation (shader->program, "texcoord_in");
        if (texcoord >= 0)
        {
            glVertexAttribPointer (static_cast<GLuint> (texcoord), 2, GL_FLOAT, GL_FALSE, 0,
                                   reinterpret_cast<const void*> (static_cast<std::uintptr_t> (positionBytes)));
            glEnableVertexAttribArray (static_cast<GLuint> (texcoord));
        }
    }
}

void SingleQuadRender::draw (const NXFTexture& texture)
{
    if (shader == nullptr || shader->program == 0 || vertexArray == 0)
        return;

    // Has to precede the uniform calls, which act on the program in use.
    glUseProgram (shader->program);
    shader->cursor = 0;
    const auto nextLocation = [this] { return shader->locations[shader->cursor++]; };

    // Example: in a target 600 high with originY 0, a texture at y 100 and 50 high gets Loc.y 500.
    // Its top edge lands at 500 / 600 * 2 - 1 = 0.67 and its bottom at 450 / 600 * 2 - 1 = 0.5.
    const auto targetWidth = static_cast<float> (viewportWidth);
    const auto targetHeight = static_cast<float> (viewportHeight);
    // The second component turns the top edge (y down) into GL's bottom-up y.
    glUniform4f (nextLocation(), texture.x - originX, originY - texture.y + targetHeight, texture.displayWidth, texture.displayHeight);
    glUniform2f (nextLocation(), targetWidth, targetHeight);
    // Converts a texel offset to texture coordinates: sourceX 64 in a texture 256 wide shifts
    // sampling by 0.25.
    glUniform2f (nextLocation(), texture.sourceX / static_cast<float> (texture.width), texture.sourceY / static_cast<float> (texture.height));
    // A third component of 1 mirrors t to 1 - t, so 0.25 becomes 0.25 + 1 - 0.5 = 0.75; 0 leaves
    // it alone.
    glUniform3f (nextLocation(), 1.0f, 1.0f, texture.flipped ? 1.0f : 0.0f);
    glUniform1f (nextLocation(), texture.opacity);

    // The sampler uniform is not set here, so it keeps its initial value 0, which is this unit.
    glActiveTexture (GL_TEXTURE0);
    glBindTexture (GL_TEXTURE_2D, texture.id);

    GLint previousVertexArray = 0;
    glGetIntegerv (GL_VERTEX_ARRAY_BINDING, &previousVertexArray);
    glBindVertexArray (vertexArray);
    glDrawElements (GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray (static_cast<GLuint> (previousVertexArray));
}

void SingleQuadRender::releaseGLObjects()
{
    if (vertexArray != 0)
    {
        glDeleteVertexArrays (1, &vertexArray);
        vertexArray = 0;
    }
    if (vertexBuffer != 0)
    {
        glDeleteBuffers (1, &vertexBuffer);
        vertexBuffer = 0;
    }
    if (indexBuffer != 0)
    {
        glDeleteBuffers (1, &indexBuffer);
        indexBuffer = 0;
    }
    // Not part of the buffers' release, but a program left behind would outlive
    // the quads that use it: the last of them deletes it.
    if (shader != nullptr && shader.use_count() == 1 && shader->program != 0)
    {
        glDeleteProgram (shader->program);
        // Zero stops sharedQuadShader from handing out this object again.
        shader->program = 0;
        shader->cache.clear();
    }
    // Lowers the count for the quads that remain and makes later draws return early.
    shader.reset();
}

std::string describeMissingQuadShaderSupport (const char* versionText)
{
    if (versionText == nullptr)
        return "no OpenGL context is current";

    const std::string reported = std::string ("the context reports \"") + versionText + "\"";
    constexpr const char* needed = "the quad shader needs desktop OpenGL 3.2 or newer (GLSL 1.50); ";

    // Tested first because an ES text starts with letters and would otherwise be reported as
    // unreadable.
    if (std::strncmp (versionText, "OpenGL ES", 9) == 0)
        return needed + reported;

    // Desktop GL_VERSION texts start "<major>.<minor>", then vendor details.
    const char* const end = versionText + std::strlen (versionText);
    int major = 0, minor = 0;
    const auto majorEnd = std::from_chars (versionText, end, major);
    // The end check must come before the dereference. For "4.6.0 Vendor", major stops at the first
    // dot and minor reads 6, ignoring the rest.
    const bool readable = majorEnd.ec == std::errc() && majorEnd.ptr != end && *majorEnd.ptr == '.'
                          && std::from_chars (majorEnd.ptr + 1, end, minor).ec == std::errc();
    if (! readable)
        return needed + reported + ", which is not a version";
    // Pairs compare major first, so 4.0 passes although its minor is below 2, while 3.1 is
    // refused.
    if (std::make_pair (major, minor) < std::make_pair (3, 2))
        return needed + reported;
    return {};
}
