/*
 * Plays the host's side for parameter tests. It creates the parameters in index order, so a
 * position in the vector is also the index the processor reports, and links them once all exist.
 * With recording on, the object is its own listener and turns gesture and value callbacks into
 * lines of text in one vector, so a test can compare a whole exchange in order. The other
 * AudioProcessor overrides do nothing or return fixed answers.
 */
#pragma once

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

/** A bare processor that owns the 33 parameters as a host would see them,
    linked as the product's table says, and records what reaches the host:
    gesture begins and ends and value notifications, in order. Cross-thread
    tests leave the recording off: it is for one thread only. */
class ParameterTestHost : public juce::AudioProcessor, private juce::AudioProcessorListener
{
public:
    enum class Recording
    {
        on, // events lists what the host hears
        off
    };

    explicit ParameterTestHost (Recording recording = Recording::on) : recordsEvents (recording == Recording::on)
    {
        for (unsigned i = 0; i < TWK0047Param::count; ++i)
        {
            // The raw pointer is stored while the unique_ptr still owns the parameter;
            // addParameter then takes ownership, so the vector must not delete anything.
            auto parameter = std::make_unique<juce::NXFAudioParameter> (static_cast<int> (i), kParameterDescriptors[i].defaultValue);
            parameters.push_back (parameter.get());
            addParameter (parameter.release());
        }
        // Needs the complete set, so it follows the loop, and it comes before addListener so that
        // nothing linking might send lands in events.
        linkAsTheTableSays();
        if (recordsEvents)
            addListener (this);
    }

    ~ParameterTestHost() override
    {
        // The listener base is destroyed before the AudioProcessor base, which would otherwise be
        // left with a pointer to a dead listener.
        if (recordsEvents)
            removeListener (this);
    }

    // An index outside the set throws std::out_of_range through at().
    juce::NXFAudioParameter& operator[] (unsigned index) const { return *parameters.at (index); }

    std::vector<std::string> events;

private:
    /** Links them as the plug-in does. */
    void linkAsTheTableSays()
    {
        juce::NXFAudioProcessor::Parameters linked {};
        std::copy (parameters.begin(), parameters.end(), linked.begin());
        juce::NXFAudioProcessor::linkParameters (linked);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // For parameter 3 at 0.5 the line is "value 3 0.5".
        events.push_back ("value " + std::to_string (index) + " " + juce::String (value).toStdString());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }

    const juce::String getName() const override { return "ParameterTestHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    const bool recordsEvents;
    std::vector<juce::NXFAudioParameter*> parameters; // owned by the processor
};
