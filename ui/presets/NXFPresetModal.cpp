/*
 * Provides what the preset dialogs share: the factory that checks a request and picks the dialog,
 * the builders for their items, and the steps around a submit. Builders append to items in call
 * order, and those whose item takes the keyboard also append to focusOrder; finishItems then makes
 * the list the dialog's children. Return and the submit button both lead through submitSafely to
 * the derived submit, while Cancel ends the dialog without touching the store. Messages appear
 * inside the dialog.
 */
#include "ui/presets/NXFPresetModal.h"

#include "ui/presets/NXFPresetDialogs.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFInterfaceText.h"

#include <algorithm>
#include <exception>

namespace juce
{
namespace
{
constexpr std::int32_t editorColourSlotId = 0x1000200;

/** A colour moved `amount` (0..1) of the way towards white, alpha kept. */
std::uint32_t towardsWhite (std::uint32_t argb, float amount)
{
    // The target is white with the colour's own alpha, which is why the alpha does not move. An
    // opaque channel of 100 moved by 0.2 ends near 100 + 0.2 * 155 = 131.
    return Colour (argb).interpolatedWith (Colours::white.withAlpha (Colour (argb).getFloatAlpha()), amount).getARGB();
}

bool hasKey (const NXFModalViewer::ModalSettings& settings, int key)
{
    return settings.values.find (key) != settings.values.end();
}

/** Lays a text block's paragraph out at `width` and hands it to its painter. */
float layOutBlock (NXFTextBlock& block, float width)
{
    // The paragraph must exist here, so callers set the text first. Its height depends on the line
    // breaks and is read only after the layout; callers size the block from it.
    block.paragraph->layout (width);
    block.painter->setParagraph (block.paragraph);
    block.scaffold->dirty.store (true);
    return block.paragraph->getHeight();
}
} // namespace

void styleDialogButtons (NXFTextButtonRow& row, const String& submitLabel, std::uint32_t backdrop)
{
    const NXFTextStyle labelStyle (0, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 14.0f);
    // The labels are English; the buttons show them in the interface language.
    const String labels[] = { String (NXFInterfaceText::translate (submitLabel.toStdString())),
                              String (NXFInterfaceText::translate ("Cancel")) };
    // Index 0 is the submit button and 1 is Cancel, an order addButtons relies on when it connects
    // them. The submit button is filled a fifth of the way towards white, Cancel in the backdrop's
    // own colour.
    for (std::size_t i = 0; i < row.buttons.size() && i < 2; ++i)
    {
        auto& button = *row.buttons[i];
        button.setAllButtonData (labels[i].toStdString(), labelStyle, false);
        button.toggles = false;
        button.setWantsKeyboardFocus (true);
        button.painter->data.staging.shape = NXFTextButton::roundedRect;
        button.painter->data.staging.outline = true;
        button.painter->data.push();
        button.setColour (NXFTextButton::offOutlineColourId, 0xB2FFFFFFu);
        button.setColour (NXFTextButton::offFillColourId, i == 0 ? towardsWhite (backdrop, 0.2f) : backdrop);
    }
}

NXFModalViewer::ModalSettings makePresetModalSettings (int kind, const NXFPresetController* store)
{
    NXFModalViewer::ModalSettings settings;
    settings.dismissable = true;
    settings.values[0] = kind;
    // Without a store, key 3 stays absent, and create then accepts only kind 0.
    if (store != nullptr)
        settings.values[3] = store->lastPresetRecorded();
    return settings;
}

std::shared_ptr<NXFPresetModal> NXFPresetModal::create (std::shared_ptr<NXFPresetController> store, const String& presetUrl,
                                                        const NXFModalViewer::ModalSettings& settings, int editorWidth,
                                                        const ParameterValues& parameterValues)
{
    // An empty pointer means no dialog: for a null store, a missing or unknown kind, or missing
    // keys. Save is the one kind that needs no existing preset. Update and Delete still open for a
    // uuid the store does not know; their submit then just closes them.
    const auto kindEntry = settings.values.find (0);
    if (kindEntry == settings.values.end() || store == nullptr)
        return {};
    const int kind = static_cast<int> (kindEntry->second);
    if (kind != 0 && ! hasKey (settings, 3))
        return {};

    switch (kind)
    {
        case 0:
            return std::make_shared<NXFPresetSaveModal> (store, presetUrl, settings, editorWidth, parameterValues);
        case 1:
            return std::make_shared<NXFPresetUpdateModal> (store, presetUrl, settings, editorWidth, parameterValues);
        case 2:
            // An unknown uuid has no name or note to edit.
            if (! store->findPresetIndex (settings.values.at (3).toString()).isValid())
                return {};
            return std::make_shared<NXFPresetEditModal> (store, presetUrl, settings, editorWidth, parameterValues);
        case 3:
            return std::make_shared<NXFPresetDeleteModal> (store, presetUrl, settings, editorWidth, parameterValues);
        case 4:
            if (! (hasKey (settings, 1) && hasKey (settings, 2) && hasKey (settings, 4)))
                return {};
            return std::make_shared<NXFPresetReplaceModal> (store, presetUrl, settings, editorWidth, parameterValues);
        default:
            return {};
    }
}

NXFPresetModal::NXFPresetModal (std::shared_ptr<NXFPresetController> presetStore, String url,
                                NXFModalViewer::ModalSettings request, int, const ParameterValues& values)
    : store (std::move (presetStore)), parameterValues (values), presetUrl (std::move (url))
{
    settings.dismissable = request.dismissable;
    for (const auto& [key, value] : request.values)
        settings.values[key] = value;
    // A focus grab on the dialog goes on to the first of focusOrder.
    setWantsKeyboardFocus (false);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
}

NXFPresetModal::~NXFPresetModal() = default;

void NXFPresetModal::cancel()
{
    finished (1u);
}

void NXFPresetModal::submitSafely()
{
    // An exception must not escape into the key press or button click that led here. The dialog
    // stays open with a general message, and whatever submit had done by then is not undone.
    try
    {
        submit();
    }
    catch (const std::exception&)
    {
        showMessage ("The presets could not be changed.");
    }
}

bool NXFPresetModal::keyPressed (const KeyPress& key)
{
    // Return reaches the dialog from its text fields because addTextField tells the editors to
    // leave it alone. Other keys are reported as unused, among them Escape, which belongs to the
    // viewer.
    if (key.getKeyCode() != KeyPress::returnKey)
        return false;
    submitSafely();
    return true;
}

std::unique_ptr<ComponentTraverser> NXFPresetModal::createKeyboardFocusTraverser()
{
    return std::make_unique<PresetKeyboardFocusTraverser> (&focusOrder);
}

String NXFPresetModal::presetNameOf() const
{
    return store->presetNameForUuid (settingText (3).value_or (String()));
}

// nullopt tells a missing key from one that holds empty text: submit stops at a missing key, while
// the constructors put an empty string in its place.
std::optional<String> NXFPresetModal::settingText (int key) const
{
    const auto entry = settings.values.find (key);
    if (entry == settings.values.end())
        return std::nullopt;
    return entry->second.toString();
}

void NXFPresetModal::showMessage (const String& text)
{
    if (messageBlock == nullptr)
        return;
    message = String (NXFInterfaceText::translate (text.toStdString()));
    // The painter may still hold the old paragraph: the new text gets a new one.
    messageBlock->paragraph.reset();
    messageBlock->textStyle = NXFTextStyle (1, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 14.0f);
    messageBlock->setText (message.toStdString());
    const float height = layOutBlock (*messageBlock, static_cast<float> (messageBlock->getWidth()));
    // The area keeps its width and takes the text's height plus 18: text 17 high in an area 220
    // wide asks for 220 by 35, with a top of 6.
    placeTextBlock (*messageBlock, { 0, 6, messageBlock->getWidth(), static_cast<int> (height + 18.0f) });
    resized(); // the items below the message move down
}

// Brings the default in line with makeDefault. The index is looked up anew because the write
// before it may have changed the list. False matters only for the preset that is the default now:
// the first factory preset takes its place, or index 0 when there is none. In a list of two user
// presets followed by factory ones, that is index 2.
PresetEditResult NXFPresetModal::makeDefaultFixUp (const String& uuid, bool makeDefault)
{
    const auto index = store->findPresetIndex (uuid);
    if (! index.isValid())
        return { PresetEditResult::Outcome::unchanged };
    if (makeDefault)
        return store->setDefaultPreset (static_cast<unsigned int> (index.get()));
    if (index.get() != store->defaultPresetIndex)
        return { PresetEditResult::Outcome::unchanged };

    const auto& presets = store->presets;
    const auto factory = std::find_if (presets.begin(), presets.end(),
                                       [] (const PresetEntry& p) { return p.fileKind == PresetFileKind::Factory; });
    return store->setDefaultPreset (factory != presets.end() ? static_cast<unsigned int> (factory - presets.begin()) : 0u);
}

// The order matters: the default is looked up by uuid, so the preset has to be in the store first.
// If only the default cannot be set, the dialog stays open with the preset already written. True
// tells the caller that it may close the dialog.
bool NXFPresetModal::concludeWrite (const PresetEditResult& written, const String& uuid, bool makeDefault)
{
    if (! written.succeeded())
    {
        showMessage (written.describe());
        return false;
    }
    const auto fixed = makeDefaultFixUp (uuid, makeDefault);
    if (! fixed.succeeded())
    {
        showMessage (fixed.describe());
        return false;
    }
    return true;
}

//==============================================================================
std::shared_ptr<NXFTextBlock> NXFPresetModal::addTitle (const String& text)
{
    title = String (NXFInterfaceText::translate (text.toStdString()));
    auto block = std::make_shared<NXFTextBlock>();
    block->textStyle = NXFTextStyle (2, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 17.0f);
    block->setText (title.toStdString());
    // The title wraps at 280, and its block takes the resulting height plus 12: text 40 high gives
    // a block of 52.
    const float height = layOutBlock (*block, 280.0f);
    placeTextBlock (*block, { 0, 0, 280, static_cast<int> (height + 12.0f) });
    items.push_back (block);
    return block;
}

std::shared_ptr<NXFTextEditorWithLabel> NXFPresetModal::addTextField (const String& label, bool optional)
{
    auto field = std::make_shared<NXFTextEditorWithLabel> (NXFInterfaceText::translate (label.toStdString()), optional);
    auto& editor = *field->editor;
    editor.textStyle = NXFTextStyle (0, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 18.0f);
    editor.scaffold->setColour (editorColourSlotId, scaffold->findColour (NXFColourIds::modalBackdropColourId));
    // Return and Escape belong to the dialog and its viewer.
    editor.consumeReturnAndEscape = false;
    editor.setVisible (true);
    // The field with its label becomes the child, but the editor inside it takes the focus, so the
    // two lists get different objects.
    items.push_back (field);
    focusOrder.push_back (field->editor);
    return field;
}

std::shared_ptr<NXFTextEditorWithLabel> NXFPresetModal::addNameField (const String& text, const String& placeholder)
{
    auto field = addTextField ("Preset Name", false);
    field->editor->setText (text);
    field->editor->moveCaretTo (0, false);
    field->editor->setPlaceholder (String (NXFInterfaceText::translate (placeholder.toStdString())),
                                   scaffold->findColour (NXFColourIds::modalEditorTextColourId));
    return field;
}

std::shared_ptr<NXFTextEditorWithLabel> NXFPresetModal::addNotesField (const String& text)
{
    auto field = addTextField ("Notes", true);
    field->editor->setText (text);
    field->editor->moveCaretTo (0, false);
    return field;
}

std::shared_ptr<NXFTextEditorWithLabel> NXFPresetModal::addUrlField()
{
    auto field = addTextField ("Preset URL", false);
    auto& editor = *field->editor;
    editor.textStyle = NXFTextStyle (1, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 16.0f);
    editor.setText (presetUrl);
    editor.readOnly = true;
    editor.moveCaretTo (0, false);
    return field;
}

std::shared_ptr<NXFPresetModal::LabelledButton> NXFPresetModal::addCheckBox (const String& label, bool checked)
{
    auto box = std::make_shared<NXFTextButton> (0u, 2u);
    box->painter->data.staging.shape = NXFTextButton::checkBox;
    box->painter->data.staging.outline = true;
    box->painter->data.push();
    box->toggles = true;
    box->setButtonDataIndex (checked ? 1u : 0u, false);
    box->setWantsKeyboardFocus (true);
    auto item = std::make_shared<LabelledButton> (box, NXFInterfaceText::translate (label.toStdString()), false, LabelledButton::buttonX);
    items.push_back (item);
    focusOrder.push_back (box);
    return item;
}

std::shared_ptr<NXFClickableLink> NXFPresetModal::addHelpLink (int itemWidth)
{
    auto link = std::make_shared<NXFClickableLink>();
    link->setLink ("?", presetHelpAddress);
    // Sits to the right of an item itemWidth wide: for 260 it spans 290 to 320, with its top at
    // -28. It is not added to focusOrder, so the keyboard traverser is not given it.
    link->setBounds (itemWidth + 30, -28, 30, 24);
    link->getProperties().set ("floating", true);
    items.push_back (link);
    return link;
}

std::shared_ptr<NXFTextBlock> NXFPresetModal::addMessageArea()
{
    messageBlock = std::make_shared<NXFTextBlock>();
    // The 220 set here is the width at which later messages wrap, as showMessage keeps it. The
    // items added after this one are those that make way for a message.
    messageBlock->setBounds (0, 10, 220, 30);
    items.push_back (messageBlock);
    return messageBlock;
}

void NXFPresetModal::placeTextBlock (NXFTextBlock& block, Rectangle<int> bounds)
{
    // Enough for the hamza over an alef in the fallback face at 17 units.
    constexpr int inkRoom = 2;
    const bool rightToLeft = NXFInterfaceText::isRightToLeft (NXFInterfaceText::interfaceLanguage());
    block.painter->roomAbove.store (rightToLeft ? static_cast<float> (inkRoom) : 0.0f);
    // From right to left, a top of 6 and a height of 35 become 4 and 39, and roomAbove tells the
    // painter about the 2 units gained on top. The two have to change together.
    block.setBounds (rightToLeft ? bounds.expanded (0, inkRoom) : bounds);
}

std::shared_ptr<NXFTextButtonRow> NXFPresetModal::addButtons (const String& submitLabel)
{
    buttonRow = std::make_shared<NXFTextButtonRow>();
    styleDialogButtons (*buttonRow, submitLabel, scaffold->findColour (NXFColourIds::modalBackdropColourId));
    for (std::size_t i = 0; i < buttonRow->buttons.size() && i < 2; ++i)
        focusOrder.push_back (buttonRow->buttons[i]);
    buttonRow->buttons[0]->clickedSignal.connect (&NXFPresetModal::submitSafely, this);
    buttonRow->buttons[1]->clickedSignal.connect (&NXFPresetModal::cancel, this);
    items.push_back (buttonRow);
    return buttonRow;
}

void NXFPresetModal::finishItems()
{
    // Has to come after the last builder call: an item appended later would be in the list but not
    // among the children.
    setChildren (items);
}
} // namespace juce
