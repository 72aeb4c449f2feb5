#pragma once

#include "tools/host-check/HostedPlugin.h"

#include <juce_core/juce_core.h>

/** The measuring side of the plug-in load benchmark: one run in a process of
    its own, so that the first instance loads as it does when a host opens a
    session (the library not yet mapped, nothing of it initialised).

    A run prints lines "measure <name> <value>" on standard output for the
    benchmark process to read; everything else the plug-in or JUCE print is
    left alone. */
namespace PluginLoadChild
{
/** What one run loads and opens. */
struct Run
{
    HostedPlugin::Format format = HostedPlugin::Format::vst3;
    /** The VST3 bundle, or the folder that holds the LV2 bundle. */
    juce::String location;
    /** The plug-in's description as a host's plug-in list keeps it (XML). */
    juce::File description;
    int instances = 1;
    /** Editors opened, one per instance from the first on; 0 for none. */
    int editors = 0;
    /** When not empty, a bare OpenGL context of this size takes the place of
        each editor (attached as the editor attaches its own, drawing only a
        clear): the floor any OpenGL editor of that size stands on. */
    juce::Rectangle<int> bareContextSize;
    /** The bare context's frame also draws one texture of its size over the
        whole window (JUCE's texture copy, a shader program of its own): the
        floor of an editor that draws anything at all. */
    bool bareContextDrawsATexture = false;
};

/** Finds the plug-in (for LV2 the one of lv2Uri) as a host's scan does and
    writes its description to `destination`, so that the measuring runs start from a host's list
    without loading the plug-in first. Returns the process exit code. */
int describe (HostedPlugin::Format format, const juce::String& location, const juce::File& destination,
              const juce::String& lv2Uri);

/** Loads run.instances instances, each created and prepared for 48 kHz and
    blocks of 512 as a host does before it plays, then plays a second of
    silence through each and opens run.editors editors (or bare contexts),
    printing the time of each load and the resident memory after each step. Returns the process
    exit code (1 when the plug-in cannot be loaded or an editor not drawn). */
int measure (const Run& run);

/** Parses the arguments of a child run (after the marker argument) and runs
    it; 2 for arguments it cannot use. */
int main (const juce::StringArray& arguments);

/** The marker argument of a child run. */
inline constexpr const char* marker = "--measuring-child";
} // namespace PluginLoadChild
