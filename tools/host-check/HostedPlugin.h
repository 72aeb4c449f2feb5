#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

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

/** The plug-in's LV2 description as an LV2 host reads it: through lilv (the
    reader JUCE's LV2 host uses too), from the folders a Loader of the same
    location reads. JUCE's host itself shows no version for an LV2 plug-in;
    this is where one is found. */
class Lv2Statements
{
public:
    /** location: the folder that holds the LV2 bundle, read in place of
        ~/.lv2 (empty: the usual LV2 folders). */
    explicit Lv2Statements (const juce::String& location);
    ~Lv2Statements();

    Lv2Statements (const Lv2Statements&) = delete;
    Lv2Statements& operator= (const Lv2Statements&) = delete;

    /** Whether the plug-in was found. */
    bool found() const noexcept;

    /** The folder of the bundle that describes it; empty when not found. */
    juce::String bundle() const;

    /** The object of the statement (subject, predicate): a text, a number
        or a URI, as text; empty when there is none. Both are full URIs. */
    juce::String value (const juce::String& subject, const juce::String& predicate) const;

    /** The release: its name (doap:revision, e.g. "3.15.0") and its LV2
        version (lv2:minorVersion, lv2:microVersion); -1 for a number the
        description lacks. */
    struct Release
    {
        juce::String revision;
        int minorVersion = -1;
        int microVersion = -1;
    };
    Release release() const;

private:
    struct World;
    std::unique_ptr<World> world;
};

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
