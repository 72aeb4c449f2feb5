// Two preset stores over one presets folder, as two instances of the plug-in
// in one session: each change of one store starts from the file as it is,
// so that no store's change undoes the other's, and a change reaches only
// the preset it was asked for.

#include "PresetTestHost.h"

#include "framework/PresetFileText.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using json = nlohmann::json;
using Outcome = juce::PresetEditResult::Outcome;
using Store = juce::NXFPresetController;
using juce::String;

json presetEntryJson (const std::string& name, const std::string& uuid)
{
    // The empty value set is spelled json::object() because a bare {} would become null in
    // nlohmann json. There is no "note" key, so a note found later was written by a store.
    return { { "name", name }, { "uuid", uuid }, { "values", json::object() } };
}

class TwoInstancesTest : public ::testing::Test
{
protected:
    // Only the factory file is written here, with F2 as its favorite. Tests that need user presets
    // write them before makeBoth(), and the first test starts without having written any.
    TwoInstancesTest()
    {
        locations.homeFolder = home.path;
        locations.resourcesFolder = resources.path;
        // json::array marks the outer braces as a list. Without it, nlohmann json picks array or
        // object from the contents of the braces.
        writeBytes (resources.path + "/NXPresets.json",
                    PresetFileText::write (json { { "LF3X", { { "favorite", "f2" },
                                                              { "sections", json::array ({ { { "section", "Factory" },
                                                                                             { "presets", { presetEntryJson ("F1", "f1"), presetEntryJson ("F2", "f2") } } } }) } } } }));
    }

    std::string userPath() const { return home.path + "/Music/Tarnwick/TwkUserPresets.json"; }
    // Parses the file anew on each call, so checks made through it see what is on disk and not
    // what either store holds in memory.
    json userEntry() const { return json::parse (fileBytes (userPath()))["LF3X"]; }
    void writeUser (const json& document) { writeBytes (userPath(), PresetFileText::write (document)); }

    /** Both instances, each with its list read now. */
    void makeBoth()
    {
        a = hostA.makeStore (locations);
        b = hostB.makeStore (locations);
    }

    // Every parameter keeps its default except index 9, so a saved preset can be recognised by
    // that one number. The file stores it under the key "9".
    static Store::PlainValues values (float stereoWidth)
    {
        Store::PlainValues plain = defaultPlainValues();
        plain[9] = stereoWidth;
        return plain;
    }

    // The position holds for the given store's current list only; the two lists can differ, so
    // look it up in the store that will use it. EXPECT is used because ASSERT cannot appear in a
    // function that returns a value, so a missing uuid fails the test without stopping it.
    static unsigned indexOf (const Store& store, const std::string& uuid)
    {
        const auto index = store.findPresetIndex (uuid);
        EXPECT_TRUE (index.isValid()) << uuid;
        return (unsigned) index.get();
    }

    /** The names of the user file's sections, each with its presets' names. */
    std::vector<std::vector<std::string>> userNames() const
    {
        std::vector<std::vector<std::string>> names;
        // The named copy keeps the document alive during the loop. Looping over
        // userEntry()["sections"] directly would leave a reference into a destroyed temporary.
        const json entry = userEntry();
        for (const auto& section : entry["sections"])
        {
            // The section name opens the row and the presets follow in file order, as in {
            // "Theirs", "T2", "T1" }. A section without presets gives a row of one.
            names.push_back ({ section["section"].get<std::string>() });
            for (const auto& preset : section["presets"])
                names.back().push_back (preset["name"].get<std::string>());
        }
        return names;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the stores before the
    // hosts, and of both before the folders are removed.
    TemporaryFolder home, resources;
    PresetLocations locations;
    PresetTestHost hostA, hostB;
    std::shared_ptr<Store> a, b;
};
} // namespace

TEST_F (TwoInstancesTest, ASaveUnderANameAnotherInstanceJustSavedAsksInsteadOfReplacing)
{
    makeBoth();
    const auto lead = a->saveNewUserPreset ("Lead", "from A", "", values (150.0f));
    ASSERT_EQ (lead.outcome, Outcome::done);
    ASSERT_FALSE (b->findPresetIndex (lead.uuid).isValid()) << "B's list is older than A's save";
    const std::string saved = fileBytes (userPath());

    // B's list has no "Lead", so the clash can only come to light from the file. The result
    // carries the uuid of A's preset, which the replace below needs.
    const auto again = b->saveNewUserPreset ("Lead", "from B", "", values (50.0f));
    EXPECT_EQ (again.outcome, Outcome::nameTaken);
    EXPECT_EQ (again.uuid, lead.uuid);
    EXPECT_EQ (fileBytes (userPath()), saved) << "A's preset is untouched";
    EXPECT_TRUE (b->findPresetIndex (lead.uuid).isValid()) << "B lists the namesake now, for the Replace dialog";

    // Replacing it is the confirmed path, by uuid.
    ASSERT_EQ (b->replaceUserPreset (again.uuid, "Lead", "from B", "", values (50.0f)).outcome, Outcome::done);
    // A size of one shows that the replace overwrote A's entry and did not add a second "Lead"
    // beside it.
    const auto presets = userEntry()["sections"][0]["presets"];
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0]["note"], "from B");
}

TEST_F (TwoInstancesTest, EveryChangeStartsFromTheFileAsItIsSoNoInstanceUndoesTheOthers)
{
    writeUser (json { { "LF3X", { { "sections", json::array ({ { { "section", "Mine" }, { "presets", { presetEntryJson ("M1", "m1"), presetEntryJson ("M2", "m2") } } },
                                                                { { "section", "Theirs" }, { "presets", { presetEntryJson ("T1", "t1"), presetEntryJson ("T2", "t2") } } } }) } } } });
    makeBoth();

    // Each instance changes the file with the list it read at the start.
    ASSERT_EQ (a->saveNewUserPreset ("From A", "", "", values (120.0f)).outcome, Outcome::done);
    ASSERT_EQ (b->saveNewUserPreset ("From B", "", "", values (80.0f)).outcome, Outcome::done);
    ASSERT_EQ (a->setDefaultPreset (indexOf (*a, "t2")).outcome, Outcome::done);
    ASSERT_EQ (b->editUserPreset ("m1", "M1 renamed", "").outcome, Outcome::done);
    // The target position counts within the preset's own section: 0 puts T2 ahead of T1 in
    // "Theirs", not at the top of the whole list.
    ASSERT_EQ (a->moveUserPreset (indexOf (*a, "t2"), 0).outcome, Outcome::done);
    ASSERT_EQ (b->deleteUserPreset (indexOf (*b, "m2")).outcome, Outcome::done);
    ASSERT_EQ (a->editUserPreset ("t1", "T1", "a note").outcome, Outcome::done);

    EXPECT_EQ (userNames(), (std::vector<std::vector<std::string>> { { "Mine", "M1 renamed", "From A", "From B" },
                                                                     { "Theirs", "T2", "T1" } }));
    EXPECT_EQ (userEntry()["favorite"], "t2");
    EXPECT_EQ (userEntry()["sections"][1]["presets"][1]["note"], "a note");

    // Both lists end as the file is.
    b->loadAllPresets();
    for (const auto& store : { a, b })
    {
        std::vector<std::string> names;
        for (const PresetEntry& p : store->presets)
            names.push_back (p.name.toStdString());
        // User presets come first in file order, then the factory ones. The default is T2 at index
        // 3, so the user file's favorite wins over the factory file's f2.
        EXPECT_EQ (names, (std::vector<std::string> { "M1 renamed", "From A", "From B", "T2", "T1", "F1", "F2" }));
        EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].uuid, "t2");
    }
}

TEST_F (TwoInstancesTest, EditAndUpdateWriteOnlyWhatTheirCallerChanged)
{
    writeUser (json { { "LF3X", { { "sections", json::array ({ { { "section", "User" }, { "presets", { presetEntryJson ("P", "p") } } } }) } } } });
    makeBoth();

    ASSERT_EQ (a->editUserPreset ("p", "Renamed by A", "").outcome, Outcome::done);
    // "P" is still the name in B's list, so passing it counts as no change and the file keeps A's
    // new name. Only the note differs from what B knew.
    ASSERT_EQ (b->editUserPreset ("p", "P", "note by B").outcome, Outcome::done) << "B changed the note only";
    auto stored = userEntry()["sections"][0]["presets"][0];
    EXPECT_EQ (stored["name"], "Renamed by A");
    EXPECT_EQ (stored["note"], "note by B");

    ASSERT_EQ (a->editUserPreset ("p", "Renamed by A", "note by A").outcome, Outcome::done);
    // The update is given no name or note, so both must come from the file. B last saw "note by
    // B", and writing that back would undo A's edit.
    ASSERT_EQ (b->updateUserPreset ("p", "url", values (42.0f)).outcome, Outcome::done);
    stored = userEntry()["sections"][0]["presets"][0];
    EXPECT_EQ (stored["name"], "Renamed by A") << "the update keeps the name the file holds";
    EXPECT_EQ (stored["note"], "note by A");
    EXPECT_EQ (stored["values"]["9"], 42.0);
}

TEST_F (TwoInstancesTest, AMoveKeepsThePlacesOfPresetsTheListDoesNotShow)
{
    json mono = presetEntryJson ("Mono only", "mono");
    // This channel layout keeps the preset out of the stores' lists while it stays in the file.
    // List positions and file positions therefore differ: B is at 1 in the list but at 2 in the
    // section.
    mono["channels"] = json::parse ("[[1, 1]]");
    writeUser (json { { "LF3X", { { "sections", json::array ({ { { "section", "User" },
                                                                 { "presets", { presetEntryJson ("A", "a"), mono, presetEntryJson ("B", "b"), presetEntryJson ("C", "c") } } } }) } } } });
    makeBoth();
    // D is now in the file but not yet in A's list, so the move below also has to cope with an
    // entry A has never seen.
    ASSERT_EQ (b->saveNewUserPreset ("D", "", "", values (100.0f)).outcome, Outcome::done);

    // A moves C between A and B of its (older) list: it goes before B in the file.
    ASSERT_EQ (a->moveUserPreset (indexOf (*a, "c"), 1).outcome, Outcome::done);
    // Position 1 in A's list is B's place, so C lands directly before B. The hidden preset stays
    // behind A, and D stays last.
    EXPECT_EQ (userNames(), (std::vector<std::vector<std::string>> { { "User", "A", "Mono only", "C", "B", "D" } }));
    // To the end of its list: the end of the section.
    ASSERT_EQ (a->moveUserPreset (indexOf (*a, "a"), 99).outcome, Outcome::done);
    EXPECT_EQ (userNames(), (std::vector<std::vector<std::string>> { { "User", "Mono only", "C", "B", "D", "A" } }));
}

TEST_F (TwoInstancesTest, APresetAnotherInstanceDeletedIsReportedAndTheListCatchesUp)
{
    writeUser (json { { "LF3X", { { "sections", json::array ({ { { "section", "User" }, { "presets", { presetEntryJson ("P", "p"), presetEntryJson ("Q", "q") } } } }) } } } });
    const std::string before = fileBytes (userPath());
    makeBoth();
    ASSERT_EQ (a->deleteUserPreset (indexOf (*a, "p")).outcome, Outcome::done);
    const std::string text = fileBytes (userPath());

    // The changes are lambdas so that indexOf runs only when one is called, after B has reloaded a
    // list that still contains "p".
    for (const auto& [what, change] : std::vector<std::pair<const char*, std::function<juce::PresetEditResult()>>> {
             { "delete", [&] { return b->deleteUserPreset (indexOf (*b, "p")); } },
             { "edit", [&] { return b->editUserPreset ("p", "X", ""); } },
             { "update", [&] { return b->updateUserPreset ("p", "", values (1.0f)); } },
             { "move", [&] { return b->moveUserPreset (indexOf (*b, "p"), 1); } } })
    {
        // B read the file before A's delete.
        writeBytes (userPath(), before);
        // The reload must sit between the two writes: B reads the file with "p" in it, then the
        // file without it is put back. Each round needs this again, because the failed change
        // before it has already dropped "p" from B's list.
        b->loadAllPresets();
        writeBytes (userPath(), text);
        const auto result = change();
        EXPECT_EQ (result.outcome, Outcome::presetNotFound) << what;
        // In the stale list "p" is at index 0, where the file now has Q. A change applied by
        // position would hit Q, and the byte comparison would show it.
        EXPECT_EQ (fileBytes (userPath()), text) << what;
        EXPECT_FALSE (b->findPresetIndex ("p").isValid()) << what << ": B's list caught up";
    }
}

TEST_F (TwoInstancesTest, PresetsSharingAUuidGetOwnOnesAndAChangeReachesOnlyTheChosenOne)
{
    json first = presetEntryJson ("Dup one", "dup");
    json second = presetEntryJson ("Dup two", "dup");
    json third = presetEntryJson ("Dup three", "dup");
    json unnamed = { { "name", "No uuid" }, { "values", json::object() } };
    // "AB12" is an entry beside the one these stores use; it must survive when the file is
    // rewritten with new uuids.
    writeUser (json { { "AB12", { { "keep", 1 } } },
                      { "LF3X", { { "favorite", "dup" },
                                  { "sections", json::array ({ { { "section", "One" }, { "presets", { first, second, unnamed } } },
                                                               { { "section", "Two" }, { "presets", { third } } } }) } } } });
    makeBoth();

    // The first keeps its uuid (and so stays the default); the others got new ones, in the file.
    const auto entry = userEntry();
    EXPECT_EQ (entry["sections"][0]["presets"][0]["uuid"], "dup");
    std::set<std::string> uuids;
    for (const auto& section : entry["sections"])
        for (const auto& preset : section["presets"])
            uuids.insert (preset["uuid"].get<std::string>());
    // Four presets and four different uuids: "dup" once, and new ones for Dup two, Dup three and
    // the preset that had none.
    EXPECT_EQ (uuids.size(), 4u);
    EXPECT_EQ (entry["favorite"], "dup");
    EXPECT_EQ (json::parse (fileBytes (userPath()))["AB12"], json ({ { "keep", 1 } }));
    for (const auto& store : { a, b })
        EXPECT_EQ (store->presets[(std::size_t) store->defaultPresetIndex].name, "Dup one");

    // Delete the second, rename the third from the other instance: only they change.
    const auto secondIndex = [] (const Store& store) {
        for (std::size_t i = 0; i < store.presets.size(); ++i)
            if (store.presets[i].name == "Dup two")
                return (unsigned) i;
        return 0u;
    };
    ASSERT_EQ (a->deleteUserPreset (secondIndex (*a)).outcome, Outcome::done);
    // B has not read the file since A's delete, so its list still runs Dup one, Dup two, No uuid,
    // Dup three, with the last at index 3. In the file that preset is now third, so the edit must
    // find it by uuid.
    const String thirdUuid = b->presets[3].uuid;
    ASSERT_EQ (b->presets[3].name, "Dup three");
    ASSERT_EQ (b->editUserPreset (thirdUuid, "Renamed three", "").outcome, Outcome::done);
    EXPECT_EQ (userNames(), (std::vector<std::vector<std::string>> { { "One", "Dup one", "No uuid" }, { "Two", "Renamed three" } }));
}
