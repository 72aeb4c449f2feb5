#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/** Whether bytes are one JSON text as RFC 8259 defines it (UTF-8, optional
    blanks around one value, a UTF-8 byte-order mark allowed at the start),
    whatever the values hold: numbers of any size, escapes of lone
    surrogates, nesting of any depth. That is more than the JSON library
    reads (it refuses a number beyond the range of a double, a lone
    surrogate, and the stores refuse deep nesting), so a shared file whose
    values another program wrote can be told from one that is damaged.
    Counts instead of recursing, so no text is too deep for it.
    Any thread; never throws; allocates only the stack of open brackets. */
bool isJsonText (std::string_view bytes);

/** Offset just past the JSON number that starts at `start` (RFC 8259's
    grammar: no leading zeros, no lone point, an exponent with digits), or
    std::string_view::npos when none starts there. Reads no byte beyond the
    text. Any thread; never throws. */
std::size_t jsonNumberEnd (std::string_view bytes, std::size_t start) noexcept;

/** Offset of the first byte at or after `at` that is no JSON blank (space,
    tab, line feed, carriage return), or the text's size. */
std::size_t jsonSkipBlanks (std::string_view bytes, std::size_t at) noexcept;

/** Where the one value of a JSON text starts: past a UTF-8 byte-order mark
    and the blanks before it. */
std::size_t jsonTextValueStart (std::string_view bytes) noexcept;

/** Offset just past the JSON value that starts at `start`, or
    std::string_view::npos when it does not end within the bytes. Strings are
    passed over by their escapes and brackets counted, not recursed into, so
    no text is too deep for it; what lies inside the value is not checked,
    and no byte beyond the text is read, so it serves texts cut off or
    altered as well as checked ones. Any thread; never throws. */
std::size_t jsonValueEnd (std::string_view bytes, std::size_t start) noexcept;

/** Where one value lies in a JSON text: from its first byte to just past its last. */
struct JsonValueSpan
{
    std::size_t start = 0, end = 0;
};

/** The elements of the array whose bracket is at `start`, in order, as far
    as they can be told apart, as jsonObjectMembers reads members. Any thread;
    never throws but for allocation failure. */
std::vector<JsonValueSpan> jsonArrayElements (std::string_view bytes, std::size_t start);

/** Where one member of a JSON object lies: its name with the quotes, and its
    value. */
struct JsonMemberSpan
{
    std::size_t nameStart = 0, nameEnd = 0, valueStart = 0, valueEnd = 0;
};

/** The members of the object whose brace is at `start`, in the order they
    are written, as far as they can be told apart: the scan stops at a member
    that does not end within the bytes or is not followed by a comma. Names
    are not decoded. Any thread; never throws but for allocation failure. */
std::vector<JsonMemberSpan> jsonObjectMembers (std::string_view bytes, std::size_t start);
