#include "ui/editor/NXFAudioProcessorEditor.h"

#include "product/ParameterTable.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/editor/SettingsUrl.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/presets/NXFPresetView.h"

namespace juce
{
void NXFAudioProcessorEditor::setModalState (NXFModalState state, bool push, NXFModalViewer::ModalSettings settings)
{
    // Repeated requests (a second click, a dialog asking for itself) neither
    // rebuild the layer nor grow the stack.
    if (state == modalState.load() && settings == modalSettings)
        return;

    // A dialog that another covers comes back as the user left it (a Save
    // dialog under its Replace dialog keeps the typed name and notes).
    auto beneath = modalSettings;
    if (modalState.load() == presetDialogState)
        if (const auto* dialog = dynamic_cast<const NXFPresetModal*> (modalViewer->content.get()))
            beneath = dialog->requestToRestore();

    const auto highlightAll = [this] (bool on) {
        for (auto& control : controls)
            if (control != nullptr)
                control->setModalHighlight (on);
    };

    switch (state)
    {
        case noModalState:
            presetView->setVisible (false);
            modalViewer->closeModal();
            highlightAll (false);
            mainToolbar->button (presetsButton).setButtonDataIndex (0, false);
            break;

        case presetsPanelState:
            modalViewer->closeModal();
            highlightAll (false);
            presetView->setVisible (true);
            // The panel covers the main panel: only its controls hide their texts.
            for (auto& control : controls)
                if (control != nullptr && control->getDescriptor().panel == 0)
                    control->setModalHighlight (true);
            // The button shows the open panel whoever opened it.
            mainToolbar->button (presetsButton).setButtonDataIndex (1, false);
            break;

        case presetDialogState:
        {
            const auto values = snapshotParameterValues (processor);
            auto dialog = NXFPresetModal::create (presetController, stateToUrl (values), settings, getWidth(), values);
            // A request no dialog answers would leave a backdrop without a
            // way out; the editor stays where it is instead.
            if (dialog == nullptr)
                return;
            presetView->setVisible (false);
            dialog->finished.connect (&NXFAudioProcessorEditor::closeModalStates, this);
            dialog->requestModal.connect (&NXFAudioProcessorEditor::pushModalState, this, presetDialogState);
            showModal (std::move (dialog), settings);
            break;
        }

        default:
            return;
    }

    if (push)
        modalStack.emplace_back (static_cast<NXFModalState> (modalState.load()), std::move (beneath));
    modalState.exchange (state);
    modalSettings = std::move (settings);
}

void NXFAudioProcessorEditor::pushModalState (NXFModalState state, NXFModalViewer::ModalSettings settings)
{
    setModalState (state, true, std::move (settings));
}

void NXFAudioProcessorEditor::closeModalState()
{
    if (modalStack.empty())
    {
        setModalState (noModalState, false, {});
        return;
    }
    auto [state, settings] = std::move (modalStack.back());
    modalStack.pop_back();
    setModalState (state, false, std::move (settings));
}

void NXFAudioProcessorEditor::closeModalStates (int n)
{
    for (int i = 0; i < n; ++i)
        closeModalState();
}

void NXFAudioProcessorEditor::showModal (std::shared_ptr<Component> content, NXFModalViewer::ModalSettings settings)
{
    modalViewer->showModal (std::move (content), std::move (settings), advancedPaneOpen);
    for (auto& control : controls)
        if (control != nullptr)
            control->setModalHighlight (true);
}
} // namespace juce
