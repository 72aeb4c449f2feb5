/*
 * Hosts one sketch inside a component: makes and replaces it, hands it settings and parameter
 * values, drives its frames, and turns its input into parameter gestures. updateSketch builds the
 * sketch when the meter hub or the audio parameters change, and initializeSketch then gives the
 * new one the whole current state. In each frame prepareFrame applies pending changes and draws
 * the layers' textures, after which either renderFrame finishes the frame, or drawFrame composites
 * and finishFrame closes it. Mouse, key and file events go to the sketch under a recursive mutex,
 * and the edits it returns reach the parameters through parameterSink. The frame methods don't
 * take that mutex themselves.
 */
#include "ui/sketch/NXFSketchPublic.h"

#include "dsp/MeterMessaging.h"
#include "framework/NXFAudioParameter.h"
#include "product/ParameterConversions.h"
#include "product/SketchLayerInfo.h"
#include "ui/controls/ControlInput.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFSketchControl.h"
#include "ui/sketch/NXFSketchAbstract.h"
#include "ui/sketch/TWK0047NXFSketch.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>

namespace juce
{
namespace
{
// The highest index checkedIndex accepts: 32 passes, 33 throws.
constexpr std::uint32_t lastParameterIndex = 32;
constexpr float sketchRingOutset = 2.5f;

/** Bit-exact equality of the nine fields (a NaN rate equals itself). */
bool sameAudioParams (const NXFAudioProcessor::AudioParamsForUI& a, const NXFAudioProcessor::AudioParamsForUI& b) noexcept
{
    // Comparing with == would make a NaN rate differ from itself, and updateSketch would then
    // rebuild the sketch on each call. The price is that +0.0 and -0.0 count as different.
    const auto sameBits = [] (double x, double y) { return std::memcmp (&x, &y, sizeof x) == 0; };
    return a.processingBlockSize == b.processingBlockSize && a.maxBlockSize == b.maxBlockSize && sameBits (a.processingRate, b.processingRate)
           && sameBits (a.sampleRate, b.sampleRate) && a.numInputChannels == b.numInputChannels && a.numOutputChannels == b.numOutputChannels
           && a.latencySamples == b.latencySamples && a.inputLayout == b.inputLayout && a.outputLayout == b.outputLayout;
}

// Decides whether updateSketch builds a sketch or leaves none. A NaN processing rate fails the >
// 0.0 test and so counts as unusable.
bool usable (const NXFAudioProcessor::AudioParamsForUI& p) noexcept
{
    return p.processingBlockSize != 0 && p.processingRate > 0.0 && p.numInputChannels != 0 && p.numOutputChannels != 0;
}

/** The processor's parameters: gestures and values as the controls make them. */
struct ProcessorParameters : NXFSketchPublic::ParameterSink
{
    explicit ProcessorParameters (const NXFAudioProcessor::Parameters& list) : parameters (list) {}

    // Turns an empty slot into an exception instead of a null dereference. Slots are null where
    // the processor lists fewer parameters or one that isn't an NXFAudioParameter.
    NXFAudioParameter& at (std::uint32_t index)
    {
        auto* parameter = parameters.at (index);
        if (parameter == nullptr)
            throw std::out_of_range ("array::at");
        return *parameter;
    }
    void beginGesture (std::uint32_t index, int source) override { at (index).beginGesture (source); }
    void endGesture (std::uint32_t index, int source) override { at (index).endGesture (source); }
    void setValue (std::uint32_t index, float normalised) override
    {
        auto& parameter = at (index);
        parameter.setValueAndAnnounce (normalised);
    }

    // A reference, not a copy, so the host's list must outlive this sink.
    const NXFAudioProcessor::Parameters& parameters; // the host's
};

// Stops an edit or gesture with a bad index from a layer before it reaches the step tables or the
// sink.
std::uint32_t checkedIndex (std::uint32_t index)
{
    if (index > lastParameterIndex)
        throw std::out_of_range ("array::at");
    return index;
}
} // namespace

// Values that pass the usable test, so a sketch can be built from them.
NXFAudioProcessor::AudioParamsForUI NXFSketchPublic::fallbackParams() noexcept
{
    NXFAudioProcessor::AudioParamsForUI params;
    params.processingBlockSize = 256;
    params.maxBlockSize = 256;
    params.processingRate = 48000.0;
    params.sampleRate = 48000.0;
    params.numInputChannels = 2;
    params.numOutputChannels = 2;
    params.latencySamples = 0;
    params.inputLayout = 1;
    params.outputLayout = 1;
    return params;
}

NXFSketchPublic::NXFSketchPublic (NXFAudioProcessor& processor, bool gpu)
    : useGPU (gpu)
{
    // The ring starts hidden. writeFocusRing later copies this record and changes only the
    // geometry, colour and visibility, so the owner and outset set here persist.
    editFocusRing ([] (Data& ring) {
        ring.ownerId = -1;
        ring.visible = false;
        ring.outset = sketchRingOutset;
    });

    const auto& list = processor.getParameters();
    // The cast leaves null for a parameter of another type, and the loop stops at the shorter of
    // the two lists.
    for (std::size_t i = 0; i < parameters.size() && i < static_cast<std::size_t> (list.size()); ++i)
        parameters[i] = dynamic_cast<NXFAudioParameter*> (list[static_cast<int> (i)]);
    parameterSink = std::make_unique<ProcessorParameters> (parameters);
    // updateSketch makes sketches only through this function, so the concrete sketch class is
    // chosen in this one place.
    makeSketch = [] (const SketchConfig& config, const NXFAudioProcessor::AudioParamsForUI& params, MeterMessaging* hub) {
        return std::make_unique<TWK0047NXFSketch> (config, params, hub);
    };

    // Room for one entry per parameter, so that typical mouse events append without allocating.
    pendingEdits.reserve (numParameters);
    pendingGestures.reserve (numParameters);
    setWantsKeyboardFocus (true);
}

NXFSketchPublic::~NXFSketchPublic()
{
    // The controls are shared and can outlive this component, so they must let go of keyForwarder,
    // which is a member, before it is destroyed.
    for (auto& control : sketchControls)
        if (control != nullptr)
            control->removeKeyListener (&keyForwarder);
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    // The sketch goes before the hub, because it was made with a raw pointer to it.
    sketch.reset();
    if (meterHub != nullptr)
        detach (meterHub.get());
    meterHub.reset();
}

//==============================================================================
void NXFSketchPublic::detach (MeterMessaging* hub) noexcept
{
    // Null is accepted, so callers can pass their hub without testing it.
    if (hub != nullptr)
        hub->disconnectAll();
}

// Releases the OpenGL objects while the sketch still exists to name them, so the context must be
// current. Without a sketch it does nothing, and sketchReplaced keeps its value.
void NXFSketchPublic::releaseAndDelete()
{
    if (sketch == nullptr)
        return;
    sketch->releaseGraphics();
    sketch.reset();
    // Makes the next collectScreenDamage report its areas as incomplete, since the old sketch's
    // pixels may still be on screen.
    sketchReplaced = true;
}

// Keeps the present sketch if the hub and all nine audio fields are unchanged; otherwise deletes
// it and builds another. Any replacement deletes OpenGL objects, so this belongs on the render
// thread with the context current.
void NXFSketchPublic::updateSketch (const std::weak_ptr<MeterMessaging>& weakHub, const NXFAudioProcessor::AudioParamsForUI& params)
{
    // An expired hub gives null here, which is a valid state: the sketch is then made without a
    // hub.
    auto hub = weakHub.lock();
    if (hub == meterHub && sameAudioParams (params, audioParams))
        return;

    // From here on the audio thread writes nothing into either hub.
    detach (meterHub.get());
    if (hub != meterHub)
        detach (hub.get());
    meterHub = std::move (hub);

    // Held from here to the end, so an input event sees either no sketch or a fully initialised
    // one, not one half set up.
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (! usable (params))
    {
        releaseAndDelete();
        return;
    }

    // The old sketch goes before the new one is made, so the two never hold graphics at the same
    // time.
    releaseAndDelete();
    bool failed = false;
    std::string reason;
    try
    {
        sketch = makeSketch (SketchConfig { 789, 432, useGPU }, params, meterHub.get());
    }
    catch (const std::exception& failure)
    {
        failed = true;
        reason = std::string (": ") + failure.what();
    }
    catch (...)
    {
        failed = true;
    }
    if (failed)
    {
        // The panel stays empty; the hub stays detached, so that no writer
        // fills stores that no sketch reads.
        detach (meterHub.get());
        // Logged once per run of failures. The flag is cleared by the next success, so a later
        // failure is reported again.
        if (! creationFailureLogged)
            std::cerr << "Lumenfold: the visualiser panel could not be made" << reason << std::endl;
        creationFailureLogged = true;
        return;
    }
    creationFailureLogged = false;

    // The hub is enabled only now that a sketch exists to read what it collects.
    if (meterHub != nullptr)
        meterHub->enable();
    sketch->setControls (sketchControls);
    // The new sketch has no render context or scale yet; this makes the next prepareFrame ask
    // prepareSurface to set them up.
    refreshSurfaces = true;
    initializeSketch();
    audioParams = params;
}

// Like the other apply methods, except for its own values this relies on its caller having checked
// that a sketch exists.
void NXFSketchPublic::applyPane()
{
    sketch->paneOpen = paneOpen.value.load();
    sketch->paneChanged();
}

void NXFSketchPublic::applyLanguage()
{
    const auto value = language.value.load();
    for (const auto& layer : sketch->layers)
    {
        layer->language = value;
        layer->redrawAll = true;
    }
}

void NXFSketchPublic::applyDarkMode()
{
    // Only the value 1 means dark; any other value selects the light theme.
    const bool dark = darkMode.value.load() == 1;
    for (const auto& layer : sketch->layers)
    {
        // Exempt layers stay light but still get themeChanged and a redraw. The sketch's own
        // themeChanged comes after the loop, when all layers already hold the new theme.
        layer->darkTheme = dark && ! layer->themeExempt;
        layer->themeChanged();
        layer->redrawAll = true;
    }
    sketch->themeChanged();
}

void NXFSketchPublic::applyFocusedParameter()
{
    const auto value = focusedParameter.value.load();
    // A new sketch starts at -1, so its layers aren't told anything when no parameter is focused.
    if (value == sketch->focusedParameter)
        return;
    sketch->focusedParameter = value;
    for (const auto& layer : sketch->layers)
        layer->setFocusedParameter (value);
}

void NXFSketchPublic::applyMetering()
{
    const bool on = meteringEnabled.value.load();
    // Woken before the layers hear of the change, so they start metering awake. Switching off
    // wakes nothing.
    if (on)
        sketch->wake();
    for (const auto& layer : sketch->layers)
    {
        layer->meteringEnabled = on;
        layer->meteringChanged();
        layer->redrawAll = true;
    }
}

void NXFSketchPublic::applyDoubleClickKeyEntry()
{
    const bool doubleClick = doubleClickKeyEntry.value.load() == 1;
    sketch->doubleClickKeyEntry = doubleClick;
    for (const auto& layer : sketch->layers)
        layer->doubleClickKeyEntry = doubleClick;
}

void NXFSketchPublic::applyDependencies()
{
    // Nothing can be read before the first setControlDependency. This flag is never cleared here,
    // unlike dependenciesPending, so a rebuilt sketch still receives the last published map.
    if (! dependenciesPublished.load())
        return;
    sketch->applyDependencies (dependencies.read());
}

// Gives a sketch the full state, pending or not, because a new one has seen none of the earlier
// changes. It reads the stored values directly and leaves the change flags to prepareFrame.
void NXFSketchPublic::initializeSketch()
{
    if (sketch == nullptr)
        return;
    // The map is searched on each call, so controls registered later are found too; an unknown
    // index gives null.
    sketch->controlForParameter = [this] (unsigned index) -> NXFControl* {
        const auto found = controlsByParameter.find (index);
        return found != controlsByParameter.end() ? found->second : nullptr;
    };
    applyPane();
    applyFocusedParameter();
    applyMetering();
    applyDoubleClickKeyEntry();
    sketch->setHostData (hostData[0], hostData[1]);
    applyDarkMode();
    applyLanguage();
    applyDependencies();
}

// Keeps the sketch and its graphics, but wakes it and applies all settings again.
void NXFSketchPublic::resetSketch()
{
    if (sketch == nullptr)
        return;
    sketch->wake();
    initializeSketch();
}

// Runs in a fixed order: settings first, then values, then surfaces, then drawing, so that the
// textures drawn at the end already show this frame's state.
void NXFSketchPublic::prepareFrame (const SketchGLContext& context)
{
    if (sketch == nullptr)
        return;
    if (paneOpen.take())
        applyPane();
    if (language.take())
        applyLanguage();
    if (darkMode.take())
        applyDarkMode();
    if (focusedParameter.take())
        applyFocusedParameter();
    if (meteringEnabled.take())
        applyMetering();
    if (doubleClickKeyEntry.take())
        applyDoubleClickKeyEntry();
    if (hostDataPending)
    {
        hostDataPending = false;
        sketch->setHostData (hostData[0], hostData[1]);
    }
    // The flag is cleared before the map is read, so a change published meanwhile sets it again
    // and is picked up next frame. valuesChanged below works the same way.
    if (dependenciesPending.exchange (false))
        applyDependencies();

    sketch->advanceAnimation (valuesChanged.exchange (false), valueSlots);
    sketch->prepareSurface (context, refreshSurfaces);
    refreshSurfaces = false;
    // Before the editor draws its background: see drawLayersAhead.
    sketch->drawLayersAhead (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void NXFSketchPublic::renderFrame()
{
    if (sketch == nullptr)
        return;
    // The full int range selects active layers at every z. The layers were already drawn in
    // prepareFrame, so this normally only composites.
    sketch->render (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    finishFrame();
}

bool NXFSketchPublic::collectScreenDamage (std::vector<PixelArea>& areas)
{
    // What a sketch that went had drawn is not known.
    const bool known = ! sketchReplaced;
    // Cleared once reported, so a replacement makes just one frame's damage unknown. This also
    // works when no new sketch followed the old one.
    sketchReplaced = false;
    if (sketch != nullptr)
        sketch->collectScreenDamage (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), areas);
    return known;
}

// Composites only, and can be called repeatedly in a frame under different scissors. The caller
// must then call finishFrame once, which renderFrame does by itself.
void NXFSketchPublic::drawFrame()
{
    if (sketch != nullptr)
        sketch->compositeLayers (nullptr, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// False without a sketch, while a value animation runs, or when a due layer was held back by its
// draw-time budget, because the picture can still change.
bool NXFSketchPublic::isAtRest() const noexcept
{
    return sketch != nullptr && ! sketch->drawsHeldBack && ! sketch->animating.load();
}

// Closes the frame once: a second call would advance the animation twice.
void NXFSketchPublic::finishFrame()
{
    if (sketch == nullptr)
        return;
    sketch->endFrameDrawnAhead();
    sketch->stepAnimation();
    // Cleared last, so that a redraw request holds for the whole frame.
    sketch->redrawRequested = false;
    if (hasKeyboardFocus.load())
        writeFocusRing();
}

// Moves the sketch's ring record from layer to canvas coordinates and publishes it for the
// component. Needs a sketch, which finishFrame has checked.
void NXFSketchPublic::writeFocusRing()
{
    const auto record = sketch->sketchFocusRing();
    float x = record.x, y = record.y;
    const auto focused = sketch->focusedLayer.load();
    // focusedLayer is -1 without focus, so the sign is tested before the cast to an unsigned
    // index.
    if (focused >= 0 && static_cast<std::size_t> (focused) < sketch->layers.size())
    {
        const auto& info = sketch->layers[static_cast<std::size_t> (focused)]->getLayerInfo();
        x += info.bounds.x;
        y += info.bounds.y;
        // Layers placed in the pane slide with it, so the ring must follow the same offset.
        if (SketchLayerFields::placementKind (info) == SketchLayerFields::panePlacementKind)
            x += sketch->paneOffset;
    }

    const auto current = getFocusRingData();
    Data next = *current;
    next.x = x;
    // Shapes other than 0 and 2 sit one unit higher.
    next.y = (next.shape != 0 && next.shape != 2) ? y - 1.0f : y;
    next.width = record.width;
    next.height = record.height;
    next.cornerRadius = record.cornerRadius;
    // Unpacks eight bits per channel into 0 to 1, with the top byte last. For example, 0x80FF4000
    // gives 1.0, 0.251, 0.0 and 0.502.
    next.colour = { static_cast<float> ((record.colour >> 16) & 0xFFu) / 255.0f, static_cast<float> ((record.colour >> 8) & 0xFFu) / 255.0f,
                    static_cast<float> (record.colour & 0xFFu) / 255.0f, static_cast<float> ((record.colour >> 24) & 0xFFu) / 255.0f };
    // A ring only around a focused layer: an empty record would show a
    // small ring in the canvas's corner.
    next.visible = record.width > 0.0f && record.height > 0.0f;
    // Publishes a new immutable record only on a real change, so an unchanged ring costs no
    // allocation per frame.
    if (next != *current)
        setFocusRingData (std::make_shared<const Data> (next));
}

// Keeps the sketch object but drops its OpenGL objects, and stops the writers into the hub.
void NXFSketchPublic::releaseGraphics()
{
    if (sketch != nullptr)
        sketch->releaseGraphics();
    detach (meterHub.get());
}

// Stores the pair for the next prepareFrame and returns it unchanged. Several changes between two
// frames collapse into the last one.
std::pair<double, double> NXFSketchPublic::updateHostData (double a, double b)
{
    if (a == hostData[0] && b == hostData[1])
        return { a, b };
    previousHostData = hostData;
    hostData = { a, b };
    hostDataPending = true;
    return { a, b };
}

void NXFSketchPublic::drainMeterHub()
{
    if (meterHub != nullptr)
        meterHub->dispatch();
}

void NXFSketchPublic::setPaneOffset (float offset)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch != nullptr)
        sketch->paneOffset = offset;
}

void NXFSketchPublic::forgetRenderScale()
{
    // No real scale is zero, so the next prepareSurface sees a change and releases every layer's
    // graphics before rebuilding them.
    if (sketch != nullptr)
        sketch->renderScale = 0.0f;
    refreshSurfaces = true;
}

//==============================================================================
void NXFSketchPublic::setParameterValues (std::uint32_t index, float value, float passing)
{
    // The slot is written before the flag is raised, so a frame that takes the flag finds the new
    // value.
    valueSlots.at (index).store ({ value, passing });
    valuesChanged.store (true);
}

void NXFSketchPublic::setControlDependency (int layerId, int parameterIndex, bool dims)
{
    auto& layer = workingDependencies[layerId];
    const auto found = layer.find (parameterIndex);
    // A known, equal entry publishes nothing. A new entry is published even when dims is false.
    if (found != layer.end() && found->second == dims)
        return;
    layer[parameterIndex] = dims;
    // The whole map is copied and pushed, so the reader gets a complete set of dependencies rather
    // than single changes.
    dependencies.staging = workingDependencies;
    dependencies.push();
    // Raised before the pending flag, so a frame that sees the pending flag also passes the guard
    // in applyDependencies.
    dependenciesPublished.store (true);
    dependenciesPending.store (true);
}

bool NXFSketchPublic::isInterestedInFileDrag (const StringArray&)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    return sketch != nullptr && sketch->isInterestedInFileDrag();
}

void NXFSketchPublic::filesDropped (const StringArray& files, int x, int y)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch == nullptr)
        return;
    pendingEdits.clear();
    sketch->filesDropped (files, x, y, pendingEdits);
    // During MIDI learn the sketch still receives the files, but its edits are dropped.
    if (! midiLearnActive.load())
    {
        for (const auto& edit : pendingEdits)
        {
            const auto index = checkedIndex (edit.parameterIndex);
            // Each edit is a complete gesture of its own, since a drop has no press and release to
            // span.
            parameterSink->beginGesture (index, 2);
            // Snapping is done on the plain value, so the edit is converted from normalised and
            // back again.
            float snapped = ControlSteps::quantiseToStep (index, 0, fromNormalised (index, edit.value));
            if (snapped == 0.0f)
                snapped = 0.0f; // -0 becomes +0
            parameterSink->setValue (index, toNormalised (index, snapped));
            parameterSink->endGesture (index, 2);
        }
    }
    pendingEdits.clear();
}

// Picks the step mode for quantising an edit: 0 for edits that don't ask for it or with only the
// command key held, otherwise 1 or 2. Shift alone swaps the two, so preference 1 gives 2 plainly
// and 1 with shift.
std::int32_t NXFSketchPublic::speedModeFor (const SketchParameterEdit& edit, std::int32_t granularityPreference) noexcept
{
    if (! edit.quantise)
        return 0;
    // Removes the mouse button bits, which are set during a drag. Shift with the left button,
    // 0x11, becomes 0x01 and matches shift alone; shift with alt matches neither key and gets the
    // plain mode.
    const auto keys = edit.modifiers & ~0x70;
    if (keys == ModifierKeys::commandModifier)
        return 0;
    const bool coarsePreferred = granularityPreference == 1;
    if (keys == ModifierKeys::shiftModifier)
        return coarsePreferred ? 1 : 2;
    return coarsePreferred ? 2 : 1;
}

void NXFSketchPublic::showCursorOf (const TWKChecked<MouseCursor>& request)
{
    if (request.isValid())
    {
        // Saved only at the first request, so moving from one requesting layer to another doesn't
        // overwrite the component's own cursor.
        if (! savedCursor.isValid())
            savedCursor = getMouseCursor();
        setMouseCursor (request.get());
    }
    else if (savedCursor.isValid())
    {
        setMouseCursor (savedCursor.get());
        savedCursor.reset();
    }
}

// Returns false when no layer took the event, and the caller then passes it to the parent. The
// kinds are those of handleMouse, 0 to 5.
bool NXFSketchPublic::forwardMouseEvent (std::int32_t kind, const MouseEvent& event)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch == nullptr)
    {
        showCursorOf ({});
        return false;
    }

    pendingEdits.clear();
    pendingGestures.clear();
    const bool handled = sketch->handleMouse (kind, event, pendingEdits, pendingGestures);

    TWKChecked<MouseCursor> request;
    // Asked after handleMouse has updated the hover state, and shown even if the event wasn't
    // handled, so that leaving a layer restores the cursor.
    if (sketch->hovering && sketch->hoveredLayer < sketch->layers.size())
        request = sketch->layers[sketch->hoveredLayer]->cursorRequest();
    showCursorOf (request);

    if (! handled)
        return false;

    // Keyboard focus follows a press on this component itself, not one on a child. With no focused
    // layer it goes to the editor; otherwise it is taken here unless already held.
    if (kind == 2 && event.originalComponent == this)
    {
        if (sketch->focusedLayer.load() < 0)
            ControlInput::leaveFocusToEditor (*this);
        else if (! Component::hasKeyboardFocus (false))
            grabKeyboardFocus();
    }
    // The focus change may have let go of the sketch's keys; it is the same sketch.

    if (midiLearnActive.load())
    {
        // During MIDI learn the press counts as handled but changes no parameter and opens no
        // gesture.
        pendingEdits.clear();
        pendingGestures.clear();
        return true;
    }

    // Gestures open before any value is set and close after the last, so one event can begin, edit
    // and end a gesture with the value inside it.
    for (const auto& gesture : pendingGestures)
        if (gesture.begin)
            parameterSink->beginGesture (checkedIndex (gesture.parameterIndex), 0);

    const auto preference = granularity.load();
    for (const auto& edit : pendingEdits)
    {
        const auto index = checkedIndex (edit.parameterIndex);
        // Quantised on the normalised value, with the step mode taken from this edit's own
        // modifiers.
        const float value = ControlSteps::quantiseNormalised (index, speedModeFor (edit, preference), edit.value);
        parameterSink->setValue (index, value);
    }
    pendingEdits.clear();

    for (const auto& gesture : pendingGestures)
        if (! gesture.begin)
            parameterSink->endGesture (checkedIndex (gesture.parameterIndex), 0);
    pendingGestures.clear();
    return true;
}

void NXFSketchPublic::passToParent (std::int32_t kind, const MouseEvent& event)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // The event is moved into the parent's coordinates; passing it unchanged would shift its
    // position by this component's offset.
    const auto relative = event.getEventRelativeTo (parent);
    switch (kind)
    {
        case 0: parent->mouseEnter (relative); break;
        case 1: parent->mouseExit (relative); break;
        case 2: parent->mouseDown (relative); break;
        case 3: parent->mouseUp (relative); break;
        case 4: parent->mouseMove (relative); break;
        default: parent->mouseDrag (relative); break;
    }
}

void NXFSketchPublic::mouseEnter (const MouseEvent& e) { if (! forwardMouseEvent (0, e)) passToParent (0, e); }
void NXFSketchPublic::mouseExit (const MouseEvent& e) { if (! forwardMouseEvent (1, e)) passToParent (1, e); }
void NXFSketchPublic::mouseDown (const MouseEvent& e) { if (! forwardMouseEvent (2, e)) passToParent (2, e); }
void NXFSketchPublic::mouseUp (const MouseEvent& e) { if (! forwardMouseEvent (3, e)) passToParent (3, e); }
void NXFSketchPublic::mouseMove (const MouseEvent& e) { if (! forwardMouseEvent (4, e)) passToParent (4, e); }
void NXFSketchPublic::mouseDrag (const MouseEvent& e) { if (! forwardMouseEvent (5, e)) passToParent (5, e); }

// False without a sketch or when the sketch doesn't use the key, which lets JUCE offer it further
// up.
bool NXFSketchPublic::keyPressed (const KeyPress& key)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    return sketch != nullptr && sketch->NXFKeyHandler::keyPressed (key, this);
}

bool NXFSketchPublic::keyStateChanged (bool isKeyDown)
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    return sketch != nullptr && sketch->NXFKeyHandler::keyStateChanged (isKeyDown, this);
}

void NXFSketchPublic::focusGained (FocusChangeType)
{
    // The ring itself is written by finishFrame at the end of a later frame.
    hasKeyboardFocus.store (true);
}

void NXFSketchPublic::focusLost (FocusChangeType)
{
    // Cleared before the ring is hidden, so that later frames don't write it visible again.
    hasKeyboardFocus.store (false);
    if (getFocusRingData()->visible)
        editFocusRing ([] (Data& ring) { ring.visible = false; });
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch != nullptr)
    {
        // The key-up events will go elsewhere once focus is lost, so held keys are released now
        // rather than staying down.
        sketch->releaseAllKeys();
        sketch->focusedLayer = -1;
    }
}

//==============================================================================
template <typename Call>
bool NXFSketchPublic::SketchControlKeyForwarder::offerToOwningLayers (Component* originator, Call&& call)
{
    // A control may be attached to several layers. They are asked in list order, and the first
    // whose call returns true ends the search; a refusal lets the next one try.
    const std::lock_guard<std::recursive_mutex> lock (host.mutex);
    if (host.sketch == nullptr)
        return false;
    for (const auto& layer : host.sketch->layers)
        for (const auto& control : layer->attachedControls)
            if (control.get() == originator && call (*layer))
                return true;
    return false;
}

bool NXFSketchPublic::SketchControlKeyForwarder::keyPressed (const KeyPress& key, Component* originator)
{
    return offerToOwningLayers (originator, [&] (TWKSketch& layer) { return layer.controlKeyPressed (key, originator); });
}

bool NXFSketchPublic::SketchControlKeyForwarder::keyStateChanged (bool isKeyDown, Component* originator)
{
    // The layer gets the originator too, since it can have several attached controls.
    return offerToOwningLayers (originator, [&] (TWKSketch& layer) { return layer.controlKeyStateChanged (isKeyDown, originator); });
}
} // namespace juce
