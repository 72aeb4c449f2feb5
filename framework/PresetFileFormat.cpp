#include "framework/PresetFileFormat.h"

#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace PresetFileFormat
{
namespace
{
using json = nlohmann::json;

/** Ends the reading of one section or preset: a required member is missing
    or a member has the wrong type; `why` says which, for the person. */
struct Malformed
{
    std::string why;
};

const json& member (const json& object, const char* name)
{
    const auto found = object.find (name);
    if (found == object.end())
        throw Malformed { std::string ("its \"") + name + "\" is missing" };
    return *found;
}

juce::String text (const json& value, const char* name)
{
    if (! value.is_string())
        throw Malformed { std::string ("its \"") + name + "\" is not a text" };
    return juce::String::fromUTF8 (value.get_ref<const std::string&>().c_str(),
                                   (int) value.get_ref<const std::string&>().size());
}

bool countsAsAbsent (const json& value)
{
    return value.is_null() || ((value.is_object() || value.is_array()) && value.empty());
}

/** A channel count as a pair stores it: booleans are 0 or 1, fractions are
    truncated toward zero. */
double channelCount (const json& value)
{
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;
    if (! value.is_number())
        throw Malformed { "its \"channels\" hold a pair that is not two numbers" };
    return std::trunc (value.get<double>());
}

/** Whether a preset with this "channels" member is offered on these buses.
    No pair at all offers it everywhere. */
bool offeredOn (const json& channels, BusChannelCounts buses)
{
    if (! channels.is_array() && ! channels.is_object())
        return true; // a single value holds no pair
    bool anyPair = false;
    for (const auto& element : channels)
    {
        if (! (element.is_array() || element.is_object()) || element.size() != 2)
            continue;
        if (! element.is_array())
            throw Malformed { "its \"channels\" hold a pair that is not two numbers" };
        const double inputs = channelCount (element[0]);
        const double outputs = channelCount (element[1]);
        anyPair = true;
        if (inputs == buses.inputs && outputs == buses.outputs)
            return true;
    }
    return ! anyPair;
}

void readValues (const json& preset, PresetEntry& entry)
{
    const auto values = preset.find ("values");
    if (values == preset.end() || ! values->is_object())
        return;
    for (unsigned i = 0; i < numParameters; ++i)
    {
        const auto stored = values->find (std::to_string (i));
        if (stored == values->end() || ! stored->is_number())
            continue;
        const float normalised = toNormalised (i, static_cast<float> (stored->get<double>()));
        // A logarithmic law has no value below zero; such a number stores
        // nothing rather than a value that no range limit could tame.
        if (! std::isnan (normalised))
            entry.values[i] = { normalised, true };
    }
}

/** Links that are on make the follower store its leader's value. */
void applyFollowRule (PresetEntry& entry)
{
    for (unsigned i = 0; i < numParameters; ++i)
    {
        const ParameterDescriptor& d = kParameterDescriptors[i];
        if (! d.isLinkFollower)
            continue;
        const PresetValue& linkSwitch = entry.values.at (static_cast<std::size_t> (d.followerLinkSwitch));
        const PresetValue& leader = entry.values.at (static_cast<std::size_t> (d.linkLeader));
        if (linkSwitch.has && linkSwitch.value == 1.0f && leader.has)
            entry.values[i] = { d.linkInverted == 1 ? 1.0f - leader.value : leader.value, true };
    }
}

class FileReader
{
public:
    FileReader (int kind, BusChannelCounts buses, PresetLists& target) : fileKind (kind), channels (buses), lists (target) {}

    void readEntry (const json& entry)
    {
        if (const auto favourite = entry.find ("favorite"); favourite != entry.end() && ! countsAsAbsent (*favourite))
        {
            if (favourite->is_string())
                lists.favourites.push_back (text (*favourite, "favorite"));
            else
                skip (-1, -1, {}, "the default preset (\"favorite\") is not a text");
        }

        const auto sectionList = entry.find ("sections");
        if (sectionList == entry.end() || sectionList->is_null())
            return;
        if (! sectionList->is_array())
        {
            skip (-1, -1, {}, "its \"sections\" are not a list");
            return;
        }
        for (std::size_t s = 0; s < sectionList->size(); ++s)
            readSection ((*sectionList)[s], static_cast<int> (s));
    }

private:
    void skip (int section, int preset, const juce::String& sectionName, std::string why)
    {
        lists.skipped.push_back ({ fileKind, section, preset, sectionName, std::move (why) });
    }

    void readSection (const json& section, int place)
    {
        juce::String name;
        std::vector<PresetEntry> kept;
        try
        {
            if (! section.is_object())
                throw Malformed { "it is not an object" };
            name = text (member (section, "section"), "section");
            const auto presets = section.find ("presets");
            if (presets != section.end() && ! presets->is_null() && ! presets->is_array())
                throw Malformed { "its \"presets\" are not a list" };
            if (presets == section.end() || presets->is_null())
                return;
            for (std::size_t p = 0; p < presets->size(); ++p)
            {
                try
                {
                    readPreset ((*presets)[p], kept);
                }
                catch (const Malformed& bad)
                {
                    skip (place, static_cast<int> (p), name, bad.why);
                }
            }
        }
        catch (const Malformed& bad)
        {
            skip (place, -1, name, bad.why);
            return;
        }

        // A section lists the presets it kept, at least one.
        if (kept.empty())
            return;
        PresetSection listed;
        listed.name = name;
        listed.firstIndex = static_cast<int> (lists.presets.size());
        listed.count = static_cast<int> (kept.size());
        listed.endIndex = listed.firstIndex + listed.count;
        listed.fileKind = fileKind;
        for (PresetEntry& entry : kept)
        {
            entry.sectionIndex = static_cast<int> (lists.sections.size());
            lists.presets.push_back (std::move (entry));
        }
        lists.sections.push_back (std::move (listed));
    }

    void readPreset (const json& preset, std::vector<PresetEntry>& kept)
    {
        if (! preset.is_object())
            throw Malformed { "it is not an object" };
        PresetEntry entry;
        entry.name = text (member (preset, "name"), "name");
        if (const auto note = preset.find ("note"); note != preset.end() && ! note->is_null())
            entry.note = text (*note, "note");
        if (const auto uuid = preset.find ("uuid"); uuid != preset.end())
            entry.uuid = text (*uuid, "uuid");

        if (const auto pairs = preset.find ("channels"); pairs != preset.end() && ! pairs->is_null())
            if (! offeredOn (*pairs, channels))
                return;

        readValues (preset, entry);
        applyFollowRule (entry);
        entry.fileKind = fileKind;
        kept.push_back (std::move (entry));
    }

    const int fileKind;
    const BusChannelCounts channels;
    PresetLists& lists;
};
} // namespace

void readEntry (const json& entry, int fileKind, BusChannelCounts channels, PresetLists& lists)
{
    if (! entry.is_object())
    {
        lists.skipped.push_back ({ fileKind, -1, -1, {}, "this product's entry is not an object" });
        return;
    }
    try
    {
        FileReader (fileKind, channels, lists).readEntry (entry);
    }
    catch (const json::exception& failure)
    {
        lists.skipped.push_back ({ fileKind, -1, -1, {}, failure.what() });
    }
}

void read (const json& document, int fileKind, BusChannelCounts channels, PresetLists& lists)
{
    if (! document.is_object())
        return;
    const auto entry = document.find (productFourCharCode);
    if (entry == document.end() || entry->is_null())
        return;
    readEntry (*entry, fileKind, channels, lists);
}

int giveEveryPresetItsOwnUuid (json& document, const std::function<std::string()>& makeUuid)
{
    if (! document.is_object())
        return 0;
    const auto entry = document.find (productFourCharCode);
    if (entry == document.end() || ! entry->is_object())
        return 0;
    const auto sectionList = entry->find ("sections");
    if (sectionList == entry->end() || ! sectionList->is_array())
        return 0;

    int given = 0;
    std::set<std::string> seen;
    for (json& section : *sectionList)
    {
        if (! section.is_object())
            continue;
        const auto presets = section.find ("presets");
        if (presets == section.end() || ! presets->is_array())
            continue;
        for (json& preset : *presets)
        {
            if (! preset.is_object())
                continue;
            const auto uuid = preset.find ("uuid");
            if (uuid != preset.end() && ! uuid->is_string())
                continue;
            if (uuid != preset.end() && ! uuid->get_ref<const std::string&>().empty()
                && seen.insert (uuid->get_ref<const std::string&>()).second)
                continue;
            std::string fresh = makeUuid();
            seen.insert (fresh);
            preset["uuid"] = std::move (fresh);
            ++given;
        }
    }
    return given;
}

bool hasOnlyOlderEntry (const json& document)
{
    return document.is_object() && document.contains (productCode) && ! document.contains (productFourCharCode);
}

void copyOlderEntry (json& document)
{
    document[productFourCharCode] = document[productCode];
}
} // namespace PresetFileFormat
