#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** How the text editor steps through and trims its text. Indices count
    Unicode code points, as the editor's caret and the paragraph queries do.

    A caret must never split what a reader sees as one character: an emoji
    built from several code points, a letter with combining marks, a pair of
    regional indicators. Those are grapheme clusters by ICU's definition
    (extended grapheme clusters of Unicode's text segmentation rules).

    Threading: pure functions, any thread. Allocate. */
namespace juce::TextEditUnits
{
/** Every grapheme boundary of `text` in code points, ascending: 0 first and
    the text's length last (just {0} for an empty text). */
std::vector<int> graphemeBoundaries (const String& text);

/** The nearest boundary at or before `index` (0 below the text). */
int boundaryAtOrBefore (const std::vector<int>& boundaries, int index);

/** The nearest boundary at or after `index` (the end beyond the text). */
int boundaryAtOrAfter (const std::vector<int>& boundaries, int index);

/** The boundary one whole character before `index` (0 at the start). */
int previousBoundary (const std::vector<int>& boundaries, int index);

/** The boundary one whole character after `index` (the end at the end). */
int nextBoundary (const std::vector<int>& boundaries, int index);

/** Whether the code point has Unicode's White_Space property: the C0 spaces
    U+0009..U+000D, the space, U+0085, the no-break spaces and the other
    Zs characters, and the line and paragraph separators. */
bool isUnicodeWhiteSpace (juce_wchar c) noexcept;

/** `text` with every byte that is not part of well-formed UTF-8 (a stray
    continuation byte, a cut sequence, an overlong form, a surrogate or a
    value above U+10FFFF) replaced by U+FFFD. JUCE keeps such bytes when it
    makes a String of outside bytes, and then reads them as the end of the
    text in some operations but not in others. */
String replaceInvalidUtf8 (const String& text);

/** `text` without leading and trailing Unicode white space; inner white space
    (line breaks included) stays. */
String trimUnicodeWhiteSpace (const String& text);
} // namespace juce::TextEditUnits
