// Hands arbitrary bytes to the built VST3 as the state of its component, the
// way a host restores a saved project: JUCE's hosting classes load the bundle
// in-process once, and every input becomes the component part of a host's
// saved state, which reaches the plug-in through its own entry points
// (IComponent::setState, then the edit controller). So the bytes meet the
// VST3 wrapper's reading of its own trailer before the processor's reader.
// Traps when a restore leaves a parameter the host sees outside 0..1, or when
// the state the plug-in then saves does not restore to the same parameters
// and the same saved bytes.

#include "tests/fuzz/FuzzCheck.h"
#include "tools/host-check/HostedPlugin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
/** The host's saved state around bytes, as JUCE's VST3 host writes one. */
juce::MemoryBlock hostStateHolding (const void* componentState, std::size_t size)
{
    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (componentState, size).toBase64Encoding());
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (head, state);
    return state;
}

// Made once and kept for the whole run (and reachable, so no leak).
juce::ScopedJuceInitialiser_GUI* juceGui = nullptr;
HostedPlugin::Loader* loader = nullptr;
juce::AudioPluginInstance* plugin = nullptr;
// A whole component state the plug-in saved. The plug-in is not instrumented,
// so coverage cannot lead the fuzzer from a few damaged bytes to a state's
// structure; half of the inputs are therefore flips applied to this state,
// the damage a disk or a transfer does to a saved project.
juce::MemoryBlock* savedComponentState = nullptr;

/** The component part of a host's saved state. */
juce::MemoryBlock componentPartOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
        if (const auto* part = head->getChildByName ("IComponent"))
            component.fromBase64Encoding (part->getAllSubText());
    return component;
}

juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    return componentPartOf (hostState);
}

/** The parameter values as the host sees them. */
std::vector<float> parameterValues (juce::AudioPluginInstance& instance)
{
    std::vector<float> values;
    for (const auto* parameter : instance.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

/** The saved state with each (offset, mask) triple of bytes applied as an XOR. */
juce::MemoryBlock savedStateFlippedBy (const std::uint8_t* flips, std::size_t size)
{
    juce::MemoryBlock state (*savedComponentState);
    auto* bytes = static_cast<std::uint8_t*> (state.getData());
    for (std::size_t i = 0; i + 3 <= size; i += 3)
    {
        const std::size_t offset = (static_cast<std::size_t> (flips[i]) << 8 | flips[i + 1]) % state.getSize();
        bytes[offset] ^= flips[i + 2];
    }
    return state;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The plug-in's preset and preference stores stay in a folder of their own.
    char folder[] = "/tmp/lumenfold-vst3-fuzz-XXXXXX";
    if (mkdtemp (folder) == nullptr)
        std::abort();
    setenv ("HOME", folder, 1);
    setenv ("TARNWICK_PREFS_DIR", folder, 1);
    setenv ("TARNWICK_SUPPORT_DIR", folder, 1);
    setenv ("DISPLAY", "headless", 1);

    juceGui = new juce::ScopedJuceInitialiser_GUI();
    loader = new HostedPlugin::Loader (HostedPlugin::Format::vst3, LUMENFOLD_VST3_BUNDLE);
    juce::String error;
    plugin = loader->create (48000.0, 512, error).release();
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "the VST3 could not be loaded from %s: %s\n", LUMENFOLD_VST3_BUNDLE, error.toRawUTF8());
        std::abort();
    }
    plugin->prepareToPlay (48000.0, 512);
    savedComponentState = new juce::MemoryBlock (componentStateOf (*plugin));
    if (savedComponentState->getSize() == 0)
    {
        std::fprintf (stderr, "the VST3 saved no component state\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses: raw bytes as the component state, or flips of a
    // state the plug-in saved.
    const bool flipSavedState = (data[0] & 1) != 0;
    const juce::MemoryBlock component = flipSavedState ? savedStateFlippedBy (data + 1, size - 1)
                                                       : juce::MemoryBlock (data + 1, size - 1);
    const juce::MemoryBlock state = hostStateHolding (component.getData(), component.getSize());
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    const std::vector<float> restored = parameterValues (*plugin);
    for (const float value : restored)
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);

    // Whatever was restored saves, and the save restores to the very same
    // parameters and saves the very same component bytes again.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const juce::MemoryBlock componentAfterFirst = componentPartOf (saved);
    check (componentAfterFirst.getSize() > 0);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    check (parameterValues (*plugin) == restored);
    check (componentStateOf (*plugin) == componentAfterFirst);
    return 0;
}
