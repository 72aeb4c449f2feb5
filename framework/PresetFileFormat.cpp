/*
 * Reads this product's entry of a parsed preset document into the shared lists, and gives presets
 * their own uuids in the document itself. A Malformed exception ends just the preset or section
 * being read; readSection catches it and records the reason in skipped. Each section collects its
 * presets locally and moves them over at the end, which keeps its index range unbroken.
 * giveEveryPresetItsOwnUuid changes only the JSON, so it has to run before read if the listed
 * presets are to carry the uuids it gives.
 */
#include "framework/PresetFileFormat.h"

#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"

#include <cmath>
#include <map>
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

// The reference points into the document, so it is valid only as long as the document is
// unchanged.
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

// A favourite of null, {} or [] is passed over silently, while something like false or 0 is
// reported in skipped.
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
        // Elements that are not two items long do not count as pairs. So [[1,2,3]] holds no pair
        // and the preset is offered everywhere, whereas [[1,1],[2,2]] hides it on a layout of 1 in
        // and 2 out.
        if (! (element.is_array() || element.is_object()) || element.size() != 2)
            continue;
        // An object with two members passes the size test but cannot be indexed by position, so it
        // is rejected before element[0] is tried.
        if (! element.is_array())
            throw Malformed { "its \"channels\" hold a pair that is not two numbers" };
        const double inputs = channelCount (element[0]);
        const double outputs = channelCount (element[1]);
        anyPair = true;
        // The first match settles it, so pairs after it are not examined.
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
    // Members are named by parameter index as text. A missing or non-numeric one leaves that
    // parameter at 0 with has false, and the others are still read.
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
        // at() throws on an index out of range, so every follower row in the descriptor table
        // needs a valid link switch and leader.
        const PresetValue& linkSwitch = entry.values.at (static_cast<std::size_t> (d.followerLinkSwitch));
        const PresetValue& leader = entry.values.at (static_cast<std::size_t> (d.linkLeader));
        // The switch must be stored and exactly 1. The leader's value then replaces the follower's
        // own, stored or not: a leader at 0.25 gives 0.25, or 0.75 when the link is inverted.
        if (linkSwitch.has && linkSwitch.value == 1.0f && leader.has)
            entry.values[i] = { d.linkInverted == 1 ? 1.0f - leader.value : leader.value, true };
    }
}

// Carries the file kind, the bus layout and the target lists through the reading of one entry. It
// holds the lists by reference, so they must outlive it.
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
        // Missing or null sections are no error: nothing is reported, and a favourite read above
        // stays listed.
        if (sectionList == entry.end() || sectionList->is_null())
            return;
        if (! sectionList->is_array())
        {
            skip (-1, -1, {}, "its \"sections\" are not a list");
            return;
        }
        // The index counts rejected sections too, so the place given in skipped is the one in the
        // file.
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
        // Declared outside the try block so that the handler can name the section. It is still
        // empty when the failure comes before the name was read.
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
                // The inner try confines a bad preset to itself; the loop goes on with its
                // neighbours, and kept is untouched because readPreset appends only as its last
                // step.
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
        // Taken before the presets are appended: with 5 presets listed and 3 kept, firstIndex is
        // 5, count 3 and endIndex 8, one past the last.
        listed.firstIndex = static_cast<int> (lists.presets.size());
        listed.count = static_cast<int> (kept.size());
        listed.endIndex = listed.firstIndex + listed.count;
        listed.fileKind = fileKind;
        for (PresetEntry& entry : kept)
        {
            // The section is pushed only after this loop, so the current size is the index it will
            // get. Pushing it earlier would make each sectionIndex one too high.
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
        // A null note counts as no note, but a null uuid below is not a text and causes the preset
        // to be skipped.
        if (const auto note = preset.find ("note"); note != preset.end() && ! note->is_null())
            entry.note = text (*note, "note");
        if (const auto uuid = preset.find ("uuid"); uuid != preset.end())
            entry.uuid = text (*uuid, "uuid");

        // A preset for other bus layouts is left out without an entry in skipped, since nothing is
        // wrong with it. Pairs that are not numbers still reject it.
        if (const auto pairs = preset.find ("channels"); pairs != preset.end() && ! pairs->is_null())
            if (! offeredOn (*pairs, channels))
                return;

        // The follow rule looks at link switches and leaders anywhere in the array, so all values
        // must be read first.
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
        // Faults of single presets and sections are handled inside. This handler covers errors of
        // the JSON library itself, and sections completed before one stay in the lists.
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

std::string derivedPresetUuid (const std::string& sectionName, const std::string& presetName, int occurrence)
{
    // FNV-1a, 128 bits: offset basis and prime as its authors publish them.
    using Hash = unsigned __int128;
    // The arithmetic is unsigned and wraps modulo 2 to the power 128, as the hash requires.
    // Changing either constant or the key below would change every derived uuid.
    constexpr Hash prime = ((Hash) 0x0000000001000000ull << 64) | 0x000000000000013Bull;
    Hash hash = ((Hash) 0x6C62272E07BB0142ull << 64) | 0x62B821756295C58Dull;
    // The zero characters keep the parts apart: without them, section "ab" with preset "c" would
    // hash the same as "a" with "bc".
    const std::string key = std::string (productFourCharCode) + '\0' + sectionName + '\0' + presetName + '\0'
                            + std::to_string (occurrence);
    for (const char c : key)
    {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would make the uuid depend on the platform.
        hash ^= (unsigned char) c;
        hash *= prime;
    }
    unsigned char bytes[16];
    // The highest byte comes first by shifting, so the text does not depend on the machine's byte
    // order.
    for (int i = 0; i < 16; ++i)
        bytes[i] = (unsigned char) (hash >> (8 * (15 - i)));
    // The two marks overwrite six bits, leaving 122 bits of the hash. A byte of 0x3C here becomes
    // 0x8C.
    bytes[6] = (unsigned char) ((bytes[6] & 0x0F) | 0x80); // version 8
    bytes[8] = (unsigned char) ((bytes[8] & 0x3F) | 0x80); // the variant of RFC 9562
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i)
    {
        // Dashes before bytes 4, 6, 8 and 10 give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    return text;
}

int giveEveryPresetItsOwnUuid (json& document)
{
    if (! document.is_object())
        return 0;
    const auto entry = document.find (productFourCharCode);
    if (entry == document.end() || ! entry->is_object())
        return 0;
    const auto sectionList = entry->find ("sections");
    if (sectionList == entry->end() || ! sectionList->is_array())
        return 0;

    // A missing or non-text member reads as empty, so sections or presets without a usable name
    // share the empty name when occurrences are counted.
    const auto textOf = [] (const json& object, const char* name) {
        const auto found = object.find (name);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    // Every uuid of the entry is known first, so that none given is one a
    // later preset holds.
    std::set<std::string> taken;
    for (const json& section : *sectionList)
        if (section.is_object())
            if (const auto presets = section.find ("presets"); presets != section.end() && presets->is_array())
                for (const json& preset : *presets)
                    if (preset.is_object())
                        taken.insert (textOf (preset, "uuid"));

    int given = 0;
    // While taken holds the uuids of the whole entry, seen holds those met so far in this second
    // pass, which is how a repeat is told from a first use.
    std::set<std::string> seen;
    std::map<std::pair<std::string, std::string>, int> occurrences; // by section and preset name
    for (json& section : *sectionList)
    {
        if (! section.is_object())
            continue;
        const auto presets = section.find ("presets");
        if (presets == section.end() || ! presets->is_array())
            continue;
        const std::string sectionName = textOf (section, "section");
        for (json& preset : *presets)
        {
            if (! preset.is_object())
                continue;
            const auto uuid = preset.find ("uuid");
            if (uuid != preset.end() && ! uuid->is_string())
                continue;
            // insert reports true only for the first holder of a uuid, which keeps it. With A, A
            // and an empty text in file order, the first stays and the other two get new ones, so
            // the result is 2.
            if (uuid != preset.end() && ! uuid->get_ref<const std::string&>().empty()
                && seen.insert (uuid->get_ref<const std::string&>()).second)
                continue;
            // A reference into the map, so the increment below carries over to the next preset of
            // the same section and name. Presets that keep their uuid do not advance it.
            int& occurrence = occurrences[{ sectionName, textOf (preset, "name") }];
            std::string fresh;
            // Tries the next occurrence while the uuid is in use. If an earlier run's uuid for
            // occurrence 0 is already in the file, a new preset of that name gets the one for
            // occurrence 1.
            do
                fresh = derivedPresetUuid (sectionName, textOf (preset, "name"), occurrence++);
            while (taken.count (fresh) != 0);
            // Both sets take their copies before the move below empties fresh.
            taken.insert (fresh);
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
    // Call this only after hasOnlyOlderEntry returned true, because operator[] would create a
    // missing older member as null. The copy is deep, so later edits under the new key leave the
    // older entry as it was.
    document[productFourCharCode] = document[productCode];
}
} // namespace PresetFileFormat
