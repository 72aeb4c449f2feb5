// Loads the built VST3 and LV2 plug-ins with JUCE's hosting classes, as a host
// would, and checks what a host sees: identity, layouts, preparation, audio,
// saved state and bypass.

#include "tests/plugin/PluginHostEnvironment.h"
#include "tests/support/SmallStackThread.h"
#include "tools/host-check/HostedPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#ifndef LUMENFOLD_VST3_BUNDLE
 #error "LUMENFOLD_VST3_BUNDLE: the built VST3 bundle"
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int stereoWidthIndex = 9; // "_9" in the state

using HostedPlugin::Format;

[[maybe_unused]] const auto* const hostTestEnvironment = ::testing::AddGlobalTestEnvironment (new PluginHostEnvironment);

/** Makes plug-in instances of one format from the built files. */
class PluginLoader
{
public:
    explicit PluginLoader (Format formatToUse)
        : loader (formatToUse, formatToUse == Format::vst3 ? LUMENFOLD_VST3_BUNDLE : LUMENFOLD_LV2_FOLDER), format (formatToUse)
    {
    }

    const juce::PluginDescription* description() const { return loader.description(); }

    std::unique_ptr<juce::AudioPluginInstance> create()
    {
        juce::String error;
        auto instance = loader.create (sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

private:
    HostedPlugin::Loader loader;

public:
    const Format format;
};

/** A stereo test signal whose channels differ: 440 Hz left, 660 Hz right. */
void fillSignal (juce::AudioBuffer<float>& buffer, int startSample)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = (startSample + i) / sampleRate;
        buffer.setSample (0, i, static_cast<float> (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)));
        buffer.setSample (1, i, static_cast<float> (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 660.0 * t)));
    }
}

/** The plug-in's own state bytes inside the host's state of the format (the
    VST3 host keeps them base64-coded in "IComponent", the LV2 host as a base64
    literal of its state text). */
juce::MemoryBlock pluginBytesIn (Format format, const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock bytes;
    if (format == Format::vst3)
    {
        if (const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize())))
            if (const auto* component = head->getChildByName ("IComponent"))
                bytes.fromBase64Encoding (component->getAllSubText());
        return bytes;
    }
    const juce::String text = hostState.toString();
    const int start = text.indexOf ("\"") ;
    for (int quote = start; quote >= 0; quote = text.indexOf (quote + 1, "\""))
    {
        const int end = text.indexOf (quote + 1, "\"");
        if (end < 0)
            break;
        const juce::String literal = text.substring (quote + 1, end);
        if (literal.containsOnly ("0123456789.+/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") && literal.contains ("."))
        {
            juce::MemoryBlock candidate;
            if (candidate.fromBase64Encoding (literal) && candidate.getSize() > 8)
                return candidate;
        }
        quote = end;
    }
    return bytes;
}

/** The host's state of the format with the plug-in's bytes replaced. */
juce::MemoryBlock withPluginBytes (Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginBytes)
{
    if (format == Format::vst3)
    {
        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (pluginBytes.toBase64Encoding());
        juce::MemoryBlock result;
        juce::AudioProcessor::copyXmlToBinary (head, result);
        return result;
    }
    const juce::String text = hostState.toString().replace (pluginBytesIn (format, hostState).toBase64Encoding(),
                                                           pluginBytes.toBase64Encoding());
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

/** Hosts order the parameters their own way (JUCE's LV2 host sorts them and
    adds a bypass): look them up by name. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
{
    if (auto* parameter = HostedPlugin::parameterNamed (instance, name))
        return parameter;
    ADD_FAILURE() << "no parameter " << name;
    static juce::AudioParameterFloat missing (juce::ParameterID ("missing", 1), "missing", 0.0f, 1.0f, 0.0f);
    return &missing;
}

class PluginHost : public ::testing::TestWithParam<Format>
{
protected:
    PluginLoader loader { GetParam() };
};
} // namespace

TEST_P (PluginHost, FindsThePluginAndItsIdentity)
{
    const juce::PluginDescription* description = loader.description();
    ASSERT_NE (description, nullptr);
    EXPECT_EQ (description->name, "Lumenfold");
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);

    const auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "Lumenfold");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (instance->hasEditor());
    if (loader.format == Format::vst3) // one program, which a VST3 host does not list
    {
        EXPECT_LE (instance->getNumPrograms(), 1);
    }

    // The 33 parameters with their names (wrappers add a bypass, and JUCE's
    // VST3 wrapper parameters that carry MIDI controllers).
    EXPECT_GE (instance->getParameters().size(), 33);
    for (const char* name : { "Master On/Off", "Mid Gain", "Stereo Width", "Mono Below Freq", "Postprocess Output Gain" })
        parameterNamed (*instance, name);
    if (loader.format == Format::vst3) // the LV2 host shows numbers only
    {
        EXPECT_EQ (parameterNamed (*instance, "Stereo Width")->getText (0.75f, 100), "150 %");
    }

    instance->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    instance->releaseResources();
}

TEST_P (PluginHost, AcceptsStereoInAndOutOnly)
{
    const auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    using Set = juce::AudioChannelSet;
    const auto layout = [] (Set in, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layout (Set::create5point1(), Set::create5point1())));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_P (PluginHost, ProcessesAfterEveryPreparation)
{
    const auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    juce::MidiBuffer midi;

    // The same configuration twice, then another block size: the signal
    // passes through the default settings unchanged each time.
    for (const int block : { blockSize, blockSize, 256 })
    {
        SCOPED_TRACE (block);
        instance->prepareToPlay (sampleRate, block);
        juce::AudioBuffer<float> buffer (2, block);
        int position = 0;
        for (int b = 0; b < 20; ++b, position += block)
        {
            fillSignal (buffer, position);
            instance->processBlock (buffer, midi);
        }
        juce::AudioBuffer<float> dry (2, block);
        fillSignal (dry, position - block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < block; ++i)
                ASSERT_NEAR (buffer.getSample (ch, i), dry.getSample (ch, i), 1.0e-4f) << "channel " << ch << " sample " << i;
        instance->releaseResources();
    }
}

TEST_P (PluginHost, StateRoundTripsByteForByteAndRestoresStereoWidthAlone)
{
    auto first = loader.create();
    ASSERT_NE (first, nullptr);
    // A linear law: the same normalised value in either host (an LV2 host
    // scales its values linearly between the parameter's plain limits).
    parameterNamed (*first, "Mid Tilt Gain")->setValueNotifyingHost (0.3f);
    parameterNamed (*first, "Stereo Width Mode")->setValueNotifyingHost (0.6f);
    first->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    fillSignal (buffer, 0);
    first->processBlock (buffer, midi); // hands the parameter changes over
    const juce::MemoryBlock saved = stateOf (*first);

    const juce::MemoryBlock pluginBytes = pluginBytesIn (loader.format, saved);
    const auto document = juce::AudioProcessor::getXmlFromBinary (pluginBytes.getData(), static_cast<int> (pluginBytes.getSize()));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "MYPLUGINSETTINGS");
    EXPECT_NEAR (document->getDoubleAttribute ("_2"), 0.3, 1.0e-3); // at the parameter's resolution
    ASSERT_NE (document->getChildByName ("PluginState"), nullptr);

    auto second = loader.create();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (pluginBytesIn (loader.format, stateOf (*second)), pluginBytes);
    EXPECT_EQ (stateOf (*second), saved);

    // A state that holds only Stereo Width.
    juce::XmlElement onlyWidth ("MYPLUGINSETTINGS");
    onlyWidth.setAttribute ("_9", 0.75);
    juce::MemoryBlock onlyWidthBytes;
    juce::AudioProcessor::copyXmlToBinary (onlyWidth, onlyWidthBytes);
    const juce::MemoryBlock hostState = withPluginBytes (loader.format, saved, onlyWidthBytes);
    second->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

    const auto restored = juce::AudioProcessor::getXmlFromBinary (pluginBytesIn (loader.format, stateOf (*second)).getData(),
                                                                  static_cast<int> (pluginBytesIn (loader.format, stateOf (*second)).getSize()));
    ASSERT_NE (restored, nullptr);
    if (loader.format == Format::vst3) // the LV2 host's copies of the values wait for the plug-in's next report
    {
        EXPECT_NEAR (parameterNamed (*second, "Stereo Width")->getValue(), 0.75f, 1.0e-6f);
    }
    for (int i = 0; i < 33; ++i)
    {
        const juce::String name = "_" + juce::String (i);
        if (i == stereoWidthIndex)
            EXPECT_NEAR (restored->getDoubleAttribute (name), 0.75, 1.0e-6);
        else
            EXPECT_EQ (restored->getStringAttribute (name), document->getStringAttribute (name)) << name;
    }
}

// A state far larger than any the plug-in writes (megabytes of text keep
// JUCE's XML reader busy for many seconds) is refused before it is read: the
// instance keeps its settings.
TEST_P (PluginHost, RefusesAStateLargerThanAnyItWrites)
{
    auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    const juce::MemoryBlock saved = stateOf (*instance);

    juce::XmlElement document ("MYPLUGINSETTINGS");
    document.setAttribute ("_9", 0.75);
    document.createNewChildElement ("PluginState")->setAttribute ("Padding", juce::String::repeatedString ("0123456789", 100000));
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (document, bytes);
    const juce::MemoryBlock hostState = withPluginBytes (loader.format, saved, bytes);
    instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));

    EXPECT_EQ (stateOf (*instance), saved);
}

// A host restores a project on a worker thread with a small stack, and
// JUCE's XML reader recurses once per level: a state nested deeper than the
// plug-in writes is refused through the wrapper as through the processor, and
// the instance keeps its settings and plays on.
TEST_P (PluginHost, RefusesAStateNestedDeeperThanItWritesOnASmallStack)
{
    auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    parameterNamed (*instance, "Stereo Width")->setValueNotifyingHost (0.25f);
    const juce::MemoryBlock saved = stateOf (*instance);

    for (const int levels : { 100, 4000, 30000 })
    {
        SCOPED_TRACE (levels);
        std::string text = "<MYPLUGINSETTINGS _9=\"0.75\"><PluginState>";
        for (int level = 0; level < levels; ++level)
            text += "<a>";
        for (int level = 0; level < levels; ++level)
            text += "</a>";
        text += "</PluginState></MYPLUGINSETTINGS>";
        juce::MemoryOutputStream bytes;
        bytes.writeInt (0x21324356);
        bytes.writeInt (static_cast<int> (text.size()));
        bytes.write (text.data(), text.size());
        bytes.writeByte (0);
        const juce::MemoryBlock hostState = withPluginBytes (loader.format, saved, bytes.getMemoryBlock());
        // JUCE's hosting classes restore on the message thread: the small
        // thread stands in as the host's message thread for the call.
        runWithStackOf (512 * 1024, [&] {
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
            instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        });
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        EXPECT_EQ (stateOf (*instance), saved);
    }

    instance->prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    fillSignal (buffer, 0);
    instance->processBlock (buffer, midi);
    EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHost, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info) { return std::string (HostedPlugin::nameOf (info.param)); });

// The VST3 wrapper trusts the size field of its trailer: a damaged state
// (here one flipped bit, a cut end, damaged trailer bytes) must neither
// crash the plug-in nor lose the document before the trailer.
TEST (PluginHostVst3State, ADamagedTrailerNeitherCrashesNorLosesTheDocument)
{
    PluginLoader loader (Format::vst3);
    auto source = loader.create();
    ASSERT_NE (source, nullptr);
    parameterNamed (*source, "Stereo Width")->setValueNotifyingHost (0.75f);
    // The document, then the wrapper's trailer: eight zero bytes, a value
    // tree with the bypass switch, that tree's size in eight bytes, and
    // "JUCEPrivateData".
    const juce::MemoryBlock whole = pluginBytesIn (Format::vst3, stateOf (*source));
    const std::size_t documentLength = 8 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (whole.getData()) + 4) + 1;
    const std::size_t sizeField = whole.getSize() - 15 - 8;
    ASSERT_LT (documentLength + 8, sizeField);
    ASSERT_EQ (juce::String::fromUTF8 (static_cast<const char*> (whole.getData()) + whole.getSize() - 15, 15), "JUCEPrivateData");

    struct Damage
    {
        const char* what;
        std::function<void (juce::MemoryBlock&)> apply;
    };
    const auto flip = [] (std::size_t offset, int bit) {
        return [offset, bit] (juce::MemoryBlock& bytes) { bytes[offset] = static_cast<char> (bytes[offset] ^ (1 << bit)); };
    };
    const Damage damages[] {
        { "top bit of the size field", flip (sizeField + 7, 7) },
        { "a middle bit of the size field", flip (sizeField + 3, 2) },
        { "the size field one larger", flip (sizeField, 0) },
        { "the size field larger than the state", flip (sizeField + 1, 4) },
        { "a byte of the value tree", flip (documentLength + 8 + 3, 5) },
        { "the bypass value", flip (sizeField - 1, 0) },
        { "the zero bytes before the tree", flip (documentLength + 2, 6) },
        { "the end cut off", [] (juce::MemoryBlock& bytes) { bytes.setSize (bytes.getSize() - 3); } },
        { "the identifier's last letter", flip (whole.getSize() - 1, 1) },
        { "a trailer after a trailer", [&whole, documentLength] (juce::MemoryBlock& bytes) {
              bytes.append (static_cast<const char*> (whole.getData()) + documentLength, whole.getSize() - documentLength);
          } },
    };
    // An intact trailer is the wrapper's to read: it brings the bypass switch back.
    {
        auto bypassed = loader.create();
        ASSERT_NE (bypassed, nullptr);
        ASSERT_NE (bypassed->getBypassParameter(), nullptr);
        bypassed->getBypassParameter()->setValueNotifyingHost (1.0f);
        const juce::MemoryBlock state = stateOf (*bypassed);
        auto restored = loader.create();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);
    }

    for (const Damage& damage : damages)
    {
        SCOPED_TRACE (damage.what);
        auto instance = loader.create();
        ASSERT_NE (instance, nullptr);
        juce::MemoryBlock damaged = whole;
        damage.apply (damaged);
        const juce::MemoryBlock hostState = withPluginBytes (Format::vst3, {}, damaged);
        instance->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        EXPECT_NEAR (parameterNamed (*instance, "Stereo Width")->getValue(), 0.75f, 1.0e-6f);
    }
}

// Both formats give a host a bypass that reaches the plug-in's own bypassed
// block: the VST3 through its bypass parameter, the LV2 through its
// "enabled" port (lv2:enabled), which JUCE's LV2 host shows as a bypass
// parameter.
class PluginHostBypass : public ::testing::TestWithParam<Format>
{
protected:
    PluginLoader loader { GetParam() };
};

TEST_P (PluginHostBypass, BypassCrossfadesToTheDrySignal)
{
    const auto instance = loader.create();
    ASSERT_NE (instance, nullptr);
    ASSERT_NE (instance->getBypassParameter(), nullptr);
    parameterNamed (*instance, "Stereo Width")->setValueNotifyingHost (0.0f); // mono: left equals right
    instance->prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, blockSize);
    int position = 0;
    for (int b = 0; b < 20; ++b, position += blockSize)
    {
        fillSignal (buffer, position);
        instance->processBlock (buffer, midi);
    }
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (buffer.getSample (0, i), buffer.getSample (1, i), 1.0e-4f);

    // JUCE's LV2 host runs a bypassed block as the plug-in's bypass
    // parameter (its enabled port) says; the VST3 host says it itself.
    if (loader.format == Format::lv2)
        instance->getBypassParameter()->setValueNotifyingHost (1.0f);

    // 50 ms of fade: the first bypassed block starts near the processed
    // signal, moves towards the dry one, and after the fade only dry is left.
    juce::AudioBuffer<float> collected (2, blockSize * 10);
    for (int b = 0; b < 10; ++b, position += blockSize)
    {
        fillSignal (buffer, position);
        instance->processBlockBypassed (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            collected.copyFrom (ch, b * blockSize, buffer, ch, 0, blockSize);
    }
    juce::AudioBuffer<float> dry (2, blockSize * 10);
    fillSignal (dry, position - blockSize * 10);

    const auto differenceAt = [&] (int start, int length) {
        double sum = 0.0;
        for (int i = start; i < start + length; ++i)
            sum += std::abs (collected.getSample (0, i) - collected.getSample (1, i));
        return sum / length;
    };
    const auto dryDifferenceAt = [&] (int start, int length) {
        double sum = 0.0;
        for (int i = start; i < start + length; ++i)
            sum += std::abs (dry.getSample (0, i) - dry.getSample (1, i));
        return sum / length;
    };
    const int fadeSamples = static_cast<int> (0.05 * sampleRate);
    EXPECT_LT (differenceAt (0, 64), 0.1 * dryDifferenceAt (0, 64));                        // still processed
    const double halfway = differenceAt (fadeSamples / 2 - 32, 64) / dryDifferenceAt (fadeSamples / 2 - 32, 64);
    EXPECT_GT (halfway, 0.2);                                                               // on its way
    EXPECT_LT (halfway, 0.8);
    const int after = fadeSamples + 256;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = after; i < collected.getNumSamples(); ++i)
            ASSERT_NEAR (collected.getSample (ch, i), dry.getSample (ch, i), 1.0e-4f) << "channel " << ch << " sample " << i;

    // Master On/Off itself never moved.
    EXPECT_EQ (parameterNamed (*instance, "Master On/Off")->getValue(), 1.0f);
    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostBypass, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const ::testing::TestParamInfo<Format>& info) { return std::string (HostedPlugin::nameOf (info.param)); });

namespace
{
/** Whether the process has a file of the bundle folder mapped. */
bool bundleIsMapped (const char* bundleFolderName)
{
    const juce::StringArray maps = juce::StringArray::fromLines (juce::File ("/proc/self/maps").loadFileAsString());
    for (const auto& line : maps)
        if (line.contains (bundleFolderName))
            return true;
    return false;
}
} // namespace

// The LV2 host closes the plug-in's library with its last instance. The
// library lets itself be unloaded (it has no symbols that pin it), so a
// session that removes the plug-in and adds it again loads and initialises
// it afresh, and must find it working.
TEST (PluginHostUnload, TheLv2LibraryGoesWithItsLastInstanceAndWorksWhenLoadedAgain)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        {
            PluginLoader loader (Format::lv2);
            const auto instance = loader.create();
            ASSERT_NE (instance, nullptr);
            EXPECT_TRUE (bundleIsMapped ("Lumenfold.lv2/"));
            instance->prepareToPlay (sampleRate, blockSize);
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int b = 0; b < 20; ++b)
            {
                fillSignal (buffer, b * blockSize);
                instance->processBlock (buffer, midi);
            }
            juce::AudioBuffer<float> dry (2, blockSize);
            fillSignal (dry, 19 * blockSize);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_NEAR (buffer.getSample (ch, i), dry.getSample (ch, i), 1.0e-4f) << "channel " << ch << " sample " << i;
        }
        EXPECT_FALSE (bundleIsMapped ("Lumenfold.lv2/"));
    }
}
