/*
 * Builds the five preset dialogs and carries out what each one confirms. A constructor adds its
 * items in order through the base class and ends with finishItems; submit then reads the fields
 * and the numbered settings, changes the store and calls finished when the dialog may close. A
 * refused or failed write is shown in the message area instead and leaves the dialog open. Save
 * and Replace work as a pair: Save hands its field contents over as settings, and Replace writes
 * from those, having no fields of its own.
 */
#include "ui/presets/NXFPresetDialogs.h"

#include "product/ProductIdentity.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFTextUtilities.h"

#include <algorithm>

namespace juce
{
namespace
{
// The pointer leads into the store's preset vector, so it is good only until that vector next
// changes; the callers are done with it before they write. Null stands for a uuid the store does
// not know.
const PresetEntry* findPreset (const NXFPresetController& store, const String& uuid)
{
    const auto index = store.findPresetIndex (uuid);
    return index.isValid() ? &store.presets[static_cast<std::size_t> (index.get())] : nullptr;
}

// A dialog title naming a preset in typographic quotes, in the interface language.
String titled (const char* pattern, const String& presetName)
{
    return String (NXFInterfaceText::format (pattern, { addTypographicQuotes (presetName).toStdString() }));
}
} // namespace

//==============================================================================
NXFPresetSaveModal::NXFPresetSaveModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                        NXFModalViewer::ModalSettings request, int editorWidth, const ParameterValues& values)
    : NXFPresetModal (std::move (presetStore), std::move (url), std::move (request), editorWidth, values)
{
    addTitle ("Create New Preset");
    nameField = addNameField (settingText (1).value_or (String()), "New Preset");
    notesField = addNotesField (settingText (2).value_or (String()));
    const auto ticked = settings.values.find (4);
    checkBox = addCheckBox ("Make Default", ticked != settings.values.end() && static_cast<bool> (ticked->second));
    urlField = addUrlField();
    addHelpLink (notesField->getWidth());
    addMessageArea();
    addButtons ("Save");
    finishItems();
}

NXFPresetSaveModal::~NXFPresetSaveModal() = default;

void NXFPresetSaveModal::submit()
{
    const String name = nameField->editor->getText();
    if (name.isEmpty())
    {
        showMessage ("Preset name is required");
        return;
    }
    const String notes = notesField->editor->getText();
    const bool makeDefault = isChecked (*checkBox);
    // Carries everything Replace needs, since create refuses kind 4 when one of the keys 1 to 4 is
    // absent. The locals are captured by reference, so this may only be called while submit is
    // running.
    const auto askToReplace = [&] (const String& uuid) {
        NXFModalViewer::ModalSettings replace;
        replace.dismissable = true;
        replace.values = { { 0, 4 }, { 1, name }, { 2, notes }, { 3, uuid }, { 4, makeDefault } };
        requestModal (replace);
    };

    // Another instance may have saved since this one read the files.
    store->loadAllPresets();
    const auto& presets = store->presets;
    // The match is on the exact name, among factory and user presets alike, and the first one in
    // list order supplies the uuid. Replace finds out later which kind it is.
    const auto namesake = std::find_if (presets.begin(), presets.end(), [&] (const PresetEntry& p) { return p.name == name; });
    if (namesake != presets.end())
    {
        askToReplace (namesake->uuid);
        return;
    }

    const auto saved = store->saveNewUserPreset (name, notes, presetUrl, parameterValues);
    // The name can still be taken between the reload above and this write. The uuid in the result
    // then goes into key 3, to name the preset to replace.
    if (saved.outcome == PresetEditResult::Outcome::nameTaken)
    {
        askToReplace (saved.uuid);
        return;
    }
    if (concludeWrite (saved, saved.uuid, makeDefault))
        finished (1u);
}

// Starts from the settings the dialog was opened with, so key 0 and the dismissable flag survive,
// and overwrites the three entries the user can change. The constructor reads the same keys back.
NXFModalViewer::ModalSettings NXFPresetSaveModal::requestToRestore() const
{
    auto restored = settings;
    restored.values[1] = nameField->editor->getText();
    restored.values[2] = notesField->editor->getText();
    restored.values[4] = isChecked (*checkBox);
    return restored;
}

//==============================================================================
NXFPresetUpdateModal::NXFPresetUpdateModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                            NXFModalViewer::ModalSettings request, int editorWidth,
                                            const ParameterValues& values)
    : NXFPresetModal (std::move (presetStore), std::move (url), std::move (request), editorWidth, values)
{
    addTitle (titled ("Update {}", presetNameOf()));
    urlField = addUrlField();
    const int width = urlField->getWidth();
    addHelpLink (width);

    // A right-to-left language reads it from the right edge, in its own
    // order; its lines end a little inside the edge, where the slanted
    // product name, when it comes last, leans past its advance.
    const auto language = NXFInterfaceText::interfaceLanguage();
    const bool rightToLeft = NXFInterfaceText::isRightToLeft (language);
    auto explanation = std::make_shared<NXFTextBlock>();
    if (rightToLeft)
        explanation->textStyle.alignment = 2;
    explanation->setText (NXFInterfaceText::inReadingOrder (language, explanationText().toStdString()));
    // The text wraps at the width set here, and its height is known only afterwards. For a field
    // 300 wide that is 260, or 254 from right to left, while the block itself stays 260 wide; the
    // 6 units are the room for the slant.
    explanation->paragraph->layout (static_cast<float> (width - 40 - (rightToLeft ? 6 : 0)));
    placeTextBlock (*explanation, { 0, 12, width - 40, static_cast<int> (explanation->paragraph->getHeight()) });
    explanation->painter->setParagraph (explanation->paragraph);
    items.push_back (explanation);

    addMessageArea();
    addButtons ("Save");
    finishItems();
}

NXFPresetUpdateModal::~NXFPresetUpdateModal() = default;

String NXFPresetUpdateModal::explanationText()
{
    // One sentence around the product's name, so that a language can order it
    // as its grammar wants; in English: "Copy and paste this URL into any\n",
    // the name and "to instantly set all controls to this preset.", each part
    // not ending in a line break followed by one blank.
    return String (NXFInterfaceText::format ("Copy and paste this URL into any\n{} to instantly set all controls to this preset. ",
                                             { std::string (productName) }));
}

// Only a stored user preset is rewritten. An unknown uuid closes the dialog, while another kind of
// preset or a failed write keeps it open with a message. create has already refused a request
// without key 3.
void NXFPresetUpdateModal::submit()
{
    const auto uuid = settingText (3);
    if (! uuid)
        return;
    const PresetEntry* preset = findPreset (*store, *uuid);
    if (preset == nullptr)
    {
        finished (1u); // nothing to update
        return;
    }
    if (preset->fileKind != PresetFileKind::User)
    {
        showMessage ("Only user presets can be updated.");
        return;
    }
    const auto updated = store->updateUserPreset (*uuid, presetUrl, parameterValues);
    if (! updated.succeeded())
    {
        showMessage (updated.describe());
        return;
    }
    finished (1u);
}

//==============================================================================
NXFPresetEditModal::NXFPresetEditModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                        NXFModalViewer::ModalSettings request, int editorWidth, const ParameterValues& values)
    : NXFPresetModal (std::move (presetStore), std::move (url), std::move (request), editorWidth, values)
{
    // The fields are filled from the store by uuid, not from keys 1 and 2. A preset without a
    // stored note gives an empty field. The box starts ticked when this preset is the default, so
    // submitting without touching it keeps the default where it is.
    const String uuid = settingText (3).value_or (String());
    const String name = store->presetNameForUuid (uuid);
    const auto storedNote = store->presetNote (uuid);
    const String note = storedNote.isValid() ? storedNote.get() : String();
    const auto index = store->findPresetIndex (uuid);

    addTitle (titled ("Edit {}", name));
    nameField = addNameField (name, {});
    notesField = addNotesField (note);
    checkBox = addCheckBox ("Make Default", index.isValid() && index.get() == store->defaultPresetIndex);
    addMessageArea();
    addButtons ("Save");
    finishItems();
}

NXFPresetEditModal::~NXFPresetEditModal() = default;

void NXFPresetEditModal::submit()
{
    const auto uuid = settingText (3);
    if (! uuid)
        return;
    const String name = nameField->editor->getText();
    if (name.isEmpty())
    {
        showMessage ("Preset name is required");
        return;
    }
    // A uuid that is no longer in the store passes this check; editUserPreset then decides, and
    // its result reaches the user through concludeWrite.
    if (const PresetEntry* preset = findPreset (*store, *uuid); preset != nullptr && preset->fileKind != PresetFileKind::User)
    {
        showMessage ("Only user presets can be edited.");
        return;
    }
    const auto edited = store->editUserPreset (*uuid, name, notesField->editor->getText());
    // Clearing the box on the default preset moves the default to the first factory preset; on
    // another preset a clear box leaves the default alone.
    if (concludeWrite (edited, *uuid, isChecked (*checkBox)))
        finished (1u);
}

//==============================================================================
NXFPresetDeleteModal::NXFPresetDeleteModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                            NXFModalViewer::ModalSettings request, int editorWidth,
                                            const ParameterValues& values)
    : NXFPresetModal (std::move (presetStore), std::move (url), std::move (request), editorWidth, values)
{
    addTitle (titled ("Delete {}?", presetNameOf()));
    addMessageArea();
    addButtons ("Delete");
    finishItems();
}

NXFPresetDeleteModal::~NXFPresetDeleteModal() = default;

// Deletion goes by index, unlike the other writes, so the index is looked up from the uuid right
// before use. One kept from when the dialog opened could point at another preset after a reload.
void NXFPresetDeleteModal::submit()
{
    const auto uuid = settingText (3);
    if (! uuid)
        return;
    const auto index = store->findPresetIndex (*uuid);
    if (! index.isValid())
    {
        finished (1u); // already gone
        return;
    }
    if (store->presets[static_cast<std::size_t> (index.get())].fileKind != PresetFileKind::User)
    {
        showMessage ("Only user presets can be deleted.");
        return;
    }
    const auto deleted = store->deleteUserPreset (static_cast<unsigned int> (index.get()));
    // Gone already (another instance deleted it): the list is reloaded.
    if (! deleted.succeeded() && deleted.outcome != PresetEditResult::Outcome::presetNotFound)
    {
        showMessage (deleted.describe());
        return;
    }
    finished (1u);
}

//==============================================================================
NXFPresetReplaceModal::NXFPresetReplaceModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                              NXFModalViewer::ModalSettings request, int editorWidth,
                                              const ParameterValues& values)
    : NXFPresetModal (std::move (presetStore), std::move (url), std::move (request), editorWidth, values)
{
    addTitle (titled ("Replace {}?", presetNameOf()));
    addMessageArea();
    addButtons ("Replace");
    finishItems();
}

NXFPresetReplaceModal::~NXFPresetReplaceModal() = default;

// Writes from the settings alone. The preset's kind is looked up now, so a preset that has gone in
// the meantime takes the second branch too, and the settings are saved as a new preset.
void NXFPresetReplaceModal::submit()
{
    const auto uuid = settingText (3), name = settingText (1), note = settingText (2);
    const auto makeDefaultEntry = settings.values.find (4);
    if (! uuid || ! name || ! note || makeDefaultEntry == settings.values.end())
        return;
    const bool makeDefault = static_cast<bool> (makeDefaultEntry->second);

    const auto index = store->findPresetIndex (*uuid);
    const bool userPreset = index.isValid()
                            && store->presets[static_cast<std::size_t> (index.get())].fileKind == PresetFileKind::User;
    if (userPreset)
    {
        // Rewritten under its own uuid: the default it was stays the default.
        const bool wasDefault = index.get() == store->defaultPresetIndex;
        const auto replaced = store->replaceUserPreset (*uuid, *name, *note, presetUrl, parameterValues);
        // Without wasDefault, a clear box on the default preset would reach makeDefaultFixUp as
        // false and move the default to a factory preset. It is read before the write, while index
        // still fits the list.
        if (! concludeWrite (replaced, *uuid, makeDefault || wasDefault))
            return;
    }
    else
    {
        // A factory preset is never overwritten: the settings become a user
        // preset of their own, under a fresh uuid.
        const auto saved = store->saveNewUserPreset (*name, *note, presetUrl, parameterValues);
        if (! concludeWrite (saved, saved.uuid, makeDefault))
            return;
    }
    finished (2u);
}
} // namespace juce
