// Feeds arbitrary bytes, unchecked, to the scan that gives the exact bytes of
// a preset file's parts (rootMembers, rawValueAt): the scan reads libFuzzer's
// own buffer, which ends where the input ends, so a read past the end is
// caught by AddressSanitizer. Every part it gives must lie inside the input
// and be the value the JSON parser reads there; for texts that are JSON the
// text form written over the text must read back as the document. The syntax
// check agrees with the parser wherever the parser takes a text, and a text
// the parser refuses though it is JSON keeps each refused member byte for
// byte when it is written.

#include "framework/PresetFileText.h"
#include "platform/files/JsonSyntax.h"

#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/PresetFileTextAgreement.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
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

    const bool isJson = isJsonText (text);
    // The parser reads a NUL byte as the end of the text; JSON has none.
    if (nlohmann::json::accept (text.begin(), text.end()) && text.find ('\0') == std::string_view::npos)
        check (isJson);
    PresetFileText::KeptBytes kept;
    std::vector<PresetFileText::Refused> refused;
    const auto anyMember = [] (const Path& path) { return path.size() == 1 && std::holds_alternative<std::string> (path[0]); };
    const auto lenient = PresetFileText::parseKeeping (text, kept, anyMember, refused);
    check (isJson || ! lenient || PresetFileText::parse (text)); // the parser's own document
    if (lenient && lenient->is_object() && ! refused.empty())
    {
        std::map<std::string, std::string_view> lastRaw;
        for (const auto& [name, raw] : PresetFileText::rootMembers (text))
            lastRaw[name] = raw;
        try
        {
            const std::string written = PresetFileText::write (*lenient, text, kept);
            for (const auto& part : refused)
            {
                const std::string& name = std::get<std::string> (part.path.at (0));
                const std::string* bytes = kept.bytesOf (lenient->at (name));
                check (bytes != nullptr && *bytes == lastRaw.at (name) && written.find (*bytes) != std::string::npos);
            }
        }
        catch (const nlohmann::json::type_error&)
        {
        }
    }

    const auto document = PresetFileText::parse (text);
    check (! document || (lenient && *lenient == *document && refused.empty()));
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
