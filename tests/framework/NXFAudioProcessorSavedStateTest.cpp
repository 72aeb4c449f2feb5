// A state saved before the parameters told hosts their ranges and switches
// loads to the same values and plays the same audio.

#include "PresetTestHost.h"

#include "framework/NXFAudioProcessor.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#ifndef LUMENFOLD_STATE_FIXTURES
 #error "LUMENFOLD_STATE_FIXTURES: the folder of saved states"
#endif

namespace
{
using namespace juce;

/** What the fixture holds: the state's bytes, each parameter's plain value
    after a restore, and samples of the restored processor's output. */
struct SavedState
{
    MemoryBlock bytes;
    std::map<int, float> plainValues;
    std::map<std::pair<int, int>, float> samples; // (channel, sample) -> value
};

// Each line opens with a kind word: "state" is followed by base-64 text, "plain" by an index and a
// value, "sample" by a channel, a position and a value. Lines of another kind are skipped. A file
// that does not open gives an empty SavedState, which the size assertions at the start of the test
// catch.
SavedState readFixture (const std::string& path)
{
    SavedState saved;
    std::ifstream in (path);
    std::string line;
    while (std::getline (in, line))
    {
        std::istringstream words (line);
        std::string kind;
        words >> kind;
        if (kind == "state")
        {
            std::string text;
            words >> text;
            // This is JUCE's own base-64 form, which begins with the byte count and a dot, so
            // standard base-64 text will not decode here.
            saved.bytes.fromBase64Encoding (text);
        }
        else if (kind == "plain")
        {
            int index = 0;
            std::string value;
            words >> index >> value;
            // strtof also reads hexadecimal floats, so a fixture can carry the exact bits that the
            // comparison of plain values needs.
            saved.plainValues[index] = std::strtof (value.c_str(), nullptr);
        }
        else if (kind == "sample")
        {
            int channel = 0, sample = 0;
            std::string value;
            words >> channel >> sample >> value;
            saved.samples[{ channel, sample }] = std::strtof (value.c_str(), nullptr);
        }
    }
    return saved;
}

/** The signal the fixture's samples were rendered from. */
void fillFixtureSignal (AudioBuffer<float>& buffer, int start)
{
    const double tau = 2.0 * MathConstants<double>::pi;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // The time counts from the start of the whole signal, so the phase runs on across blocks.
        // Block 3 starts at sample 1536, which is 0.032 s.
        const double t = (start + i) / 48000.0;
        buffer.setSample (0, i, (float) (0.5 * std::sin (tau * 440.0 * t) + 0.2 * std::sin (tau * 70.0 * t)));
        buffer.setSample (1, i, (float) (0.25 * std::sin (tau * 660.0 * t) - 0.15 * std::sin (tau * 70.0 * t)
                                         + 0.1 * std::sin (tau * 5000.0 * t)));
    }
}

} // namespace

TEST (NXFAudioProcessorSavedState, AStateSavedBeforeTheHostRangesLoadsToTheSameValuesAndAudio)
{
    const SavedState saved = readFixture (LUMENFOLD_STATE_FIXTURES "/saved-before-host-ranges.txt");
    // JUCE's binary wrapper takes eight bytes for its magic number and text size, so a usable
    // state must be longer.
    ASSERT_GT (saved.bytes.getSize(), 8u);
    ASSERT_EQ (saved.plainValues.size(), 33u);
    ASSERT_EQ (saved.samples.size(), 512u);

    // No presets: the fixture was made without them.
    TemporaryFolder home;
    // Both variables are set before the processor is built and, being declared earlier, are
    // destroyed after it, so they cover its whole life.
    const ScopedEnvironment homeVariable ("HOME", home.path);
    const ScopedEnvironment resources ("LUMENFOLD_RESOURCES_DIR", home.path + "/no-resources");

    NXFAudioProcessor processor;
    processor.setStateInformation (saved.bytes.getData(), static_cast<int> (saved.bytes.getSize()));
    for (const auto& [index, plain] : saved.plainValues)
        EXPECT_EQ (processor.getParameter (index).plainValue.load(), plain) << "parameter " << index;

    // Saved again, the state holds the same values.
    MemoryBlock again;
    processor.getStateInformation (again);
    const auto before = AudioProcessor::getXmlFromBinary (saved.bytes.getData(), static_cast<int> (saved.bytes.getSize()));
    const auto after = AudioProcessor::getXmlFromBinary (again.getData(), static_cast<int> (again.getSize()));
    ASSERT_NE (before, nullptr);
    ASSERT_NE (after, nullptr);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ (after->getStringAttribute ("_" + String (i)), before->getStringAttribute ("_" + String (i))) << i;

    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    AudioBuffer<float> buffer (2, 512);
    MidiBuffer midi;
    int compared = 0;
    for (int block = 0; block < 16; ++block)
    {
        fillFixtureSignal (buffer, block * 512);
        processor.processBlock (buffer, midi);
        // The fixture counts samples from the start of the signal, so sample 10 of block 3 is
        // looked up as 1546. Positions it does not hold are passed over.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                if (const auto found = saved.samples.find ({ ch, block * 512 + i }); found != saved.samples.end())
                {
                    ++compared;
                    ASSERT_NEAR (buffer.getSample (ch, i), found->second, 1.0e-6f) << "channel " << ch << " sample " << block * 512 + i;
                }
    }
    // Without this count, a fixture sample beyond the 16 blocks, at position 8192 or later, would
    // go uncompared and unnoticed.
    EXPECT_EQ (compared, 512);
    processor.releaseResources();
}
