// A reading that fails is no damage: whatever errno the system gives (a
// failing disk, a stale network handle, no descriptor left, no permission),
// the user presets file and the preference files stay as they are, every
// other product's entry with them, a change is refused and that is said;
// once the file reads again, everything is there.

#include "ReadFaults.h"

#include "tests/framework/PresetTestHost.h"
#include "tests/platform/prefs/PreferenceTestFolder.h"

#include "platform/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace
{
using Outcome = juce::PresetEditResult::Outcome;
using ReadFaults::Place;

struct Fault
{
    Place place;
    int error;
};

const Fault faults[] {
    { Place::open, EIO },    { Place::read, EIO },    { Place::open, EMFILE }, { Place::open, ENFILE },
    { Place::open, ESTALE }, { Place::read, ESTALE }, { Place::open, EACCES },
};

std::string nameOf (const Fault& fault)
{
    return std::string (fault.place == Place::open ? "open: " : "read: ") + std::strerror (fault.error);
}

/** The names in folder that start with prefix. */
std::vector<std::string> namesStartingWith (const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> found;
    if (DIR* dir = ::opendir (folder.c_str()))
    {
        while (const dirent* entry = ::readdir (dir))
            if (std::string (entry->d_name).rfind (prefix, 0) == 0)
                found.push_back (entry->d_name);
        ::closedir (dir);
    }
    return found;
}

/** Clears the fault at the end of a scope, whatever the checks did. */
struct ArmedFault
{
    ArmedFault (const std::string& path, const Fault& fault) { ReadFaults::arm (path, fault.place, fault.error); }
    ~ArmedFault() { ReadFaults::clear(); }
};
} // namespace

TEST (ReadError, TheUserPresetsFileStaysWholeAndAChangeIsRefusedWithANotice)
{
    const std::string text = "{\r\n    \"AB12\": {\"presets\":[{\"name\":\"Theirs\",\"values\":{\"0\":0.50}}]},\r\n    \"LF3X\": "
                             "{\"sections\": [{\"section\": \"User\", \"presets\": [{\"name\": \"Mine\", \"uuid\": \"m1\"}]}]}\r\n}";
    for (const Fault& fault : faults)
    {
        SCOPED_TRACE (nameOf (fault));
        TemporaryFolder home, resources;
        PresetLocations locations;
        locations.homeFolder = home.path;
        locations.resourcesFolder = resources.path;
        const std::string folder = home.path + "/Music/Tarnwick";
        const std::string userPath = folder + "/TwkUserPresets.json";
        writeBytes (userPath, text);
        PresetTestHost host;

        std::shared_ptr<juce::NXFPresetController> store;
        {
            const ArmedFault armed (userPath, fault);
            store = host.makeStore (locations);
            EXPECT_GT (ReadFaults::failedCalls(), 0) << "the fault reached the store";
            EXPECT_TRUE (presetNames (*store).empty()) << "nothing is known of the file";
            const std::string told = noticesInEnglish (*store);
            EXPECT_NE (told.find ("The user presets file " + userPath + " could not be read just now (" + std::strerror (fault.error) + ")"),
                       std::string::npos)
                << told;

            const auto saved = store->saveNewUserPreset ("New", "", "", defaultPlainValues());
            EXPECT_EQ (saved.outcome, Outcome::readFailed) << saved.describe();
            EXPECT_FALSE (saved.describe().isEmpty());
        }
        EXPECT_EQ (fileBytes (userPath), text) << "kept byte for byte";
        EXPECT_EQ (namesStartingWith (folder, "TwkUserPresets.json."), (std::vector<std::string> { "TwkUserPresets.json.lock" }))
            << "nothing set aside";

        // Once it reads again, everything is there and changes go through.
        store->loadAllPresets();
        EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Mine" }));
        EXPECT_EQ (noticesInEnglish (*store), "");
        ASSERT_EQ (store->saveNewUserPreset ("New", "", "", defaultPlainValues()).outcome, Outcome::done);
        EXPECT_NE (fileBytes (userPath).find ("\"AB12\": {\"presets\":[{\"name\":\"Theirs\",\"values\":{\"0\":0.50}}]}"), std::string::npos);
    }
}

TEST (ReadError, APreferenceFileStaysWholeAndItsValuesComeBackWhenItReadsAgain)
{
    const std::string domain = preferencesAppID ("");
    const std::string original = "{\n    \"AlwaysOpenAdvPane\": 1,\n    \"OtherProductsKey\": \"kept\"\n}\n";
    for (const Fault& fault : faults)
    {
        SCOPED_TRACE (nameOf (fault));
        PreferenceTestFolder folder;
        folder.write (domain, original);
        {
            const ArmedFault armed (folder.path (domain), fault);
            PrefType stored (domain, "OtherProductsKey");
            (void) stored.preferencesReadString();
            PrefType written (domain, "DarkMode");
            written.preferencesWriteInt (2);
            EXPECT_FALSE (preferencesSynchronize (domain)) << "the change waits";
            EXPECT_GT (ReadFaults::failedCalls(), 0) << "the fault reached the store";
        }
        EXPECT_EQ (folder.read (domain), original) << "kept byte for byte";
        EXPECT_EQ (folder.countStartingWith (domain + ".json."), 1) << "only the lock file beside it";

        // Once it reads again, the waiting change joins what the file holds.
        ASSERT_TRUE (preferencesSynchronize (domain));
        PrefType other (domain, "OtherProductsKey");
        EXPECT_EQ (other.preferencesReadString(), "kept");
        PrefType dark (domain, "DarkMode");
        EXPECT_EQ (dark.preferencesReadInt(), 2);
        EXPECT_NE (folder.read (domain).find ("\"OtherProductsKey\": \"kept\""), std::string::npos);
        EXPECT_NE (folder.read (domain).find ("\"DarkMode\": 2"), std::string::npos);
    }
}
