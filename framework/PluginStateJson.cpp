/*
 * Converts MIDI mappings and parameter locks to compact JSON text and back. Both decoders parse
 * through parseQuietly, which turns bad text into an empty optional, and then fill a result
 * declared outside their try block, so whatever was read before a stop is still returned. For MIDI
 * maps, readMidiMapElement judges one element at a time and its result decides whether the loop
 * goes on or ends.
 */
#include "framework/PluginStateJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace PluginStateJson
{
namespace
{
using Json = nlohmann::json;

constexpr std::int32_t maxMidiNumber = 127;
constexpr std::int32_t pitchBendNumber = -1;

std::optional<Json> parseQuietly (const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    // The false argument makes the parser return a discarded value for bad text where it would
    // otherwise throw.
    auto parsed = Json::parse (text, nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

/** The stored number as an int32, or nothing when it is not a number or
    boolean. Values beyond int32 saturate to a value that no range accepts:
    converting them as they are would be undefined. Fractions are cut toward
    zero, as the format has always read them. */
std::optional<std::int64_t> readInteger (const Json& value)
{
    // This is 2147483648, one above the int32 maximum. It needs the int64 return type, and it
    // fails both numberFitsKind and the parameter limit, so an oversized number drops its element
    // without ending the read.
    constexpr auto outOfRange = (std::int64_t) std::numeric_limits<std::int32_t>::max() + 1;
    switch (value.type())
    {
        case Json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case Json::value_t::number_integer:
        {
            const auto v = value.get<std::int64_t>();
            return v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max() ? outOfRange : v;
        }
        case Json::value_t::number_unsigned:
        {
            const auto v = value.get<std::uint64_t>();
            return v > (std::uint64_t) std::numeric_limits<std::int32_t>::max() ? outOfRange : (std::int64_t) v;
        }
        case Json::value_t::number_float:
        {
            // The limits apply before the fraction is cut: 2147483647.5 still becomes 2147483647,
            // while 2147483648.0 is out of range. NaN and infinities are caught first, since
            // casting them to an integer is undefined.
            const auto v = value.get<double>();
            if (! std::isfinite (v) || v <= (double) std::numeric_limits<std::int32_t>::min() - 1.0
                || v >= (double) std::numeric_limits<std::int32_t>::max() + 1.0)
                return outOfRange;
            return (std::int64_t) v;
        }
        default:
            return std::nullopt;
    }
}

bool numberFitsKind (std::int64_t kind, std::int64_t number)
{
    // Works on the raw number, so a value is cast to MidiMessageType only after it has matched a
    // known kind.
    switch (kind)
    {
        case (int) MidiMessageType::pitchBend:
            return number == pitchBendNumber;
        case (int) MidiMessageType::controlChange:
        case (int) MidiMessageType::note:
            return number >= 0 && number <= maxMidiNumber;
        default:
            return false;
    }
}

enum class ElementResult
{
    stored,
    dropped,
    malformed
};

ElementResult readMidiMapElement (const Json& element, MidiMapping& mapping)
{
    // Sizes and types are checked before indexing, as element[0] on anything but a filled array is
    // an error. Extra items after the first two are ignored.
    if (! element.is_array() || element.size() < 2 || ! element[0].is_array() || element[0].size() < 2)
        return ElementResult::malformed;

    const auto kind = readInteger (element[0][0]);
    const auto number = readInteger (element[0][1]);
    const auto parameter = readInteger (element[1]);
    if (! kind || ! number || ! parameter)
        return ElementResult::malformed;

    // The shape is right but a value is out of range, so only this element is lost. The casts
    // below rely on these limits.
    if (! numberFitsKind (*kind, *number) || *parameter < 0 || *parameter >= numParameters)
        return ElementResult::dropped;

    mapping[{ (MidiMessageType) *kind, (std::int32_t) *number }] = (std::int32_t) *parameter;
    return ElementResult::stored;
}
} // namespace

std::string encodeMidiMap (const MidiMapping& mapping)
{
    auto document = Json::array();
    for (const auto& [key, parameter] : mapping)
        document.push_back (Json::array ({ Json::array ({ (int) key.first, key.second }), parameter }));
    return document.dump();
}

MidiMapping decodeMidiMap (const std::string& text)
{
    MidiMapping mapping;
    try
    {
        const auto document = parseQuietly (text);
        if (! document || document->is_null())
            return mapping;

        if (document->is_array() || document->is_object())
        {
            // Iterating a JSON object yields its member values, so arrays and objects share this
            // loop.
            for (const auto& element : *document)
                if (readMidiMapElement (element, mapping) == ElementResult::malformed)
                    break;
        }
        else
        {
            // A lone number, text or boolean is treated as a single element; it is malformed, so
            // the mapping stays empty.
            readMidiMapElement (*document, mapping);
        }
    }
    catch (...)
    {
        // Only an allocation failure can get here; keep what was read.
    }
    return mapping;
}

std::string encodeParameterLockStates (const LockStates& locks)
{
    // nlohmann's object keeps its members sorted by name, which is the stored order.
    auto document = Json::object();
    // The keys are decimal texts, so in the sorted output "10" stands between "1" and "2".
    for (int i = 0; i < numParameters; ++i)
        document[std::to_string (i)] = locks[(std::size_t) i];
    return document.dump();
}

LockStates decodeParameterLockStates (const std::string& text)
{
    LockStates locks {};
    try
    {
        const auto document = parseQuietly (text);
        if (! document || ! document->is_object())
            return locks;

        // With "0", "1" and "3" present but "2" missing, only locks 0 and 1 are read and the rest
        // stay false.
        for (int i = 0; i < numParameters; ++i)
        {
            const auto member = document->find (std::to_string (i));
            if (member == document->end() || ! member->is_boolean())
                break;
            locks[(std::size_t) i] = member->get<bool>();
        }
    }
    catch (...)
    {
        // Only an allocation failure can get here; keep what was read.
    }
    return locks;
}
} // namespace PluginStateJson
