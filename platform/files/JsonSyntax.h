#pragma once

#include <cstddef>
#include <string_view>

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
