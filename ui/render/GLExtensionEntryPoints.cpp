/*
 * Looks up two OpenGL functions at run time. Both go through one helper that keeps an entry
 * already set, so repeated calls do not replace a resolved pointer.
 */
#include "ui/render/GLExtensionEntryPoints.h"

#include "ui/render/OpenGL.h"

#include <dlfcn.h>

namespace
{
template <typename Function>
void resolve (Function& entry, void* globalSymbols, const char* name, Function linkedEntry)
{
    if (entry != nullptr)
        return;
    if (globalSymbols != nullptr)
        entry = reinterpret_cast<Function> (dlsym (globalSymbols, name));
    if (entry == nullptr)
        entry = linkedEntry;
}
} // namespace

void loadGLExtensionEntryPoints (GLExtensionEntryPoints& entryPoints)
{
    // A null path opens the running program itself. If that fails, the lookup is skipped and the
    // linked functions are used.
    static void* const globalSymbols = dlopen (nullptr, RTLD_LAZY);

    resolve (entryPoints.texImage2DMultisample, globalSymbols, "glTexImage2DMultisample",
             static_cast<GLExtensionEntryPoints::TexImage2DMultisample> (&glTexImage2DMultisample));
    resolve (entryPoints.blitFramebuffer, globalSymbols, "glBlitFramebuffer",
             static_cast<GLExtensionEntryPoints::BlitFramebuffer> (&glBlitFramebuffer));
}
