// Feeds the preference file reader any bytes as a domain's file: it must
// either refuse them or give an object whose every value reads by the typed
// rules without throwing, and whose written form reads back the same, the
// members kept as bytes with the same bytes.

#include "platform/prefs/PreferenceDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes (reinterpret_cast<const char*> (data), size);
    const auto parsed = PreferenceDocument::parse (bytes);
    if (! parsed.values)
        return 0;
    if (! parsed.values->is_object())
        std::abort();

    for (const auto& [key, value] : parsed.values->items())
    {
        (void) PreferenceDocument::intValue (value);
        if (const auto text = PreferenceDocument::textValue (value))
            if (text->size() > PreferenceDocument::maximumTextBytes || ! PreferenceDocument::isValidUtf8 (*text))
                std::abort();
    }

    const auto reread = PreferenceDocument::parse (PreferenceDocument::serialise (*parsed.values, parsed.kept));
    if (! reread.values || *reread.values != *parsed.values || reread.kept.size() != parsed.kept.size())
        std::abort();
    for (std::size_t i = 0; i < parsed.kept.size(); ++i)
        if (reread.kept[i].rawName != parsed.kept[i].rawName || reread.kept[i].rawValue != parsed.kept[i].rawValue)
            std::abort();
    return 0;
}
