#pragma once

// The host's side of a plug-in editor on screen, for the tests that load the
// built plug-in: the editor asked for and put into a window of the test's
// own on the desktop, then taken out and deleted (the host owns the editor
// it asked for).

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

/** Where the window goes and whether it takes the keyboard focus, as a
    host's window with the keyboard does (for tests that type or click
    through the X server). Without a place the desktop chooses. */
struct HostedEditorPlacement
{
    std::optional<juce::Point<int>> topLeft;
    bool takeFocus = false;
};

class HostedEditorWindow
{
public:
    HostedEditorWindow() = default;

    /** Closes what is still open when destroyed on the message thread;
        elsewhere (a test's script thread after a failed assertion) it is
        left, as components go only on the message thread. */
    ~HostedEditorWindow()
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            close();
    }

    HostedEditorWindow (const HostedEditorWindow&) = delete;
    HostedEditorWindow& operator= (const HostedEditorWindow&) = delete;

    /** Asks the instance for its editor and shows it; false when it has
        none. Message thread. */
    bool open (juce::AudioPluginInstance& instance, const HostedEditorPlacement& placement = {})
    {
        close();
        editor = instance.createEditorIfNeeded();
        if (editor == nullptr)
            return false;
        window = std::make_unique<juce::Component>();
        window->setSize (editor->getWidth(), editor->getHeight());
        window->addAndMakeVisible (editor);
        if (placement.topLeft)
            window->setTopLeftPosition (*placement.topLeft);
        window->setWantsKeyboardFocus (placement.takeFocus);
        window->addToDesktop (0);
        window->setVisible (true);
        if (placement.takeFocus)
            window->toFront (true);
        return true;
    }

    /** Deletes the editor and its window. Message thread. */
    void close()
    {
        if (window != nullptr && editor != nullptr)
            window->removeChildComponent (editor);
        delete editor;
        editor = nullptr;
        window.reset();
    }

    juce::AudioProcessorEditor* editor = nullptr;
    std::unique_ptr<juce::Component> window;
};
