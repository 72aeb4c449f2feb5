#pragma once

#include "ui/render/NXFTexture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

/** Draws one texture as a screen-aligned quad into the current render target,
    with the built-in shader. The quad covers, in the target's pixels, x from
    texture.x − originX and y from texture.y − originY (y down), over the
    texture's display size. The caller sets blending (premultiplied textures
    want GL_ONE, GL_ONE_MINUS_SRC_ALPHA).

    Threading: render thread, context current. No destructor here calls OpenGL;
    `releaseGLObjects` deletes the names. */
class SingleQuadRender
{
public:
    /** A linked GLSL program with a cache of its uniform locations. */
    class Shader
    {
    public:
        /** Compiles both stages and links them. Throws std::runtime_error naming
            the stage that failed, with the start of its info log (at most 512
            characters); nothing it made is left behind. */
        Shader (const char* vertexSource, const char* fragmentSource);

        /** The location of a uniform, −1 when the program has none; asked of
            OpenGL once per name. */
        int uniformLocation (const char* name);

        unsigned int program = 0;
        std::uint32_t cursor = 0;           // next slot of `locations` that draw sets
        std::array<int, 16> locations {};   // 0..4: Loc, ViewportSize, TextureOffset, TextureScale, ExtraAlpha
        std::unordered_map<std::string, int> cache;
    };

    /** The built-in sources. Written for GLSL 1.50, the language of the OpenGL
        3.2 core context the editor asks for. */
    static const char* const vertexShaderSource;
    static const char* const fragmentShaderSource;

    /** Builds the shader, the quad's buffers and its vertex array; the vertex
        array and buffer bindings are left as they were. Throws
        std::runtime_error when the current context cannot run the shader (see
        describeMissingQuadShaderSupport) or the shader fails to build. */
    SingleQuadRender();

    SingleQuadRender (const SingleQuadRender&) = delete;
    SingleQuadRender& operator= (const SingleQuadRender&) = delete;

    /** Draws `texture` into the current target; leaves the program in use and
        the texture bound to unit 0, the vertex array binding as it was. Draws
        nothing once the GL objects are released. */
    void draw (const NXFTexture& texture);

    /** Deletes the vertex array, both buffers and the program; a second call
        finds nothing left. */
    void releaseGLObjects();

    unsigned int vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    std::uint32_t viewportWidth = 0, viewportHeight = 0; // size of the current target
    std::shared_ptr<Shader> shader;
    float scale = 1.0f;                  // the editor keeps it at display scale × UI scale
    float originX = 0.0f, originY = 0.0f; // area origin of the current target
};

/** Why a context whose GL_VERSION text is `versionText` cannot run the quad
    shader (desktop OpenGL 3.2 or newer is needed), or an empty text when it
    can. A null text means no context is current. */
std::string describeMissingQuadShaderSupport (const char* versionText);
