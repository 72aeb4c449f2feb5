// Feeds arbitrary bytes, unchecked, to the scan that gives the exact bytes of
// a preset file's parts (rootMembers, rawValueAt): it must stop at the end of
// any text, cut off or altered, and give only pieces of it. For texts that are
// JSON it also checks that each member it gives is the value the parser read,
// and that the text form written over the text reads back as the document.

#include "framework/PresetFileText.h"

#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    const auto members = PresetFileText::rootMembers (text);
    for (const auto& [name, raw] : members)
        check (raw.size() <= text.size() && text.find (raw) != std::string::npos);

    using Path = std::vector<PresetFileText::PathStep>;
    for (const Path& path : { Path { std::string ("LF3X"), std::string ("sections"), std::size_t (0), std::string ("presets"), std::size_t (1) },
                              Path { std::size_t (0), std::size_t (0) }, Path { std::string ("a") }, Path {} })
        if (const auto raw = PresetFileText::rawValueAt (text, path))
            check (text.find (*raw) != std::string::npos);

    const auto document = PresetFileText::parse (text);
    if (! document || ! document->is_object())
        return 0;
    std::map<std::string, std::string> last;
    for (const auto& [name, raw] : members)
        last[name] = raw;
    check (last.size() == document->size());
    for (const auto& [name, raw] : last)
    {
        const auto value = PresetFileText::parse (raw);
        check (value.has_value() && document->contains (name) && *value == document->at (name));
    }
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
