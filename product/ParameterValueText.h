#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/** The texts of parameter values, and values read back from such texts,
    driven by the parameter's descriptor: value labels, special values shown as
    words, the printf-style format, the unit, the value class, with the number
    of decimals taken from the parameter's resolution where the format leaves
    it open. Plain C++ over the product tables, so the framework (which hands
    these to the host and the controls as JUCE strings) and the command-line
    tools print the same texts.

    Numbers are printed and read in the "C" locale whatever the process locale:
    a point for decimals, no grouping. Texts are UTF-8.

    Threading: pure functions over the constant tables; any thread. They
    allocate (strings), so never on the audio thread. */
namespace ParameterValueText
{
/** A value's text and whether it is the word of a special value ("-Inf",
    "Off", "Mono"), which takes no unit. */
struct Formatted
{
    std::string text;
    bool isSpecialValue = false;
};

/** The language code of an editor language index ("en", "ko", ... "none");
    an empty text for an index without one. */
const char* languageCode (int language) noexcept;

/** The text of a plain value, without unit. The first rule that applies wins:
    localised labels of the language, value labels (the value truncated toward
    zero picks the label), special values within 0.01, kHz with two decimals
    below 10 kHz and one from 10 kHz for logarithmic frequencies from 1000 Hz,
    decimals from the resolution at the minimum (format kind 7), and otherwise
    the descriptor's format, with a leading "+" only for values above 0,
    decimals adapted below magnitude 10 on bipolar parameters, seconds from
    1000 ms, and a bare number for a compact zero. keepSingleLabel keeps the
    one label of a single-label parameter instead of "On"/"Off"; fullText
    false asks for the compact form.

    Throws std::out_of_range for an index above 32 ("array::at") and for a
    label value outside the labels (below 0, at or past their count, or not a
    number). */
Formatted format (std::uint32_t index, float value, bool keepSingleLabel, int language, bool fullText);

/** The unit that follows a value's text: none after a special value's word,
    "kHz" and "s" where the value is shown in thousands, none after a long
    compact number, else the descriptor's unit (or none). Throws
    std::out_of_range for an index above 32. */
std::string unit (std::uint32_t index, float value, bool fullText);

/** The host's text of a plain value as the parameter holds it (already
    quantised): the text, a blank and the unit when there is one, in
    parentheses when the value is one the parameter excludes. Negative zero is
    shown as 0. Throws like format(). */
std::string hostText (std::uint32_t index, float plainValue);

/** Reads back a plain value from a text such as hostText() writes it or a
    person types it: a value label or a special value's word (compared without
    regard to case), or a number in the "C" locale followed by anything, where
    a "k" after the number of a frequency means thousands ("1.23 kHz" is 1230).
    Blanks around the text and an enclosing pair of parentheses are ignored.
    The result is limited to the parameter's range. Nothing when the text
    holds no usable number (empty, only words, not finite, out of double's
    range). Throws std::out_of_range for an index above 32. */
std::optional<float> parse (std::uint32_t index, std::string_view text);
} // namespace ParameterValueText
