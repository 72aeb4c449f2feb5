#include "tools/host-check/HostedPlugin.h"

namespace HostedPlugin
{
namespace
{
std::unique_ptr<juce::AudioPluginFormat> formatFor (Format format)
{
    if (format == Format::vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::LV2PluginFormat>();
}
} // namespace

const char* nameOf (Format format) noexcept
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

Loader::Loader (Format formatToUse, const juce::String& location) : format (formatToUse), pluginFormat (formatFor (formatToUse))
{
    if (format == Format::vst3)
    {
        pluginFormat->findAllTypesForFile (descriptions, location);
        return;
    }
    pluginFormat->searchPathsForPlugins (juce::FileSearchPath (location), false, false);
    pluginFormat->findAllTypesForFile (descriptions, lv2Uri);
}

Loader::~Loader() = default;

const juce::PluginDescription* Loader::description() const noexcept
{
    return descriptions.isEmpty() ? nullptr : descriptions.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> Loader::create (double sampleRate, int blockSize, juce::String& error)
{
    if (description() == nullptr)
    {
        error = "the plug-in was not found";
        return nullptr;
    }
    return pluginFormat->createInstanceFromDescription (*description(), sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
} // namespace HostedPlugin
