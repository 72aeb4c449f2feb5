// Feeds typed value entry what a keyboard can produce: any characters typed
// one by one in any entry mode, then committed. The entry text must always
// stay something its mode's pattern accepts, and a committed value must be a
// finite number inside the parameter's range (or nothing at all).

#include "tests/fuzz/FuzzCheck.h"
#include "ui/controls/TypedEntry.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int mode = data[0] % 5;
    const bool tempoSynced = (data[0] & 0x08) != 0;
    const bool hasTempo = (data[0] & 0x10) != 0;
    const int unit = (data[1] >> 4) % 3;
    const float minimum = (data[1] & 0x01) != 0 ? 20.0f : 0.0f;
    const float maximum = minimum + ((data[1] & 0x02) != 0 ? 19980.0f : 9.0f);

    std::string entry;
    for (std::size_t i = 2; i < size; ++i)
    {
        TypedEntry::typeCharacter (entry, static_cast<char32_t> (data[i]), mode, tempoSynced);
        check (entry.empty() || TypedEntry::matchesPattern (mode, tempoSynced, entry));
    }

    TypedEntry::ValueContext context;
    context.minimum = minimum;
    context.maximum = maximum;
    context.tempoSynced = tempoSynced;
    if (hasTempo)
        context.hostTempoBpm = 20.0 + data[1];
    context.lengthUnit = static_cast<TypedEntry::LengthUnit> (unit);
    // The raw bytes too: a value pattern or a pasted text may hold anything.
    const std::string raw (reinterpret_cast<const char*> (data + 2), size - 2);
    const std::string typed = entry;
    for (const std::string* text : { &typed, &raw })
        if (const auto value = TypedEntry::valueForEntry (*text, context))
            check (std::isfinite (*value) && *value >= minimum && *value <= maximum);

    TypedEntry::ChoiceContext choices;
    choices.minimum = minimum;
    choices.maximum = maximum;
    choices.snap = [] (float x) { return std::round (x); };
    choices.isAllowed = [&] (float x) { return x >= minimum && x <= maximum && static_cast<int> (x) % 3 != 1; };
    if (const auto choice = TypedEntry::choiceForEntry (raw, choices))
        check (choices.isAllowed (*choice));
    return 0;
}
