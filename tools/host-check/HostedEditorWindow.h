#pragma once

// The host's side of a plug-in editor on screen, for the tests and the
// benchmark that load the built plug-in: the editor asked for and put into a
// window of the host's own on the desktop, then taken out and deleted (the
// host owns the editor it asked for).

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
        return show (instance.createEditorIfNeeded(), placement);
    }

    /** Shows a component of the host's own in the editor's place (the
        window deletes it on closing); false for none. Message thread. */
    bool show (juce::Component* shown, const HostedEditorPlacement& placement = {})
    {
        close();
        editor = shown;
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

    /** JUCE's LV2 host (7.0.5) embeds the plug-in's window in a socket of
        its own, a second top-level component reparented into the host's
        editor. The socket learns its size only from a configure event of the
        plug-in's window that arrives after the socket has seen that window
        appear, and the outer embedding swallows the configure events of the
        socket's own window. The plug-in's window takes its size while it is
        made, before the socket sees it; so, depending on when the host reads
        its X events, the socket stays 1 by 1 and clips the plug-in's window
        to nothing (about one opening in five: a black editor, though the
        plug-in draws every frame).

        True when every other top-level component has the editor's size;
        otherwise the editor is nudged by a pixel and back, which the
        plug-in follows with fresh configure events, and the caller looks
        again a moment later. Message thread. */
    bool socketsHaveEditorSize()
    {
        const auto size = editor->getLocalBounds();
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* other = juce::Desktop::getInstance().getComponent (i); other != window.get() && other->getLocalBounds() != size)
            {
                editor->setSize (size.getWidth() + 1, size.getHeight());
                editor->setSize (size.getWidth(), size.getHeight());
                return false;
            }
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

    juce::Component* editor = nullptr;
    std::unique_ptr<juce::Component> window;
};
