/*
 * Wraps a std::string so that text given as a C pointer, a pointer with a length or a std::string
 * ends up in one owned value, with null pointers read as empty text.
 */
#pragma once

/** A UTF-8 text owned by value: family names, font feature tags and the
    like. Byte-wise comparison. */

#include <cstddef>
#include <string>

class SkString
{
public:
    SkString() = default;
    SkString (const char* text) : value (text != nullptr ? text : "") {}
    /* Takes exactly `length` bytes, so the text needs no terminator and may hold zero bytes;
       size() counts those, while a reader of c_str() stops at the first. */
    SkString (const char* text, std::size_t length) : value (text != nullptr ? std::string (text, length) : std::string()) {}
    SkString (std::string text) : value (std::move (text)) {}

    const char* c_str() const noexcept { return value.c_str(); }
    const char* data() const noexcept { return value.data(); }
    std::size_t size() const noexcept { return value.size(); }
    bool isEmpty() const noexcept { return value.empty(); }
    bool equals (const char* text) const { return value == (text != nullptr ? text : ""); }
    const std::string& str() const noexcept { return value; }

    friend bool operator== (const SkString& a, const SkString& b) noexcept { return a.value == b.value; }
    friend bool operator!= (const SkString& a, const SkString& b) noexcept { return a.value != b.value; }
    friend bool operator< (const SkString& a, const SkString& b) noexcept { return a.value < b.value; }

private:
    std::string value;
};
