#pragma once

// The OpenGL declarations for this folder's .cpp files only. Public headers
// stay free of them: the editor's files include JUCE's own GL declarations,
// which must not meet the system's. The core-profile header declares every
// entry point up to 4.6; GLVND's libOpenGL exports them and forwards each call
// to the context current on the calling thread, whoever made it (GLX or EGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
