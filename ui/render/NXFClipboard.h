#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{
/** Where the editor puts plain text for the user to paste elsewhere (the
    settings address, the diagnostics report) and reads text back from.

    JUCE's SystemClipboard on Linux talks to the X server and needs a display,
    so the editor reaches the clipboard only through this interface: it holds
    the system one, and tests put one of their own in its place.

    Threading: message thread. */
class NXFClipboard
{
public:
    virtual ~NXFClipboard() = default;

    /** Replaces the clipboard's content with text. */
    virtual void copyTextToClipboard (const String& text) = 0;

    /** The clipboard's text; empty when it holds none. */
    virtual String getTextFromClipboard() = 0;

    /** JUCE's SystemClipboard. Allocates. */
    static std::shared_ptr<NXFClipboard> system();
};
} // namespace juce
