#pragma once

#include <initializer_list>
#include <map>

/** Saves OpenGL bindings (glGetIntegerv queries) and binds them again.

    Five queries are restored: GL_TEXTURE_BINDING_2D, GL_VERTEX_ARRAY_BINDING,
    GL_ARRAY_BUFFER_BINDING, GL_ELEMENT_ARRAY_BUFFER_BINDING and
    GL_FRAMEBUFFER_BINDING; any other query is saved but not restored. Entries
    are restored in ascending order of the query's value, which binds a saved
    vertex array before the element buffer that belongs to it.

    Threading: render thread, context current. */
class GLStateGuard
{
public:
    using Query = unsigned int; // a GLenum binding query

    /** Inactive and empty: saves and restores only when told to. */
    GLStateGuard() = default;

    /** Active: captures `queries` now and restores them when destroyed. */
    GLStateGuard (std::initializer_list<Query> queries);

    GLStateGuard (const GLStateGuard&) = delete;
    GLStateGuard& operator= (const GLStateGuard&) = delete;
    ~GLStateGuard();

    /** Forgets what was saved, then saves the current value of each query (a
        query listed twice keeps its last value). */
    void capture (std::initializer_list<Query> queries);

    /** Binds every restorable saved value again; `saved` is kept. */
    void restore() const;

    void clear() noexcept { saved.clear(); }
    bool isEmpty() const noexcept { return saved.empty(); }

private:
    bool active = false;
    std::map<Query, int> saved;
};
