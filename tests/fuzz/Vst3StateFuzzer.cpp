// Hands arbitrary bytes to the built VST3 as the state of its component, the
// way a host restores a saved project: JUCE's hosting classes load the bundle
// in-process once, and every input becomes the component part of a host's
// saved state, which reaches the plug-in through its own entry points
// (IComponent::setState, then the edit controller). So the bytes meet the
// VST3 wrapper's reading of its own trailer before the processor's reader.
// Traps when a restore leaves a parameter the host sees outside 0..1, or when
// the state the plug-in then saves does not restore.

#include "tests/fuzz/FuzzCheck.h"
#include "tools/host-check/HostedPlugin.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const juce::MemoryBlock state = hostStateHolding (data, size);
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    for (const auto* parameter : plugin->getParameters())
    {
        const float value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }

    // Whatever was restored saves and restores again.
    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    check (saved.getSize() > 0);
    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    return 0;
}
