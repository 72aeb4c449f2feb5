#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

/** One JUCE message thread for the whole run of a plug-in host test: the
    hosting classes create and talk to plug-ins on it. HOME points into the
    build tree first, so the loaded plug-ins' preset and preference stores
    stay out of the user's files. */
class PluginHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        juce::File (LUMENFOLD_TEST_HOME).createDirectory();
        setenv ("HOME", LUMENFOLD_TEST_HOME, 1);
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
