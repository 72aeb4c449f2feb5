/*
 * Exercises the preset controller on real files in temporary home and resources folders, one file
 * for user presets and one for factory presets. Making a store loads both and lists the user's
 * sections before the factory ones, so the tests prepare files and locations first and call
 * loadAllPresets after rewriting a file themselves. A change is then judged by its outcome, the
 * bytes on disk, the store's list and indices, and the events the host recorded. Presets are
 * identified by uuid, because indices shift as the list changes and names may repeat.
 */
#include "PresetTestHost.h"

#include "framework/PresetFileText.h"
#include "platform/files/FileBytes.h"
#include "product/ParameterConversions.h"
#include "product/ProductIdentity.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>

namespace
{
using json = nlohmann::json;
using Outcome = juce::PresetEditResult::Outcome;

// The JSON library reads a braced list of pairs that start with a string as an object. An empty
// values object is still written, giving a preset that stores no parameter.
json presetJson (const std::string& name, const std::string& uuid, json values = json::object())
{
    return { { "name", name }, { "uuid", uuid }, { "values", std::move (values) } };
}

// Builds one product's entry with a single section. A null favourite leaves the key out, which is
// a different case from naming a uuid that does not exist.
json entryJson (const std::string& section, std::vector<json> presets, const char* favourite = nullptr)
{
    // json::array forces a list; from plain braces the library would decide between list and
    // object by looking at the contents.
    json entry = { { "sections", json::array ({ { { "section", section }, { "presets", presets } } }) } };
    if (favourite != nullptr)
        entry["favorite"] = favourite;
    return entry;
}

/** Another product's entry, written by a writer of its own (compact), which
    every change must carry over byte for byte. */
const std::string otherProductText = R"({"presets":[{"name":"Keep me","values":{"0":0.50,"1":1e2}}],"favorite":"x"})";

// Gives a test its own pair of folders, a host and a factory file with F1, F2 and F3. No user file
// exists until a test or the store writes one.
class PresetStoreTest : public ::testing::Test
{
protected:
    PresetStoreTest()
    {
        locations.homeFolder = home.path;
        locations.resourcesFolder = resources.path;
        // The favourite is the middle preset, so a store that merely fell back to the first one
        // would give index 0, not 1. F2 stores no values, while F3 sets parameters 1 and 9 for the
        // tests on applying and on the modified flag.
        writeFactory (json { { "LF3X", entryJson ("Factory", { presetJson ("F1", "f1", { { "1", -6 } }), presetJson ("F2", "f2"),
                                                               presetJson ("F3", "f3", { { "1", 3 }, { "9", 150 } }) },
                                                  "f2") } });
    }

    std::string userPath() const { return home.path + "/Music/Tarnwick/TwkUserPresets.json"; }
    // The text overload puts the bytes on disk as given, for tests that compare them later. The
    // JSON overload goes through PresetFileText::write and takes its layout from there.
    void writeUser (const std::string& text) { writeBytes (userPath(), text); }
    void writeUser (const json& document) { writeUser (PresetFileText::write (document)); }
    void writeFactory (const json& document) { writeBytes (resources.path + "/NXPresets.json", PresetFileText::write (document)); }

    /** A user file with another product's entry beside this product's. */
    void writeSharedUserFile (std::vector<json> presets)
    {
        // The file is joined from strings because a trip through the JSON library would turn 0.50
        // into 0.5 and 1e2 into 100.0, and the byte comparison would lose its point.
        writeUser ("{\"AB12\":" + otherProductText + ",\n\"LF3X\":" + entryJson ("User", std::move (presets)).dump() + "}");
    }

    // Stores made in one test share the fixture's host, so the preset recorded by an earlier store
    // is seen by the next.
    std::shared_ptr<juce::NXFPresetController> makeStore() { return host.makeStore (locations); }

    TemporaryFolder home, resources;
    PresetLocations locations;
    PresetTestHost host;
};
} // namespace

TEST_F (PresetStoreTest, WithoutAUserFileTheFactoryPresetsAreListedAndItsFavouriteIsCurrent)
{
    auto store = makeStore();
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "F1", "F2", "F3" }));
    EXPECT_EQ (store->defaultPresetIndex, 1);
    EXPECT_TRUE (store->hasCurrentPreset);
    EXPECT_EQ (store->currentPresetIndex, 1);
    EXPECT_TRUE (store->sections[0].expanded);
    // Nothing was recorded before, so the load takes the default preset and records its uuid.
    EXPECT_EQ (host.pluginState.getLastPresetRecorded(), "f2");
    EXPECT_FALSE (juce::File (userPath()).exists()) << "loading never creates the user file";
}

TEST_F (PresetStoreTest, TheFirstSaveWritesTheFixtureAndMakesThePresetCurrentAsOneUndoStep)
{
    auto store = makeStore();
    // Loading may leave events of its own; dropping them makes the checks below apply to the save
    // alone.
    host.recorder.events.clear();

    // The vector holds plain values indexed by parameter number. Changing three of them from their
    // defaults gives the saved file recognisable numbers.
    auto values = defaultPlainValues();
    values[5] = -3.0f;
    values[6] = 1.5f;
    values[9] = 0.1f;
    // The uuid is passed in and not generated, since the file is compared with a fixture byte for
    // byte.
    const auto result = store->saveUserPresetWithUuid ("3f1c2a9e-7b4d-4e21-9a6c-5d8e0f7b2c41", "Wide Air",
                                                       "Gentle widening with a little more side.", "", values);
    ASSERT_EQ (result.outcome, Outcome::done) << result.describe();

    EXPECT_EQ (fileBytes (userPath()), fileBytes (LUMENFOLD_PRESET_FIXTURES "/FirstSave.json"));
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Wide Air", "F1", "F2", "F3" }));
    EXPECT_EQ (store->sections[0].name, "User");
    EXPECT_EQ (store->currentPresetIndex, 0);
    EXPECT_FALSE (store->presetModified);
    EXPECT_FLOAT_EQ (host.plainValue (5), -3.0f);
    const auto& events = host.recorder.events;
    // The undo step is bracketed by two events: "before" carries the uuid of the preset being
    // left, "after" that of the new one. Their order matters, and the modified flag is cleared
    // last.
    const auto before = std::find (events.begin(), events.end(), "before f2");
    const auto after = std::find (events.begin(), events.end(), "after 3f1c2a9e-7b4d-4e21-9a6c-5d8e0f7b2c41");
    EXPECT_TRUE (before != events.end() && after != events.end() && before < after);
    EXPECT_EQ (events.back(), "modified false");
}

TEST_F (PresetStoreTest, AnotherProductsEntrySurvivesEveryChangeByteForByte)
{
    writeSharedUserFile ({ presetJson ("U1", "u1"), presetJson ("U2", "u2"), presetJson ("U3", "u3") });
    auto store = makeStore();
    // The space after the colon comes from the store's own layout, as the file was written without
    // one. What must survive untouched is the value behind it.
    const std::string kept = "\"AB12\": " + otherProductText;

    // The index is looked up when a change runs, not when the table is built, because the earlier
    // saves, moves and deletions alter the list.
    const auto index = [&] (const char* uuid) { return (unsigned) store->findPresetIndex (uuid).get(); };
    const std::vector<std::pair<const char*, std::function<juce::PresetEditResult()>>> changes {
        { "save", [&] { return store->saveUserPreset ("New", "", "", "n1", defaultPlainValues()); } },
        { "save new", [&] { return store->saveNewUserPreset ("Newer", "note", "url", defaultPlainValues()); } },
        { "update", [&] { return store->updateUserPreset ("u2", "url", defaultPlainValues()); } },
        { "edit", [&] { return store->editUserPreset ("u1", "U1 renamed", "a note"); } },
        { "make default", [&] { return store->setDefaultPreset (index ("u3")); } },
        { "move", [&] { return store->moveUserPreset (index ("u3"), 0); } },
        { "delete", [&] { return store->deleteUserPreset (index ("u2")); } },
    };
    // The changes run in table order on one file and build on each other: the move acts on a list
    // that already holds both saved presets, and the deletion on the moved one.
    for (const auto& [what, change] : changes)
    {
        const auto result = change();
        EXPECT_EQ (result.outcome, Outcome::done) << what;
        const std::string text = fileBytes (userPath());
        EXPECT_NE (text.find (kept), std::string::npos) << what << ":\n" << text;
        // The rewritten file begins with the other product's entry, so its place is kept as well
        // as its text.
        EXPECT_EQ (text.rfind ("{\r\n    \"AB12\": ", 0), 0u) << what;
    }
    // Saving gives U1, U2, U3, New, Newer. U1 is renamed, U3 moves to the front and U2 is deleted.
    // U3 became the default at index 2 and is now at 0, so the default follows the uuid and not
    // the position.
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "U3", "U1 renamed", "New", "Newer", "F1", "F2", "F3" }));
    EXPECT_EQ (store->defaultPresetIndex, 0);
}

TEST_F (PresetStoreTest, TheOlderKeyIsCopiedInTheUserFileOnly)
{
    // Loading finds the user's entry under 0047 and copies it to LF3X, leaving the old key in
    // place. The factory file has the older key too, yet its preset is not listed and its bytes
    // stay the same.
    const json older = entryJson ("Old", { presetJson ("Legacy", "l1") });
    writeUser (json { { "0047", older }, { "ZZ01", { { "a", 1 } } } }.dump());
    writeFactory (json { { "0047", entryJson ("Factory", { presetJson ("Old factory", "of") }) } });
    const std::string factoryBefore = fileBytes (resources.path + "/NXPresets.json");

    auto store = makeStore();
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Legacy" }));
    const auto migrated = json::parse (fileBytes (userPath()));
    EXPECT_EQ (migrated.at ("LF3X"), older);
    EXPECT_EQ (migrated.at ("0047"), older);
    const std::string text = fileBytes (userPath());
    EXPECT_NE (text.find ("\"0047\": " + older.dump()), std::string::npos) << "the older entry keeps its bytes";
    EXPECT_NE (text.find ("\"ZZ01\": {\"a\":1}"), std::string::npos);
    EXPECT_EQ (fileBytes (resources.path + "/NXPresets.json"), factoryBefore);

    // With both keys the four-character one is read and nothing is written.
    const std::string both = "{\"0047\": {}, \"LF3X\": " + entryJson ("New", { presetJson ("Current", "c1") }).dump() + "}";
    writeUser (both);
    store->loadAllPresets();
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Current" }));
    EXPECT_EQ (fileBytes (userPath()), both);
}

TEST_F (PresetStoreTest, AFailedMigrationWriteStillListsTheOlderEntry)
{
    // This replaces the step that moves the finished temporary file into place. It is set before
    // the store is made because the copy to the new key happens while loading.
    locations.rename = [] (const std::string&, const std::string&) { return false; };
    const std::string text = json { { "0047", entryJson ("Old", { presetJson ("Legacy", "l1") }) } }.dump();
    writeUser (text);
    auto store = makeStore();
    // The list is built from the entry in memory, so a failed write costs the user no presets in
    // this session.
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Legacy", "F1", "F2", "F3" }));
    EXPECT_EQ (fileBytes (userPath()), text);
}

TEST_F (PresetStoreTest, TheUserFilesFavouriteWinsWheneverItNamesAPreset)
{
    struct Case
    {
        const char* userFavourite;
        const char* factoryFavourite;
        const char* expectedDefault;
    };
    // The user's favourite may name a preset from either file and is tried first, then the factory
    // file's. For "gone" and "f3" the first finds nothing, so F3 is the default. If neither
    // matches, the result is F1 at index 1, not the user's U1 at index 0.
    const Case cases[] = {
        { "f1", "f3", "F1" },     // a factory preset the user made the default
        { "u1", "f3", "U1" },
        { nullptr, "f3", "F3" },  // the factory file's choice while the user file names none
        { "gone", "f3", "F3" },   // ... or none that exists
        { "nothing", nullptr, "F1" }, // nothing found: the first factory preset
        { nullptr, "gone", "F1" },
        { "f1", "gone", "F1" },
    };
    for (const Case& c : cases)
    {
        writeUser (json { { "LF3X", entryJson ("User", { presetJson ("U1", "u1") }, c.userFavourite) } });
        writeFactory (json { { "LF3X", entryJson ("Factory", { presetJson ("F1", "f1"), presetJson ("F2", "f2"), presetJson ("F3", "f3") },
                                                  c.factoryFavourite) } });
        // The state outlives the loop's stores, and a recorded preset stays current across loads.
        // Without this reset, the f1 recorded by the first case would still be current in the
        // second, where U1 is expected.
        host.pluginState.setLastPresetRecorded ({});
        auto store = makeStore();
        EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].name, c.expectedDefault)
            << (c.userFavourite ? c.userFavourite : "-") << " / " << (c.factoryFavourite ? c.factoryFavourite : "-");
        EXPECT_EQ (store->currentPresetIndex, store->defaultPresetIndex);
    }
}

TEST_F (PresetStoreTest, MakeDefaultOnAFactoryPresetMakesThatPresetTheDefault)
{
    // The factory file names F2; the user picks F1, then F3, then F2 again.
    auto store = makeStore();
    // The last pick returns to the factory file's own favourite. It still has to be written,
    // because the user file names f3 by then and would win.
    for (const char* uuid : { "f1", "f3", "f2" })
    {
        const auto result = store->setDefaultPreset ((unsigned) store->findPresetIndex (uuid).get());
        EXPECT_EQ (result.outcome, Outcome::done) << uuid;
        EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].uuid, uuid);
        EXPECT_EQ (json::parse (fileBytes (userPath()))["LF3X"]["favorite"], uuid);
    }
    EXPECT_EQ (store->setDefaultPreset ((unsigned) store->findPresetIndex ("f2").get()).outcome, Outcome::unchanged)
        << "the file names it already";

    // After a user default, a factory one still wins over the factory file's choice.
    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("U1", "u1") }, "u1") } });
    // The file was changed behind the store's back, so the store must read it again before U1
    // counts as the default.
    store->loadAllPresets();
    ASSERT_EQ (store->setDefaultPreset ((unsigned) store->findPresetIndex ("f3").get()).outcome, Outcome::done);
    EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].uuid, "f3");
}

TEST_F (PresetStoreTest, PresetsForOtherBusLayoutsAreHiddenWithTheirEmptySections)
{
    // The same preset goes into two sections, once alone and once beside a stereo one. On the
    // default host the first section is left with nothing to show and disappears, which makes
    // "Both" section 0. Factory presets carry no channels and are listed on both hosts.
    json mono = presetJson ("Mono only", "m");
    mono["channels"] = json::parse ("[[1, 1]]");
    json stereo = presetJson ("Stereo", "s");
    stereo["channels"] = json::parse ("[[2, 2]]");
    writeUser (json { { "LF3X", { { "sections", json::array ({ { { "section", "Mono" }, { "presets", { mono } } },
                                                                { { "section", "Both" }, { "presets", { mono, stereo } } } }) } } } });
    auto store = makeStore();
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Stereo", "F1", "F2", "F3" }));
    EXPECT_EQ (store->sections[0].name, "Both");

    // A second host reads the same files, so the differing list comes from its bus layout alone.
    PresetTestHost monoHost (juce::AudioChannelSet::mono());
    auto monoStore = monoHost.makeStore (locations);
    EXPECT_EQ (presetNames (*monoStore), (std::vector<std::string> { "Mono only", "Mono only", "F1", "F2", "F3" }));
}

TEST_F (PresetStoreTest, ApplyingSkipsLockedParametersAndLimitsValuesToTheRange)
{
    // Two values lie outside their parameter's range: 20 is limited to 12 for parameter 1, and
    // -200 to -96 for parameter 5. The 150 for parameter 9 is valid and is held back by the lock
    // alone.
    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("Loud", "loud", { { "1", 20 }, { "5", -200 }, { "9", 150 } }) }) } });
    auto store = makeStore();
    PluginStateJson::LockStates locks {};
    locks[9] = true;
    host.pluginState.setParameterLockStates (locks);
    // Host parameters take normalised values while presets store plain ones, hence the conversion.
    // Setting 42 first makes a kept value distinguishable from the preset's 150.
    host[9].setValue (toNormalised (9, 42.0f));

    ASSERT_TRUE (store->loadPreset ((unsigned) store->findPresetIndex ("loud").get(), 1, true));
    EXPECT_FLOAT_EQ (host.plainValue (1), 12.0f);
    EXPECT_FLOAT_EQ (host.plainValue (5), -96.0f);
    EXPECT_FLOAT_EQ (host.plainValue (9), 42.0f) << "a locked parameter keeps its value";
    EXPECT_EQ (store->presets[(std::size_t) store->currentPresetIndex].uuid, "loud");
    EXPECT_EQ (host.pluginState.getLastPresetRecorded(), "loud");
}

TEST_F (PresetStoreTest, SelectionAndTheModifiedFlagFollowTheParameters)
{
    auto store = makeStore();
    const unsigned f3 = (unsigned) store->findPresetIndex ("f3").get();
    ASSERT_TRUE (store->loadPreset (f3, 1, true));
    host.recorder.events.clear();
    // Loading what is already current and unmodified returns false and sends no events, so no undo
    // step is created for it.
    EXPECT_FALSE (store->loadPreset (f3, 1, true)) << "the current, unmodified preset";
    EXPECT_TRUE (host.recorder.events.empty());

    EXPECT_FALSE (store->isParameterModified (0, 0.0f)) << "Master On/Off never counts";
    // F3 stores 150 for parameter 9. A plain difference of 0.2 is ignored, whereas 151 counts as a
    // change.
    EXPECT_FALSE (store->isParameterModified (9, toNormalised (9, 150.2f))) << "less than one step";
    EXPECT_TRUE (store->isParameterModified (9, toNormalised (9, 151.0f)));
    EXPECT_FALSE (store->isParameterModified (12, 0.9f)) << "the preset stores no value";

    host[9].setValue (toNormalised (9, 151.0f));
    // The parameter's new value is reported to the store by this call, which compares it with the
    // current preset and raises the flag.
    store->updateModifiedFlag (9, toNormalised (9, 151.0f));
    EXPECT_TRUE (store->presetModified);
    EXPECT_TRUE (store->loadPreset (f3, 1, true)) << "a modified preset applies again";
    EXPECT_FALSE (store->presetModified);
    EXPECT_FLOAT_EQ (host.plainValue (9), 150.0f);
    EXPECT_EQ (host.recorder.events.front(), "modified true");
    // Applying the current preset again is bracketed as an undo step too, since it changes
    // parameter values.
    EXPECT_NE (std::find (host.recorder.events.begin(), host.recorder.events.end(), "before f3"), host.recorder.events.end());

    // The second argument becomes the modified flag: F1 is selected and marked as modified. An
    // unknown uuid leaves both as they were, even when false is passed.
    store->selectPresetByUuid ("f1", true);
    EXPECT_EQ (store->currentPresetIndex, 0);
    EXPECT_TRUE (store->presetModified);
    store->selectPresetByUuid ("unknown", false);
    EXPECT_TRUE (store->presetModified) << "an unknown uuid changes nothing";
}

TEST_F (PresetStoreTest, LookUpsByUuid)
{
    auto store = makeStore();
    EXPECT_EQ (store->presetNameForUuid ("f3"), "F3");
    // A failed lookup has a different form for different calls: the name becomes "None", the note
    // and the index are returned as not valid, and loading reports false.
    EXPECT_EQ (store->presetNameForUuid ("unknown"), "None");
    EXPECT_FALSE (store->presetNote ("unknown").isValid());
    EXPECT_FALSE (store->findPresetIndex ("unknown").isValid());
    EXPECT_FALSE (store->loadPresetByUuid ("unknown"));
    EXPECT_EQ (store->lastRecordedPresetName(), "F2");

    // This controller is built directly and has loaded no presets, and its state has no recorded
    // preset. The controller then answers with the product's uuid, where the state itself returns
    // an empty text. The state is declared first so that it outlives the controller.
    juce::NXFPluginState fresh;
    juce::NXFPresetController empty (host, fresh, locations);
    EXPECT_EQ (empty.lastPresetRecorded(), productUuid);
}

TEST_F (PresetStoreTest, TheRecordedPresetStaysCurrentAcrossLoadsAndOpenSectionsStayOpen)
{
    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("U1", "u1") }) } });
    auto store = makeStore();
    ASSERT_TRUE (store->loadPreset ((unsigned) store->findPresetIndex ("f3").get(), 0, true));
    // Section 0 is the user's and does not hold the current preset, so it can be open after the
    // reload only if the earlier choice was carried over.
    store->sections[0].expanded = true;
    // The value differs from the 150 stored in F3, so a reload that applied the recorded preset
    // would be noticed.
    host[9].setValue (toNormalised (9, 10.0f));

    store->loadAllPresets();
    EXPECT_EQ (store->presets[(std::size_t) store->currentPresetIndex].uuid, "f3");
    EXPECT_FLOAT_EQ (host.plainValue (9), 10.0f) << "loading never sets a parameter";
    EXPECT_TRUE (store->sections[0].expanded);
    EXPECT_TRUE (store->sections[1].expanded);
}

TEST_F (PresetStoreTest, APrivateUserFileStaysPrivateThroughEveryChange)
{
    // A change writes a temporary file and renames it over the old one. The new file would get
    // default permissions unless the old mode is carried over, so the test narrows the mode first
    // and checks it after a save and after a deletion.
    writeSharedUserFile ({ presetJson ("U1", "u1"), presetJson ("U2", "u2") });
    ::chmod (userPath().c_str(), 0600);
    auto store = makeStore();
    // The mask keeps the permission bits and drops the file type. If the file cannot be read the
    // result is 0, which fails the comparison with 0600.
    const auto modeNow = [&] {
        struct stat info {};
        return ::stat (userPath().c_str(), &info) == 0 ? (unsigned) (info.st_mode & 0777) : 0u;
    };
    ASSERT_EQ (store->saveNewUserPreset ("New", "", "", defaultPlainValues()).outcome, Outcome::done);
    EXPECT_EQ (modeNow(), 0600u);
    ASSERT_EQ (store->deleteUserPreset ((unsigned) store->findPresetIndex ("u2").get()).outcome, Outcome::done);
    EXPECT_EQ (modeNow(), 0600u);
}

TEST_F (PresetStoreTest, AWriteCutOffBeforeTheRenameLeavesTheOldFile)
{
    writeSharedUserFile ({ presetJson ("U1", "u1") });
    const std::string before = fileBytes (userPath());
    // The hook reports failure in every case, so the write has produced its temporary file but
    // does not replace the old one.
    locations.rename = [] (const std::string& from, const std::string&) {
        return juce::File (from).existsAsFile() && false;
    };
    auto store = makeStore();
    host.recorder.events.clear();

    const auto result = store->saveUserPreset ("A", "", "", "a", defaultPlainValues());
    EXPECT_EQ (result.outcome, Outcome::writeFailed);
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_FALSE (FileBytes::hasTemporaryLeftovers (userPath())) << "the temporary file is gone";
    // The store's list must agree with the file: a preset that was not written is not listed or
    // made current, and the host hears nothing.
    EXPECT_FALSE (store->findPresetIndex ("a").isValid());
    EXPECT_TRUE (host.recorder.events.empty()) << "nothing is announced";
}

TEST_F (PresetStoreTest, UpdateFindsThePresetByUuidAfterARenameToADuplicateName)
{
    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("A", "ua", { { "9", 10 } }), presetJson ("B", "ub", { { "9", 20 } }) }) } });
    auto store = makeStore();
    // Renaming B to A is accepted although the name exists, which leaves two presets that only the
    // uuid tells apart. A lookup by name would find ua first and overwrite its 10 with 77.
    ASSERT_EQ (store->editUserPreset ("ub", "A", "now named A").outcome, Outcome::done);

    auto values = defaultPlainValues();
    values[9] = 77.0f;
    ASSERT_EQ (store->updateUserPreset ("ub", "url", values).outcome, Outcome::done);

    const auto presets = json::parse (fileBytes (userPath()))["LF3X"]["sections"][0]["presets"];
    ASSERT_EQ (presets.size(), 2u);
    EXPECT_EQ (presets[0]["uuid"], "ua");
    EXPECT_EQ (presets[0]["values"]["9"], 10);
    EXPECT_EQ (presets[1]["uuid"], "ub");
    EXPECT_EQ (presets[1]["name"], "A");
    EXPECT_EQ (presets[1]["note"], "now named A");
    EXPECT_EQ (presets[1]["values"]["9"], 77.0);
    // A successful update also makes the preset current and sets the host's parameters from the
    // new values.
    EXPECT_EQ (store->presets[(std::size_t) store->currentPresetIndex].uuid, "ub");
    EXPECT_FLOAT_EQ (host.plainValue (9), 77.0f);

    const std::string text = fileBytes (userPath());
    // f1 is in the combined list but not in the user file, and updates search the latter. A
    // refused update must not rewrite the file either.
    EXPECT_EQ (store->updateUserPreset ("f1", "", values).outcome, Outcome::presetNotFound) << "a factory preset";
    EXPECT_EQ (store->updateUserPreset ("nothing", "", values).outcome, Outcome::presetNotFound);
    EXPECT_EQ (fileBytes (userPath()), text);
}

TEST_F (PresetStoreTest, ReplacingByUuidRewritesThatPresetInAnySectionAndAddsNothing)
{
    // Both sections hold a preset named "Same". The one to replace is in the second, so neither
    // the name nor a habit of using the first section would lead to it.
    json entry = { { "sections", json::array ({ { { "section", "First" }, { "presets", { presetJson ("Same", "ua") } } },
                                                { { "section", "Second" }, { "presets", { presetJson ("B", "ub"), presetJson ("Same", "uc") } } } }) } };
    writeUser (json { { "LF3X", entry } });
    auto store = makeStore();

    auto values = defaultPlainValues();
    values[9] = 42.0f;
    const auto result = store->replaceUserPreset ("uc", "Same", "new note", "url", values);
    ASSERT_EQ (result.outcome, Outcome::done);
    EXPECT_EQ (result.uuid, "uc");

    const auto sections = json::parse (fileBytes (userPath()))["LF3X"]["sections"];
    // The whole list of the first section is compared, which would reveal an added preset as well
    // as an altered one.
    EXPECT_EQ (sections[0]["presets"], json::array ({ presetJson ("Same", "ua") })) << "the namesake in the first section stays";
    ASSERT_EQ (sections[1]["presets"].size(), 2u);
    EXPECT_EQ (sections[1]["presets"][1]["uuid"], "uc");
    EXPECT_EQ (sections[1]["presets"][1]["note"], "new note");
    EXPECT_EQ (sections[1]["presets"][1]["values"]["9"], 42.0);
    EXPECT_EQ (store->presets[(std::size_t) store->currentPresetIndex].uuid, "uc");

    const std::string text = fileBytes (userPath());
    EXPECT_EQ (store->replaceUserPreset ("f1", "F1", "", "", values).outcome, Outcome::presetNotFound) << "a factory preset";
    EXPECT_EQ (store->replaceUserPreset ("gone", "X", "", "", values).outcome, Outcome::presetNotFound);
    EXPECT_EQ (fileBytes (userPath()), text);
}

TEST_F (PresetStoreTest, MovingAPresetPlacesItWithinItsSection)
{
    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("A", "a"), presetJson ("B", "b"), presetJson ("C", "c") }) } });
    auto store = makeStore();
    // The preset is taken out before it is put back: removing A leaves B, C, and position 2 is
    // then the end, giving B, C, A. Position 99 is limited to the same place.
    ASSERT_EQ (store->moveUserPreset (0, 2).outcome, Outcome::done);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "B", "C", "A", "F1", "F2", "F3" }));
    ASSERT_EQ (store->moveUserPreset (2, 0).outcome, Outcome::done);
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "A", "B", "C", "F1", "F2", "F3" }));
    ASSERT_EQ (store->moveUserPreset (0, 99).outcome, Outcome::done) << "beyond the end means the end";
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "B", "C", "A", "F1", "F2", "F3" }));
}

TEST_F (PresetStoreTest, SaveNewNeverReplacesAndTheConfirmedSaveReplacesInTheFirstSection)
{
    // The entry starts with a favourite and no sections. The first save has to create the "User"
    // section and keep the favourite, which the last checks confirm.
    writeUser (json { { "LF3X", { { "favorite", "f3" } } } });
    auto store = makeStore();
    const auto first = store->saveNewUserPreset ("Same", "one", "", defaultPlainValues());
    ASSERT_EQ (first.outcome, Outcome::done);
    // A new preset is given a generated uuid in the usual text form: 32 hexadecimal digits and 4
    // hyphens.
    EXPECT_EQ (first.uuid.length(), 36);
    const std::string saved = fileBytes (userPath());

    const auto second = store->saveNewUserPreset ("Same", "two", "", defaultPlainValues());
    EXPECT_EQ (second.outcome, Outcome::nameTaken);
    EXPECT_EQ (second.uuid, first.uuid) << "the namesake, for the caller to ask about";
    EXPECT_EQ (fileBytes (userPath()), saved);

    // The confirmed save replaces the namesake of the first section.
    ASSERT_EQ (store->saveUserPreset ("Same", "two", "", "other-uuid", defaultPlainValues()).outcome, Outcome::done);
    const auto entry = json::parse (fileBytes (userPath()))["LF3X"];
    EXPECT_EQ (entry["favorite"], "f3");
    ASSERT_EQ (entry["sections"][0]["presets"].size(), 1u);
    EXPECT_EQ (entry["sections"][0]["presets"][0]["uuid"], "other-uuid");
    EXPECT_EQ (entry["sections"][0]["presets"][0]["note"], "two");
    EXPECT_EQ (entry["sections"][0]["section"], "User");
}

TEST_F (PresetStoreTest, ChangesThatHaveNothingToDoLeaveTheFileAlone)
{
    auto store = makeStore();
    // F2 is the default through the factory file alone. Choosing it again needs no entry of the
    // user's, so no user file is created.
    EXPECT_EQ (store->setDefaultPreset ((unsigned) store->defaultPresetIndex).outcome, Outcome::unchanged);
    EXPECT_EQ (store->deleteUserPreset (0).outcome, Outcome::unchanged) << "no user file";
    // Editing an unknown or factory preset reports unchanged, whereas updateUserPreset reports
    // presetNotFound.
    EXPECT_EQ (store->editUserPreset ("f1", "F1", "").outcome, Outcome::unchanged);
    EXPECT_FALSE (juce::File (userPath()).exists());

    writeUser (json { { "LF3X", entryJson ("User", { presetJson ("U1", "u1") }) } });
    store->loadAllPresets();
    // The early event is about the current preset, so u1 has to be the recorded one; the load
    // before this line had kept f2.
    host.pluginState.setLastPresetRecorded ("u1");
    host.recorder.events.clear();
    ASSERT_EQ (store->editUserPreset ("u1", "Renamed", "").outcome, Outcome::done);
    EXPECT_EQ (host.recorder.events.front(), "current Renamed selected") << "shown at once, before the reload";
    // With a user file present the same kind of request reports done, while the deletion above,
    // without one, reported unchanged. F1 stays listed in both situations.
    EXPECT_EQ (store->deleteUserPreset ((unsigned) store->findPresetIndex ("f1").get()).outcome, Outcome::done)
        << "a factory preset: the user file is rewritten unchanged";
    EXPECT_EQ (presetNames (*store), (std::vector<std::string> { "Renamed", "F1", "F2", "F3" }));
}

TEST (PresetLocations, TheFactoryFileLiesInTheResourcesFolderOfTheBundleThatHoldsTheBinary)
{
    // In the first case the binary lies in a platform folder, so the search goes up one level to
    // Contents. In the other two, Resources lies in the binary's own folder.
    const std::pair<const char*, const char*> cases[] = {
        { "/p/Lumenfold.vst3/Contents/x86_64-linux/Lumenfold.so", "/p/Lumenfold.vst3/Contents/Resources" },
        { "/p/Lumenfold.lv2/Lumenfold.so", "/p/Lumenfold.lv2/Resources" },
        { "/p/Standalone/Lumenfold", "/p/Standalone/Resources" },
    };
    for (const auto& [binary, folder] : cases)
        EXPECT_EQ (PresetLocations::resourcesFolderBeside (binary), folder) << binary;
}

TEST (PresetLocations, AProgramWithoutResourcesBesideItReadsTheInstalledOnes)
{
    TemporaryFolder place, support;
    // The support folder is set for both calls below, so the second result shows that a Resources
    // folder beside the program takes precedence over it.
    const ScopedEnvironment supportFolder ("TARNWICK_SUPPORT_DIR", support.path);

    // Installed: the program alone in a folder of programs.
    const std::string program = place.path + "/bin/Lumenfold";
    // The fallback path is built from the support folder, the program's file name and Resources.
    // No program file is created, as the path alone is enough.
    EXPECT_EQ (PresetLocations::resourcesFolderFor (program), support.path + "/Lumenfold/Resources");
    // Built: the resources beside it win.
    juce::File (place.path + "/bin/Resources").createDirectory();
    EXPECT_EQ (PresetLocations::resourcesFolderFor (program), place.path + "/bin/Resources");
}
