#pragma once

#include "framework/NXFPresetController.h"
#include "framework/NXFSignals.h"
#include "ui/render/NXFClickableLink.h"
#include "ui/render/NXFComponentWithLabel.h"
#include "ui/render/NXFFocusTraversers.h"
#include "ui/render/NXFGenericForm.h"
#include "ui/render/NXFModalViewer.h"
#include "ui/render/NXFTextBlock.h"
#include "ui/render/NXFTextButton.h"
#include "ui/render/NXFTextButtonRow.h"
#include "ui/render/NXFTextEditorWithLabel.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace juce
{
/** The request for a preset dialog of `kind` (0 save a new preset, 1 update,
    2 edit, 3 delete, 4 replace): dismissable, {0: kind} and, with a store,
    {3: the uuid of the current preset}. */
NXFModalViewer::ModalSettings makePresetModalSettings (int kind, const NXFPresetController* store = nullptr);

/** Gives a dialog's button row its look: rounded, outlined, focusable
    push buttons labelled `submitLabel` and "Cancel", the submit button a
    little lighter than `backdrop`, the colour the dialog sits on. Clicks and
    Tab order stay with the owner. */
void styleDialogButtons (NXFTextButtonRow& row, const String& submitLabel, std::uint32_t backdrop);

/** The base of the five preset dialogs: a form that knows the preset store,
    the parameter values and settings URL of the moment it was requested, and
    the request itself. The builders below append the dialog's items in
    display order and its input components in Tab order; `finishItems` hands
    the items to the form.

    Requests are keyed: 0 the kind, 1 a preset name, 2 a note, 3 a preset
    uuid, 4 whether the preset becomes the default.

    Every write goes through the store. A write the store reports as failed
    is shown in the dialog's message area and the dialog stays open; so is an
    exception out of the store, which never leaves a key or click callback.

    Threading: message thread; the widgets' painters run on the render thread. */
class NXFPresetModal : public NXFGenericForm, public NXFSignals::Trackable
{
public:
    using PresetKeyboardFocusTraverser = juce::PresetKeyboardFocusTraverser;
    using ParameterValues = NXFPresetController::PlainValues;
    using LabelledButton = NXFComponentWithLabel<NXFTextButton>;

    /** The dialog key 0 of `settings` names, over the values (plain, by
        parameter index) and settings URL of the moment. Null when key 0 is
        absent or names no kind, and when a key the kind needs is absent (3
        for every kind but Save, 1 to 4 for Replace) or, for Edit, key 3
        names no preset. `editorWidth` is not used by the dialogs. */
    static std::shared_ptr<NXFPresetModal> create (std::shared_ptr<NXFPresetController> store, const String& presetUrl,
                                                   const NXFModalViewer::ModalSettings& settings, int editorWidth,
                                                   const ParameterValues& parameterValues);

    NXFPresetModal (std::shared_ptr<NXFPresetController> store, String presetUrl, NXFModalViewer::ModalSettings settings,
                    int editorWidth, const ParameterValues& parameterValues);
    ~NXFPresetModal() override;

    /** The dialog's own rule: write through the store and emit finished,
        show a message and stay open, or ask for another dialog. */
    virtual void submit() = 0;
    /** Closes this dialog alone. */
    virtual void cancel();
    /** The request that builds this dialog again as it stands now, for the
        editor to show it when a dialog opened over it closes. */
    virtual NXFModalViewer::ModalSettings requestToRestore() const { return settings; }

    /** submit, with whatever the store throws shown as a message. */
    void submitSafely();

    /** Return submits; every other key is left to others. */
    bool keyPressed (const KeyPress& key) override;
    /** Tab order over focusOrder, wrapping at both ends. */
    std::unique_ptr<ComponentTraverser> createKeyboardFocusTraverser() override;

    /** The name of the preset whose uuid is in key 3 ("None" when none has it). */
    String presetNameOf() const;
    /** A key's value as text; nothing when the key is absent. */
    std::optional<String> settingText (int key) const;

    /** Shows `text` in the message area (a dialog without one shows nothing). */
    void showMessage (const String& text);

    /** After a write of the preset with `uuid`: with `makeDefault` it
        becomes the default; without, a preset that is the default gives the
        default to the first factory preset (index 0 when there is none).
        Unchanged when the uuid names no preset. */
    PresetEditResult makeDefaultFixUp (const String& uuid, bool makeDefault);
    /** A write and its fix-up, ending in true when both worked; otherwise
        the store's explanation is shown. */
    bool concludeWrite (const PresetEditResult& written, const String& uuid, bool makeDefault);

    // Building blocks, in the order the dialogs call them.
    std::shared_ptr<NXFTextBlock> addTitle (const String& text);
    std::shared_ptr<NXFTextEditorWithLabel> addTextField (const String& label, bool optional);
    std::shared_ptr<NXFTextEditorWithLabel> addNameField (const String& text, const String& placeholder);
    std::shared_ptr<NXFTextEditorWithLabel> addNotesField (const String& text);
    /** The read-only "Preset URL" field showing presetUrl. */
    std::shared_ptr<NXFTextEditorWithLabel> addUrlField();
    std::shared_ptr<LabelledButton> addCheckBox (const String& label, bool checked);
    /** The floating "?" link beside an item `itemWidth` wide. */
    std::shared_ptr<NXFClickableLink> addHelpLink (int itemWidth);
    std::shared_ptr<NXFTextBlock> addMessageArea();
    std::shared_ptr<NXFTextButtonRow> addButtons (const String& submitLabel);
    /** Gives a text block its bounds. In a right-to-left interface language
        the block grows by a little above and below and its paragraph moves
        down by as much, so the marks over and under Arabic letters, which
        reach past the lines' metrics, stay inside its texture; the text
        stays where it was. */
    static void placeTextBlock (NXFTextBlock& block, Rectangle<int> bounds);
    /** Hands the items to the form. */
    void finishItems();

    static bool isChecked (const LabelledButton& box) { return box.component->currentIndex == 1; }

    /** The one page the "?" link opens: the maker's page on preset URLs. */
    static constexpr const char* presetHelpAddress = "https://www.tarnwick.com/support/preset-urls";
    static constexpr int fieldWidth = 296;

    NXFSignals::Signal<void (unsigned int)> finished; // how many modal levels the editor closes
    NXFSignals::Signal<void (NXFModalViewer::ModalSettings)> requestModal;

    std::shared_ptr<NXFPresetController> store;
    ParameterValues parameterValues;
    String presetUrl;
    std::vector<std::shared_ptr<Component>> items;      // display order; the form's children once finished
    std::vector<std::shared_ptr<Component>> focusOrder; // Tab order
    std::shared_ptr<NXFTextBlock> messageBlock;
    String title;   // the text of the title block
    String message; // the text the message area shows
    NXFModalViewer::ModalSettings settings;
    std::shared_ptr<NXFTextButtonRow> buttonRow;
};
} // namespace juce
