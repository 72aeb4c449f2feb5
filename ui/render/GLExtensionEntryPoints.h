#pragma once

/** Two entry points that the platform's GL library did not export at link
    time where the product first ran, looked up at run time instead. The
    signatures are those of glTexImage2DMultisample and glBlitFramebuffer in
    plain C types (GLenum, GLbitfield: unsigned int; GLsizei, GLint: int;
    GLboolean: unsigned char). */
struct GLExtensionEntryPoints
{
    using TexImage2DMultisample = void (*) (unsigned int target, int samples, unsigned int internalFormat, int width, int height,
                                            unsigned char fixedSampleLocations);
    using BlitFramebuffer = void (*) (int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1,
                                      unsigned int mask, unsigned int filter);

    TexImage2DMultisample texImage2DMultisample = nullptr;
    BlitFramebuffer blitFramebuffer = nullptr;
};

/** Fills each entry of `entryPoints` that is still null: first from the
    process's global symbols (dlsym), else from the GL library this code was
    linked against, which a host that loads the plug-in privately keeps out of
    the global scope. An entry that neither has stays null.
    Threading: any thread; the global handle is opened once per process. */
void loadGLExtensionEntryPoints (GLExtensionEntryPoints& entryPoints);
