/*
 * Records OpenGL bindings in a map from query to value and replays them through the matching bind
 * calls. The constructor that takes queries also arranges the replay on destruction; a
 * default-constructed guard leaves both steps to its owner.
 */
#include "ui/render/GLStateGuard.h"

#include "ui/render/OpenGL.h"

GLStateGuard::GLStateGuard (std::initializer_list<Query> queries) : active (true)
{
    capture (queries);
}

GLStateGuard::~GLStateGuard()
{
    if (active)
        restore();
}

void GLStateGuard::capture (std::initializer_list<Query> queries)
{
    saved.clear();
    for (const Query query : queries)
    {
        GLint value = 0;
        glGetIntegerv (query, &value);
        saved[query] = value;
    }
}

void GLStateGuard::restore() const
{
    for (const auto& [query, value] : saved)
    {
        // Names are read as signed integers but bound as unsigned ones. A saved zero is replayed
        // too, which unbinds whatever was bound since.
        const auto name = static_cast<GLuint> (value);
        switch (query)
        {
            case GL_TEXTURE_BINDING_2D: glBindTexture (GL_TEXTURE_2D, name); break;
            case GL_VERTEX_ARRAY_BINDING: glBindVertexArray (name); break;
            case GL_ARRAY_BUFFER_BINDING: glBindBuffer (GL_ARRAY_BUFFER, name); break;
            case GL_ELEMENT_ARRAY_BUFFER_BINDING: glBindBuffer (GL_ELEMENT_ARRAY_BUFFER, name); break;
            case GL_FRAMEBUFFER_BINDING: glBindFramebuffer (GL_FRAMEBUFFER, name); break;
            default: break;
        }
    }
}
