#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the plug-in as a host does, through JUCE's hosting classes: the VST3
    from its bundle, the LV2 by its URI from the usual LV2 folders (~/.lv2,
    /usr/lib/lv2, /usr/local/lib/lv2) or from a folder of LV2 bundles read in
    place of ~/.lv2. Every bundle is read once.

    Threading: the message thread, with JUCE initialised (a
    ScopedJuceInitialiser_GUI). Allocates. */
namespace HostedPlugin
{
enum class Format
{
    vst3,
    lv2
};

const char* nameOf (Format format) noexcept;

/** The plug-in's LV2 URI. */
inline constexpr const char* lv2Uri = "https://www.tarnwick.com/lumenfold";

/** Finds the plug-in in one format and makes instances of it. */
class Loader
{
public:
    /** location: the VST3 bundle, or the folder that holds the LV2 bundle
        (empty: the usual LV2 folders); uri: the LV2 plug-in to find there
        (another plug-in than ours, to measure against). */
    Loader (Format format, const juce::String& location, const juce::String& uri = lv2Uri);
    ~Loader();

    Loader (const Loader&) = delete;
    Loader& operator= (const Loader&) = delete;

    /** What the format found there; nullptr when nothing. */
    const juce::PluginDescription* description() const noexcept;

    /** A new instance; nullptr with error set when none can be made. */
    std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate, int blockSize, juce::String& error);

    const Format format;

private:
    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    juce::OwnedArray<juce::PluginDescription> descriptions;
};

/** The parameter whose name is name (hosts order parameters their own way);
    nullptr when there is none. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name);
} // namespace HostedPlugin
