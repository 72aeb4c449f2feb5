#pragma once

#include "ui/presets/NXFPresetModal.h"

namespace juce
{
/** Saves the current settings as a new user preset. A name that a preset
    already has asks for the Replace dialog instead: the names are those of
    the files as they are at the submit, and a save that finds the name
    taken after all asks for it too. Keys 1, 2 and 4, when present, fill the
    name, the notes and the box: a Save dialog that a Replace dialog covered
    comes back as it was. */
class NXFPresetSaveModal : public NXFPresetModal
{
public:
    NXFPresetSaveModal (std::shared_ptr<NXFPresetController> store, String presetUrl, NXFModalViewer::ModalSettings settings,
                        int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetSaveModal() override;
    void submit() override;
    NXFModalViewer::ModalSettings requestToRestore() const override;

    std::shared_ptr<NXFTextEditorWithLabel> nameField, notesField, urlField;
    std::shared_ptr<LabelledButton> checkBox;
};

/** Stores the current settings in the user preset of key 3, keeping its
    name and note. */
class NXFPresetUpdateModal : public NXFPresetModal
{
public:
    NXFPresetUpdateModal (std::shared_ptr<NXFPresetController> store, String presetUrl,
                          NXFModalViewer::ModalSettings settings, int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetUpdateModal() override;
    void submit() override;

    /** The explanation under the URL: a part ending in a line break is taken
        as it is, any other is followed by one blank. */
    static String explanationText();

    std::shared_ptr<NXFTextEditorWithLabel> urlField;
};

/** Renames the preset of key 3, changes its note, makes it the default or not. */
class NXFPresetEditModal : public NXFPresetModal
{
public:
    NXFPresetEditModal (std::shared_ptr<NXFPresetController> store, String presetUrl, NXFModalViewer::ModalSettings settings,
                        int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetEditModal() override;
    void submit() override;

    std::shared_ptr<NXFTextEditorWithLabel> nameField, notesField;
    std::shared_ptr<LabelledButton> checkBox;
};

/** Deletes the user preset of key 3. */
class NXFPresetDeleteModal : public NXFPresetModal
{
public:
    NXFPresetDeleteModal (std::shared_ptr<NXFPresetController> store, String presetUrl,
                          NXFModalViewer::ModalSettings settings, int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetDeleteModal() override;
    void submit() override;
};

/** Confirms a Save under a name that a preset has (keys 1 to 4). A user
    preset is rewritten in place under its own uuid; a factory preset is left
    alone and the settings become a new user preset. Closes the Save dialog
    beneath it too. */
class NXFPresetReplaceModal : public NXFPresetModal
{
public:
    NXFPresetReplaceModal (std::shared_ptr<NXFPresetController> store, String presetUrl,
                           NXFModalViewer::ModalSettings settings, int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetReplaceModal() override;
    void submit() override;
};
} // namespace juce
