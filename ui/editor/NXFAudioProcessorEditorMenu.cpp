/*
 * Builds the editor's context menu, shows it asynchronously and carries out the chosen item. A
 * click position is first resolved to a parameter, which decides the sections the menu gets and
 * travels with it as PopupInfo. Each item's number packs an action and a value; when the menu
 * closes, handlePopupResult restores the editor's state and passes the number to runPopupAction,
 * which unpacks it and dispatches. Preset locks are kept in two places, the plugin state and the
 * controls, and synchroniseLocks brings them into agreement after the menu changes them.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFPresetController.h"
#include "product/EditorLayout.h"
#include "product/HudLayout.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"
#include "ui/controls/Latin1Text.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "ui/editor/SettingsUrl.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFPopupMenu.h"

#include <algorithm>

namespace juce
{
namespace
{
/** The rule of NXFControl::setLocked: Master On/Off and momentary
    parameters never take a preset lock. */
String quoted (const String& text)
{
    // The literals hold bytes outside ASCII, so they go through fromUTF8; JUCE's plain char
    // constructor expects ASCII.
    return String::fromUTF8 ("\xe2\x80\x9c") + text + String::fromUTF8 ("\xe2\x80\x9d");
}
} // namespace

// Tries the live controls first and then the cells of the HUD layout. Without an origin there is
// nothing to convert p from, so only the cells are tried. An empty result means no parameter is
// under the point, which gives the menu its General section.
TWKChecked<int> NXFAudioProcessorEditor::parameterAt (Point<int> p, Component* origin) const
{
    // Runs through the focus order backwards, so where two controls overlap, the one later in that
    // order wins.
    if (origin != nullptr)
        for (auto it = parameterFocusOrder.rbegin(); it != parameterFocusOrder.rend(); ++it)
        {
            const auto& control = controls.at (static_cast<std::size_t> (*it));
            if (control == nullptr || ! control->isShowing())
                continue;
            const auto local = control->getLocalPoint (origin, p);
            if (local.x >= 0 && local.y >= 0 && local.x < control->getWidth() && local.y < control->getHeight())
                return TWKChecked<int> (static_cast<int> (control->getIndex()));
        }

    // Here p is compared with the cells as it stands, without conversion from origin. The bounds
    // are half open: a cell at x 10 with width 20 takes 10 up to but not including 30, so
    // adjoining cells never both match.
    const auto point = p.toFloat();
    for (const auto& cell : hudLayout.items)
        if (point.x >= cell.bounds.x && point.y >= cell.bounds.y && point.x < cell.bounds.x + cell.bounds.width
            && point.y < cell.bounds.y + cell.bounds.height)
            return TWKChecked<int> (cell.parameterIndex);
    return {};
}

// One known tag anywhere in the text is enough. The answer only enables the paste item; the
// clipboard is read again when that item is chosen, so its content may have changed by then.
bool NXFAudioProcessorEditor::clipboardHoldsSettings()
{
    const String text = clipboard->getTextFromClipboard();
    return std::any_of (productUrlTags.begin(), productUrlTags.end(), [&text] (const char* tag) { return text.contains (tag); });
}

NXFAudioProcessorEditor::EditorMenu NXFAudioProcessorEditor::makeEditorMenu (Point<int> p, Component* origin)
{
    EditorMenu made;
    // Null when the origin is some other kind of component; handlePopupResult then has nobody to
    // tell that the menu closed.
    made.info.component = dynamic_cast<NXFComponent*> (origin);
    made.info.parameterIndex = parameterAt (p, origin);
    auto& menu = made.menu;

    const bool canPaste = clipboardHoldsSettings();

    // The menu reads in the language the editor shows; the preset's name
    // and the product's name stay as they are.
    const auto language = resolvedLanguage();
    // text translates a whole label, while filled translates only the pattern and inserts the part
    // unchanged. Names that must stay as they are belong in filled.
    const auto text = [language] (const std::string& english) { return String (NXFInterfaceText::translate (language, english)); };
    const auto filled = [language] (const std::string& pattern, const String& part) {
        return String (NXFInterfaceText::format (language, pattern, { part.toStdString() }));
    };

    if (made.info.parameterIndex.isValid())
    {
        const auto index = static_cast<std::size_t> (made.info.parameterIndex.get());
        // The table's names are Latin-1, so they are converted before they serve as the key for
        // the translation.
        NXFPopupMenu::addHeader (menu, text (latin1ToString (kParameterDescriptors.at (index).name).toStdString()));
        menu.addItem (menuItemId (PopupAction::showParameterInManual, 0), text ("Show in Plugin Manual"), true, false);
        const auto& control = controls.at (index);
        // Greyed out when the parameter has no control or its control is disabled, though the
        // manual entry above stays available.
        menu.addItem (menuItemId (PopupAction::resetParameter, 0), text ("Reset to Factory Default Value"),
                      control != nullptr && control->isEnabled(), false);
        // The tick comes from the lock states stored in the plugin state, not from the control.
        // Parameters that cannot be locked get no item at all.
        if (NXFControl::canBeLocked (kParameterDescriptors.at (index)))
            menu.addItem (menuItemId (PopupAction::toggleParameterLock, 0), text ("Lock When Switching Presets"), true,
                          readParameterLockStates (processor.getPluginState()).at (index));
        menu.addSeparator();
    }

    NXFPopupMenu::addHeader (menu, text ("Plugin Settings"));
    menu.addItem (menuItemId (PopupAction::copyStateUrl, 0), text ("Copy as URL to Clipboard"), true, false);
    menu.addItem (menuItemId (PopupAction::pasteStateUrl, 0), text ("Paste From Clipboard"), canPaste, false);
    menu.addItem (menuItemId (PopupAction::resetAllToDefaults, 0), text ("Reset All to Defaults"), true, false);

    menu.addSeparator();
    NXFPopupMenu::addHeader (menu, text ("Presets"));
    const auto& store = *presetController;
    const String name = quoted (store.lastRecordedPresetName());
    const bool modified = store.isPresetModified();
    // The index is checked for being negative before it is cast, as -1 would turn into a huge
    // unsigned number. With no valid current preset this is false.
    const bool factoryCurrent = store.hasCurrentPreset && store.currentPresetIndex >= 0
                                && static_cast<std::size_t> (store.currentPresetIndex) < store.presets.size()
                                && store.presets[static_cast<std::size_t> (store.currentPresetIndex)].fileKind == PresetFileKind::Factory;
    menu.addItem (menuItemId (PopupAction::resetToRecordedPreset, 0), filled ("Reset to {} Preset", name), modified, false);
    // A factory preset cannot be updated: with one current and modified, Reset is enabled while
    // Update stays grey.
    menu.addItem (menuItemId (PopupAction::updatePreset, 0), filled ("Update {} Preset", name), modified && ! factoryCurrent, false);
    menu.addItem (menuItemId (PopupAction::createPreset, 0), text ("Create New Preset"), true, false);

    // Only a click that hit no parameter gets the general section, which keeps the menu of a
    // control short.
    if (! made.info.parameterIndex.isValid())
    {
        menu.addSeparator();
        NXFPopupMenu::addHeader (menu, text ("General"));
        if (productLanguages.size() >= 2)
            menu.addSubMenu (text (prefs.language.displayName()), buildLanguageMenu(), true);
        menu.addSubMenu (text ("Preferences"), buildSettingsMenu(), true);
        menu.addSubMenu (text ("Diagnostics"), getDiagnosticsMenu(), true);
        menu.addSubMenu (text ("MIDI Learn"), buildMidiLearnMenu(), true);
        menu.addSeparator();
        menu.addItem (menuItemId (PopupAction::openManual, 0), filled ("Read {} Manual", productName), true, false);
    }
    return made;
}

void NXFAudioProcessorEditor::buildEditorMenu (Point<int> p, Component* origin)
{
    auto made = makeEditorMenu (p, origin);
    showMenu (p, std::move (made.menu), made.info, 30);
}

// Shows a menu built elsewhere. The empty info means that actions needing a parameter do nothing,
// and a width of 0 sets no minimum.
void NXFAudioProcessorEditor::showEditorPopup (Point<int> p, PopupMenu menu)
{
    showMenu (p, std::move (menu), {}, 0);
}

void NXFAudioProcessorEditor::showMenu (Point<int> p, PopupMenu menu, PopupInfo info, int minimumWidth)
{
    PopupMenu::dismissAllActiveMenus();
    // While this is set, hitTest turns every point away from the editor. handlePopupResult clears
    // it, so each menu shown here has to end in that callback.
    popupMenuOpen = true;

    const auto onScreen = mainContainer.localPointToGlobal (p);
    // The target area must follow the target component, because withTargetComponent sets the area
    // to the component's whole bounds. The empty rectangle then places the menu at the click.
    auto options = PopupMenu::Options()
                       .withTargetComponent (&mainContainer)
                       .withTargetScreenArea ({ onScreen.x, onScreen.y, 0, 0 })
                       .withItemThatMustBeVisible (0)
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (22);
    if (minimumWidth > 0)
        options = options.withMinimumWidth (minimumWidth);
    // forComponent watches the editor and passes null if it has been deleted before the menu
    // closes. The info is handed over with the callback, as this call returns at once.
    menu.showMenuAsync (options, ModalCallbackFunction::forComponent (handlePopupResult, this, info));
}

// Runs for every closed menu, including one dismissed without a choice, where JUCE reports 0. The
// clean-up comes before the action, so an action that throws cannot leave the editor deaf to the
// mouse.
void NXFAudioProcessorEditor::handlePopupResult (int result, NXFAudioProcessorEditor* editor, PopupInfo info)
{
    if (editor == nullptr)
        return;

    // JUCE calls this from its own loop, inside the host: whatever an
    // action meets (a preset gone from the store, a full disk), nothing may
    // leave it.
    try
    {
        for (auto* usage : { editor->audioCpuUsage.get(), editor->renderCpuUsage.get() })
            if (usage != nullptr)
            {
                // Usage is measured only for the diagnostics menu's display. The value -1 marks it
                // as unset, and renderOpenGL restarts its sample count when it finds that value on
                // an enabled meter.
                usage->enabled = false;
                usage->value.exchange (-1.0f);
            }
        editor->popupMenuOpen = false;
        if (editor->bannerToolbar != nullptr)
            editor->bannerToolbar->clearMenuButtonStates();
        if (info.component != nullptr)
            info.component->popupMenuClosed();

        if (result > 0)
            editor->runPopupAction (result, info);
    }
    catch (...)
    {
    }
}

// Items that carry a setting use the decoded value; those about a parameter take it from info
// through withParameter, which skips the action when there is none.
void NXFAudioProcessorEditor::runPopupAction (int result, const PopupInfo& info)
{
    const auto [action, value] = decodeMenuItemId (result);
    const auto withParameter = [&info] (auto&& act) {
        if (info.parameterIndex.isValid())
            act (info.parameterIndex.get());
    };

    switch (static_cast<PopupAction> (action))
    {
        case PopupAction::copyStateUrl: clipboard->copyTextToClipboard (copyStateUrl (processor)); break;
        case PopupAction::pasteStateUrl: parseStateUrl (clipboard->getTextFromClipboard()); break;
        case PopupAction::resetAllToDefaults: resetAllToDefaults(); break;
        case PopupAction::resetToRecordedPreset: resetToRecordedPreset (*presetController); break;
        case PopupAction::createPreset: setModalState (presetDialogState, true, makePresetModalSettings (0)); break;
        case PopupAction::updatePreset:
        {
            auto settings = makePresetModalSettings (1);
            // Hands the dialog the identifier of the recorded preset, the same one
            // resetToRecordedPreset looks up, so that it knows which preset to update.
            settings.values[3] = var (presetController->lastPresetRecorded());
            setModalState (presetDialogState, true, settings);
            break;
        }
        case PopupAction::resetParameter:
            withParameter ([this] (int index) {
                const auto i = static_cast<std::uint32_t> (index);
                // The table holds the default in the parameter's own units, so it is normalised
                // before it is set.
                setParameterAsOneStep (i, toNormalised (i, kParameterDescriptors.at (i).defaultValue));
            });
            break;
        case PopupAction::showParameterInManual:
            withParameter ([this] (int index) {
                // The parameter's compact name becomes the fragment of the manual's address, so
                // the page's anchors have to match the table.
                openPage (String (productManualUrl) + "#" + kParameterDescriptors.at (static_cast<std::size_t> (index)).compactName);
            });
            break;
        case PopupAction::openProductPage: openPage (productWebUrl); break;
        case PopupAction::alwaysOpenAdvancedPane: setAlwaysOpenAdvPane (value); break;
        case PopupAction::keyboardFocus: setDoubleClickKeyEntry (value); break;
        case PopupAction::toggleMetering: toggleMetering(); break;
        case PopupAction::toggleScrolling: toggleScrolling(); break;
        case PopupAction::toggleTooltips: toggleTooltips(); break;
        case PopupAction::granularity: setGranularity (value); break;
        case PopupAction::toggleHoverMarkers: toggleHoverMarkers(); break;
        case PopupAction::windowSizeSmall: setUIScale (80.0f); break;
        case PopupAction::windowSizeStandard: setUIScale (100.0f); break;
        case PopupAction::windowSizeLarge: setUIScale (120.0f); break;
        case PopupAction::windowSizeExtraLarge: setUIScale (140.0f); break;
        case PopupAction::windowSizeXXL: setUIScale (200.0f); break;
        case PopupAction::language:
            // A value that is not among the product's languages is ignored.
            if (std::find (productLanguages.begin(), productLanguages.end(), value) != productLanguages.end())
                setLanguage (value);
            break;
        case PopupAction::toggleParameterLock:
            withParameter ([this] (int index) { toggleParameterLock (static_cast<unsigned int> (index)); });
            break;
        case PopupAction::darkMode: setDarkMode (value); break;
        case PopupAction::openManual: openPage (productManualUrl); break;
        case PopupAction::gpuAcceleration: setGPUAcceleration (value); break;
        case PopupAction::midiLearn: toggleMidiLearn(); break;
        case PopupAction::none:
        case PopupAction::diagnostics:
        default: break;
    }
}

// Offers each lock to its control and reads back what the control accepted. If entry 5 is true but
// its control stays unlocked, corrected[5] becomes false and the whole set is stored again. When
// nothing differs, the plugin state is not written. Entries without a control keep their value.
void NXFAudioProcessorEditor::synchroniseLocks (const PluginStateJson::LockStates& locks)
{
    auto corrected = locks;
    for (std::size_t i = 0; i < corrected.size(); ++i)
    {
        auto& control = controls.at (i);
        if (control == nullptr)
            continue;
        control->setLocked (locks[i]);
        corrected[i] = control->getPainter()->mover.staging.locked;
    }
    if (corrected != locks)
        processor.getPluginState().setParameterLockStates (corrected);
}

void NXFAudioProcessorEditor::toggleParameterLock (unsigned int index)
{
    if (! NXFControl::canBeLocked (controls.at (index)->getDescriptor()))
        return;
    // Starts from the stored set so the other locks survive, and stores the result before the
    // controls are told.
    auto locks = readParameterLockStates (processor.getPluginState());
    locks.at (index) = ! locks.at (index);
    processor.getPluginState().setParameterLockStates (locks);
    synchroniseLocks (locks);
}

void NXFAudioProcessorEditor::resetAllToDefaults()
{
    presetController->loadPreset (static_cast<unsigned int> (presetController->defaultPresetIndex), 1, true);
    processor.getPluginState().setParameterLockStates ({});
    // Reads the locks back from the state after clearing them, so the controls show what was
    // really stored.
    synchroniseLocks (readParameterLockStates (processor.getPluginState()));
}

void NXFAudioProcessorEditor::resetToRecordedPreset (NXFPresetController& store)
{
    // A recorded preset that is gone (deleted, or a state from another
    // machine) leaves the settings as they are.
    store.loadPresetByUuid (store.lastPresetRecorded().toStdString());
}
} // namespace juce
