// Feeds arbitrary bytes to the preset store as the user presets file and as
// the factory presets file: the first two bytes give the length of the user
// file's part, the rest is the factory file. The store loads both and then
// saves a preset. Traps when the lists break their invariants, when the
// factory file is written, when a user file that is not a preset document is
// changed, or when a save changes another product's entry.

#include "framework/PresetFileText.h"
#include "tests/framework/PresetTestHost.h"

#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

bool isChangeable (const std::string& text)
{
    if (text.empty())
        return true;
    const auto document = PresetFileText::parse (text);
    return document && (document->is_object() || document->is_null());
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
    const std::string userPath = home.path + "/Music/Tarnwick/TwkUserPresets.json";
    const std::string factoryPath = resources.path + "/NXPresets.json";
    writeBytes (userPath, userText);
    writeBytes (factoryPath, factoryText);

    juce::NXFPresetController store (host, host.pluginState, locations);
    store.init();
    checkLists (store);
    check (fileBytes (factoryPath) == factoryText);

    const std::string loaded = fileBytes (userPath);
    juce::NXFPresetController::PlainValues values {};
    const auto result = store.saveUserPreset ("Fuzz", "note", "", "fuzz-uuid", values);
    checkLists (store);
    check (fileBytes (factoryPath) == factoryText);

    const std::string saved = fileBytes (userPath);
    if (! isChangeable (loaded))
    {
        check (! result.succeeded());
        check (saved == loaded);
    }
    if (result.outcome == juce::PresetEditResult::Outcome::done && ! loaded.empty())
    {
        const auto before = PresetFileText::parse (loaded);
        const auto after = PresetFileText::parse (saved);
        check (after.has_value() && after->is_object());
        if (before->is_object())
            for (const auto& [name, value] : before->items())
                if (name != "LF3X")
                    check (after->contains (name) && after->at (name) == value);
    }
    else if (! result.succeeded())
        check (saved == loaded);
    return 0;
}
