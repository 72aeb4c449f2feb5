// The preset dialogs over the real preset store, on the sample user and
// factory files in temporary folders: which requests build a dialog, each
// dialog's items and Tab order, and what each submit leaves in the user file.

#include "PresetListTestSupport.h"

#include "product/NXFLanguage.h"
#include "ui/presets/NXFPresetDialogs.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFInterfaceText.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace
{
using namespace juce;
using preset_list_test::PresetListTest;
using json = nlohmann::json;

using Settings = NXFModalViewer::ModalSettings;

// Key 0 is the kind of dialog: 0 save, 1 update, 2 edit, 3 delete, 4 replace. Key 1 carries the
// name, 2 the note, 3 the preset's uuid and 4 whether to make it the default. A save needs key 0
// alone, a replace needs all five.
Settings request (std::map<std::int32_t, var> values)
{
    Settings settings;
    settings.dismissable = true;
    settings.values = std::move (values);
    return settings;
}

/** What a dialog asked of the editor. */
struct EditorSpy : NXFSignals::Trackable
{
    // The argument is the number of dialogs to close: 1 for the dialog itself, 2 when Replace
    // takes the Save dialog beneath it along.
    void close (unsigned int levels) { closed.push_back (levels); }
    // Records the request without opening anything, so a test that wants the next dialog builds it
    // from the stored settings.
    void open (Settings settings) { requests.push_back (std::move (settings)); }

    // In order of arrival and not cleared between submits, so tests with several dialogs compare
    // the whole sequence.
    std::vector<unsigned int> closed;
    std::vector<Settings> requests;
};

// Fixture whose store exists before the test body runs, with a spy in the editor's place. Tests
// that must change the locations first need another fixture.
class PresetDialogTest : public PresetListTest
{
protected:
    PresetDialogTest()
    {
        makeStore();
        values.fill (0.0f);
        // One value that differs from zero, so a test can tell from entry 9 in the file that the
        // current settings were stored.
        values[9] = 77.0f;
    }

    // Builds a dialog over the fixture's store and connects it to the spy before anything can be
    // submitted. The result is null when the request is refused, and then there is nothing to
    // connect or size.
    std::shared_ptr<NXFPresetModal> make (const Settings& settings)
    {
        auto dialog = NXFPresetModal::create (store, "https://example.test/settings?a=1", settings, 453, values);
        if (dialog != nullptr)
        {
            dialog->finished.connect (&EditorSpy::close, &spy);
            dialog->requestModal.connect (&EditorSpy::open, &spy);
            dialog->setSize (453, 432);
        }
        return dialog;
    }

    // Null when nothing was built and also when the dialog is of another class, so a single null
    // check covers both.
    template <class Dialog>
    std::shared_ptr<Dialog> makeAs (const Settings& settings)
    {
        return std::dynamic_pointer_cast<Dialog> (make (settings));
    }

    // Reads and parses the file again on each call, so it shows what is on disk rather than what
    // the store holds.
    json userDocument() const { return json::parse (fileBytes (userPath())); }
    // Returned by value because the parsed document is a temporary; a reference into it would
    // dangle after the return.
    json userPresets (int section) const { return userDocument()["LF3X"]["sections"][(std::size_t) section]["presets"]; }

    // The result is used as an index into the presets, so pass a uuid the store has.
    int indexOf (const String& uuid) const { return store->findPresetIndex (uuid).get(); }
    // The store keeps the default as an index, which can shift when presets are added or removed.
    // The uuid can be compared across such changes.
    String defaultUuid() const { return store->presets[(std::size_t) store->defaultPresetIndex].uuid; }

    std::vector<String> allUuids() const
    {
        std::vector<String> uuids;
        for (const auto& preset : store->presets)
            uuids.push_back (preset.uuid);
        return uuids;
    }

    // Replaces the field's whole text, so a second call on the same field does not append.
    static void type (NXFTextEditorWithLabel& field, const String& text)
    {
        field.editor->setText (text);
    }

    NXFPresetModal::ParameterValues values {};
    EditorSpy spy;
};

// A request is refused with null when a key its kind needs is missing, when the kind is unknown,
// or when an edit names a preset the store does not have. Delete accepts a vanished uuid, since
// its submit then has nothing to remove and simply closes.
TEST_F (PresetDialogTest, CreateBuildsTheDialogOfEachKindAndNothingForAnIncompleteOrUnknownRequest)
{
    struct Case
    {
        const char* what;
        std::map<std::int32_t, var> keys;
        const std::type_info* type; // null: nothing is built
    };
    const Case cases[] = {
        { "save", { { 0, 0 } }, &typeid (NXFPresetSaveModal) },
        { "update", { { 0, 1 }, { 3, "u1" } }, &typeid (NXFPresetUpdateModal) },
        { "edit", { { 0, 2 }, { 3, "u1" } }, &typeid (NXFPresetEditModal) },
        { "delete", { { 0, 3 }, { 3, "u1" } }, &typeid (NXFPresetDeleteModal) },
        { "delete of a vanished uuid", { { 0, 3 }, { 3, "gone" } }, &typeid (NXFPresetDeleteModal) },
        { "replace", { { 0, 4 }, { 1, "Wide Air" }, { 2, "" }, { 3, "u1" }, { 4, false } }, &typeid (NXFPresetReplaceModal) },
        { "no kind", { { 3, "u1" } }, nullptr },
        { "kind 7", { { 0, 7 }, { 3, "u1" } }, nullptr },
        { "kind -1", { { 0, -1 }, { 3, "u1" } }, nullptr },
        { "update without uuid", { { 0, 1 } }, nullptr },
        { "delete without uuid", { { 0, 3 } }, nullptr },
        { "edit of an unknown uuid", { { 0, 2 }, { 3, "gone" } }, nullptr },
        { "replace without make-default", { { 0, 4 }, { 1, "Wide Air" }, { 2, "" }, { 3, "u1" } }, nullptr },
        { "replace without name", { { 0, 4 }, { 2, "" }, { 3, "u1" }, { 4, true } }, nullptr },
    };
    for (const auto& example : cases)
    {
        auto dialog = make (request (example.keys));
        if (example.type == nullptr)
        {
            EXPECT_EQ (dialog, nullptr) << example.what;
        }
        else
        {
            ASSERT_NE (dialog, nullptr) << example.what;
            // On a reference to a polymorphic object typeid gives the class that was really built.
            // This is stricter than a dynamic cast, which would also accept a derived class.
            const auto& shown = *dialog;
            EXPECT_EQ (typeid (shown), *example.type) << example.what;
        }
    }
    // Without a store no dialog is built, not even for a save request that is otherwise complete.
    EXPECT_EQ (NXFPresetModal::create (nullptr, "", request ({ { 0, 0 } }), 453, values), nullptr);
}

TEST_F (PresetDialogTest, EachDialogHasItsTitleItemsAndTabOrder)
{
    struct Case
    {
        std::map<std::int32_t, var> keys;
        const char* title;
        std::size_t numItems;
        std::size_t numFocus;
    };
    // The last two Tab stops are the buttons. Save's six are therefore four fields and two
    // buttons, while Delete and Replace have the buttons alone. A delete whose preset has vanished
    // shows None as the name.
    const Case cases[] = {
        { { { 0, 0 } }, "Create New Preset", 8, 6 },
        { { { 0, 1 }, { 3, "u1" } }, "Update \u201CWide Air\u201D", 6, 3 },
        { { { 0, 2 }, { 3, "u1" } }, "Edit \u201CWide Air\u201D", 6, 5 },
        { { { 0, 3 }, { 3, "gone" } }, "Delete \u201CNone\u201D?", 3, 2 },
        { { { 0, 4 }, { 1, "Init" }, { 2, "" }, { 3, "f1" }, { 4, false } }, "Replace \u201CInit\u201D?", 3, 2 },
    };
    for (const auto& example : cases)
    {
        auto dialog = make (request (example.keys));
        ASSERT_NE (dialog, nullptr) << example.title;
        SCOPED_TRACE (example.title);
        EXPECT_EQ (dialog->children, dialog->items) << "the items went to the form";
        EXPECT_EQ (dialog->items.size(), example.numItems);
        ASSERT_EQ (dialog->focusOrder.size(), example.numFocus);
        ASSERT_NE (dialog->buttonRow, nullptr);
        EXPECT_EQ (dialog->items.back(), dialog->buttonRow);
        // Counted from the end because the number of fields varies: stops 4 and 5 of Save's six, 0
        // and 1 of Delete's two.
        EXPECT_EQ (dialog->focusOrder[example.numFocus - 2], dialog->buttonRow->buttons[0]);
        EXPECT_EQ (dialog->focusOrder[example.numFocus - 1], dialog->buttonRow->buttons[1]);

        auto title = std::dynamic_pointer_cast<NXFTextBlock> (dialog->items.front());
        ASSERT_NE (title, nullptr);
        EXPECT_EQ (title->getBounds().getHeight(), (int) (title->paragraph->getHeight() + 12.0f));
        // The curly quotes are not ASCII, which JUCE's String constructor for plain char pointers
        // expects, so the conversion from UTF-8 has to be explicit.
        EXPECT_EQ (dialog->title, String::fromUTF8 (example.title));

        // Tab order wraps at both ends; Return submits, other keys are left alone.
        auto traverser = dialog->createKeyboardFocusTraverser();
        auto* first = dialog->focusOrder.front().get();
        auto* cancel = dialog->focusOrder.back().get();
        EXPECT_EQ (traverser->getDefaultComponent (dialog.get()), first);
        EXPECT_EQ (traverser->getNextComponent (cancel), first);
        EXPECT_EQ (traverser->getPreviousComponent (first), cancel);
        if (example.numFocus > 2)
        {
            EXPECT_EQ (traverser->getNextComponent (first), dialog->focusOrder[1].get());
        }
        // Returning false leaves the key to JUCE, which can offer it to parent components and use
        // Tab to move the focus.
        EXPECT_FALSE (dialog->keyPressed (KeyPress (KeyPress::tabKey)));
        EXPECT_FALSE (dialog->keyPressed (KeyPress (KeyPress::escapeKey)));
        EXPECT_FALSE (dialog->keyPressed (KeyPress ('n')));
    }
}

TEST_F (PresetDialogTest, TheSaveDialogsFieldsAndTheEditDialogsStartingValues)
{
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    ASSERT_NE (save, nullptr);
    // The read-only URL field is a Tab stop, but the help link among the items is not.
    EXPECT_EQ (save->focusOrder, (std::vector<std::shared_ptr<Component>> { save->nameField->editor, save->notesField->editor,
                                                                              save->checkBox->component, save->urlField->editor,
                                                                              save->buttonRow->buttons[0], save->buttonRow->buttons[1] }));
    EXPECT_TRUE (save->nameField->editor->getText().isEmpty());
    EXPECT_FALSE (NXFPresetModal::isChecked (*save->checkBox));
    EXPECT_EQ (save->urlField->editor->getText(), "https://example.test/settings?a=1");
    EXPECT_TRUE (save->urlField->editor->readOnly);
    // Found by its position, the sixth item, so adding or moving an item before it means changing
    // this index.
    auto link = std::dynamic_pointer_cast<NXFClickableLink> (save->items[5]);
    ASSERT_NE (link, nullptr);
    EXPECT_TRUE (isFloatingInForm (*link));
    EXPECT_EQ (link->url.toString (false), NXFPresetModal::presetHelpAddress);

    auto edit = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, "u1" } }));
    ASSERT_NE (edit, nullptr);
    EXPECT_EQ (edit->nameField->editor->getText(), "Wide Air");
    EXPECT_EQ (edit->notesField->editor->getText(), "airy");
    EXPECT_FALSE (NXFPresetModal::isChecked (*edit->checkBox));
    auto editDefault = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, "f2" } }));
    ASSERT_NE (editDefault, nullptr);
    EXPECT_TRUE (NXFPresetModal::isChecked (*editDefault->checkBox)) << "the default preset starts ticked";
}

TEST_F (PresetDialogTest, TheUpdateExplanationJoinsItsPartsWithOneBlankAfterEachLineThatDoesNotBreak)
{
    // The first line ends in a break and gets no blank. The last line has no break, so the
    // expected text ends with a blank.
    EXPECT_EQ (NXFPresetUpdateModal::explanationText(),
               "Copy and paste this URL into any\nLumenfold to instantly set all controls to this preset. ");
}

// One dialog is submitted twice, which shows that a refusal leaves it usable. Return counts as
// handled even when the save is refused. The accepted save closes one level and makes the new
// preset the current one.
TEST_F (PresetDialogTest, SaveWritesANewPresetOrExplainsWhyNot)
{
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    const auto before = fileBytes (userPath());

    // An empty name: a message, nothing written, the dialog stays.
    EXPECT_TRUE (save->keyPressed (KeyPress (KeyPress::returnKey)));
    EXPECT_EQ (save->message, "Preset name is required");
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_TRUE (spy.closed.empty());

    // A single blank is a name.
    type (*save->nameField, " ");
    type (*save->notesField, "blank");
    save->submitSafely();
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    const auto first = userPresets (0);
    // The sample's first section has four presets. The new one is appended to it, so it is found
    // at index 4.
    ASSERT_EQ (first.size(), 5u);
    EXPECT_EQ (first[4]["name"], " ");
    EXPECT_EQ (first[4]["note"], "blank");
    EXPECT_EQ (first[4]["url"], "https://example.test/settings?a=1");
    // Keys of a JSON object are strings, so parameter 9 is stored under its number as text.
    EXPECT_EQ (first[4]["values"]["9"], 77.0);
    EXPECT_EQ (defaultUuid(), "f2") << "an unticked box leaves the default";
    EXPECT_EQ (store->presets[(std::size_t) store->currentPresetIndex].name, " ");
}

// The dialogs speak the interface language: whole titles, so a language puts
// the preset's name where its grammar wants it; texts without a translation
// stay English. (The installed translations file, when there is one, agrees
// with the texts published here.)
TEST_F (PresetDialogTest, TheDialogsSpeakTheInterfaceLanguage)
{
    // The shared document is copied, changed and published as a new one, because the snapshot may
    // be in use elsewhere. The texts object is replaced as a whole, so these three entries are the
    // only translations in it.
    auto shared = NXDrawingJSON::getShared();
    auto document = std::make_shared<json> (*shared->snapshot());
    (*document)["texts"] = json::parse (R"({"Delete {}?": {"es": "¿Eliminar {}?"}, "Edit {}": {"ja": "{}を編集"},
                                            "Preset name is required": {"es": "El preset necesita un nombre"}})");
    shared->publish (document);
    struct Restore
    {
        // The destructor also runs when a failed ASSERT leaves the test early, so later tests do
        // not inherit the language.
        ~Restore() { NXFInterfaceText::setInterfaceLanguage (NXFLanguage::English); }
    } restore;

    // The braces in a text are replaced by the name together with its curly quotes. That lets the
    // Japanese title start with the name, where the English one ends with it.
    const struct
    {
        std::int32_t language;
        std::map<std::int32_t, var> keys;
        const char* title;
    } cases[] = {
        { NXFLanguage::Spanish, { { 0, 3 }, { 3, "u1" } }, "¿Eliminar \u201CWide Air\u201D?" },
        { NXFLanguage::Japanese, { { 0, 2 }, { 3, "u1" } }, "\u201CWide Air\u201Dを編集" },
        { NXFLanguage::Hebrew, { { 0, 2 }, { 3, "u1" } }, "Edit \u201CWide Air\u201D" }, // no Hebrew texts
        { NXFLanguage::Hebrew, { { 0, 0 } }, "Create New Preset" },
    };
    for (const auto& example : cases)
    {
        // Set before the dialog is built, because the title is put together while the dialog is
        // being made.
        NXFInterfaceText::setInterfaceLanguage (example.language);
        auto dialog = make (request (example.keys));
        ASSERT_NE (dialog, nullptr) << example.title;
        EXPECT_EQ (dialog->title, String::fromUTF8 (example.title));
    }

    // The name field is left empty on purpose: the refusal message has to be in Spanish as well.
    NXFInterfaceText::setInterfaceLanguage (NXFLanguage::Spanish);
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    save->submitSafely();
    EXPECT_EQ (save->message, String::fromUTF8 ("El preset necesita un nombre"));
}

// A taken name writes nothing and leaves the Save dialog open. Instead the dialog asks for a
// Replace dialog, and that request carries all that is needed to finish the save: name, note, the
// uuid found under the name and the state of the box. The search goes beyond the first section,
// where new presets are added: Soft Master is s2 in the second.
TEST_F (PresetDialogTest, SaveWithATakenNameAsksToReplaceAndReplaceRewritesThatUserPresetInPlace)
{
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    type (*save->nameField, "Soft Master"); // in the second user section
    type (*save->notesField, "louder");
    // Button index 1 is the ticked state and 0 the unticked one.
    save->checkBox->component->setButtonDataIndex (1, false);
    const auto before = fileBytes (userPath());
    save->submitSafely();
    EXPECT_EQ (fileBytes (userPath()), before);
    EXPECT_TRUE (spy.closed.empty());
    ASSERT_EQ (spy.requests.size(), 1u);
    const auto& asked = spy.requests[0];
    EXPECT_TRUE (asked.dismissable);
    EXPECT_EQ ((int) asked.values.at (0), 4);
    EXPECT_EQ (asked.values.at (1).toString(), "Soft Master");
    EXPECT_EQ (asked.values.at (2).toString(), "louder");
    EXPECT_EQ (asked.values.at (3).toString(), "s2");
    EXPECT_TRUE ((bool) asked.values.at (4));

    auto replace = make (asked);
    ASSERT_NE (replace, nullptr);
    // Cancel closes a single level, the Replace dialog, and leaves the Save dialog beneath it.
    replace->buttonRow->buttons[1]->clickedSignal (0u, 1u); // Cancel
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    EXPECT_EQ (fileBytes (userPath()), before);

    // The spy closes nothing, so the cancelled dialog can still be submitted here. Its 2 stands
    // for Replace and the Save dialog together and follows the 1 from Cancel.
    replace->submitSafely();
    EXPECT_EQ (spy.closed, (std::vector<unsigned int> { 1u, 2u }));
    const auto second = userPresets (1);
    // Still three presets, with s2 at index 1: the preset is rewritten where it stands and keeps
    // its uuid.
    ASSERT_EQ (second.size(), 3u);
    EXPECT_EQ (second[1]["uuid"], "s2");
    EXPECT_EQ (second[1]["name"], "Soft Master");
    EXPECT_EQ (second[1]["note"], "louder");
    EXPECT_EQ (second[1]["values"]["9"], 77.0);
    EXPECT_EQ (userPresets (0).size(), 4u) << "nothing added to the first section";
    EXPECT_EQ (defaultUuid(), "s2") << "the box was ticked";
}

// A restored dialog is a new object, so requestToRestore has to put the typed name, the notes and
// the box into a Save request. The request that first opened the dialog held nothing but the kind
// and would bring back empty fields.
TEST_F (PresetDialogTest, CancellingTheReplaceDialogBringsTheSaveDialogBackAsTheUserLeftIt)
{
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    type (*save->nameField, "Soft Master");
    type (*save->notesField, "my notes");
    save->checkBox->component->setButtonDataIndex (1, false);
    save->submitSafely();
    ASSERT_EQ (spy.requests.size(), 1u) << "the Replace dialog was asked for";

    // The editor builds the Save dialog beneath again from this request.
    auto restored = makeAs<NXFPresetSaveModal> (save->requestToRestore());
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->nameField->editor->getText(), "Soft Master");
    EXPECT_EQ (restored->notesField->editor->getText(), "my notes");
    EXPECT_TRUE (NXFPresetModal::isChecked (*restored->checkBox));
    auto edit = make (request ({ { 0, 2 }, { 3, "u1" } }));
    EXPECT_EQ (edit->requestToRestore(), edit->settings) << "the other dialogs come back from their request";
}

// Two editors (two instances of the plug-in) with their own stores over one
// presets folder: the second one's list was read before the first one saved.
TEST_F (PresetDialogTest, ASaveUnderANameAnotherEditorJustSavedAsksToReplaceIt)
{
    // The order matters: this store reads the folder before Lead is saved, so its list does not
    // contain that preset. The isValid check below confirms it.
    PresetTestHost otherHost;
    auto other = otherHost.makeStore (locations);
    auto firstSave = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    type (*firstSave->nameField, "Lead");
    type (*firstSave->notesField, "first");
    firstSave->submitSafely();
    ASSERT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    // A successful save makes the new preset current, which is how the test learns the uuid it was
    // given.
    const String lead = store->presets[(std::size_t) store->currentPresetIndex].uuid;
    ASSERT_FALSE (other->findPresetIndex (lead).isValid());
    const auto saved = fileBytes (userPath());

    // A spy of its own keeps the second editor's closes and requests apart from the first
    // editor's.
    EditorSpy otherSpy;
    // Created directly, because make uses the fixture's own store.
    auto secondSave = std::dynamic_pointer_cast<NXFPresetSaveModal> (
        NXFPresetModal::create (other, "url", request ({ { 0, 0 } }), 453, values));
    secondSave->finished.connect (&EditorSpy::close, &otherSpy);
    secondSave->requestModal.connect (&EditorSpy::open, &otherSpy);
    type (*secondSave->nameField, "Lead");
    type (*secondSave->notesField, "second");
    secondSave->submitSafely();
    EXPECT_TRUE (otherSpy.closed.empty()) << "no silent success";
    EXPECT_EQ (fileBytes (userPath()), saved) << "nothing was overwritten";
    ASSERT_EQ (otherSpy.requests.size(), 1u);
    EXPECT_EQ ((int) otherSpy.requests[0].values.at (0), 4);
    // The second store's list did not have this uuid, so it comes from the file as the first
    // editor left it, not from the list read earlier.
    EXPECT_EQ (otherSpy.requests[0].values.at (3).toString(), lead);

    // Its Replace dialog names the preset and replaces that one in place.
    auto replace = NXFPresetModal::create (other, "url", otherSpy.requests[0], 453, values);
    ASSERT_NE (replace, nullptr);
    EXPECT_EQ (replace->title, String::fromUTF8 ("Replace \u201CLead\u201D?"));
    replace->finished.connect (&EditorSpy::close, &otherSpy);
    replace->submitSafely();
    EXPECT_EQ (otherSpy.closed, std::vector<unsigned int> { 2u });
    const auto first = userPresets (0);
    // Four sample presets and one Lead: the second editor's save changed the first one's preset
    // instead of adding a sixth.
    ASSERT_EQ (first.size(), 5u);
    EXPECT_EQ (first[4]["uuid"], lead.toStdString());
    EXPECT_EQ (first[4]["note"], "second");
}

// Factory presets are not rewritten, so replacing one adds a user preset of the same name to the
// first section. It needs a new uuid: if it took over f1, two presets would share it and a search
// by uuid could not tell them apart.
TEST_F (PresetDialogTest, ReplacingAFactoryNameAddsAUserPresetAndLeavesTheFactoryOne)
{
    const auto factoryBefore = fileBytes (resources.path + "/NXPresets.json");
    auto replace = make (request ({ { 0, 4 }, { 1, "Init" }, { 2, "mine" }, { 3, "f1" }, { 4, false } }));
    replace->submitSafely();
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 2u });

    const auto first = userPresets (0);
    ASSERT_EQ (first.size(), 5u);
    EXPECT_EQ (first[4]["name"], "Init");
    EXPECT_NE (first[4]["uuid"], "f1");
    EXPECT_EQ (fileBytes (resources.path + "/NXPresets.json"), factoryBefore);
    const auto uuids = allUuids();
    EXPECT_EQ (std::set<String> (uuids.begin(), uuids.end()).size(), uuids.size()) << "every uuid is unique";
    EXPECT_EQ (store->presets[(std::size_t) indexOf ("f1")].name, "Init");
    // The box was unticked, so the default stays where the sample puts it.
    EXPECT_EQ (defaultUuid(), "f2");
}

// An unticked box means different things. In Replace it leaves the default alone, so a default
// preset that is replaced stays the default. In Edit it takes the default away from the preset
// being edited.
TEST_F (PresetDialogTest, MakeDefaultFollowsTheBoxAndReplacingTheDefaultKeepsIt)
{
    // Save ticked: the new preset becomes the default.
    auto save = makeAs<NXFPresetSaveModal> (request ({ { 0, 0 } }));
    type (*save->nameField, "Fresh");
    save->checkBox->component->setButtonDataIndex (1, false);
    save->submitSafely();
    const String fresh = store->presets[(std::size_t) store->currentPresetIndex].uuid;
    EXPECT_EQ (store->presets[(std::size_t) indexOf (fresh)].name, "Fresh");
    EXPECT_EQ (defaultUuid(), fresh);
    // The file keeps the default as a uuid under favorite, not as an index.
    EXPECT_EQ (userDocument()["LF3X"]["favorite"], fresh.toStdString());

    // Replacing the default with the box unticked keeps it the default.
    auto replace = make (request ({ { 0, 4 }, { 1, "Fresh" }, { 2, "again" }, { 3, fresh }, { 4, false } }));
    replace->submitSafely();
    EXPECT_EQ (defaultUuid(), fresh);

    // Editing it with the box ticked keeps it; unticked gives the default to the first factory preset.
    auto keep = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, fresh } }));
    // The box starts ticked because Fresh is the default, so submitting without touching it
    // changes nothing about that.
    ASSERT_TRUE (NXFPresetModal::isChecked (*keep->checkBox));
    keep->submitSafely();
    EXPECT_EQ (defaultUuid(), fresh);
    auto drop = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, fresh } }));
    drop->checkBox->component->setButtonDataIndex (0, false);
    drop->submitSafely();
    // The default goes to f1, the first factory preset, and not back to f2, which had it before
    // Fresh was saved.
    EXPECT_NE (defaultUuid(), fresh);
    EXPECT_EQ (userDocument()["LF3X"]["favorite"], "f1") << "the first factory preset was made the default";

    // Editing another preset with the box ticked moves the default there.
    auto other = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, "u3" } }));
    other->checkBox->component->setButtonDataIndex (1, false);
    other->submitSafely();
    EXPECT_EQ (defaultUuid(), "u3");
    // One entry for each of the five submits, in order: save, replace and three edits. Only the
    // replace closes two levels.
    EXPECT_EQ (spy.closed, (std::vector<unsigned int> { 1u, 2u, 1u, 1u, 1u }));
}

// A rename keeps the preset's uuid and its place: u2 is still at index 1 afterwards. The refused
// attempt before it leaves the dialog open and the file unchanged.
TEST_F (PresetDialogTest, EditRenamesAndRefusesAnEmptyName)
{
    auto edit = makeAs<NXFPresetEditModal> (request ({ { 0, 2 }, { 3, "u2" } }));
    const auto before = fileBytes (userPath());
    // The field starts with the preset's present name, so it has to be emptied to get the refusal.
    type (*edit->nameField, "");
    edit->submitSafely();
    EXPECT_EQ (edit->message, "Preset name is required");
    EXPECT_EQ (fileBytes (userPath()), before);

    type (*edit->nameField, "Tighter");
    type (*edit->notesField, "new note");
    edit->submitSafely();
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    const auto first = userPresets (0);
    EXPECT_EQ (first[1]["uuid"], "u2");
    EXPECT_EQ (first[1]["name"], "Tighter");
    EXPECT_EQ (first[1]["note"], "new note");
}

// An update overwrites the values and the URL with the current settings and leaves the name and
// the note alone.
TEST_F (PresetDialogTest, UpdateStoresTheSettingsInAUserPresetOnly)
{
    auto update = make (request ({ { 0, 1 }, { 3, "u1" } }));
    update->submitSafely();
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    const auto first = userPresets (0);
    EXPECT_EQ (first[0]["name"], "Wide Air");
    EXPECT_EQ (first[0]["note"], "airy");
    EXPECT_EQ (first[0]["values"]["9"], 77.0);
    EXPECT_EQ (first[0]["url"], "https://example.test/settings?a=1");

    const auto before = fileBytes (userPath());
    // A dialog can be built for a factory preset too; the refusal comes at submit, as a message in
    // the open dialog.
    auto factory = make (request ({ { 0, 1 }, { 3, "f3" } }));
    factory->submitSafely();
    EXPECT_EQ (factory->message, "Only user presets can be updated.");
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u }) << "the dialog stays open";
    EXPECT_EQ (fileBytes (userPath()), before);
}

TEST_F (PresetDialogTest, DeleteRemovesThePresetAndAVanishedOneWritesNothing)
{
    auto remove = make (request ({ { 0, 3 }, { 3, "u3" } }));
    remove->submitSafely();
    EXPECT_EQ (spy.closed, std::vector<unsigned int> { 1u });
    EXPECT_EQ (userOrder (0), (std::vector<std::string> { "u1", "u2", "u4" }));

    const auto before = fileBytes (userPath());
    remove->submitSafely(); // u3 is gone now
    // A preset that is already gone counts as deleted: the dialog closes by one level again, and
    // the file is not touched.
    EXPECT_EQ (spy.closed, (std::vector<unsigned int> { 1u, 1u }));
    EXPECT_EQ (fileBytes (userPath()), before);
}

// Derives from PresetListTest directly because PresetDialogTest makes its store in the
// constructor, before a test body could put in the failing rename.
class PresetDialogWriteFailureTest : public PresetListTest
{
};

TEST_F (PresetDialogWriteFailureTest, AStoreThatCannotWriteShowsTheFailureAndEveryDialogStaysOpen)
{
    locations.rename = [] (const std::string&, const std::string&) { return false; };
    makeStore();
    const auto before = fileBytes (userPath());
    NXFPresetModal::ParameterValues values {};
    EditorSpy spy;

    // One request for each kind, and two for replace because its paths differ: u1 is rewritten in
    // place, while f1 leads to a new user preset.
    const std::map<std::int32_t, var> requests[] = {
        { { 0, 0 } },
        { { 0, 1 }, { 3, "u1" } },
        { { 0, 2 }, { 3, "u1" } },
        { { 0, 3 }, { 3, "u1" } },
        { { 0, 4 }, { 1, "Wide Air" }, { 2, "" }, { 3, "u1" }, { 4, false } },
        { { 0, 4 }, { 1, "Init" }, { 2, "" }, { 3, "f1" }, { 4, false } },
    };
    for (const auto& keys : requests)
    {
        auto dialog = NXFPresetModal::create (store, "url", request (keys), 453, values);
        ASSERT_NE (dialog, nullptr);
        dialog->finished.connect (&EditorSpy::close, &spy);
        // An empty name would be refused before the write and a taken one would ask for a Replace
        // dialog. A new name is needed to reach the failing rename.
        if (auto* save = dynamic_cast<NXFPresetSaveModal*> (dialog.get()))
            save->nameField->editor->setText ("Brand New");
        if (auto* edit = dynamic_cast<NXFPresetEditModal*> (dialog.get()))
            edit->nameField->editor->setText ("Renamed");
        // Submits through the keyboard, where a failed write must end as a message in the dialog
        // and not as an exception.
        EXPECT_NO_THROW (dialog->keyPressed (KeyPress (KeyPress::returnKey)));
        EXPECT_EQ (dialog->message, PresetEditResult (PresetEditResult::Outcome::writeFailed).describe()) << (int) keys.at (0);
    }
    // One spy listens to all six dialogs, so a single check after the loop shows that none of them
    // closed.
    EXPECT_TRUE (spy.closed.empty());
    EXPECT_EQ (fileBytes (userPath()), before);
}
} // namespace
