#pragma once

#include <cstddef>
#include <string_view>

/** How many bytes the UTF-8 character at `at` takes (1 for ASCII), with
    only the sequences RFC 3629 allows; 0 when the bytes there are none
    (a stray continuation byte, an overlong form, a surrogate, a code point
    beyond U+10FFFF, or a sequence cut off by the end). `at` must be inside
    `bytes`. Any thread; never throws. */
std::size_t utf8CharacterLength (std::string_view bytes, std::size_t at) noexcept;
