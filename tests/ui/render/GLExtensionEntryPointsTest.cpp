/*
 * Checks that loadGLExtensionEntryPoints fills empty entries with the functions the process itself
 * exports and leaves an entry that is already set alone.
 */
#include "ui/render/GLExtensionEntryPoints.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
void standInBlit (int, int, int, int, int, int, int, int, unsigned int, unsigned int) {}

TEST (GLExtensionEntryPoints, BothAreFoundAmongTheProcessSymbols)
{
    GLExtensionEntryPoints entryPoints;
    loadGLExtensionEntryPoints (entryPoints);
    EXPECT_NE (entryPoints.texImage2DMultisample, nullptr);
    EXPECT_NE (entryPoints.blitFramebuffer, nullptr);

    // A null name opens the program itself with the libraries loaded with it, giving an
    // independent lookup to compare against.
    void* const globalSymbols = dlopen (nullptr, RTLD_LAZY);
    EXPECT_EQ (reinterpret_cast<void*> (entryPoints.texImage2DMultisample), dlsym (globalSymbols, "glTexImage2DMultisample"));
    EXPECT_EQ (reinterpret_cast<void*> (entryPoints.blitFramebuffer), dlsym (globalSymbols, "glBlitFramebuffer"));
}

TEST (GLExtensionEntryPoints, AnEntryAlreadySetIsKept)
{
    GLExtensionEntryPoints entryPoints;
    entryPoints.blitFramebuffer = &standInBlit;
    loadGLExtensionEntryPoints (entryPoints);
    EXPECT_EQ (entryPoints.blitFramebuffer, &standInBlit);
    EXPECT_NE (entryPoints.texImage2DMultisample, nullptr);
}
} // namespace
