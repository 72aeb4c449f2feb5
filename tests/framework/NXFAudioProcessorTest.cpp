/*
 * Builds whole processors and checks what a host sees of them: names, buses, parameters with their
 * links, and above all saved state. The state tests turn a processor into bytes or a parsed
 * document, edit or hand-build a document, wrap it in JUCE's binary form and restore it. They then
 * compare parameter values, or the complete saved bytes when nothing at all may differ. Each test
 * that needs a processor builds its own, so no values or undo steps carry over. The channel layout
 * tests stand apart and call the conversion functions directly.
 */
#include "framework/NXFAudioProcessor.h"

#include "framework/ChannelLayouts.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

using juce::NXFAudioProcessor;
using namespace TWK0047Param;

namespace
{
// Receiver for midiMapChanged. It counts calls instead of setting a flag, so a test can tell one
// announcement from two.
struct MidiMapChangeTally : NXFSignals::Trackable
{
    void onChanged() { ++count; }
    int count = 0;
};

// Saves through the same call a host makes, so comparing two results covers the parameter values
// and the plug-in state together.
juce::MemoryBlock stateOf (NXFAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Null when the saved bytes do not parse as wrapped XML, so a caller should assert on the result
// before using it.
std::unique_ptr<juce::XmlElement> documentOf (NXFAudioProcessor& processor)
{
    const juce::MemoryBlock block = stateOf (processor);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

/** A state document as a host would hand it back. */
juce::MemoryBlock bytesOf (const juce::XmlElement& document)
{
    // copyXmlToBinary adds the magic number, the text size and the closing zero byte. Plain XML
    // text without them would be refused on restore.
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);
    return block;
}

void restore (NXFAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Collects normalised values in the order of the parameter array, so position i belongs to
// parameter i and two vectors can be compared directly.
std::vector<float> valuesOf (const NXFAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto* p : processor.getParameterArray())
        values.push_back (p->getValue());
    return values;
}
} // namespace

TEST (NXFAudioProcessor, AnswersTheHostAsTheProduct)
{
    NXFAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Lumenfold");
    const juce::StringArray alternateNames = processor.getAlternateDisplayNames();
    // Joining the names lets one comparison cover their text, their order and their number.
    EXPECT_EQ (alternateNames.joinIntoString ("|"), "Twk Lumenfold 3|Lumenfold 3|Lumenfol 3|Lmfd 3|Lmf 3|LF 3|LF3|LF|L");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (NXFAudioProcessor, HasOneStereoInputAndOneStereoOutputBus)
{
    NXFAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
}

TEST (NXFAudioProcessor, CreatesTheThirtyThreeParametersInIndexOrderAtTheirDefaults)
{
    NXFAudioProcessor processor;
    const auto& hostParameters = processor.getParameters();
    ASSERT_EQ (hostParameters.size(), 33);
    for (int i = 0; i < 33; ++i)
    {
        SCOPED_TRACE (i);
        auto& parameter = processor.getParameter (i);
        // The typed lookup and JUCE's own list must give the same object, or host automation would
        // move a different parameter from the one the product reads.
        EXPECT_EQ (hostParameters[i], &parameter);
        // The ID is the bare index, such as "9", while the saved state names the same parameter
        // "_9".
        EXPECT_EQ (parameter.getParameterID(), juce::String (i));
        EXPECT_EQ (parameter.plainValue.load(), kParameterDescriptors[static_cast<unsigned> (i)].defaultValue);
    }
    // 33 is the first index past the end. Both bad indices must throw instead of reading outside
    // the array.
    EXPECT_THROW (processor.getParameter (33), std::out_of_range);
    EXPECT_THROW (processor.getParameter (-1), std::out_of_range);
}

TEST (NXFAudioProcessor, LinksPanAndTiltParametersAsTheTableSays)
{
    NXFAudioProcessor processor;
    // Gathers only the target indices. A set is used so that the order in which the links were
    // made does not matter.
    const auto linksOf = [&processor] (int index) {
        std::set<unsigned> targets;
        for (const auto& [linkIndex, partner] : processor.getParameter (index).links)
            targets.insert (linkIndex);
        return targets;
    };
    // There are two kinds of link. A switch decides whether its followers are tied at all, and a
    // value source supplies the value they take.
    EXPECT_EQ (processor.getParameter (advancedPanLink).linkKind, NXFMetaParameter::linkSwitch);
    EXPECT_EQ (processor.getParameter (advancedTiltLink).linkKind, NXFMetaParameter::linkSwitch);
    for (const int source : { midPan, midTiltRangeLow, midTiltRangeHigh, midTiltLoudnessMode })
        EXPECT_EQ (processor.getParameter (source).linkKind, NXFMetaParameter::valueSource) << source;

    EXPECT_EQ (linksOf (advancedPanLink), (std::set<unsigned> { sidePan }));
    EXPECT_EQ (linksOf (midPan), (std::set<unsigned> { sidePan }));
    // One switch governs all three tilt followers, while each mid parameter feeds just its own
    // side counterpart.
    EXPECT_EQ (linksOf (advancedTiltLink), (std::set<unsigned> { sideTiltRangeLow, sideTiltRangeHigh, sideTiltLoudnessMode }));
    EXPECT_EQ (linksOf (midTiltRangeLow), (std::set<unsigned> { sideTiltRangeLow }));
    EXPECT_EQ (linksOf (midTiltRangeHigh), (std::set<unsigned> { sideTiltRangeHigh }));
    EXPECT_EQ (linksOf (midTiltLoudnessMode), (std::set<unsigned> { sideTiltLoudnessMode }));

    // Followers take values of their own exactly while their switch is off.
    for (const auto& [follower, linkSwitch] : { std::pair { sidePan, advancedPanLink }, std::pair { sideTiltRangeLow, advancedTiltLink },
                                                std::pair { sideTiltRangeHigh, advancedTiltLink },
                                                std::pair { sideTiltLoudnessMode, advancedTiltLink } })
        EXPECT_EQ (processor.getParameter (follower).enabledByLink.load(), processor.getParameter (linkSwitch).getValue() == 0.0f)
            << follower;
}

TEST (NXFAudioProcessor, AcceptsStereoInAndOutOnly)
{
    NXFAudioProcessor processor;
    using Set = juce::AudioChannelSet;
    const auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        // A disabled input is left out of the list altogether, so the last case below asks about a
        // layout with no input bus, not one with a silent bus.
        if (! in.isDisabled())
            l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
    // Two discrete channels are refused although their number is right: the speaker arrangement
    // has to be stereo, not just two channels wide.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::discreteChannels (2), Set::discreteChannels (2))));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout (Set::disabled(), Set::stereo())));
}

TEST (ChannelLayouts, NumbersAndSetsConvertBothWays)
{
    using Set = juce::AudioChannelSet;
    // All 25 numbers must come back unchanged, which also proves that no two of them share a
    // channel set.
    for (int layout = 0; layout <= 24; ++layout)
        EXPECT_EQ (ChannelLayouts::layoutForChannelSet (ChannelLayouts::channelSetForLayout (layout)), layout);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::mono()), 0);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::stereo()), 1);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::create9point1point6()), 24);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::create7point1point4()), 19);
    // Sets outside the table give -1, even when a listed set has the same number of channels, as
    // with two discrete channels and stereo.
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::disabled()), -1);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::discreteChannels (2)), -1);
    EXPECT_EQ (ChannelLayouts::layoutForChannelSet (Set::ambisonic (1)), -1);
    // The numbers just outside 0 to 24 give a disabled set, which in turn converts to -1.
    EXPECT_TRUE (ChannelLayouts::channelSetForLayout (-1).isDisabled());
    EXPECT_TRUE (ChannelLayouts::channelSetForLayout (25).isDisabled());

    EXPECT_EQ (ChannelLayouts::speakerCodesOf (Set::create7point1point2()), (std::vector<int> { 1, 2, 3, 4, 10, 11, 20, 21, 24, 25 }));
    // The expected codes are not ascending, so the result must keep its channel order and not be
    // sorted.
    EXPECT_EQ (ChannelLayouts::speakerCodesOf (Set::ambisonic (1)), (std::vector<int> { 26, 28, 29, 27 }));
}

//==============================================================================
TEST (NXFAudioProcessorState, ANewInstanceSavesItsValuesAndPluginState)
{
    NXFAudioProcessor processor;
    const auto document = documentOf (processor);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "MYPLUGINSETTINGS");
    // Exactly one attribute for each parameter, and nothing else on the root. Everything that is
    // not a parameter value belongs in the child element.
    ASSERT_EQ (document->getNumAttributes(), 33);
    for (int i = 0; i < 33; ++i)
    {
        // An XML name cannot begin with a digit, hence the underscore before the index.
        EXPECT_EQ (document->getAttributeName (i), "_" + juce::String (i));
        // The value passes through decimal text, so the text needs enough digits for the float to
        // come back exactly equal.
        EXPECT_EQ (static_cast<float> (document->getDoubleAttribute ("_" + juce::String (i))), processor.getParameter (i).getValue());
    }
    EXPECT_FALSE (document->hasAttribute ("0"));
    ASSERT_EQ (document->getNumChildElements(), 1);
    const auto* pluginState = document->getChildElement (0);
    EXPECT_EQ (pluginState->getTagName(), "PluginState");
    EXPECT_EQ (pluginState->getAttributeName (0), "LastPresetRecorded");
    EXPECT_EQ (pluginState->getStringAttribute ("LastPresetRecorded"), "");
    // A new instance records this version. A restored state that carries none gets a different
    // one, as a later test shows.
    EXPECT_EQ (pluginState->getStringAttribute ("InstantiationVersion"), "3.15.0");
    EXPECT_TRUE (pluginState->hasAttribute ("ParameterLockStates"));

    // JUCE's binary wrapper: magic number, text size, text, a zero byte.
    const juce::MemoryBlock bytes = stateOf (processor);
    const auto* raw = static_cast<const unsigned char*> (bytes.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw), 0x21324356u);
    // The second integer holds the text size alone. The nine other bytes are four of magic number,
    // four of size and one closing zero, so 100 bytes of text make a block of 109.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (raw + 4) + 9, bytes.getSize());
    EXPECT_EQ (raw[bytes.getSize() - 1], 0);
}

TEST (NXFAudioProcessorState, RoundTripsByteForByteIntoANewInstance)
{
    NXFAudioProcessor first;
    // Parameters, MIDI map and preset are all moved off their initial state, so a part that the
    // restore skipped would show up as a difference.
    first.getParameter (stereoWidth).setValueNotifyingHost (0.75f);
    first.getParameter (midGain).setValueNotifyingHost (0.3f);
    first.getParameter (stereoWidthMode).setValueNotifyingHost (0.6f);
    first.getPluginState().setMidiMap ({ { { MidiMessageType::controlChange, 7 }, 3 } });
    first.getPluginState().setLastPresetRecorded ("5f0c8a3e-2d7b-4c19-9e64-b1a07d3f28c5");
    const juce::MemoryBlock saved = stateOf (first);

    NXFAudioProcessor second;
    restore (second, saved);
    EXPECT_EQ (valuesOf (second), valuesOf (first));
    // Equal bytes cover what the values cannot show: the MIDI map, the recorded preset and the
    // order in which attributes are written.
    EXPECT_EQ (stateOf (second), saved);
    EXPECT_EQ (second.getPluginState().getMidiMap(), first.getPluginState().getMidiMap());
}

TEST (NXFAudioProcessorState, RestoringOnlyStereoWidthLeavesTheOthers)
{
    NXFAudioProcessor processor;
    processor.getParameter (midGain).setValueNotifyingHost (0.4f);
    // Taken after midGain has moved, so a restore that reset absent parameters to their defaults
    // would fail here.
    const std::vector<float> before = valuesOf (processor);

    juce::XmlElement document ("MYPLUGINSETTINGS");
    // "_9" is stereoWidth. The stored number is normalised: 0.75 becomes a plain width of 150.
    document.setAttribute ("_9", 0.75);
    restore (processor, bytesOf (document));

    EXPECT_FLOAT_EQ (processor.getParameter (stereoWidth).plainValue.load(), 150.0f);
    const std::vector<float> after = valuesOf (processor);
    for (int i = 0; i < 33; ++i)
    {
        if (i != stereoWidth)
        {
            EXPECT_EQ (after[static_cast<std::size_t> (i)], before[static_cast<std::size_t> (i)]) << i;
        }
    }
}

TEST (NXFAudioProcessorState, AnnouncesEveryParameterOnRestore)
{
    struct Listener : juce::AudioProcessorListener
    {
        // A set ignores repeats, so 33 entries mean that 33 different indices were announced,
        // however often each one was.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { indices.insert (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::set<int> indices;
    } listener;

    NXFAudioProcessor processor;
    processor.addListener (&listener);
    juce::XmlElement document ("MYPLUGINSETTINGS");
    // Only midSolo is in the document, yet the host must hear about all 33 parameters, including
    // those whose values did not move.
    document.setAttribute ("_3", 1.0);
    restore (processor, bytesOf (document));
    processor.removeListener (&listener);
    EXPECT_EQ (listener.indices.size(), 33u);
    EXPECT_EQ (processor.getParameter (midSolo).plainValue.load(), 1.0f);
}

TEST (NXFAudioProcessorState, BadValuesKeepTheCurrentOnesOrAreLimited)
{
    NXFAudioProcessor processor;
    const float widthBefore = processor.getParameter (stereoWidth).getValue();
    juce::XmlElement document ("MYPLUGINSETTINGS");
    // Three kinds of bad value follow. NaN leaves the current value alone, 7.5 is limited to the
    // normalised maximum of 1, and text without a number reads as 0.
    document.setAttribute ("_9", "nan");
    document.setAttribute ("_1", "7.5");
    document.setAttribute ("_2", "not a number");
    restore (processor, bytesOf (document));
    EXPECT_EQ (processor.getParameter (stereoWidth).getValue(), widthBefore);
    EXPECT_EQ (processor.getParameter (midGain).getValue(), 1.0f);
    EXPECT_EQ (processor.getParameter (midTiltGain).getValue(), 0.0f); // read as JUCE reads numbers: 0
}

TEST (NXFAudioProcessorState, IgnoresDataThatIsNotAState)
{
    NXFAudioProcessor processor;
    // Moved off its default so that a restore which reset the processor, instead of ignoring the
    // data, would change the saved bytes.
    processor.getParameter (stereoWidth).setValueNotifyingHost (0.2f);
    const juce::MemoryBlock before = stateOf (processor);

    // Eight zero bytes have room for the wrapper's two integers but hold no text.
    juce::MemoryBlock tooShort (8, true);
    juce::MemoryBlock wrongMagic = before;
    // Damages only the magic number and leaves the document behind it intact, so it must be the
    // wrapper check that refuses the block.
    static_cast<char*> (wrongMagic.getData())[0] ^= 0x55;
    // Correctly wrapped and well-formed, with a value that would move stereoWidth if read. Only
    // the root's tag name is wrong.
    juce::XmlElement pluginStateRoot ("PluginState");
    pluginStateRoot.setAttribute ("_9", 1.0);

    for (const juce::MemoryBlock& data : { tooShort, wrongMagic, bytesOf (pluginStateRoot), juce::MemoryBlock() })
    {
        restore (processor, data);
        EXPECT_EQ (stateOf (processor), before);
    }
    // A null pointer with a size above zero: the size alone must not lead to a read.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (stateOf (processor), before);
}

TEST (NXFAudioProcessorState, APluginStateWithTextBeforeAnElementSavesAndRestores)
{
    // A state from elsewhere whose plug-in state mixes text and elements: JUCE's
    // one-line writer crashes on it, so the save must still work and read back
    // as the same tree.
    const char* texts[] = {
        R"(<MYPLUGINSETTINGS _9="0.25"><PluginState LastPresetRecorded="x">note<Extra><Inner a="1"/></Extra></PluginState></MYPLUGINSETTINGS>)",
        R"(<MYPLUGINSETTINGS><PluginState>a<B/>b<C first="a long attribute value, longer than a line" second="and another"/></PluginState></MYPLUGINSETTINGS>)",
    };
    for (const char* text : texts)
    {
        // The wrapper is written by hand around raw text, so the document reaches the processor
        // without first passing through a JUCE XML writer.
        juce::MemoryBlock bytes;
        {
            // The stream allocates more than it writes and trims the block when it is destroyed.
            // The inner scope therefore has to end before the bytes are restored.
            juce::MemoryOutputStream out (bytes, false);
            out.writeInt (0x21324356);
            out.writeInt (static_cast<int> (std::strlen (text)));
            out.write (text, std::strlen (text));
            out.writeByte (0);
        }
        NXFAudioProcessor first;
        restore (first, bytes);
        const juce::MemoryBlock saved = stateOf (first);
        const auto document = documentOf (first);
        ASSERT_NE (document, nullptr) << text;
        const auto* pluginState = document->getChildByName ("PluginState");
        ASSERT_NE (pluginState, nullptr);
        // The false makes the order of attributes count as well, so this is a strict comparison
        // with the tree held in memory.
        EXPECT_TRUE (pluginState->isEquivalentTo (&first.getPluginState().getElement(), false)) << text;

        NXFAudioProcessor second;
        restore (second, saved);
        // A second save of the restored state must give the same bytes, so the way mixed content
        // is written is stable and does not grow with each save.
        EXPECT_EQ (stateOf (second), saved) << text;
        EXPECT_EQ (valuesOf (second), valuesOf (first));
    }
}

TEST (NXFAudioProcessorState, PluginStateWithoutVersionBecomesTheOldVersion)
{
    NXFAudioProcessor processor;
    juce::XmlElement document ("MYPLUGINSETTINGS");
    document.createNewChildElement ("PluginState")->setAttribute ("LastPresetRecorded", "x");
    restore (processor, bytesOf (document));
    const auto saved = documentOf (processor);
    // A missing version is filled in with 3.6.4, not with the 3.15.0 of a new instance, so that an
    // old state stays recognisable as old. Attributes that were present are kept.
    EXPECT_EQ (saved->getChildByName ("PluginState")->getStringAttribute ("InstantiationVersion"), "3.6.4");
    EXPECT_EQ (saved->getChildByName ("PluginState")->getStringAttribute ("LastPresetRecorded"), "x");
}

TEST (NXFAudioProcessorState, RestoredMidiMapReachesTheAudioSideOnce)
{
    NXFAudioProcessor source;
    const MidiMapping mapping { { { MidiMessageType::note, 60 }, 14 } };
    source.getPluginState().setMidiMap (mapping);
    const juce::MemoryBlock saved = stateOf (source);

    NXFAudioProcessor processor;
    MidiMapChangeTally counter;
    processor.midiMapChanged.connect (&MidiMapChangeTally::onChanged, &counter);
    restore (processor, saved);
    // One restore gives one announcement. The mapping is stored at once, but the audio side's copy
    // still waits in the queue.
    EXPECT_EQ (counter.count, 1);
    EXPECT_TRUE (processor.audioMidiMap.empty()); // installed at the next block

    // Draining by hand stands in for the next audio block. Exactly one queued call may run, and it
    // installs the mapping in audioMidiMap.
    EXPECT_EQ (processor.toAudioFifo.drain (&processor).numCalled, 1);
    EXPECT_EQ (processor.audioMidiMap.toMapping(), mapping);

    // Without a PluginState child the stored mapping stays and nobody is told.
    juce::XmlElement valuesOnly ("MYPLUGINSETTINGS");
    valuesOnly.setAttribute ("_9", 0.5);
    restore (processor, bytesOf (valuesOnly));
    EXPECT_EQ (counter.count, 1);
    EXPECT_EQ (processor.getPluginState().getMidiMap(), mapping);
}

TEST (NXFAudioProcessor, AGestureOnItsParametersBecomesAnUndoStep)
{
    NXFAudioProcessor processor;
    juce::NXFAudioParameter& width = processor.getParameter (stereoWidth);
    {
        // The gesture ends with this scope, and only then does the step exist. Calling undo inside
        // the scope would find nothing to take back.
        const ScopedParameterGesture drag (&width, juce::NXFAudioParameter::pointerGesture);
        width.setValueNotifyingHost (0.75f);
    }
    EXPECT_EQ (width.plainValue.load(), 150.0f);
    ASSERT_TRUE (processor.getUndoManager().undo());
    EXPECT_EQ (width.plainValue.load(), 100.0f);
    // One undo must use up the history: the gesture and the value change inside it form a single
    // step.
    EXPECT_FALSE (processor.getUndoManager().canUndo());
}
