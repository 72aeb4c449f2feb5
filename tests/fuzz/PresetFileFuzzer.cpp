// Feeds arbitrary bytes to the preset store as the user presets file and as
// the factory presets file: the first two bytes give the length of the user
// file's part, the rest is the factory file. The store loads both and then
// saves a preset. Traps when the lists break their invariants, when the
// factory file is written, when a save loses what the file held (another
// product's entry, a preset that was listed, a damaged file not kept aside
// byte for byte) or changes a file although it failed.
//
// The user file's part is also put, when it is one JSON value, among two
// good presets of a section: both must be listed, and a save must keep the
// part's bytes when it is no preset that can be read.

#include "framework/PresetFileFormat.h"
#include "framework/PresetFileText.h"
#include "platform/files/JsonSyntax.h"
#include "tests/framework/PresetTestHost.h"

#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <set>
#include <string>

namespace
{
void checkLists (const juce::NXFPresetController& store)
{
    int next = 0;
    for (std::size_t s = 0; s < store.sections.size(); ++s)
    {
        const PresetSection& section = store.sections[s];
        check (section.firstIndex == next && section.count >= 1 && section.endIndex == section.firstIndex + section.count);
        for (int i = section.firstIndex; i < section.endIndex; ++i)
            check (store.presets[(std::size_t) i].sectionIndex == (int) s);
        next = section.endIndex;
    }
    check (next == (int) store.presets.size());
    check (store.presets.empty() || (store.defaultPresetIndex >= 0 && store.defaultPresetIndex < (int) store.presets.size()));
    check (! store.hasCurrentPreset || store.currentPresetIndex < (int) store.presets.size());
}

/** Whether the store keeps the file aside before a save: it is no document
    this product can add to. */
bool isDamagedAsAWhole (const std::string& text)
{
    if (text.empty())
        return false;
    const auto document = PresetFileText::parse (text);
    if (! document)
    {
        // JSON that the parser refuses somewhere is damaged as a whole only
        // when its members cannot be told apart, or it holds no object.
        PresetFileText::KeptBytes kept;
        std::vector<PresetFileText::Refused> refused;
        const auto anyMember = [] (const std::vector<PresetFileText::PathStep>& path) {
            return path.size() == 1 && std::holds_alternative<std::string> (path[0]);
        };
        const auto lenient = PresetFileText::parseKeeping (text, kept, anyMember, refused);
        return ! lenient || ! lenient->is_object();
    }
    if (document->is_null())
        return false;
    if (! document->is_object())
        return true;
    const auto entry = document->find ("LF3X");
    if (entry == document->end() || entry->is_null())
        return false;
    if (! entry->is_object())
        return true;
    const auto sections = entry->find ("sections");
    return sections != entry->end() && ! sections->is_array() && ! sections->is_null();
}

/** The files kept aside in the folder, removed as they are read. */
std::vector<std::string> takeKeptAside (const std::string& folder)
{
    std::vector<std::string> kept;
    if (DIR* dir = ::opendir (folder.c_str()))
    {
        while (const dirent* entry = ::readdir (dir))
            if (std::string (entry->d_name).rfind ("TwkUserPresets.json.damaged-", 0) == 0)
                kept.push_back (folder + "/" + entry->d_name);
        ::closedir (dir);
    }
    std::vector<std::string> bytes;
    for (const auto& path : kept)
    {
        bytes.push_back (fileBytes (path));
        juce::File (path).deleteRecursively();
    }
    return bytes;
}

std::set<juce::String> userUuids (const juce::NXFPresetController& store, const juce::String& except)
{
    std::set<juce::String> uuids;
    for (const PresetEntry& p : store.presets)
        if (p.fileKind == PresetFileKind::User && p.name != except)
            uuids.insert (p.uuid);
    return uuids;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // In memory where the system offers it: every save flushes its file.
    static const juce::File base = juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                                          : juce::File::getSpecialLocation (juce::File::tempDirectory);
    static TemporaryFolder home (base), resources (base);
    static PresetTestHost host;
    PresetLocations locations;
    locations.homeFolder = home.path;
    locations.resourcesFolder = resources.path;

    const std::size_t userSize = size < 2 ? 0 : std::min<std::size_t> (size - 2, (std::size_t) data[0] | ((std::size_t) data[1] << 8));
    const std::string userText (reinterpret_cast<const char*> (data) + (size < 2 ? size : 2), userSize);
    const std::string factoryText (reinterpret_cast<const char*> (data) + (size < 2 ? size : 2) + userSize,
                                   size < 2 ? 0 : size - 2 - userSize);
    const std::string folder = home.path + "/Music/Tarnwick";
    const std::string userPath = folder + "/TwkUserPresets.json";
    const std::string factoryPath = resources.path + "/NXPresets.json";
    takeKeptAside (folder);
    writeBytes (userPath, userText);
    writeBytes (factoryPath, factoryText);

    {
        juce::NXFPresetController store (host, host.pluginState, locations);
        store.init();
        checkLists (store);
        check (fileBytes (factoryPath) == factoryText);

        const std::string loaded = fileBytes (userPath);
        const auto listed = userUuids (store, "Fuzz");
        juce::NXFPresetController::PlainValues values {};
        const auto result = store.saveUserPreset ("Fuzz", "note", "", "fuzz-uuid", values);
        checkLists (store);
        check (fileBytes (factoryPath) == factoryText);

        const std::string saved = fileBytes (userPath);
        const auto kept = takeKeptAside (folder);
        if (result.outcome == juce::PresetEditResult::Outcome::done && isDamagedAsAWhole (loaded))
            check (kept.size() == 1 && kept[0] == loaded);
        else if (result.outcome == juce::PresetEditResult::Outcome::done && ! PresetFileText::parse (loaded))
        {
            // JSON that the parser refuses somewhere: every other product's
            // entry keeps its bytes, and what was set aside is the file.
            check (kept.size() <= 1 && (kept.empty() || kept[0] == loaded));
            std::map<std::string, std::string_view> lastRaw;
            for (const auto& [name, raw] : PresetFileText::rootMembers (loaded))
                lastRaw[name] = raw;
            for (const auto& [name, raw] : lastRaw)
                if (name != "LF3X")
                    check (saved.find (raw) != std::string::npos);
        }
        else if (result.outcome == juce::PresetEditResult::Outcome::done)
        {
            check (kept.empty());
            const auto before = PresetFileText::parse (loaded);
            const auto after = PresetFileText::parse (saved);
            check (after.has_value() && after->is_object());
            if (before && before->is_object())
                for (const auto& [name, value] : before->items())
                    if (name != "LF3X")
                        check (after->contains (name) && after->at (name) == value);
            const auto stillListed = userUuids (store, "Fuzz");
            for (const auto& uuid : listed)
                check (stillListed.count (uuid) == 1);
        }
        else if (! result.succeeded())
            check (saved == loaded);
    }

    // The part among good presets.
    if (userText.empty() || ! isJsonText (userText))
        return 0;
    const std::string mixed = R"({"LF3X": {"sections": [{"section": "Good", "presets": [{"name": "good0", "uuid": "g0"}, )" + userText
                              + R"(, {"name": "good1", "uuid": "g1"}]}]}})";
    if (! isJsonText (mixed))
        return 0; // a byte-order mark, which only the start of a file may hold
    writeBytes (userPath, mixed);
    juce::NXFPresetController store (host, host.pluginState, locations);
    store.init();
    checkLists (store);
    check (store.findPresetIndex ("g0").isValid() && store.findPresetIndex ("g1").isValid());
    PresetFileFormat::PresetLists lists;
    const auto mixedDocument = PresetFileText::parse (mixed);
    if (mixedDocument)
        PresetFileFormat::read (*mixedDocument, PresetFileKind::User, { 2, 2 }, lists);
    bool partSkipped = ! mixedDocument; // the parser refuses it: it is kept as bytes
    for (const auto& skipped : lists.skipped)
        partSkipped = partSkipped || (skipped.section == 0 && skipped.preset == 1);
    juce::NXFPresetController::PlainValues values {};
    if (store.saveNewUserPreset ("Fuzz new", "", "", values).outcome == juce::PresetEditResult::Outcome::done)
    {
        check (store.findPresetIndex ("g0").isValid() && store.findPresetIndex ("g1").isValid());
        if (partSkipped)
        {
            // The part's own bytes, without the blanks around it, which
            // belong to the file's layout.
            const auto first = userText.find_first_not_of (" \t\r\n");
            const auto last = userText.find_last_not_of (" \t\r\n");
            check (fileBytes (userPath).find (userText.substr (first, last + 1 - first)) != std::string::npos);
        }
    }
    return 0;
}
