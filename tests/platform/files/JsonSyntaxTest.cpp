// The syntax check that tells a shared file whose values another program
// wrote (JSON the library does not read) from a damaged one.

#include "platform/files/JsonSyntax.h"

#include <gtest/gtest.h>

#include <string>

// The check judges grammar alone, so texts pass whose values a reader may be unable to store:
// numbers far outside a double's range, a lone surrogate escape, the name "a" given twice. A byte
// order mark is allowed at the start.
TEST (JsonSyntax, EveryJsonTextIsTakenWhateverItsValuesHold)
{
    const std::string cases[] = {
        "{}",
        " [ ] ",
        "\xEF\xBB\xBF{\"a\": 1}",
        "0",
        "-0.5e+3",
        "\"text\"",
        "null",
        R"({"a": [true, false, null, {"b": "c"}], "a": 2})",
        "1e400",
        "-1E-400",
        std::string (400, '9'),
        R"("\ud800")",
        R"("\uDC00 \uD834\uDD1E \u00e9 \n\t\r\b\f\/\\\"")",
        "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5\"",
        std::string (100000, '[') + std::string (100000, ']'),
    };
    // Nests 50000 objects, each opened by its own name and closed by one brace, so depth is tried
    // through object values as well as through the 100000 arrays in the table.
    std::string deepObjects;
    for (int i = 0; i < 50000; ++i)
        deepObjects += "{\"b\": ";
    deepObjects += "1" + std::string (50000, '}');
    EXPECT_TRUE (isJsonText (deepObjects));
    for (const std::string& text : cases)
        EXPECT_TRUE (isJsonText (text)) << text.substr (0, 60);
}

TEST (JsonSyntax, WhatIsNoJsonIsRefused)
{
    // The NUL bytes are built with std::string (2, '\0') because a plain literal would end at the
    // first one. The bracket case leaves exactly one of 1000 arrays open, and the last case shows
    // that a byte order mark after the value is refused.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{1: 2}",
        "[1 2]",
        "1 2",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "tru",
        "nul",
        "NaN",
        "'a'",
        "\"cut off",
        "\"a\x01\"",
        R"("\x")",
        R"("\u12G4")",
        R"("\u12")",
        "\"\xC3\"",           // cut-off sequence
        "\"\xC0\xAF\"",       // overlong
        "\"\xED\xA0\x80\"",   // a surrogate written as UTF-8
        "\"\xF4\x90\x80\x80\"", // beyond U+10FFFF
        std::string (1000, '[') + std::string (999, ']'),
        "[" + std::string (2, '\0') + "]",
        "{\"a\": 1} // note",
        "[1]\xEF\xBB\xBF",
    };
    for (const std::string& text : cases)
        EXPECT_FALSE (isJsonText (text)) << text.substr (0, 60);
}
