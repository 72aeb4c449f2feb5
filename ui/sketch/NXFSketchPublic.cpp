#include "ui/sketch/NXFSketchPublic.h"

#include <utility>

namespace juce
{
namespace
{
template <std::size_t... I>
std::array<AtomicFloatPair, sizeof...(I)> makeSlots (std::index_sequence<I...>)
{
    return { { ((void) I, AtomicFloatPair (AtomicFloatPair::Pair {}))... } };
}
} // namespace

bool NXFSketchPublic::Sketch::isInterestedInFileDrag (const StringArray&) const
{
    return false;
}

std::array<AtomicFloatPair, 33> NXFSketchPublic::makeValueSlots()
{
    return makeSlots (std::make_index_sequence<33>());
}

NXFSketchPublic::NXFSketchPublic (NXFAudioProcessor& processorToUse, bool gpu)
    : parameterValues (makeValueSlots()), gpuRendering (gpu), processor (processorToUse)
{
    // The panel lies under the controls: the controls take the clicks.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

NXFSketchPublic::~NXFSketchPublic()
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    sketch.reset();
}

void NXFSketchPublic::setParameterValues (std::uint32_t index, float value, float second)
{
    auto& slot = parameterValues.at (index);
    const auto previous = slot.exchange ({ value, second });
    if (previous.first != value || previous.second != second)
        parametersChanged.store (true);
}

AtomicFloatPair::Pair NXFSketchPublic::getParameterValues (std::uint32_t index) const
{
    return parameterValues.at (index).load();
}

void NXFSketchPublic::setControlDependency (std::int32_t sketchControlId, std::uint32_t parameterIndex, bool active)
{
    controlDependencies[{ sketchControlId, parameterIndex }] = active;
}

bool NXFSketchPublic::isControlDependencyActive (std::int32_t sketchControlId, std::uint32_t parameterIndex) const
{
    const auto found = controlDependencies.find ({ sketchControlId, parameterIndex });
    return found != controlDependencies.end() && found->second;
}

bool NXFSketchPublic::filesDropped (const StringArray&, int, int)
{
    // The plain panel reads no files.
    return false;
}

void NXFSketchPublic::updateSketch (std::shared_ptr<MeterMessaging> hub, const NXFAudioProcessor::AudioParamsForUI& params)
{
    auto created = std::make_unique<Sketch>();
    created->audioParams = params;
    created->meterHub = std::move (hub);
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    sketch = std::move (created);
    fullRedraw.store (true);
}

bool NXFSketchPublic::hasMeterHub() const
{
    return sketch != nullptr && sketch->meterHub != nullptr;
}

void NXFSketchPublic::drainMeterHub()
{
    // The plain panel shows no meters: what the hub holds stays for the
    // visualisers.
}

void NXFSketchPublic::prepareFrame()
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch == nullptr)
        return;
    for (auto* setting : { &language.changed, &theme.changed, &keyboardFocusMode.changed, &granularity.changed, &focusedControl.changed })
        setting->store (false);
    metering.changed.store (false);
    advancedPaneOpen.changed.store (false);
    parametersChanged.store (false);
    fullRedraw.store (false);
    sketch->surfaceInvalid.store (false);
    ++sketch->framesPrepared;
}

void NXFSketchPublic::renderFrame()
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch != nullptr)
        ++sketch->framesRendered;
}

void NXFSketchPublic::releaseGraphics()
{
    const std::lock_guard<std::recursive_mutex> lock (mutex);
    if (sketch != nullptr)
        sketch->surfaceInvalid.store (true);
}
} // namespace juce
