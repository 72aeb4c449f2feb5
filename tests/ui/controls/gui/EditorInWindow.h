#pragma once

#include "framework/NXFAudioProcessor.h"
#include "tools/menu-sheet/MenuSheet.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The editor a control leaves the focus to. */
struct EditorShell : juce::AudioProcessorEditor
{
    explicit EditorShell (juce::AudioProcessor& p) : AudioProcessorEditor (p) { setWantsKeyboardFocus (true); }
    void paint (juce::Graphics&) override {}
};

/** A processor's editor filling a host window, for the focus tests' scenes to
    put their controls in. The editor goes before the window, the processor
    last. Message thread. Include it before GuiTestSupport.h, whose X headers
    take the name KeyPress. */
struct EditorInWindow
{
    EditorInWindow()
    {
        window = MenuSheet::openHostWindow ({ 0, 0, 500, 300 });
        editor = std::make_unique<EditorShell> (processor);
        window->addAndMakeVisible (*editor);
        editor->setBounds (window->getLocalBounds());
    }

    /** A key as the window's peer receives it from the X server. */
    void press (const juce::KeyPress& key)
    {
        if (auto* peer = window->getPeer())
            peer->handleKeyPress (key);
    }

    juce::NXFAudioProcessor processor;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<EditorShell> editor;
};
