/*
 * Turns clicks on the editor's buttons into work: switching presets, A/B slots and scale, opening
 * menus and panels, and sending web addresses to the browser. The plain, alt and command click
 * handlers receive the button's id, bound when the signals were connected in createControls, and
 * switch on it; an id without a case does nothing. The task column has its own handler, and A/B
 * requests raised by a control are passed on as if a toolbar button had been clicked.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFParameterManager.h"
#include "framework/NXFPresetController.h"
#include "framework/NXFUndoManager.h"
#include "product/ButtonLayout.h"
#include "product/ProductIdentity.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/controls/WindowScaleSteps.h"
#include "ui/editor/SettingsUrl.h"

#include <cmath>

namespace juce
{
namespace
{
/** Where a banner button's menu opens, or the Plugin Options menu below its
    button: canvas coordinates, truncated. */
Point<int> buttonCorner (NXTaskButtonId id, bool below)
{
    // The id needs an entry in buttonLayoutMap. For the lower edge the sum is truncated, not its
    // parts: y 10.6 with height 20.6 gives 31, not 30.
    const auto& bounds = buttonLayoutMap.at (id).bounds;
    const auto x = static_cast<int> (bounds.x);
    const auto y = static_cast<int> (bounds.y);
    return { x, below ? static_cast<int> (bounds.y + bounds.height) : y };
}
} // namespace

// Returns false without building a URL when no openInBrowser callback is set; the button handlers
// ignore the result.
bool NXFAudioProcessorEditor::openPage (const String& address)
{
    return openInBrowser != nullptr && openInBrowser (URL (address));
}

// Action 0 takes the slot button path and action 1 the copy path, so the toolbar's slot display is
// updated here too.
void NXFAudioProcessorEditor::onControlABAction (NXFControl::ABAction action)
{
    switch (static_cast<int> (action))
    {
        case 0: onTaskButton (NXTaskButtonId::slotAButton, 0); break;
        case 1: onTaskButton (NXTaskButtonId::copySlotButton, 0); break;
        default: break;
    }
}

// Moves one preset on or back, wrapping at both ends. With 5 presets, forwards from 4 gives 5 - 5
// = 0, and backwards from 0 gives 5 - 1 = 4. Without a current preset there is no position to step
// from, and an empty list would produce an index outside it, so both return early.
void NXFAudioProcessorEditor::stepPreset (bool forwards)
{
    auto& store = *presetController;
    const auto count = static_cast<int> (store.presets.size());
    if (! store.hasCurrentPreset || count == 0)
        return;
    int index = store.currentPresetIndex;
    if (forwards)
        index = index + 1 >= count ? index + 1 - count : index + 1;
    else
        index = (index == 0 ? count : index) - 1;
    store.loadPreset (static_cast<unsigned int> (index), 1, true);
}

void NXFAudioProcessorEditor::zoomStep (bool larger)
{
    // The base width depends on whether the advanced pane is open, so the same scale can have
    // different neighbouring steps in the two layouts.
    const auto steps = windowScaleSteps (prefs.uiScale.value(), minimumWidth, maximumWidth, baseWidth (advancedPaneOpen));
    setUIScale (std::round (larger ? steps.larger : steps.smaller));
}

void NXFAudioProcessorEditor::onTaskButton (NXTaskButtonId id, unsigned int state)
{
    switch (id)
    {
        case NXTaskButtonId::undoButton: processor.getUndoManager().undo(); break;
        case NXTaskButtonId::redoButton: processor.getUndoManager().redo(); break;
        case NXTaskButtonId::previousPresetButton: stepPreset (false); break;
        case NXTaskButtonId::nextPresetButton: stepPreset (true); break;
        case NXTaskButtonId::presetsButton:
            // State 1 opens the presets panel; any other state closes the current modal state.
            if (state == 1)
                setModalState (presetsPanelState, true, {});
            else
                closeModalState();
            break;
        case NXTaskButtonId::slotAButton:
        case NXTaskButtonId::slotBButton:
        case NXTaskButtonId::copySlotButton:
        {
            // Both slot buttons make the same call, so the id does not pick a slot. The toolbar
            // shows whichever slot performABAction returns.
            const bool copy = id == NXTaskButtonId::copySlotButton;
            const int slot = processor.getParameterManager().performABAction (presetController->lastPresetRecorded(), copy);
            mainToolbar->setABState (slot);
            break;
        }
        case NXTaskButtonId::preferencesButton: showEditorPopup (buttonCorner (id, false), buildSettingsMenu()); break;
        case NXTaskButtonId::diagnosticsButton: showEditorPopup (buttonCorner (id, false), getDiagnosticsMenu()); break;
        case NXTaskButtonId::languageButton: showEditorPopup (buttonCorner (id, false), buildLanguageMenu()); break;
        case NXTaskButtonId::midiLearnButton: showEditorPopup (buttonCorner (id, false), buildMidiLearnMenu()); break;
        case NXTaskButtonId::manualButton: openPage (productManualUrl); break;
        case NXTaskButtonId::settingsUrlButton: openPage (copyStateUrl (processor)); break;
        case NXTaskButtonId::zoomInButton: zoomStep (true); break;
        case NXTaskButtonId::zoomOutButton: zoomStep (false); break;
        default: break;
    }
}

void NXFAudioProcessorEditor::onToolbarAltClick (NXTaskButtonId id)
{
    switch (id)
    {
        case NXTaskButtonId::zoomInButton:
        // Either zoom button goes straight to a scale of 100, without passing through zoomStep.
        case NXTaskButtonId::zoomOutButton: setUIScale (100.0f); break;
        case NXTaskButtonId::presetsButton: resetToRecordedPreset (*presetController); break;
        default: break;
    }
}

void NXFAudioProcessorEditor::onToolbarCommandClick (NXTaskButtonId id)
{
    switch (id)
    {
        case NXTaskButtonId::zoomOutButton: setUIScale (80.0f); break;
        case NXTaskButtonId::zoomInButton: setUIScale (200.0f); break;
        // Copies the same address that a plain click on this button opens.
        case NXTaskButtonId::settingsUrlButton: clipboard->copyTextToClipboard (copyStateUrl (processor)); break;
        default: break;
    }
}

void NXFAudioProcessorEditor::onTaskColumnButton (NXTaskButtonId id, unsigned int state)
{
    switch (id)
    {
        // Any non-zero state opens the pane, and zero closes it.
        case NXTaskButtonId::advancedControlsButton: setAdvancedPaneOpen (state != 0, false); break;
        case NXTaskButtonId::pluginOptionsButton: buildEditorMenu (buttonCorner (id, true), nullptr); break;
        case NXTaskButtonId::currentSettingsButton: openPage (copyStateUrl (processor)); break;
        case NXTaskButtonId::prereleaseButton: openPage (productPreReleaseUrl); break;
        default: break;
    }
}
} // namespace juce
