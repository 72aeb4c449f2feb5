#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** Reading a value that a person typed into a focused control.

    The entry text is kept a prefix of something the control can parse: each
    typed character is checked against the entry mode's pattern before it is
    taken. A commit turns the text into a plain value: numbers (with a "k"
    thousands suffix), ratios, tempo-synced note lengths (1/8, 1/4t, 1/4d) and
    note names with an octave (A4, C#-1, Bb) which become frequencies.

    Numbers are read in the "C" locale whatever the process locale. A value
    that is not finite (a ratio over zero, digits beyond the float range) is
    no value; a finite one is limited to the parameter's range, so the step
    grid always receives a value it can snap.

    Entry modes: 0 none, 1 number, 2 choice by number, 3 number or note name,
    4 ratio. Text is UTF-8. Pure functions; any thread. The patterns are
    compiled once per process. */
namespace TypedEntry
{
enum EntryMode : std::int32_t
{
    noEntry = 0,
    number = 1,
    choiceNumber = 2,
    numberOrNote = 3,
    ratio = 4
};

/** The value class of the parameter as the tempo path reads it. */
enum class LengthUnit
{
    seconds,     // the parameter holds seconds (and every other class)
    milliseconds,
    hertz        // one over the period
};

/** True when the whole text matches the pattern of the mode; modes 0 and 2
    have no pattern and match nothing. */
bool matchesPattern (std::int32_t entryMode, bool tempoSynced, std::string_view text);

/** What a control does with one typed character (apart from the "`" and
    tap-tempo keys, and the digits of mode 2, which the control handles). */
struct CharacterResult
{
    bool consumed = false;
    bool textChanged = false;
};

/** Appends c to entry when the result still matches the mode's pattern. A
    rejected character is swallowed during an entry and passed on otherwise;
    white space never starts one. */
CharacterResult typeCharacter (std::string& entry, char32_t c, std::int32_t entryMode, bool tempoSynced);

/** Drops the last character (a whole UTF-8 sequence) in modes 1, 3 and 4;
    false when there is nothing to drop or the mode keeps no text. */
bool deleteLastCharacter (std::string& entry, std::int32_t entryMode);

/** What a commit in modes 1, 3 and 4 needs to know about the parameter. */
struct ValueContext
{
    float minimum = 0.0f;
    float maximum = 1.0f;
    LengthUnit lengthUnit = LengthUnit::seconds;
    bool tempoSynced = false;
    std::optional<double> hostTempoBpm;        // empty while the host tempo is not valid
    std::vector<std::string> valueRegexes;     // one per choice value; matched first
    std::vector<float> choiceValues;           // sorted plain values of the choices
};

/** The plain value that a committed entry of mode 1, 3 or 4 names, limited to
    the parameter's range and not yet snapped to its grid; empty when the text
    names no value. */
std::optional<float> valueForEntry (std::string_view entry, const ValueContext& context);

/** The MIDI note of a note name ("A4" 69, "C#-1" 1, "Bb" 70, "c11" 60: an
    octave outside -1..10 keeps octave 4); empty for text that is no note name
    or a note outside 0..143. */
std::optional<int> noteForName (std::string_view name);

/** The frequency of a MIDI note, A4 = 440 Hz. */
double frequencyForNote (int note);

/** The number of choices that typing can name: the position after the last
    choice that is not excluded (0 without choices). */
std::size_t namableChoiceCount (const std::vector<bool>& choiceExcluded, std::size_t numChoices);

/** Whether choice digits wait for a pause (10 or more choices, or a
    continuous parameter without choices) instead of committing at once. */
bool buffersChoiceDigits (std::size_t namableChoices, bool hasChoices, bool continuous);

/** What a commit in mode 2 needs: the parameter's range, its snapping to the
    fine grid and which plain values it allows now. */
struct ChoiceContext
{
    float minimum = 0.0f;
    float maximum = 1.0f;
    std::function<float (float)> snap;         // plain value to the fine grid
    std::function<bool (float)> isAllowed;
};

/** The plain value of the choice whose number (counting from 1) the entry
    starts with, moved to the nearest allowed value (the upper one on a tie);
    empty when the text holds no number or nothing is allowed. */
std::optional<float> choiceForEntry (std::string_view entry, const ChoiceContext& context);

/** Reads a number as strtod does in the "C" locale: leading blanks, then the
    longest number; 0 when none is found, infinite beyond the double range. */
double readLeadingNumber (std::string_view text);
} // namespace TypedEntry
