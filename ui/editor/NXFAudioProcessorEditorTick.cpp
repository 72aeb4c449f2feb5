#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFAudioParameter.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFControl.h"
#include "ui/render/RenderSnapshot.h"

namespace juce
{
namespace
{
bool sameFields (const NXFAudioProcessor::AudioParamsForUI& a, const NXFAudioProcessor::AudioParamsForUI& b) noexcept
{
    return a.processingBlockSize == b.processingBlockSize && a.maxBlockSize == b.maxBlockSize && a.processingRate == b.processingRate
           && a.sampleRate == b.sampleRate && a.numInputChannels == b.numInputChannels && a.numOutputChannels == b.numOutputChannels
           && a.latencySamples == b.latencySamples && a.inputLayout == b.inputLayout && a.outputLayout == b.outputLayout;
}

constexpr auto minimumFrameSpacing = std::chrono::milliseconds (4);
} // namespace

void NXFAudioProcessorEditor::timerCallback()
{
    tick();
}

void NXFAudioProcessorEditor::availabilityStep (std::size_t i)
{
    auto& control = controls.at (i);
    if (control == nullptr)
        return;
    auto& parameter = processor.getParameter (static_cast<int> (i));
    const auto own = static_cast<std::size_t> (control->getIndex());
    bool ownChanged = false;
    if (! parameter.enabledByLayout.load())
    {
        if (controlAvailable[i] != 0)
        {
            controlAvailable[i] = 0;
            control->setEnabled (false);
            ownChanged = ! control->inactive.at (own).exchange (true);
        }
    }
    else
    {
        const bool linked = parameter.enabledByLink.load();
        if (linked != (controlAvailable[i] != 0))
        {
            controlAvailable[i] = linked ? 1 : 0;
            control->setEnabled (linked);
            ownChanged = control->inactive.at (own).exchange (! linked) != ! linked;
        }
    }
    if (ownChanged)
        control->updateDimmedState();
}

void NXFAudioProcessorEditor::tick()
{
    // 1. Work the audio side posted for the message thread, and the link
    // rules of values that reached the parameters inside JUCE's lock, where
    // the parameter manager only marks them.
    processor.toEditorFifo.openAndDrain (this);
    processor.getParameterManager().applyDueLinkChecks();
    if (pendingAudioMidiMap.has_value())
        pushPendingMidiMap();

    // 2. The audio configuration.
    const auto fresh = processor.uiAudioParams.take();
    if (fresh != nullptr)
        uiAudioParamsRecord = fresh;
    else if (uiAudioParamsRecord == nullptr)
        uiAudioParamsRecord = processor.uiAudioParams.lastTaken(); // an earlier editor of this processor took it
    if (uiAudioParamsRecord != nullptr && (fresh != nullptr || ! audioParams.valid)
        && (! audioParams.valid || ! sameFields (audioParams.fields, *uiAudioParamsRecord)))
    {
        audioParams.fields = *uiAudioParamsRecord;
        audioParams.valid = true;
        std::set<std::int32_t> hidden;
        for (std::size_t i = 0; i < controls.size(); ++i)
        {
            availabilityStep (i);
            if (auto& control = controls[i])
                control->setVisible (control->getWantsVisible());
            if (processor.getParameter (static_cast<int> (i)).hiddenByLayout.load())
                hidden.insert (static_cast<std::int32_t> (i));
        }
        if (hidden != hiddenParameters)
        {
            hiddenParameters = hidden;
            for (auto& layer : layoutLayers)
                layer->setData (hiddenParameters);
            repaintAll.store (true);
        }
    }

    // 3. Changed parameter values.
    bool linksChanged = false;
    for (int i = 0; i < numParameters; ++i)
    {
        float value = 0.0f, second = 0.0f;
        if (processor.getParameter (i).consumeChangedValue (value, second))
        {
            parameterValueChanged (static_cast<std::uint32_t> (i), value, second);
            if (! kParameterDescriptors.at (static_cast<std::size_t> (i)).linkFollowers.empty())
                linksChanged = true;
        }
    }

    // 4. Tempo, for the controls that show tempo-synchronised values.
    if (hostTempo.changed)
        for (auto& control : controls)
            if (control != nullptr && control->isTempoSynced())
            {
                control->hostTempo = TWKChecked<double> (hostTempo.value);
                control->textDirty.store (true);
            }

    // 5. A link switch moved: every control's availability again.
    if (linksChanged)
        for (std::size_t i = 0; i < controls.size(); ++i)
            availabilityStep (i);

    // 6. Painter pushes of the containers' widgets.
    for (auto* container : { &mainPanel, &sideColumn, &advancedPane, &bannerArea })
        if (container->isShowing())
            for (auto& child : container->components)
                child->updatePainter (false);

    // 7. and 8. The focus ring follows the keyboard focus inside the editor.
    Component* focused = hasFocusInside() ? Component::getCurrentlyFocusedComponent() : nullptr;
    const auto ring = focusRingParent->handOff (focused);

    // 9. The rest of the container's widgets, and the dialogs' layer.
    if (mainContainer.isShowing())
        for (auto& child : mainContainer.components)
            child->updatePainter (false);
    modalViewer->updatePainter (false);

    // 10. What the next frame paints.
    std::vector<RenderNode> items;
    collectSkiaComponentRects (items, *this, {});

    // 11. Publish, or give up on an OpenGL that cannot draw the editor.
    if (glState.load() == 1)
    {
        if (! detached.exchange (true))
            openGLContext.detach();
    }
    else
    {
        auto& staging = renderList.staging;
        staging.sketchSetting = 0.0f;
        staging.items = std::move (items);
        staging.focusRing = ring;
        renderList.push();
        renderListPublished.store (true);

        // 12. A frame, unless one started within the last 4 ms.
        if (std::chrono::steady_clock::now() - lastRenderTime.load() >= minimumFrameSpacing)
        {
            openGLContext.triggerRepaint();
            if (auto* observer = frameObserver.load())
                observer->frameRequested();
        }
    }

    // 13. The tempo has been seen.
    hostTempo.consume();
}
} // namespace juce
