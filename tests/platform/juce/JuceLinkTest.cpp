#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

// The compiled modules and the headers the libraries see agree: a message
// posted through the message manager runs on the loop, and the audio formats
// the project reads are all registered.
TEST (JuceModules, MessageLoopRunsPostedCallsAndTheFormatsAreRegistered)
{
    juce::ScopedJuceInitialiser_GUI juce;
    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    runMessageLoopFor (50);
    EXPECT_TRUE (ran);

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const char* extension : { "wav", "aiff", "flac", "ogg" })
        EXPECT_NE (formats.findFormatForFileExtension (extension), nullptr) << extension;
}
