#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <memory>

/** One JUCE message thread for the whole run of a plug-in host test: the
    hosting classes create and talk to plug-ins on it. (The loaded plug-ins'
    preset and preference stores live in the test's own home.) */
class PluginHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
