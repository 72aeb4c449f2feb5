#pragma once

#include <charconv>
#include <string>
#include <system_error>

/** Numbers as the command-line tools print and read them: always in the "C"
    locale, whatever the process locale, and the shortest text that reads back
    to the same value. */
namespace NumberText
{
inline std::string number (float value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

inline std::string number (double value)
{
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

inline std::string number (long long value)
{
    char text[32];
    const auto result = std::to_chars (text, text + sizeof (text), value);
    return std::string (text, result.ptr);
}

inline std::string number (int value) { return number (static_cast<long long> (value)); }

/** True when the whole of [begin, end) is one number of type T. */
template <typename T>
bool parseWhole (const char* begin, const char* end, T& value)
{
    const auto result = std::from_chars (begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}
} // namespace NumberText
