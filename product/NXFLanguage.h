#pragma once

#include <cstdint>

/** The interface languages. The Language preference stores a value by its
    name, and translations are keyed by its code; both are the editor's. The
    numbers are stored and must never change. */
namespace NXFLanguage
{
enum Language : std::int32_t
{
    English = 0,
    Korean = 1,
    Japanese = 2,
    Portuguese = 3,
    French = 4,
    Italian = 5,
    Spanish = 6,
    Arabic = 7,
    ChineseSimplified = 8,
    ChineseTraditional = 9,
    Asemic = 10,
    Hebrew = 11,
    None = 12 // as a preference: follow the host's language
};

/** The name under which a language is stored ("English" ... "None"); an empty
    text for a value outside 0 to 12. Constant data; any thread. */
const char* languageName (Language language) noexcept;

/** The code that keys a language's translations ("en" ... "none"); an empty
    text for a value outside 0 to 12. Constant data; any thread. */
const char* languageCode (Language language) noexcept;
} // namespace NXFLanguage
