#pragma once

#include <nlohmann/json_fwd.hpp>

class NXDrawingJSON;

#include <cstdint>
#include <string>
#include <vector>

/** The editor's run-time texts (menus, tooltips, dialogs, the preset browser,
    the diagnostics popup, parameter names) in the interface language.

    Every such text is written in the code in English and looked up here by
    that English text. The translations live in the same translations file as
    the artwork's translated layers, under "texts": English text -> (language
    code -> text), merged into the shared drawing description on the first
    need of a language other than English. A text that the file lacks in the
    wanted language, or an empty translation, gives the English text: a label
    is never empty because a translation is missing.

    A "{}" in a text stands for a part filled in at run time (a preset name, a
    number), in order; `format` fills them in after the look-up, so a
    language may put them where its grammar wants them.

    Threading: look-ups from any thread (the merge runs once and readers use
    snapshots); the interface language is an atomic. */
namespace NXFInterfaceText
{
/** The language the editor shows its texts in, for the widgets that are not
    handed one: the editor sets it when it is built and whenever the language
    changes. The Language preference is shared by every instance of the
    product, so one value serves the process. English until set. */
void setInterfaceLanguage (std::int32_t language) noexcept;
std::int32_t interfaceLanguage() noexcept;

/** True for the languages that read from right to left (Arabic, Hebrew). */
bool isRightToLeft (std::int32_t language) noexcept;

/** `text` laid out as a reader of `language` reads it. Paragraphs lay their
    lines out left to right, which puts a Latin name or a number inside a
    right-to-left text on the wrong side; for a right-to-left language each
    line is therefore opened with a RIGHT-TO-LEFT EMBEDDING mark (U+202B,
    drawn as nothing). Any other language gets `text` unchanged. */
std::string inReadingOrder (std::int32_t language, const std::string& text);

/** `english` in `language` (an NXFLanguage value); `english` itself for
    English, for a language without a code, and when the translations lack
    the text. Allocates; may read the translations file once. */
std::string translate (std::int32_t language, const std::string& english);

/** `english` in the interface language. */
std::string translate (const std::string& english);

/** `english` in `language` from `description` (merging the translations file
    into it first, once), for widgets that hold their own description. */
std::string translate (NXDrawingJSON& description, std::int32_t language, const std::string& english);

/** `pattern` translated, then each "{}" replaced by the next of `parts`;
    "{}" beyond the parts stay as they are. */
std::string format (std::int32_t language, const std::string& pattern, const std::vector<std::string>& parts);

/** `format` in the interface language. */
std::string format (const std::string& pattern, const std::vector<std::string>& parts);

/** The look-up rule on a given description document (tools and tests). */
std::string translateIn (const nlohmann::json& document, std::int32_t language, const std::string& english);

/** Replaces each "{}" of `pattern` by the next of `parts`. */
std::string fillIn (const std::string& pattern, const std::vector<std::string>& parts);
} // namespace NXFInterfaceText
