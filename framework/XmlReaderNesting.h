#pragma once

#include <string_view>

/** How deep JUCE's XML reader (juce::XmlDocument, as juce::parseXML runs it)
    would recurse on a text, found without recursing and without JUCE.

    That reader calls itself once per level of nested elements and has no
    limit of its own, so a saved state of a few kilobytes nested thousands of
    levels deep overflows the stack of the thread that restores it. This walk
    follows the reader's own way through the text (JUCE 7.0.5's XmlDocument:
    how it skips blanks, comments and processing instructions, reads tags,
    quoted values, character references and text, and goes on after a fault),
    counting levels instead of recursing, so that it finds the depth the
    reader reaches even in text that is not well formed.

    Some texts make the reader's way depend on more than the bytes, and those
    are reported instead of walked: a document type declaration (its entities
    expand into elements the bytes do not show), a reference whose name
    starts with "<" (the reader parses it as elements), a character reference
    cut off by the end of the text (the reader steps past the end), a
    character outside printable ASCII where the reader tells blanks and names
    apart (it asks the C library's locale there), and a processing
    instruction followed by a text inside an element (the reader never gets
    past it: it hangs). No state the plug-in writes holds any of them.

    Threading: a pure function of the text; any thread. Never allocates. */
struct XmlReaderNesting
{
    int deepest = 0;                     // levels of elements the reader enters; the root element is level 1
    const char* unpredictable = nullptr; // why the reader's way cannot be told from the bytes, in words; or nullptr

    /** Walks `text` up to its first NUL (where the reader's string ends). The
        walk stops as soon as it passes `stopAbove` levels (deepest is then
        stopAbove + 1). */
    static XmlReaderNesting of (std::string_view text, int stopAbove) noexcept;
};
