#pragma once

#include <charconv>
#include <string>
#include <system_error>
#include <type_traits>

/** Numbers as the command-line tools print and read them: always in the "C"
    locale, whatever the process locale, and the shortest text that reads back
    to the same value. */
namespace NumberText
{
/** Any integer or floating-point value; 64 characters hold the longest
    shortest-round-trip double. */
template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T> && ! std::is_same_v<T, bool>>>
std::string number (T value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

/** True when the whole of [begin, end) is one number of type T. */
template <typename T>
bool parseWhole (const char* begin, const char* end, T& value)
{
    const auto result = std::from_chars (begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace NumberText
