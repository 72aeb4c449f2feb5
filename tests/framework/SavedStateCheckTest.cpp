#include "framework/SavedStateCheck.h"

#include "framework/NXFAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
using SavedStateCheck::Vst3Reading;

/** A document as the processor saves it, in JUCE's binary wrapping. */
std::string document()
{
    juce::XmlElement root ("MYPLUGINSETTINGS");
    root.setAttribute ("_9", 0.75);
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

/** The trailer JUCE 7.0.5's VST3 wrapper appends, byte for byte: eight zero
    bytes; the value tree "JUCEPrivateData" with one property, Bypass, a bool
    (JUCE's markers: 2 true, 3 false), and no children; the tree's 29 bytes as
    a little-endian 64-bit size; the identifier. */
std::string trailer (bool bypassed)
{
    std::string tree ("JUCEPrivateData", 16);
    tree += std::string ("\x01\x01", 2) + std::string ("Bypass", 7) + std::string ("\x01\x01", 2);
    tree += bypassed ? '\x02' : '\x03';
    tree += '\0';
    std::string size (8, '\0');
    size[0] = static_cast<char> (tree.size());
    return std::string (8, '\0') + tree + size + "JUCEPrivateData";
}

Vst3Reading read (const std::string& bytes)
{
    return SavedStateCheck::readableVst3State (bytes.data(), bytes.size());
}

struct Case
{
    const char* what;
    std::function<std::string()> bytes;
    Vst3Reading::Outcome outcome;
    std::function<std::size_t (const std::string&)> length; // expected length handed over
};

const auto all = [] (const std::string& bytes) { return bytes.size(); };
const auto ownDocument = [] (const std::string&) { return document().size(); };
const auto nothing = [] (const std::string&) { return std::size_t { 0 }; };

std::string flipped (std::string bytes, std::size_t offset, int bit)
{
    bytes[offset] = static_cast<char> (bytes[offset] ^ (1 << bit));
    return bytes;
}
} // namespace

TEST (SavedStateCheck, HandsTheWrapperOnlyWhatItReadsSafely)
{
    const std::string own = document();
    const std::string off = trailer (false);
    const std::size_t sizeField = own.size() + off.size() - 15 - 8;
    const Case cases[] {
        { "document and trailer", [&] { return own + off; }, Vst3Reading::whole, all },
        { "document and trailer with bypass on", [&] { return own + trailer (true); }, Vst3Reading::whole, all },
        { "document alone", [&] { return own; }, Vst3Reading::whole, all },
        { "a damaged document before an intact trailer", [&] { return flipped (own, 20, 3) + off; }, Vst3Reading::whole, all },
        { "the document's length too large, trailer intact", [&] { return flipped (own + off, 7, 6); }, Vst3Reading::whole, all },
        { "top bit of the size field", [&] { return flipped (own + off, sizeField + 7, 7); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "size field one larger", [&] { return flipped (own + off, sizeField, 1); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "a byte of the tree", [&] { return flipped (own + off, own.size() + 12, 2); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the end cut off", [&] { return (own + off).substr (0, own.size() + off.size() - 4); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "junk after the document", [&] { return own + "JUCEPrivateData"; }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the document's NUL damaged, nothing after", [&] { return flipped (own, own.size() - 1, 0); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the document's length too large, trailer damaged", [&] { return flipped (flipped (own + off, 7, 6), sizeField + 7, 7); },
          Vst3Reading::refusedNoDocument, nothing },
        { "no document", [] { return std::string ("not a state at all"); }, Vst3Reading::refusedNoDocument, nothing },
        { "nothing", [] { return std::string(); }, Vst3Reading::refusedNoDocument, nothing },
        { "larger than any state", [&] { return own + std::string (SavedStateCheck::largestReadableState, ' ') + off; },
          Vst3Reading::refusedTooLarge, nothing },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::string bytes = c.bytes();
        const Vst3Reading reading = read (bytes);
        EXPECT_EQ (reading.outcome, c.outcome);
        EXPECT_EQ (reading.refused(), c.outcome == Vst3Reading::refusedTooLarge || c.outcome == Vst3Reading::refusedNoDocument);
        if (! reading.refused())
        {
            EXPECT_EQ (reading.length, c.length (bytes));
        }
        EXPECT_EQ (std::string (SavedStateCheck::describe (reading.outcome)).empty(), reading.outcome == Vst3Reading::whole);
    }
}

// The fullest state the plug-in writes (every MIDI key mapped to the last
// parameter, every parameter locked, a preset recorded) stays far below the
// limit: a limit near it would refuse the plug-in's own sessions.
TEST (SavedStateCheck, TheLimitLeavesRoomForTheFullestStateThePluginWrites)
{
    juce::NXFAudioProcessor processor;
    MidiMapping mapping;
    mapping[{ MidiMessageType::pitchBend, -1 }] = 32;
    for (int number = 0; number < 128; ++number)
    {
        mapping[{ MidiMessageType::controlChange, number }] = 32;
        mapping[{ MidiMessageType::note, number }] = 32;
    }
    processor.getPluginState().setMidiMap (mapping);
    PluginStateJson::LockStates locks;
    locks.fill (true);
    processor.getPluginState().setParameterLockStates (locks);
    processor.getPluginState().setLastPresetRecorded ("00000000-0000-0000-0000-000000000000");
    processor.getPluginState().setAdvancedPaneOpen (true);
    for (auto* parameter : processor.getParameterArray())
        parameter->setValue (0.123456789f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (SavedStateCheck::ownDocumentLength (state.getData(), state.getSize()), state.getSize());
    EXPECT_LT (state.getSize() * 16, SavedStateCheck::largestReadableState);
    EXPECT_EQ (SavedStateCheck::ownDocumentLength (state.getData(), state.getSize() - 1), 0u);
}
