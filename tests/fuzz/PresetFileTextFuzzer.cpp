// Feeds arbitrary bytes, unchecked, to the scan that gives the exact bytes of
// a preset file's parts (rootMembers, rawValueAt): the scan reads libFuzzer's
// own buffer, which ends where the input ends, so a read past the end is
// caught by AddressSanitizer. Every part it gives must lie inside the input
// and be the value the JSON parser reads there; for texts that are JSON the
// text form written over the text must read back as the document.

#include "framework/PresetFileText.h"

#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/PresetFileTextAgreement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view text (reinterpret_cast<const char*> (data), size);

    using Path = PresetFileTextAgreement::Path;
    static const std::vector<Path> paths {
        Path { std::string ("LF3X"), std::string ("sections"), std::size_t (0), std::string ("presets"), std::size_t (1) },
        Path { std::size_t (0), std::size_t (0) }, Path { std::string ("a") }, Path {}
    };
    const std::string disagreement = PresetFileTextAgreement::disagreement (text, paths);
    if (! disagreement.empty())
        std::fprintf (stderr, "%s\n", disagreement.c_str());
    check (disagreement.empty());

    const auto document = PresetFileText::parse (text);
    if (! document || ! document->is_object())
        return 0;
    try
    {
        const auto written = PresetFileText::parse (PresetFileText::write (*document, text));
        check (written.has_value() && *written == *document);
    }
    catch (const nlohmann::json::type_error&)
    {
        // A string that is not valid UTF-8: the writer refuses it.
    }
    return 0;
}
