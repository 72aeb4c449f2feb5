#pragma once

// How a screen test's script lets go of the plug-in it hosts.

#include "tools/editor-shot/EditorShot.h"
#include "tools/host-check/HostedEditorWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace HostedTeardown
{
/** Closes the editor window and deletes the instance on the message thread,
    from the script's thread. Called from a scope guard, so that it runs
    however the script ends (a failed assertion returns at once): the
    plug-in's editor ticks on the message thread, and an instance deleted on
    the script's thread is pulled from under it. */
inline void closeOnMessageThread (HostedEditorWindow& hosted, std::unique_ptr<juce::AudioPluginInstance>& instance)
{
    EditorShot::onMessageThread ([&] {
        hosted.close();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    });
}
} // namespace HostedTeardown
