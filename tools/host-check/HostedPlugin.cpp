#include "tools/host-check/HostedPlugin.h"

// JUCE's own copy of lilv, which its LV2 host is built on.
#include <juce_lv2_config.h>
#include <lilv/lilv.h>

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

/** lilv's search path with the folder read in place of ~/.lv2, as
    lv2FormatFor reads it; the usual folders when folder is empty. */
std::string lv2SearchPath (const juce::String& folder)
{
    if (folder.isEmpty() || juce::File (folder) == usersLv2Folder())
        return LILV_DEFAULT_LV2_PATH;
    juce::StringArray paths;
    for (const auto& path : juce::StringArray::fromTokens (LILV_DEFAULT_LV2_PATH, LILV_PATH_SEP, ""))
        if (! path.startsWith ("~"))
            paths.add (path);
    paths.add (folder);
    return paths.joinIntoString (LILV_PATH_SEP).toStdString();
}

int integerOrNone (const LilvNode* node)
{
    return node != nullptr && lilv_node_is_int (node) ? lilv_node_as_int (node) : -1;
}
} // namespace

struct Lv2Statements::World
{
    struct NodeFree
    {
        void operator() (LilvNode* node) const noexcept { lilv_node_free (node); }
    };
    using Node = std::unique_ptr<LilvNode, NodeFree>;

    World() : world (lilv_world_new()) {}
    ~World() { lilv_world_free (world); }

    Node uri (const juce::String& text) const { return Node (lilv_new_uri (world, text.toRawUTF8())); }

    LilvWorld* const world;
    const LilvPlugin* plugin = nullptr;
};

Lv2Statements::Lv2Statements (const juce::String& location) : world (std::make_unique<World>())
{
    const World::Node path (lilv_new_string (world->world, lv2SearchPath (location).c_str()));
    lilv_world_set_option (world->world, LILV_OPTION_LV2_PATH, path.get());
    lilv_world_load_all (world->world);
    const auto pluginUri = world->uri (lv2Uri);
    world->plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world->world), pluginUri.get());
    // The parameters' statements are in the files the plug-in's point to.
    if (world->plugin != nullptr)
        lilv_world_load_resource (world->world, pluginUri.get());
}

Lv2Statements::~Lv2Statements() = default;

bool Lv2Statements::found() const noexcept
{
    return world->plugin != nullptr;
}

juce::String Lv2Statements::bundle() const
{
    if (world->plugin == nullptr)
        return {};
    char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_bundle_uri (world->plugin)), nullptr);
    const juce::String result = juce::File (juce::String::fromUTF8 (path)).getFullPathName();
    lilv_free (path);
    return result;
}

juce::String Lv2Statements::value (const juce::String& subject, const juce::String& predicate) const
{
    const auto s = world->uri (subject), p = world->uri (predicate);
    const World::Node object (lilv_world_get (world->world, s.get(), p.get(), nullptr));
    return object != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (object.get())) : juce::String();
}

Lv2Statements::Release Lv2Statements::release() const
{
    Release release;
    if (world->plugin == nullptr)
        return release;
    const auto pluginUri = world->uri (lv2Uri);
    const auto get = [&] (const char* predicate) {
        const auto p = world->uri (predicate);
        return World::Node (lilv_world_get (world->world, pluginUri.get(), p.get(), nullptr));
    };
    release.minorVersion = integerOrNone (get (LV2_CORE__minorVersion).get());
    release.microVersion = integerOrNone (get (LV2_CORE__microVersion).get());
    if (const auto version = get (LILV_NS_DOAP "release"))
    {
        const auto revision = world->uri (LILV_NS_DOAP "revision");
        const World::Node text (lilv_world_get (world->world, version.get(), revision.get(), nullptr));
        if (text != nullptr)
            release.revision = juce::String::fromUTF8 (lilv_node_as_string (text.get()));
    }
    return release;
}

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
