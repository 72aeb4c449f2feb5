#include "tools/host-check/HostedPlugin.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace HostedPlugin
{
namespace
{
/** Sets an environment variable for its lifetime and then puts back what was
    there. */
class ScopedEnvironmentValue
{
public:
    ScopedEnvironmentValue (const char* variableName, const juce::String& value) : name (variableName)
    {
        if (const char* old = std::getenv (name))
            previous = std::string (old);
        setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentValue()
    {
        if (previous)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

    ScopedEnvironmentValue (const ScopedEnvironmentValue&) = delete;
    ScopedEnvironmentValue& operator= (const ScopedEnvironmentValue&) = delete;

private:
    const char* name;
    std::optional<std::string> previous;
};

juce::File usersLv2Folder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".lv2");
}

/** JUCE's LV2 format reads the usual LV2 folders (~/.lv2, /usr/lib/lv2,
    /usr/local/lib/lv2) as it is made, and telling it a folder reads that
    folder as well: lilv then warns of every bundle read twice ("Reloading
    plugin") and ignores a second bundle of the same plug-in ("Duplicate
    plugin"), so a folder given beside an installed copy would go unused.
    A folder other than ~/.lv2 is therefore read in place of it: the format is
    made while HOME names a folder that does not exist (lilv finds ~/.lv2
    through HOME), then told the folder. */
std::unique_ptr<juce::AudioPluginFormat> lv2FormatFor (const juce::String& folder)
{
    if (folder.isEmpty() || juce::File (folder) == usersLv2Folder())
        return std::make_unique<juce::LV2PluginFormat>();

    std::unique_ptr<juce::AudioPluginFormat> lv2;
    {
        const juce::File nowhere = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("no-home", "");
        const ScopedEnvironmentValue noHome ("HOME", nowhere.getFullPathName());
        lv2 = std::make_unique<juce::LV2PluginFormat>();
    }
    lv2->searchPathsForPlugins (juce::FileSearchPath (folder), false, false);
    return lv2;
}
} // namespace

const char* nameOf (Format format) noexcept
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

Loader::Loader (Format formatToUse, const juce::String& location, const juce::String& uri) : format (formatToUse)
{
    if (format == Format::vst3)
    {
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
        pluginFormat->findAllTypesForFile (descriptions, location);
        return;
    }
    pluginFormat = lv2FormatFor (location);
    pluginFormat->findAllTypesForFile (descriptions, uri);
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
