/*
 * Builds the editor and takes it down, and carries state between the processor, the preferences
 * and the widgets. The constructor makes the widgets, sizes the window and sends each parameter's
 * present value through parameterValueChanged before the OpenGL context is attached and the timer
 * starts; the destructor stops both before the widgets go. Pane changes go through setWindowScale,
 * whose result decides whether the new pane state is kept. Edits from the heads-up display take
 * the opposite way, into the processor as complete gestures.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFPresetController.h"
#include "product/ControlFields.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/LanguageResolution.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace juce
{
namespace
{
/** The processor keeps the parsed artwork alive from its first editor on. */
AudioProcessor& holdDrawingDescription (NXFAudioProcessor& processor)
{
    // Runs while the base class is being initialised, so the artwork is in place before any member
    // of the editor is built. Later editors of the same processor find the flag set and load
    // nothing.
    std::call_once (processor.drawingDescriptionOnce,
                    [&processor] { processor.drawingDescription = NXDrawingJSON::getShared(); });
    return processor;
}
} // namespace

// Members are initialised in the order of their declaration, not of this list. The initialiser of
// sketchHost reads prefs, so prefs must stay declared before it.
NXFAudioProcessorEditor::NXFAudioProcessorEditor (NXFAudioProcessor& p)
    : AudioProcessorEditor (holdDrawingDescription (p)),
      systemDarkMode (Desktop::getInstance().isDarkModeActive()),
      processor (p),
      lookAndFeel (NXFLookAndFeelWrapper::getShared()),
      audioCpuUsage (p.audioCpuUsage),
      renderCpuUsage (p.renderCpuUsage),
      sketchHost (p, prefs.gpuAcceleration.value() == NXFUserPrefs::GPUAcceleration::Enabled),
      tooltipWindow (nullptr, 700),
      presetController (p.getSharedPresetController())
{
    // Keeps the preference sketchHost was just built with, apart from prefs, whose value can
    // change while the editor is open.
    gpuModeAtOpen = static_cast<int> (prefs.gpuAcceleration.value());

    const auto language = resolvedLanguage();
    const auto theme = resolvedTheme();
    // The menus, dialogs and tooltips of every widget follow the shown language.
    NXFInterfaceText::setInterfaceLanguage (language);
    for (std::size_t layer = 0; layer < layoutLayers.size(); ++layer)
        layoutLayers[layer] = std::make_unique<NXFLayoutComponent> (language, theme, layer == 1);

    focusRingParent = std::make_shared<NXFFocusRingParent>();
    mainContainer.scaffold->group = true;

    lookAndFeel->lookAndFeel.setTheme (theme);
    lookAndFeel->lookAndFeel.uiScalePercent.store (prefs.uiScale.value());
    tooltipWindow.setOpaque (false);
    Desktop::getInstance().addFocusChangeListener (this);
    Desktop::getInstance().addDarkModeSettingListener (this);

    modalViewer = std::make_unique<NXFModalViewer>();
    modalViewer->dismissButton->tooltipEnabled = prefs.tooltips.value() == NXFUserPrefs::Tooltips::Enabled;

    processor.midiMapChanged.connect (&NXFAudioProcessorEditor::reloadMidiMap, this);

    // mainToolbar and hud are dereferenced below without a null test, so the widgets must exist
    // from here on.
    createControls();

    sketchHost.language.set (language);
    sketchHost.darkMode.set (theme);
    sketchHost.meteringEnabled.set (prefs.metering.value() == NXFUserPrefs::Metering::Enabled);
    // Only the value 1 keeps mouse clicks from grabbing the keyboard focus; the same test sets the
    // editor's own focus behaviour further down.
    const auto keyEntry = static_cast<std::int32_t> (prefs.doubleClickKeyEntry.value());
    sketchHost.doubleClickKeyEntry.set (keyEntry);
    sketchHost.setMouseClickGrabsKeyboardFocus (keyEntry != 1);
    sketchHost.granularity.store (static_cast<std::int32_t> (prefs.granularity.value()));
    sketchHost.focusedParameter.set (-1);

    // Undo and redo availability reaches the main toolbar from now on.
    processor.getUndoManager().undoStateChanged.connect (&NXFMainToolbar::setUndoRedoState, mainToolbar.get());
    // Sets the buttons for the history as it stands now, without waiting for its first change.
    mainToolbar->setUndoRedoState (processor.getUndoManager().canUndo(), processor.getUndoManager().canRedo());

    // A pane state stored with the plug-in wins, even when it says closed; the preference decides
    // only when nothing was stored.
    const auto storedPane = processor.getPluginState().getAdvancedPaneOpen();
    const bool open = storedPane.has_value()
                          ? *storedPane
                          : prefs.alwaysOpenAdvPane.value() == NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances;
    // Forced because advancedPaneOpen starts out false: an unforced request for a closed pane
    // would return at once and leave the window without a size.
    setAdvancedPaneOpen (open, true);

    for (const ParameterDescriptor& record : kParameterDescriptors)
    {
        const auto index = static_cast<std::uint32_t> (record.index);
        // A negative index turns into a huge unsigned number, so this one comparison rejects both
        // ends of the range.
        if (index >= numParameters)
            throw std::out_of_range ("array::at");
        const float value = processor.getParameter (record.index).getValue();
        parameterValueChanged (index, value, value);
    }

    // Connected after the loop above has filled the cells, so that filling them cannot come back
    // through hudValueChanged as an edit.
    hud->valueSignal.connect (&NXFAudioProcessorEditor::hudValueChanged, this);

    const bool singleClick = keyEntry != 1;
    setWantsKeyboardFocus (singleClick);
    setMouseClickGrabsKeyboardFocus (singleClick);

    // Lock states: a control that cannot be locked keeps its marker clear,
    // and the stored list is corrected to match.
    synchroniseLocks (readParameterLockStates (processor.getPluginState()));

    midiMap = processor.getPluginState().getMidiMap();
    // A starting tempo until the host reports a usable one to hostTempoReported.
    hostTempo.set (120.0);

    // The version, renderer and pixel format have to be set before attachTo, which creates the
    // native context from them. Component painting is off because renderOpenGL draws the widgets
    // itself.
    openGLContext.setOpenGLVersionRequired (OpenGLContext::openGL3_2);
    openGLContext.setRenderer (this);
    openGLContext.setComponentPaintingEnabled (false);
    openGLContext.setMultisamplingEnabled (true);
    // 8 bits for each colour channel, 8 of alpha, a 16-bit depth buffer and no stencil buffer; the
    // level below asks for four samples per pixel.
    OpenGLPixelFormat format (8, 8, 16, 0);
    format.multisamplingLevel = 4;
    openGLContext.setPixelFormat (format);

    // The state above was read straight from the processor, so messages still queued are dropped.
    // This comes before attachTo, since the render thread starts to drain its ring once the
    // context runs.
    processor.toEditorFifo.discardPending();
    processor.toRenderFifo.discardPending();

    openGLContext.attachTo (*this);

    // The first tick runs here directly, so the first frames need not wait for the timer, which
    // then fires about 60 times a second.
    tick();
    startTimer (16);
}

// The order matters: whatever could still call into the editor or read its widgets is stopped
// before the widgets are removed.
NXFAudioProcessorEditor::~NXFAudioProcessorEditor()
{
    // No tick may run while the rings close and the widgets go.
    stopTimer();
    processor.toEditorFifo.close();
    processor.toRenderFifo.close();
    // Learning ends with the editor that shows it: the audio thread would
    // otherwise go on mapping to the last focused control unseen.
    processor.midiLearnArmed.store (false);
    processor.midiLearnTarget.store (-1);
    // The desktop keeps plain pointers to its listeners and would otherwise call a destroyed
    // editor.
    Desktop::getInstance().removeFocusChangeListener (this);
    Desktop::getInstance().removeDarkModeSettingListener (this);
    // Detaching waits for the render thread to finish, so no painter is in use when the children
    // are removed. The renderer is cleared only after that, as it may not be changed while the
    // context is attached.
    openGLContext.detach();
    openGLContext.setRenderer (nullptr);
    PopupMenu::dismissAllActiveMenus();
    // Counting down keeps the remaining indexes valid while children are removed.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
    // The containers hold their children as shared pointers too; the JUCE
    // parent links go first, so no child outlives its parent as a child.
    for (auto* container : { &mainContainer, &mainPanel, &sideColumn, &advancedPane, &bannerArea })
        container->removeAllChildren();
}

//==============================================================================
std::int32_t NXFAudioProcessorEditor::resolvedTheme() const
{
    // The result is 1 for dark and 0 for light; a stored value outside the known ones counts as
    // light.
    switch (prefs.darkMode.value())
    {
        case NXFUserPrefs::DarkMode::On: return 1;
        case NXFUserPrefs::DarkMode::Auto: return systemDarkMode ? 1 : 0;
        case NXFUserPrefs::DarkMode::Off:
        default: return 0;
    }
}

std::int32_t NXFAudioProcessorEditor::resolvedLanguage() const
{
    return static_cast<std::int32_t> (resolveLanguage (prefs.language.value(), processor.getLanguageText()));
}

// The height follows from the width after rounding and clamping, so the proportions hold at the
// limits too. With the pane open and factor 1.2, 946.8 becomes 946 wide, the true scale is 946 /
// 789, about 1.199, and the height 517.
Rectangle<int> NXFAudioProcessorEditor::windowSizeFor (bool paneOpen, float factor)
{
    const float f = std::max (factor, 0.0f);
    const int base = baseWidth (paneOpen);
    int w = static_cast<int> (std::floor (f * static_cast<float> (base)));
    w = std::clamp (w, minimumWidth, maximumWidth);
    const float s = static_cast<float> (w) / static_cast<float> (base);
    const int h = static_cast<int> (std::floor (static_cast<float> (canvasHeight) * s));
    return { 0, 0, w, h };
}

bool NXFAudioProcessorEditor::setWindowScale (bool paneOpen, float factor)
{
    const auto size = windowSizeFor (paneOpen, factor);
    float s = static_cast<float> (size.getWidth()) / static_cast<float> (baseWidth (paneOpen));
    // setBounds can call resized before it returns, so the scale and the requested size are stored
    // first.
    uiScale.store (s);
    requestedSize = { size.getWidth(), size.getHeight() };

    setBounds (getX(), getY(), size.getWidth(), size.getHeight());
    if (getWidth() == size.getWidth() && getHeight() == size.getHeight())
    {
        if (bannerToolbar != nullptr)
            bannerToolbar->updateZoomButtons (roundToInt (s * 100.0f), minimumWidth, maximumWidth, baseWidth (paneOpen));
        return true;
    }

    // The host kept another size: the scale follows the width it kept, for
    // the pane state the editor has now.
    s = static_cast<float> (getWidth()) / static_cast<float> (baseWidth (advancedPaneOpen));
    // If opening the pane at factor 1 is refused and the window stays 453 wide, the editor is
    // still closed and 453 / 453 gives scale 1; dividing by the requested 789 would shrink the
    // canvas to about 0.57.
    uiScale.store (s);
    requestedSize = { getWidth(), getHeight() };
    mainContainer.setTransform (AffineTransform::scale (s));
    if (bannerToolbar != nullptr)
        bannerToolbar->updateZoomButtons (roundToInt (s * 100.0f), minimumWidth, maximumWidth, baseWidth (advancedPaneOpen));
    return false;
}

// Does nothing while the button does not exist. The last argument is false here, so the button
// changes without the flash that parameterValueChanged asks for.
void NXFAudioProcessorEditor::setTaskButtonZero (int state)
{
    if (taskButtons != nullptr && taskButtons->buttons.count (NXTaskButtonId::advancedControlsButton) != 0)
        taskButtons->button (NXTaskButtonId::advancedControlsButton).setButtonDataIndex (static_cast<std::uint32_t> (state), false);
}

void NXFAudioProcessorEditor::setAdvancedPaneOpen (bool open, bool force)
{
    if (! force && open == advancedPaneOpen)
        return;

    // The size comes from the stored preference, 120 giving 1.2, and not from uiScale, which may
    // hold a width the host imposed.
    const float factor = static_cast<float> (prefs.uiScale.value()) / 100.0f;
    if (open)
    {
        // The pane's controls restart every animation channel and are marked for a push before
        // they come into view.
        for (auto& control : controls)
            if (control != nullptr && ControlFields::isInAdvancedPane (control->getDescriptor()))
            {
                for (std::size_t channel = 0; channel < control->getPainter()->animators.size(); ++channel)
                    control->getPainter()->startChannel (channel);
                control->needsPush.store (true);
            }
    }
    if (force)
        setTaskButtonZero (open ? 1 : 0);
    // advancedPaneOpen must keep its old value during this call, because the refusal path of
    // setWindowScale derives the scale from it. The new state is applied and stored only when the
    // host took the size; otherwise the button is set to the opposite of the request.
    if (setWindowScale (open, factor))
    {
        mainContainer.setBounds (0, 0, open ? canvasWidth : closedWidth, canvasHeight);
        sketchHost.paneOpen.set (open);
        advancedPane.setVisible (open);
        storeAdvancedPaneOpen (processor.getPluginState(), open);
        advancedPaneOpen = open;
    }
    else
        setTaskButtonZero (open ? 0 : 1);

    if (! open)
    {
        auto* focused = Component::getCurrentlyFocusedComponent();
        // The keyboard focus must not stay on a control inside the closed pane. The editor takes
        // it when it accepts the focus, and otherwise it is given up. Focus elsewhere is left
        // alone.
        if (focused != nullptr && isParentOf (focused) && advancedPane.isParentOf (focused))
        {
            if (getWantsKeyboardFocus() && isEnabled())
                grabKeyboardFocus();
            else
                focused->giveAwayKeyboardFocus();
        }
    }
}

void NXFAudioProcessorEditor::storeAdvancedPaneOpen (NXFPluginState& state, bool open)
{
    state.setAdvancedPaneOpen (open);
}

PluginStateJson::LockStates NXFAudioProcessorEditor::readParameterLockStates (const NXFPluginState& state)
{
    return state.readParameterLockStates();
}

float NXFAudioProcessorEditor::mapParameterValue (std::uint32_t index, float normalised)
{
    // Converted to display units first and quantised second, so the result lies on the parameter's
    // grid and can serve as a lookup key in parameterValueChanged.
    return quantiseParameterValue (index, fromNormalised (index, normalised));
}

void NXFAudioProcessorEditor::parameterValueChanged (std::uint32_t index, float v, float second)
{
    // An index outside the table throws here, before any view has been touched.
    const ParameterDescriptor& record = kParameterDescriptors.at (index);
    auto& control = controls.at (index);
    // The result is kept for the end of the method, where a changed control in the closed pane
    // makes the button flash.
    const bool controlChanged = control != nullptr && control->setDisplayedValue (v);

    sketchHost.setParameterValues (index, v, second);

    if (hud != nullptr)
        hud->updateCell (index, v);

    // Only records with dependency rules pay for the conversion. The 0 used otherwise is never
    // read, since each block that uses it tests for one of these lists again.
    const bool needsDisplayValue = ! record.inactiveListsA.empty() || ! record.inactiveWhen.empty() || ! record.sketchInactiveWhen.empty();
    const float shown = needsDisplayValue ? mapParameterValue (index, v) : 0.0f;

    // Visibility: the lists for the shown value hide, then show.
    if (! record.inactiveListsA.empty() && ! record.inactiveListsB.empty())
    {
        // The display value, cut to a whole number, selects the list: 2.0 selects the third. A
        // value without an entry in both lists leaves the visibility as it was.
        const auto u = static_cast<long> (shown);
        if (u >= 0 && static_cast<std::size_t> (u) < record.inactiveListsA.size() && static_cast<std::size_t> (u) < record.inactiveListsB.size())
        {
            for (auto hidden : record.inactiveListsA[static_cast<std::size_t> (u)])
                if (auto& c = controls.at (static_cast<std::size_t> (hidden)))
                    c->setVisible (false);
            // A control named in both lists ends up visible because this loop runs second.
            for (auto visible : record.inactiveListsB[static_cast<std::size_t> (u)])
                if (auto& c = controls.at (static_cast<std::size_t> (visible)))
                    c->setVisible (true);
        }
    }

    // Dimming: a parameter listed for the shown value is inactive at it.
    if (! record.inactiveWhen.empty() && ! record.inactiveTargets.empty())
    {
        // The lookup needs an exact match, which the quantising provides. Without an entry for the
        // value, this parameter makes none of its targets inactive.
        const auto listed = record.inactiveWhen.find (shown);
        for (auto target : record.inactiveTargets)
        {
            auto& dependent = controls.at (static_cast<std::size_t> (target));
            if (dependent == nullptr)
                continue;
            bool inactive = false;
            if (listed != record.inactiveWhen.end())
                inactive = std::find (listed->second.begin(), listed->second.end(), target) != listed->second.end();
            // Each driving parameter has its own flag in the dependent control, so one driver
            // releasing it leaves another's flag set. The exchange also tells whether the flag
            // flipped, and only then is the dimming worked out again.
            if (dependent->inactive.at (index).exchange (inactive) != inactive)
                dependent->updateDimmedState();
        }
    }

    // Chained inactivity: a dependent that follows its driver's own state.
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        if (controls[i] == nullptr)
            continue;
        for (auto m : kParameterDescriptors.at (i).inactiveTargets)
        {
            const auto dependentIndex = static_cast<std::size_t> (m);
            // Only dependents with dimMode 1 follow their driver. The bounds test comes first
            // because the table lookup after it would throw for an index outside the table.
            if (dependentIndex >= numParameters || kParameterDescriptors.at (dependentIndex).dimMode != 1)
                continue;
            auto& dependent = controls.at (dependentIndex);
            if (dependent == nullptr)
                continue;
            const bool active = ! controls[i]->inactive.at (i).load();
            if (dependent->setRelatedParameterActive (static_cast<std::uint32_t> (i), active))
                dependent->updateDimmedState();
        }
    }

    if (! record.sketchInactiveWhen.empty() && ! record.sketchTargets.empty())
    {
        const auto listed = record.sketchInactiveWhen.find (shown);
        for (auto id : record.sketchTargets)
        {
            // True means the id is listed for the shown value. The result is sent either way, so
            // what an earlier value set is overwritten.
            const bool active = listed != record.sketchInactiveWhen.end()
                                && std::find (listed->second.begin(), listed->second.end(), id) != listed->second.end();
            sketchHost.setControlDependency (static_cast<int> (id), static_cast<int> (index), active);
        }
    }

    if (presetController != nullptr)
        presetController->updateModifiedFlag (TWKChecked<int> (static_cast<int> (index)), TWKChecked<float> (v));

    if (! advancedPaneOpen && controlChanged && ControlFields::isInAdvancedPane (record) && taskButtons != nullptr
        && taskButtons->buttons.count (NXTaskButtonId::advancedControlsButton) != 0)
    {
        // Task button 0 flashes: a hidden control of the pane changed.
        auto& button = taskButtons->button (NXTaskButtonId::advancedControlsButton);
        // Passing the current index leaves the button's state as it is; only the flash is asked
        // for.
        button.setButtonDataIndex (button.currentIndex, true);
    }
}

void NXFAudioProcessorEditor::hudValueChanged (std::uint32_t index, float normalised)
{
    setParameterAsOneStep (index, normalised);
}

void NXFAudioProcessorEditor::setParameterAsOneStep (std::uint32_t index, float normalised)
{
    if (index >= static_cast<std::uint32_t> (numParameters))
        return;
    // A gesture of its own, as a drag has: the host hears its start and end,
    // and the change is one undo step.
    auto& parameter = processor.getParameter (static_cast<int> (index));
    // The gesture lasts until the end of the scope, so it closes after the value has been set and
    // announced.
    const ScopedParameterGesture gesture (&parameter, NXFAudioParameter::pointerGesture);
    parameter.setValueAndAnnounce (normalised);
}

void NXFAudioProcessorEditor::hostTempoReported (double, bool, double bpm, bool hasBpm)
{
    // A missing, zero, negative or non-finite tempo is ignored, and the last usable one stays.
    if (hasBpm && std::isfinite (bpm) && bpm > 0.0)
        hostTempo.set (bpm);
}

void NXFAudioProcessorEditor::reloadMidiMap()
{
    midiMap = processor.getPluginState().getMidiMap();
}

bool NXFAudioProcessorEditor::hasFocusInside() const
{
    // The focused component may belong to another window of the same process, so it counts only
    // when it is the editor or lies inside it.
    auto* focused = Component::getCurrentlyFocusedComponent();
    return focused != nullptr && (focused == this || isParentOf (focused));
}
} // namespace juce
