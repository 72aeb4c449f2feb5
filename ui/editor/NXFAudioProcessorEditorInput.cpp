#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFAudioParameter.h"
#include "product/ControlFields.h"
#include "product/EditorLayout.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/editor/MidiLearnOverlay.h"

namespace juce
{
namespace
{
constexpr std::size_t focusPositions = parameterFocusOrder.size();

/** A record's part in linked edits: none when it is excluded or in no group. */
bool takesPartInLinkedEdits (const ParameterDescriptor& d) noexcept
{
    return d.lockExclusion != 1 && (ControlFields::linkGroupA (d) != 0 || d.extraLinkGroups[0] != 0 || d.extraLinkGroups[1] != 0);
}
} // namespace

//==============================================================================
NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::NXFKeyboardFocusTraverser (NXFAudioProcessorEditor& e)
    : editor (e), paneOpen (e.advancedPaneOpen)
{
}

Component* NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::getDefaultComponent (Component*)
{
    return editor.getWantsKeyboardFocus() && editor.isEnabled() ? &editor : nullptr;
}

bool NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::isEligible (std::size_t position) const
{
    const auto index = static_cast<std::size_t> (parameterFocusOrder.at (position));
    const auto& control = editor.controls.at (index);
    if (control == nullptr)
        return false;
    if (! paneOpen && ControlFields::isInAdvancedPane (control->getDescriptor()))
        return false;
    return control->isEnabled() && control->isVisible() && control->isShowing() && control->getWantsKeyboardFocus()
           && ! control->getPainter()->mover.staging.modalHighlight;
}

Component* NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::step (Component* current, bool forwards) const
{
    const auto controlAt = [this] (std::size_t position) -> Component* {
        return editor.controls.at (static_cast<std::size_t> (parameterFocusOrder.at (position))).get();
    };

    auto* control = dynamic_cast<NXFControl*> (current);
    if (control == nullptr)
    {
        const std::size_t first = forwards ? 0 : focusPositions - 1;
        return isEligible (first) ? controlAt (first) : nullptr;
    }

    // One round at most: with nothing eligible (every control disabled,
    // hidden or highlighted behind a dialog) the search ends with none.
    const auto key = static_cast<std::size_t> (kParameterDescriptors.at (control->getIndex()).focusOrder);
    for (std::size_t n = 1; n <= focusPositions; ++n)
    {
        const std::size_t position = forwards ? (key + n) % focusPositions : (key + focusPositions * n - n) % focusPositions;
        if (isEligible (position))
            return controlAt (position);
    }
    return nullptr;
}

Component* NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::getNextComponent (Component* current)
{
    return step (current, true);
}

Component* NXFAudioProcessorEditor::NXFKeyboardFocusTraverser::getPreviousComponent (Component* current)
{
    return step (current, false);
}

std::unique_ptr<ComponentTraverser> NXFAudioProcessorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<NXFKeyboardFocusTraverser> (*this);
}

//==============================================================================
std::vector<std::uint32_t> NXFAudioProcessorEditor::linkedEditTargets (const ParameterDescriptor* records, std::size_t count,
                                                                      std::uint32_t clicked, bool shift, bool command)
{
    std::vector<std::uint32_t> targets;
    if ((! shift && ! command) || clicked >= count || ! takesPartInLinkedEdits (records[clicked]))
        return targets;

    const auto& source = records[clicked];
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto& other = records[i];
        if (i == clicked || ! takesPartInLinkedEdits (other) || ControlFields::linkGroupA (other) != ControlFields::linkGroupA (source))
            continue;
        const bool matches = (command && shift)                                         ? true
                             : command                                                 ? other.extraLinkGroups[1] == source.extraLinkGroups[1]
                                                                                       : other.extraLinkGroups[0] == source.extraLinkGroups[0];
        if (matches)
            targets.push_back (static_cast<std::uint32_t> (i));
    }
    return targets;
}

void NXFAudioProcessorEditor::mouseDown (const MouseEvent& e)
{
    // A dialog's components hand their clicks up to here. A menu opened from
    // one would name the control hidden beneath the dialog, and the focus
    // taken below would leave the dialog's fields without their keys.
    if (modalViewer != nullptr && modalViewer->shown.load()
        && (e.originalComponent == modalViewer.get() || modalViewer->isParentOf (e.originalComponent)))
        return;

    const auto& mods = e.mods;
    // On Linux a popup click is the right button; Ctrl is Command here.
    if (! mods.isShiftDown() && ! mods.isAltDown() && ! mods.isCommandDown() && mods.isPopupMenu())
    {
        if (openEditorMenu)
            openEditorMenu (e.getEventRelativeTo (&mainContainer).getPosition(), &mainContainer);
        return;
    }

    if (mods.isShiftDown() || mods.isCommandDown())
    {
        if (auto* clicked = dynamic_cast<NXFControl*> (e.originalComponent))
        {
            const auto targets = linkedEditTargets (kParameterDescriptors.data(), kParameterDescriptors.size(), clicked->getIndex(),
                                                    mods.isShiftDown(), mods.isCommandDown());
            if (! targets.empty())
            {
                applyLinkedEdit (processor.getParameter (static_cast<int> (clicked->getIndex())).getValue(), targets);
                return;
            }
        }
    }

    if (getWantsKeyboardFocus() && isEnabled())
        grabKeyboardFocus();
    else if (auto* focused = Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

void NXFAudioProcessorEditor::applyLinkedEdit (float normalised, const std::vector<std::uint32_t>& targets)
{
    for (const auto target : targets)
        setParameterAsOneStep (target, normalised);
}

bool NXFAudioProcessorEditor::hitTest (int x, int y)
{
    if (popupMenuOpen)
        return false;
    return Component::hitTest (x, y);
}

void NXFAudioProcessorEditor::resized()
{
    mainContainer.setTransform (AffineTransform::scale (uiScale.load()));
    if (midiLearnOverlay != nullptr)
        midiLearnOverlay->setBounds (0, 0, mainContainer.getWidth(), mainContainer.getHeight());
}

int NXFAudioProcessorEditor::getControlParameterIndex (Component& component)
{
    // Alt held alone tells the host no control is under the mouse; mouse
    // buttons held with it do not count as modifiers.
    if (ModifierKeys::currentModifiers.withoutMouseButtons() == ModifierKeys (ModifierKeys::altModifier))
        return -1;
    if (auto* control = dynamic_cast<NXFControl*> (&component))
        return static_cast<int> (control->getIndex());
    return -1;
}

void NXFAudioProcessorEditor::setScaleFactor (float newScale)
{
    if (newScale == hostScaleFactor)
        return;
    hostScaleFactor = newScale;
    AudioProcessorEditor::setScaleFactor (newScale);
}

bool NXFAudioProcessorEditor::isInterestedInFileDrag (const StringArray& files)
{
    if (files.size() != 1)
        return false;
    return sketchHost.isInterestedInFileDrag (files); // under the sketch's lock
}

void NXFAudioProcessorEditor::filesDropped (const StringArray& files, int x, int y)
{
    if (! files.isEmpty())
        sketchHost.filesDropped (files, x, y);
}

void NXFAudioProcessorEditor::globalFocusChanged (Component* focusedComponent)
{
    // While a dialog shows, the keys are its own. A dialog opened from a
    // popup menu asks for the focus before the window has the system's focus
    // back, and when it comes back JUCE hands it to the component that held
    // it before the menu: a control beneath the dialog, whose typed entry
    // would take the name typed into the dialog as a value.
    if (modalViewer != nullptr && modalViewer->shown.load() && focusedComponent != nullptr && isParentOf (focusedComponent)
        && focusedComponent != modalViewer.get() && ! modalViewer->isParentOf (focusedComponent))
    {
        modalViewer->focusContent();
        return;
    }

    int index = -1;
    if (auto* ring = dynamic_cast<NXFFocusRing*> (focusedComponent))
        index = ring->getFocusRingData()->ownerId;
    sketchHost.focusedParameter.set (index);
    processor.midiLearnTarget.store (index);
}

void NXFAudioProcessorEditor::darkModeSettingChanged()
{
    systemDarkMode = isSystemDarkModeActive ? isSystemDarkModeActive() : false;
    setDarkMode (static_cast<int> (prefs.darkMode.value()));
}
} // namespace juce
