// lumenfold-audio-thread-probe: runs the built plug-in in a small host the way
// a session does and reports what its audio thread waited for.
//
//   LD_PRELOAD=<build>/tools/liblumenfold_audio_thread_probe.so
//   lumenfold-audio-thread-probe [--vst3 <bundle> | --lv2 <folder>] [--seconds 150]
//       [--block 256] [--no-editor] [--no-midi] [--no-automation] [--no-state]
//
// The host loads the plug-in through JUCE's hosting classes at 48 kHz and
// gives it a MIDI mapping (controllers 1 and 2 onto Stereo Width and Mid Gain,
// through a saved state, as a session restores one). Its audio thread then
// runs blocks at the pace of a sound card, each with controller messages for
// the mapped parameters, while the message thread automates the parameters,
// saves and restores the state every two seconds and, where a display
// exists, shows the plug-in's editor.
//
// The preloaded probe library records every allocation, lock and wait on the
// audio thread with its call stack; the report ends with the longest wait.
// Without the library the host still runs and reports block times.

#include "product/ParameterIndex.h"
#include "tools/common/BareXServer.h"
#include "tools/host-check/HostedPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** The probe library's entry points, when it is preloaded. */
struct Probe
{
    using Mark = void (*) (int);
    using Totals = void (*) (int, long*, long*, long*, long*);
    using Report = void (*) (FILE*);
    using Module = void (*) (const char*);

    Module setPluginModule = reinterpret_cast<Module> (dlsym (RTLD_DEFAULT, "lumenfold_probe_set_plugin_module"));
    Mark mark = reinterpret_cast<Mark> (dlsym (RTLD_DEFAULT, "lumenfold_probe_mark_audio_thread"));
    Totals totals = reinterpret_cast<Totals> (dlsym (RTLD_DEFAULT, "lumenfold_probe_totals"));
    Report report = reinterpret_cast<Report> (dlsym (RTLD_DEFAULT, "lumenfold_probe_report"));

    bool present() const noexcept { return setPluginModule != nullptr && mark != nullptr && totals != nullptr && report != nullptr; }
};

struct Options
{
    HostedPlugin::Format format = HostedPlugin::Format::vst3;
    juce::String location;
    double seconds = 150.0;
    int blockSize = 256;
    bool editor = true;
    bool midi = true;
    bool automation = true;
    bool stateLoads = true;
};

/** The controllers the host sends and the parameters they are mapped to. */
constexpr int widthController = 1;
constexpr int gainController = 2;
constexpr const char* midiMapJson = "[[[1,1],9],[[1,2],1]]";

/** Our state's XML inside the plug-in's own state bytes: JUCE's binary
    wrapping ("VC2!", length, text, NUL), then whatever the wrapper appended. */
bool withMidiMap (juce::MemoryBlock& pluginState)
{
    const auto size = static_cast<int> (pluginState.getSize());
    const auto* bytes = static_cast<const char*> (pluginState.getData());
    if (size < 9 || juce::ByteOrder::littleEndianInt (bytes) != 0x21324356)
        return false;
    const int textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (textLength < 0 || 8 + textLength + 1 > size)
        return false;
    const auto document = juce::AudioProcessor::getXmlFromBinary (bytes, 8 + textLength + 1);
    if (document == nullptr)
        return false;
    auto* pluginPart = document->getChildByName ("PluginState");
    if (pluginPart == nullptr)
        return false;
    pluginPart->setAttribute ("MidiMap", midiMapJson);

    juce::MemoryBlock rewritten;
    juce::AudioProcessor::copyXmlToBinary (*document, rewritten);
    rewritten.append (bytes + 8 + textLength + 1, static_cast<size_t> (size - (8 + textLength + 1)));
    pluginState = std::move (rewritten);
    return true;
}

/** The host's saved state with the MIDI mapping put into the plug-in's part:
    base64 in an "IComponent" element (JUCE's VST3 host) or in the plug-in's
    state property of a Turtle document (JUCE's LV2 host). */
bool mapControllers (juce::AudioPluginInstance& instance, HostedPlugin::Format format)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);

    if (format == HostedPlugin::Format::vst3)
    {
        auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
        auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
        if (component == nullptr)
            return false;
        juce::MemoryBlock pluginState;
        if (! pluginState.fromBase64Encoding (component->getAllSubText()) || ! withMidiMap (pluginState))
            return false;
        component->deleteAllChildElements();
        component->addTextElement (pluginState.toBase64Encoding());
        juce::MemoryBlock rewritten;
        juce::AudioProcessor::copyXmlToBinary (*head, rewritten);
        instance.setStateInformation (rewritten.getData(), static_cast<int> (rewritten.getSize()));
        return true;
    }

    // JUCE's base64 text ("<size>.<characters>") is the one quoted literal of
    // the document that starts with digits and a dot.
    const juce::String turtle = hostState.toString();
    for (int start = turtle.indexOfChar ('"'); start >= 0; start = turtle.indexOfChar (start + 1, '"'))
    {
        const int end = turtle.indexOfChar (start + 1, '"');
        if (end < 0)
            break;
        const juce::String literal = turtle.substring (start + 1, end);
        const int dot = literal.indexOfChar ('.');
        if (dot > 0 && literal.substring (0, dot).containsOnly ("0123456789"))
        {
            juce::MemoryBlock pluginState;
            if (! pluginState.fromBase64Encoding (literal) || ! withMidiMap (pluginState))
                return false;
            const juce::String rewritten = turtle.substring (0, start + 1) + pluginState.toBase64Encoding() + turtle.substring (end);
            instance.setStateInformation (rewritten.toRawUTF8(), static_cast<int> (rewritten.getNumBytesAsUTF8()));
            return true;
        }
        start = end;
    }
    return false;
}

/** What the audio thread saw. */
struct AudioRun
{
    long numBlocks = 0;
    long numLateBlocks = 0;      // took longer than the block lasts
    long numBlocksWithLocks = 0; // took a lock or waited
    long numBlocksAllocating = 0;
    double longestBlockMs = 0.0;
};

void runAudio (juce::AudioPluginInstance& instance, const Options& options, const Probe& probe, const std::atomic<bool>& stop, AudioRun& run)
{
    juce::AudioBuffer<float> buffer (2, options.blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    const auto period = std::chrono::duration<double> (options.blockSize / sampleRate);
    auto due = std::chrono::steady_clock::now();
    long frame = 0;

    while (! stop.load())
    {
        for (int i = 0; i < options.blockSize; ++i, ++frame)
        {
            buffer.setSample (0, i, 0.4f * std::sin (0.013f * static_cast<float> (frame % 100000)));
            buffer.setSample (1, i, 0.2f * std::sin (0.021f * static_cast<float> (frame % 100000)));
        }
        midi.clear();
        if (options.midi)
        {
            const long block = run.numBlocks;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, widthController, static_cast<int> (block % 128)), 0);
            if (block % 4 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, gainController, static_cast<int> ((block / 4) % 128)),
                               options.blockSize / 2);
        }

        // Only the plug-in's calls count here; the report shows the host's too.
        long allocationsBefore = 0, locksBefore = 0, waitsBefore = 0, longest = 0;
        if (probe.present())
            probe.totals (1, &allocationsBefore, &locksBefore, &waitsBefore, &longest);
        // Only the host's call into the plug-in is watched, not its pacing.
        if (probe.present())
            probe.mark (1);
        const auto start = std::chrono::steady_clock::now();
        instance.processBlock (buffer, midi);
        const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        if (probe.present())
        {
            probe.mark (0);
            long allocations = 0, locks = 0, waits = 0;
            probe.totals (1, &allocations, &locks, &waits, &longest);
            run.numBlocksWithLocks += (locks + waits > locksBefore + waitsBefore) ? 1 : 0;
            run.numBlocksAllocating += allocations > allocationsBefore ? 1 : 0;
        }

        ++run.numBlocks;
        run.longestBlockMs = std::max (run.longestBlockMs, ms);
        if (ms > options.blockSize / sampleRate * 1000.0)
            ++run.numLateBlocks;

        due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (period);
        const auto now = std::chrono::steady_clock::now();
        if (due < now)
            due = now; // a late block does not make the next ones hurry
        std::this_thread::sleep_until (due);
    }
}

/** The host's message-thread side: automation of every parameter but the
    master switch (the mapped ones too, as an automation lane and a
    controller may both move one), and a save and restore every two seconds. */
class SessionDriver : private juce::Timer
{
public:
    SessionDriver (juce::AudioPluginInstance& instanceToDrive, const Options& optionsToUse)
        : instance (instanceToDrive), options (optionsToUse)
    {
        for (auto* parameter : instance.getParameters())
        {
            const juce::String name = parameter->getName (100);
            if (parameter->isAutomatable() && name != "Bypass" && name != "Master On/Off" && automated.size() < static_cast<std::size_t> (numParameters))
                automated.push_back (parameter);
        }
        startTimer (10);
    }

    ~SessionDriver() override { stopTimer(); }

    long numAutomationSteps = 0;
    long numStateLoads = 0;

private:
    void timerCallback() override
    {
        ++ticks;
        if (options.automation && ! automated.empty())
        {
            auto* parameter = automated[random() % automated.size()];
            parameter->setValueNotifyingHost (static_cast<float> (random() % 1001) / 1000.0f);
            ++numAutomationSteps;
        }
        if (options.stateLoads && ticks % 200 == 0)
        {
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            ++numStateLoads;
        }
    }

    juce::AudioPluginInstance& instance;
    const Options& options;
    std::vector<juce::AudioProcessorParameter*> automated;
    std::mt19937 random { 73 };
    long ticks = 0;
};

bool parseOptions (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        const bool hasValue = i + 1 < argc;
        if (argument == "--vst3" && hasValue)
        {
            options.format = HostedPlugin::Format::vst3;
            options.location = argv[++i];
        }
        else if (argument == "--lv2" && hasValue)
        {
            options.format = HostedPlugin::Format::lv2;
            options.location = argv[++i];
        }
        else if (argument == "--seconds" && hasValue)
            options.seconds = juce::String (argv[++i]).getDoubleValue();
        else if (argument == "--block" && hasValue)
            options.blockSize = juce::String (argv[++i]).getIntValue();
        else if (argument == "--no-editor")
            options.editor = false;
        else if (argument == "--no-midi")
            options.midi = false;
        else if (argument == "--no-automation")
            options.automation = false;
        else if (argument == "--no-state")
            options.stateLoads = false;
        else
            return false;
    }
    if (options.location.isEmpty())
    {
        const juce::String home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
        options.location = options.format == HostedPlugin::Format::vst3 ? home + "/.vst3/Lumenfold.vst3" : home + "/.lv2";
    }
    return options.seconds > 0.0 && options.blockSize > 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parseOptions (argc, argv, options))
    {
        std::fprintf (stderr, "usage: %s [--vst3 <bundle> | --lv2 <folder>] [--seconds s] [--block n] "
                              "[--no-editor] [--no-midi] [--no-automation] [--no-state]\n", argv[0]);
        return 2;
    }
    const Probe probe;
    if (! probe.present())
        std::fprintf (stderr, "the probe library is not preloaded: only block times are reported\n");

    // A bare X server (Xvfb) lacks the atoms a window manager would have made.
    const bool hasDisplay = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty();
    if (options.editor && hasDisplay)
        createWindowManagerAtoms();
    const juce::ScopedJuceInitialiser_GUI juce;
    HostedPlugin::Loader loader (options.format, options.location);
    juce::String error;
    auto instance = loader.create (sampleRate, options.blockSize, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "%s: %s\n", HostedPlugin::nameOf (options.format), error.toRawUTF8());
        return 1;
    }
    if (probe.present())
        probe.setPluginModule (options.format == HostedPlugin::Format::vst3 ? "Lumenfold.so" : "libLumenfold.so");
    instance->enableAllBuses();
    instance->prepareToPlay (sampleRate, options.blockSize);
    if (options.midi && ! mapControllers (*instance, options.format))
    {
        std::fprintf (stderr, "the MIDI mapping could not be put into the plug-in's state\n");
        return 1;
    }

    // The host's window holds the editor it asked for (and owns).
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<juce::Component> window;
    if (options.editor && hasDisplay)
    {
        editor.reset (instance->createEditorIfNeeded());
        if (editor != nullptr)
        {
            window = std::make_unique<juce::Component>();
            window->setSize (editor->getWidth(), editor->getHeight());
            window->addAndMakeVisible (editor.get());
            window->addToDesktop (0);
            window->setVisible (true);
        }
    }

    AudioRun run;
    std::atomic<bool> stop { false };
    SessionDriver driver (*instance, options);
    std::thread audio ([&] { runAudio (*instance, options, probe, stop, run); });
    juce::Timer::callAfterDelay (static_cast<int> (options.seconds * 1000.0), [&] {
        stop = true;
        juce::MessageManager::getInstance()->stopDispatchLoop();
    });
    juce::MessageManager::getInstance()->runDispatchLoop();
    audio.join();

    std::printf ("%s, %d-sample blocks at 48 kHz, %.0f s%s%s%s%s\n", HostedPlugin::nameOf (options.format), options.blockSize,
                 options.seconds, options.midi ? ", MIDI mapped" : "", options.automation ? ", automation" : "",
                 options.stateLoads ? ", state loads" : "", window != nullptr ? ", editor open" : "");
    std::printf ("%ld blocks, %ld late, longest block %.3f ms; %ld automation steps, %ld state loads\n", run.numBlocks,
                 run.numLateBlocks, run.longestBlockMs, driver.numAutomationSteps, driver.numStateLoads);
    if (probe.present())
    {
        std::printf ("%ld blocks took a lock or waited in the plug-in, %ld allocated or freed there\n", run.numBlocksWithLocks,
                     run.numBlocksAllocating);
        std::fflush (stdout);
        probe.report (stdout);
    }

    if (window != nullptr)
        window->removeChildComponent (editor.get());
    editor.reset();
    window.reset();
    instance->releaseResources();
    instance.reset();
    return 0;
}
