/*
 * Turns text that a person types into a focused control into a plain parameter value. While typing
 * goes on, the caller's string is edited one character at a time, and a character stays only if
 * the whole text still fits the regex of the entry mode. A commit then goes one of two ways:
 * valueForEntry tries the parameter's own regexes, then notes, ratios, synced lengths and plain
 * numbers, while choiceForEntry reads a choice number and looks for an allowed value near it. Both
 * return an empty optional when the text names nothing usable. Apart from the compiled patterns
 * and one locale object, nothing is kept between calls.
 */
#include "ui/controls/TypedEntry.h"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <regex>

namespace TypedEntry
{
namespace
{
const std::regex& numberPattern()
{
    // Every part is optional, so unfinished entries such as "-" or "2." pass while the person is
    // still typing. The suffix ends the text: after "2k" no further digit is taken.
    static const std::regex pattern (R"(^\-?\d*\.?\d*[Kk]?$)", std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

const std::regex& tempoSyncedNumberPattern()
{
    // There is room for one separator, a point or a slash: "1/8t" and "1.5" match, "1.5/4" does
    // not.
    static const std::regex pattern (R"(^\-?\d*[\.\/]?\d*[KkTtDd]?$)", std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

const std::regex& numberOrNotePattern()
{
    // A text that begins with a letter can only follow the note branch, where "A", "A#", "A#-" and
    // "A#-1" match in turn.
    static const std::regex pattern (R"(^\-?\d*\.?\d*[Kk]?$|^[A-Ga-g][#b]?\-?\d*$)", std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

const std::regex& ratioPattern()
{
    static const std::regex pattern (R"(^\d*\/?\d*$)", std::regex::ECMAScript | std::regex::optimize);
    return pattern;
}

const std::regex* patternFor (std::int32_t entryMode, bool tempoSynced)
{
    switch (entryMode)
    {
        case number: return tempoSynced ? &tempoSyncedNumberPattern() : &numberPattern();
        case numberOrNote: return &numberOrNotePattern();
        case ratio: return &ratioPattern();
        default: return nullptr;
    }
}

bool isWhiteSpace (char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// U+00E9, for example, takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29 gives A9.
void appendUtf8 (std::string& text, char32_t c)
{
    if (c < 0x80)
        text += static_cast<char> (c);
    else if (c < 0x800)
    {
        text += static_cast<char> (0xC0 | (c >> 6));
        text += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        text += static_cast<char> (0xE0 | (c >> 12));
        text += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char> (0x80 | (c & 0x3F));
    }
    else
    {
        text += static_cast<char> (0xF0 | ((c >> 18) & 0x07));
        text += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char> (0x80 | (c & 0x3F));
    }
}

// A plain comparison is used because std::isdigit is undefined for the negative char values that
// UTF-8 bytes can have.
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool containsDigit (std::string_view text)
{
    return std::any_of (text.begin(), text.end(), isDigit);
}

// The result is a view into the caller's text, which must outlive it. Only ASCII blanks are
// removed.
std::string_view trimmed (std::string_view text)
{
    const auto blank = [] (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (! text.empty() && blank (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && blank (text.back()))
        text.remove_suffix (1);
    return text;
}

/** Splits at "/", except inside double quotes. */
std::vector<std::string_view> splitAtSlashes (std::string_view text)
{
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '"')
            quoted = ! quoted;
        else if (text[i] == '/' && ! quoted)
        {
            parts.push_back (text.substr (start, i - start));
            start = i + 1;
        }
    }
    // The rest counts as a part even when empty, so "1/" gives "1" and "", and the result has at
    // least one element.
    parts.push_back (text.substr (start));
    return parts;
}

bool endsWithLetter (std::string_view text, char lowerCase)
{
    return ! text.empty() && (text.back() == lowerCase || text.back() == lowerCase - 'a' + 'A');
}

// b still carries the suffix: for "1/4t" it is "4t", which reads as 4 and ends in t. The caller
// has already checked that tempoBpm is finite and above zero.
std::optional<double> tempoSyncedLength (std::string_view a, std::string_view b, double tempoBpm, LengthUnit unit)
{
    double beats = readLeadingNumber (a) / readLeadingNumber (b);
    if (endsWithLetter (b, 't'))
        beats *= 2.0 / 3.0;
    else if (endsWithLetter (b, 'd'))
        beats *= 1.5;
    // The fraction is of a whole note, which lasts 240 / tempo seconds. At 120 BPM, 1/4 gives 0.25
    // * 240 / 120 = 0.5 s (500 ms or 2 Hz) and 1/4d gives 0.75 s.
    const double seconds = beats * 240.0 / tempoBpm;
    if (! std::isfinite (seconds))
        return std::nullopt;
    switch (unit)
    {
        case LengthUnit::milliseconds: return seconds * 1000.0;
        case LengthUnit::hertz:
            // "0/4" is a length of zero, which has no frequency; in the other units it stays a
            // valid 0.
            if (! (seconds > 0.0))
                return std::nullopt;
            return 1.0 / seconds;
        case LengthUnit::seconds: break;
    }
    return seconds;
}

// The whole entry has to match, outer blanks included, since it arrives untrimmed. The pattern is
// compiled anew on each call.
bool matchesValueRegex (const std::string& pattern, std::string_view entry)
{
    try
    {
        const std::regex regex (pattern, std::regex::ECMAScript);
        return std::regex_match (entry.begin(), entry.end(), regex);
    }
    catch (const std::regex_error&)
    {
        return false; // a broken pattern names nothing
    }
}

/** The raw value of the text, before the choice list and the range apply. */
std::optional<double> rawValue (std::string_view entry, const ValueContext& context)
{
    const std::string_view text = trimmed (entry);
    // The note test comes before the digit test because "Bb" is a complete note without any digit.
    if (! text.empty() && std::string_view ("ABCDEFGabcdefg").find (text.front()) != std::string_view::npos)
    {
        const auto note = noteForName (text);
        if (! note)
            return std::nullopt;
        return frequencyForNote (*note);
    }
    // Without this check "-" or "k" would read as 0 and be committed as a value.
    if (! containsDigit (text))
        return std::nullopt;
    if (text.find ('/') != std::string_view::npos)
    {
        const auto parts = splitAtSlashes (text);
        // "1/2/3" has three parts and counts as its leading number, 1.
        if (parts.size() != 2)
            return readLeadingNumber (text);
        const bool tempoUsable = context.hostTempoBpm && std::isfinite (*context.hostTempoBpm) && *context.hostTempoBpm > 0.0;
        if (context.tempoSynced && tempoUsable)
            return tempoSyncedLength (parts[0], parts[1], *context.hostTempoBpm, context.lengthUnit);
        // Without a usable tempo "1/4t" is the plain ratio 0.25, as the number reader stops at the
        // suffix. A zero divisor gives a result that valueForEntry rejects as not finite.
        return readLeadingNumber (parts[0]) / readLeadingNumber (parts[1]);
    }
    const auto k = text.find_first_of ("kK");
    if (k != std::string_view::npos)
        return readLeadingNumber (text.substr (0, k)) * 1000.0;
    return readLeadingNumber (text);
}

// Returns the index of the nearest choice, or a range limit for values outside the list, which
// must be sorted and not empty. With choices 10, 20 and 40, the value 28 is 18, 8 and 12 away and
// gives 1; 30 is a tie and also gives 1, because only a strictly smaller distance replaces the
// earlier index.
double toChoice (double value, const ValueContext& context)
{
    const auto& choices = context.choiceValues;
    if (value < choices.front())
        return context.minimum;
    if (value > choices.back())
        return context.maximum;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < choices.size(); ++i)
        if (std::abs (choices[i] - value) < std::abs (choices[nearest] - value))
            nearest = i;
    return static_cast<double> (nearest);
}

/** The value as the parameter stores it: a float inside its range. A value a
    float cannot hold counts as infinite. */
std::optional<float> limitToRange (double value, float minimum, float maximum)
{
    // The size is tested before the cast, since converting a double beyond the float range is
    // undefined.
    if (! std::isfinite (value) || std::abs (value) > static_cast<double> (FLT_MAX))
        return std::nullopt;
    return std::clamp (static_cast<float> (value), minimum, maximum);
}
} // namespace

bool matchesPattern (std::int32_t entryMode, bool tempoSynced, std::string_view text)
{
    const std::regex* pattern = patternFor (entryMode, tempoSynced);
    return pattern != nullptr && std::regex_match (text.begin(), text.end(), *pattern);
}

CharacterResult typeCharacter (std::string& entry, char32_t c, std::int32_t entryMode, bool tempoSynced)
{
    const bool entryWasEmpty = entry.empty();
    if (entryWasEmpty && isWhiteSpace (c))
        return {};
    // Working on a copy leaves the entry untouched when the pattern rejects the character.
    std::string candidate = entry;
    appendUtf8 (candidate, c);
    if (matchesPattern (entryMode, tempoSynced, candidate))
    {
        entry = std::move (candidate);
        return { true, true };
    }
    return { ! entryWasEmpty, false };
}

bool deleteLastCharacter (std::string& entry, std::int32_t entryMode)
{
    if (entry.empty() || ! (entryMode == number || entryMode == numberOrNote || entryMode == ratio))
        return false;
    // UTF-8 continuation bytes have the form 10xxxxxx, so this walks back to the byte that starts
    // the last character.
    std::size_t end = entry.size() - 1;
    while (end > 0 && (static_cast<unsigned char> (entry[end]) & 0xC0) == 0x80)
        --end;
    entry.erase (end);
    return true;
}

std::optional<float> valueForEntry (std::string_view entry, const ValueContext& context)
{
    // The index of the first matching regex is itself the value, so the choice list is not
    // consulted for it.
    for (std::size_t i = 0; i < context.valueRegexes.size(); ++i)
        if (matchesValueRegex (context.valueRegexes[i], entry))
            return limitToRange (static_cast<double> (i), context.minimum, context.maximum);

    auto value = rawValue (entry, context);
    // Infinity must be dropped before toChoice, which would turn it into the range maximum.
    if (! value || ! std::isfinite (*value))
        return std::nullopt;
    if (! context.choiceValues.empty())
        value = toChoice (*value, context);
    return limitToRange (*value, context.minimum, context.maximum);
}

std::optional<int> noteForName (std::string_view name)
{
    static constexpr std::string_view letters = "CDEFGAB";
    // These are the notes of octave 4, in the order of the letters above.
    static constexpr int baseNotes[] = { 60, 62, 64, 65, 67, 69, 71 };
    if (name.empty())
        return std::nullopt;
    const char upper = (name.front() >= 'a' && name.front() <= 'z') ? static_cast<char> (name.front() - 'a' + 'A') : name.front();
    const auto letter = letters.find (upper);
    if (letter == std::string_view::npos)
        return std::nullopt;

    int note = baseNotes[letter];
    if (name.find ('#') == 1)
        ++note;
    else if (name.find ('b') == 1)
        --note; // only a second character: "bb" is B natural followed by junk

    if (! containsDigit (name))
        return note;
    // The octave is the trailing integer; a run of digits too long to be an
    // octave is treated as one outside the range, which keeps octave 4.
    std::size_t start = name.size();
    while (start > 0 && isDigit (name[start - 1]))
        --start;
    long long octave = 0;
    // Stopping once the octave exceeds 1000 keeps a long run of digits from overflowing.
    for (std::size_t i = start; i < name.size() && octave <= 1000; ++i)
        octave = octave * 10 + (name[i] - '0');
    if (start > 0 && start < name.size() && name[start - 1] == '-')
        octave = -octave;
    if (octave < -1 || octave > 10)
        return note;
    // The base notes already contain octave 4, hence the 48: "A5" gives 69 + 60 - 48 = 81.
    note += 12 * static_cast<int> (octave) - 48;
    // An accidental can leave the range at either end: "Cb-1" gives 59 - 12 - 48 = -1 and "B#10"
    // gives 72 + 120 - 48 = 144.
    if (note < 0 || note >= 144)
        return std::nullopt;
    return note;
}

double frequencyForNote (int note)
{
    // The factor is the twelfth root of two, one semitone. Note 81 lies 12 semitones above 69 and
    // gives 880 Hz.
    return 440.0 * std::pow (1.0594630943592953, note - 69);
}

// Scans from the end, so excluded choices in the middle still count: with the third and fifth of
// five excluded the result is 4. Positions beyond the vector count as not excluded.
std::size_t namableChoiceCount (const std::vector<bool>& choiceExcluded, std::size_t numChoices)
{
    for (std::size_t i = numChoices; i > 0; --i)
        if (i - 1 >= choiceExcluded.size() || ! choiceExcluded[i - 1])
            return i;
    return 0;
}

bool buffersChoiceDigits (std::size_t namableChoices, bool hasChoices, bool continuous)
{
    // Up to nine choices, one digit settles the matter; from ten on, "1" may be the start of "10".
    return namableChoices >= 10 || (! hasChoices && continuous);
}

std::optional<float> choiceForEntry (std::string_view entry, const ChoiceContext& context)
{
    if (! containsDigit (entry))
        return std::nullopt;
    // Choice numbers start at 1 and values at 0, so "3" gives 2; "0" is raised to 0 instead of
    // becoming -1.
    const auto first = limitToRange (std::max (readLeadingNumber (entry) - 1.0, 0.0), context.minimum, context.maximum);
    if (! first)
        return std::nullopt;
    // An empty snap is allowed here, but isAllowed is called unchecked and must be set.
    const float u = context.snap ? context.snap (*first) : *first;
    if (context.isAllowed (u))
        return u;

    std::optional<float> below, above;
    for (float d = u; d > context.minimum && d - 1.0f != d;)
    {
        d -= 1.0f;
        if (context.isAllowed (d))
        {
            below = d;
            break;
        }
    }
    // The second condition ends the search where floats are too coarse to move by one: 16777216 +
    // 1.0f rounds back to 16777216 and would loop forever.
    for (float d = u; d < context.maximum && d + 1.0f != d;)
    {
        d += 1.0f;
        if (context.isAllowed (d))
        {
            above = d;
            break;
        }
    }
    // With u at 4, below at 2 and above at 5, the distances are 2 and 1, so 5 wins.
    if (below && above)
        return (u - *below < *above - u) ? below : above;
    return below ? below : above;
}

double readLeadingNumber (std::string_view text)
{
    // Created on first use and kept for the life of the process, so "1.5" reads the same where the
    // process locale has a decimal comma.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    // strtod_l needs a terminating zero, which a string_view does not promise.
    const std::string copy (text);
    return strtod_l (copy.c_str(), nullptr, cLocale);
}
} // namespace TypedEntry
