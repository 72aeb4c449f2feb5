#pragma once

#include "ui/render/OpenGL.h"

namespace juce
{
/** The scissor test's state and box as they were at construction, put back
    at destruction: a drawing step that scissors leaves the caller's scissor
    as it found it. Render thread, with a current context. */
class SavedScissor
{
public:
    SavedScissor()
    {
        wasEnabled = glIsEnabled (GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv (GL_SCISSOR_BOX, previousBox);
    }

    ~SavedScissor()
    {
        glScissor (previousBox[0], previousBox[1], previousBox[2], previousBox[3]);
        if (! wasEnabled)
            glDisable (GL_SCISSOR_TEST);
    }

    SavedScissor (const SavedScissor&) = delete;
    SavedScissor& operator= (const SavedScissor&) = delete;

private:
    bool wasEnabled = false;
    GLint previousBox[4] {};
};
} // namespace juce
