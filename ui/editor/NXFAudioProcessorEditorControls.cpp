/*
 * Builds the editor's component tree and connects its signals. Records from the parameter table
 * become controls, which are sorted by ordering key, moved into their containers and set up from
 * the user's preferences. The HUD, toolbars, preset view and task buttons follow, with their
 * clicks routed to the editor's handlers. Order matters throughout: containers are positioned
 * before controls are made relative to them, and siblings added later are drawn in front of
 * earlier ones.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFPresetController.h"
#include "product/ControlFields.h"
#include "product/EditorLayout.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFControl.h"
#include "product/HudLayout.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFIndexedControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/controls/NXFNumberControl.h"
#include "ui/controls/NXFRangeControl.h"
#include "ui/controls/NXFSketchControl.h"
#include "ui/controls/NXFSlider.h"
#include "ui/controls/NXFToggle.h"
#include "ui/presets/NXFPresetView.h"

#include <map>

namespace juce
{
namespace
{
// Each number is truncated separately, so x 10.6 with width 20.6 becomes 10 and 20, and the right
// edge lands on 30.
void placeAt (Component& component, const Rect& r)
{
    component.setBounds (static_cast<int> (r.x), static_cast<int> (r.y), static_cast<int> (r.width), static_cast<int> (r.height));
}

/** What the factory makes of one record: the component its container holds
    (the range control as a whole) and the entries of `controls` in order. */
struct MadeControl
{
    // Null when the control is to join no container, as for a blank.
    std::shared_ptr<NXFComponent> placed;
    std::vector<std::shared_ptr<NXFControl>> entries;
    // When false, createControls leaves popupStateChanged and abAction unconnected.
    bool connectSignals = true;
    // True when the next record's parameter is already covered by this control, so the table loop
    // must skip it.
    bool consumesNext = false;
};

/** The one place that maps a record's kind to its control. */
MadeControl makeControl (NXFAudioProcessor& processor, const ParameterDescriptor& record, Component& sketchHost)
{
    const auto index = static_cast<std::uint32_t> (record.index);
    auto* parameter = &processor.getParameter (record.index);
    // For the usual case, where one control is both the placed component and the sole entry.
    const auto single = [] (std::shared_ptr<NXFControl> control, bool connect = true) {
        MadeControl made;
        made.placed = control;
        made.entries = { control };
        made.connectSignals = connect;
        return made;
    };

    switch (record.controlKind)
    {
        case ParameterKind::slider:
        {
            // A negative rangeHigh marks a slider with a single handle; otherwise the record is
            // the low end of a pair.
            if (record.rangeHigh < 0)
                return single (std::make_shared<NXFSlider> (parameter, index, 0, static_cast<std::uint32_t> (record.handleExtent)));
            // A range pair: this parameter and the next, in one control.
            const auto next = static_cast<std::uint32_t> (record.index + 1);
            // The partner must be the parameter directly after this one: a record with index 12 is
            // paired with 13. The two ends go into the entries separately, while the range control
            // around them is what gets placed.
            auto range = std::make_shared<NXFRangeControl> (parameter, index, &processor.getParameter (record.index + 1), next);
            MadeControl made;
            made.placed = range;
            made.entries = { range->getLowEndShared(), range->getHighEndShared() };
            made.consumesNext = true;
            return made;
        }
        case ParameterKind::onOffButton:
        case ParameterKind::cyclingChoice:
        case ParameterKind::arrowChoice:
        case ParameterKind::insetArrowChoice:
            return single (std::make_shared<NXFIndexedControl> (parameter, index));
        case ParameterKind::numberBox:
            return single (std::make_shared<NXFNumberControl> (parameter, index));
        case ParameterKind::toggle:
        case ParameterKind::toggleVariant:
            return single (std::make_shared<NXFToggle> (parameter, index, record.stateRects));
        case ParameterKind::blank:
        {
            // The placed component stays null, so a blank fills its slot in `controls` and
            // receives the preferences but is given no bounds or parent here.
            MadeControl made;
            made.entries = { std::make_shared<NXFBlankControl> (parameter, index, NXFBlankControl::defaultOptions (index)) };
            made.connectSignals = false;
            return made;
        }
        case ParameterKind::sketch:
            return single (std::make_shared<NXFSketchControl> (parameter, index, &sketchHost), false);
        default:
            // The empty entries tell createControls to skip the record, which leaves its slot in
            // `controls` null.
            return {}; // no control
    }
}

// Groups 2 and 3 share the advanced pane. A group without a container gives null, and the control
// then stays in `controls` without being added to the tree.
NXFMetaComponent* containerFor (std::int32_t group, NXFMetaComponent& mainPanel, NXFMetaComponent& sideColumn,
                                NXFMetaComponent& advancedPane, NXFMetaComponent& bannerArea)
{
    switch (group)
    {
        case 0: return &mainPanel;
        case 1: return &sideColumn;
        case 2:
        case 3: return &advancedPane;
        case 5: return &bannerArea;
        default: return nullptr;
    }
}
} // namespace

// Meant to run once per editor, since a second run would append the components and connect the
// signals again. The preset controller, focus ring parent and modal viewer must already exist.
void NXFAudioProcessorEditor::createControls()
{
    // These positions are subtracted from the controls' canvas positions further down, so they
    // must be set first.
    placeAt (mainPanel, controlsArea);
    placeAt (advancedPane, sketchArea);
    placeAt (sideColumn, taskStripArea);
    placeAt (bannerArea, bannerToolbarArea);
    // The container itself lets clicks through, while its children still receive them.
    mainContainer.setInterceptsMouseClicks (false, true);
    for (auto& layer : layoutLayers)
        layer->setBounds (0, 0, canvasWidth, canvasHeight);

    // One slot per parameter, indexed by parameter number. Slots can stay null, so code that walks
    // the list has to test for it.
    controls.assign (numParameters, nullptr);
    controlAvailable.assign (numParameters, 1);

    // Controls by ordering key: the order in which they join their
    // containers (and take the keyboard focus).
    std::map<std::uint32_t, std::pair<std::shared_ptr<NXFComponent>, std::uint32_t>> byOrderingKey;
    for (std::size_t u = 0; u < kParameterDescriptors.size(); ++u)
    {
        // A record's position in the table must equal its index, because the table is also looked
        // up by parameter index below.
        const ParameterDescriptor& record = kParameterDescriptors.at (u);
        auto made = makeControl (processor, record, sketchHost);
        if (made.entries.empty())
            continue;

        for (auto& control : made.entries)
        {
            // True for single controls. The two ends of a range differ from the placed component,
            // so they are skipped here and the range control is placed as a whole after the loop.
            if (made.placed == control)
                placeAt (*control, kParameterDescriptors.at (control->getIndex()).bounds);
            if (made.connectSignals)
            {
                control->popupStateChanged.connect (&NXFAudioProcessorEditor::setPopupMenuOpen, this);
                control->abAction.connect (&NXFAudioProcessorEditor::onControlABAction, this);
            }
            controls.at (control->getIndex()) = control;
        }
        if (made.placed != nullptr && made.placed != made.entries.front())
            placeAt (*made.placed, record.bounds);
        // Ordering keys must be unique: emplace keeps the first entry for a key, so a second
        // component with the same key would never reach a container.
        if (made.placed != nullptr)
            byOrderingKey.emplace (static_cast<std::uint32_t> (record.focusOrder), std::pair { made.placed, static_cast<std::uint32_t> (record.index) });
        // Together with the loop's own step this passes over the partner: a pair starting at 12
        // continues at 14.
        if (made.consumesNext)
            ++u;
    }

    for (auto& [key, entry] : byOrderingKey)
    {
        auto& [component, index] = entry;
        auto* container = containerFor (kParameterDescriptors.at (index).panel, mainPanel, sideColumn, advancedPane, bannerArea);
        if (container == nullptr)
            continue;
        // Turns canvas coordinates into container coordinates: a control at (120, 80) in a
        // container at (100, 50) moves to (20, 30).
        component->setTopLeftPosition (component->getPosition() - container->getPosition());
        // The list shares ownership, which the JUCE parent does not take when a child is added.
        container->components.push_back (component);
        component->setVisible (true);
        container->addChildComponent (*component);
        // Raises the component without giving it the keyboard focus, so higher ordering keys end
        // up in front.
        component->toFront (false);
    }

    const bool tooltips = prefs.tooltips.value() == NXFUserPrefs::Tooltips::Enabled;
    const auto keyEntry = static_cast<int> (prefs.doubleClickKeyEntry.value());
    for (auto& control : controls)
    {
        if (control == nullptr)
            continue;
        control->doubleClickKeyEntry.store (keyEntry);
        // With the key entry preference at 1, clicking a control does not move the keyboard focus
        // to it.
        control->setMouseClickGrabsKeyboardFocus (keyEntry != 1);
        // The wheel needs both a control that accepts it and scrolling enabled in the preferences.
        control->wheelEnabled.store (ControlFields::takesWheelInput (control->getDescriptor())
                                     && prefs.scrolling.value() == NXFUserPrefs::Scrolling::Enabled);
        control->tooltipsEnabled.store (tooltips);
        control->coarse.store (prefs.granularity.value() == NXFUserPrefs::Granularity::Coarse ? 1 : 0);
        // A raw pointer, valid only while `controls` or another owner keeps the control alive.
        sketchHost.controlsByParameter[control->getIndex()] = control.get();
        if (control->getDescriptor().controlKind == ParameterKind::sketch)
        {
            control->addKeyListener (&sketchHost.keyForwarder);
            sketchHost.sketchControls.push_back (control);
        }
    }

    refreshControlArt();

    sketchHost.setBounds (0, 0, canvasWidth, canvasHeight);
    mainContainer.addAndMakeVisible (sketchHost);
    // Added without being made visible, unlike its neighbours, because the pane is opened
    // separately through setAdvancedPaneOpen.
    mainContainer.addChildComponent (advancedPane);
    mainContainer.addAndMakeVisible (mainPanel);
    mainContainer.addAndMakeVisible (sideColumn);

    hud = std::make_shared<NXFHUDControl> (hudLayout);
    placeAt (*hud, hudLayout.bounds);
    hud->setLanguage (resolvedLanguage());
    for (auto& cell : hud->buttons)
        cell->tooltipEnabled = tooltips;
    mainContainer.components.push_back (hud);
    mainContainer.addAndMakeVisible (*hud);

    // Shared by the banner and main toolbars, so a button id acts the same on either. The id is
    // bound here, and the click signal supplies the state.
    const auto connectToolbar = [this, tooltips] (NXFToolbar& toolbar) {
        for (auto& [id, button] : toolbar.buttons)
        {
            const auto buttonId = static_cast<NXTaskButtonId> (id);
            button->tooltipEnabled = tooltips;
            button->clickedSignal.connect (&NXFAudioProcessorEditor::onTaskButton, this, buttonId);
            button->altClickedSignal.connect (&NXFAudioProcessorEditor::onToolbarAltClick, this, buttonId);
            button->commandClickedSignal.connect (&NXFAudioProcessorEditor::onToolbarCommandClick, this, buttonId);
        }
    };
    bannerToolbar = std::make_shared<NXFBannerToolbar>();
    placeAt (*bannerToolbar, bannerToolbarArea);
    connectToolbar (*bannerToolbar);
    mainContainer.components.push_back (bannerToolbar);
    mainContainer.addAndMakeVisible (*bannerToolbar);

    // Added after the banner toolbar so that the controls in this area lie in front of it.
    mainContainer.addAndMakeVisible (bannerArea);

    // The preset last made current, or the default when it is gone.
    const String lastRecorded = presetController->lastPresetRecorded();
    presetView = std::make_shared<NXFPresetView> (presetController);
    placeAt (*presetView, presetPanelArea);
    presetView->setWantsKeyboardFocus (false);
    presetView->popupStateChanged.connect (&NXFAudioProcessorEditor::setPopupMenuOpen, this);
    presetView->modalRequested.connect (&NXFAudioProcessorEditor::pushModalState, this, presetDialogState);
    presetView->closeRequested.connect (&NXFAudioProcessorEditor::closeModalState, this);
    mainContainer.components.push_back (presetView);
    // Added hidden; the presets button brings it up through the modal state.
    mainContainer.addChildComponent (*presetView);

    // The main toolbar starts on slot A, the slot a new editor's processor shows.
    mainToolbar = std::make_shared<NXFMainToolbar> (0);
    placeAt (*mainToolbar, mainToolbarArea);
    // The toolbar gets its starting values directly, since the connections below only deliver
    // later changes. They are made before the preset is loaded, so the toolbar is already
    // listening by then.
    mainToolbar->setPresetModified (presetController->isPresetModified());
    mainToolbar->setPresetName (presetController->presetNameForUuid (lastRecorded), false);
    mainToolbar->updatePresetName (false);
    connectToolbar (*mainToolbar);
    presetController->currentPresetChanged.connect (&NXFMainToolbar::setPresetName, mainToolbar.get());
    presetController->modifiedChanged.connect (&NXFMainToolbar::setPresetModified, mainToolbar.get());
    mainContainer.components.push_back (mainToolbar);
    mainContainer.addAndMakeVisible (*mainToolbar);

    if (const auto found = presetController->findPresetIndex (lastRecorded); found.isValid())
    {
        // Loads the recorded preset, then works out the modified flag by comparing the processor's
        // current parameter values with it. One differing parameter is enough to set the flag, and
        // the remaining ones are then not compared. If the preset is not found, both the load and
        // the flag are left alone.
        presetController->loadPreset (static_cast<unsigned int> (found.get()), 0, false);
        bool modified = false;
        for (int i = 0; i < numParameters; ++i)
            modified = modified || presetController->isParameterModified (static_cast<unsigned int> (i), processor.getParameter (i).getValue());
        presetController->restorePresetModified (modified);
    }

    taskButtons = std::make_shared<NXFTaskButtons>();
    placeAt (*taskButtons, taskStripArea);
    // The task column has its own click handler and no alt or command click connections.
    for (auto& [id, button] : taskButtons->buttons)
    {
        button->tooltipEnabled = tooltips;
        button->clickedSignal.connect (&NXFAudioProcessorEditor::onTaskColumnButton, this, static_cast<NXTaskButtonId> (id));
    }
    mainContainer.components.push_back (taskButtons);
    mainContainer.addAndMakeVisible (*taskButtons);

    // The focus ring goes over the controls and toolbars, and the modal viewer, still hidden, goes
    // in front of the ring. The finished container is attached to the editor last.
    mainContainer.components.push_back (focusRingParent);
    mainContainer.addAndMakeVisible (*focusRingParent);
    mainContainer.addChildComponent (*modalViewer);
    addAndMakeVisible (mainContainer);
    modalViewer->dismissRequested.connect (&NXFAudioProcessorEditor::closeModalState, this);
}
} // namespace juce
