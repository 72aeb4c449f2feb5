/*
 * Turns a parsed command line into one rendered file, and failures into messages and exit
 * statuses. runDspRender answers help and listing requests at once, settles the kernel class, then
 * calls render, which pulls blocks from the source, passes them through the DSP host and appends
 * the results to the sink until the source delivers nothing. The output takes its place only at
 * the commit after the last block. Findings about the input are printed last, because the source
 * learns of an early end or non-finite samples only while it is being read.
 */
#include "DspRender.h"

#include "AudioFileSink.h"
#include "AudioFileSource.h"
#include "InputReport.h"
#include "RenderOptions.h"
#include "RenderProgress.h"

#include "dsp/TWK0047Parameters.h"
#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKPublicDSP.h"
#include "product/ParameterTable.h"
#include "vector/TWKKernelSelection.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace
{
// Also caps the input: of a 6-channel file only the first two channels are read.
constexpr int numOutputChannels = 2;

void noteLinkSwitches (const RenderOptions& options, std::ostream& err)
{
    for (const auto& [index, value] : options.parameters)
        if (index == TWK0047Param::advancedPanLink || index == TWK0047Param::advancedTiltLink)
            err << "note: parameter " << index << " (" << kParameterDescriptors.at (index).name
                << ") only couples controls in the plug-in's editor; it does not change the sound\n";
}

void reportInput (const AudioFileSource& source, std::ostream& err)
{
    const InputReport::Use use { numOutputChannels, "rendered", "the plug-in's DSP renders them as silence" };
    for (const std::string& line : InputReport::findings (source, use))
        err << line << "\n";
}

void render (const RenderOptions& options, std::ostream& err, bool errIsTerminal)
{
    // The source comes first: its sample rate is needed by the sink and the host, and an input
    // that is refused throws before a temporary output file exists.
    AudioFileSource source (options.inputPath);
    AudioFileSink sink (options.outputPath, options.fileFormat, options.sampleFormat, source.getSampleRate(),
                        numOutputChannels);

    TWKPublicDSP host (stereoHost (options.blockSize, source.getSampleRate()), 0);
    host.dsp->setNonRealtime (true);
    for (const auto& [index, value] : options.parameters)
        host.dsp->setParameter (index, value);

    // A mono input goes in as one channel: the DSP host feeds it to both.
    const int numInputChannels = std::min (source.getNumChannels(), numOutputChannels);
    TWKMultiBuffer<float> input (static_cast<std::uint32_t> (numInputChannels));
    TWKMultiBuffer<float> output (numOutputChannels);
    input.allocate (options.blockSize);
    output.allocate (options.blockSize);

    RenderProgress progress (err, errIsTerminal, source.getDeclaredFrames(), source.getSampleRate());
    for (;;)
    {
        // Taken before read, which advances the count: in blocks of 512 the third block starts at
        // 1024, but getFramesRead() gives 1536 once it is read.
        const std::int64_t firstFrame = source.getFramesRead();
        // The last block may be short: 1000 frames in blocks of 512 arrive as 512, then 488, then
        // 0, which ends the loop.
        const std::uint32_t numFrames = source.read (input.channels.data(), numInputChannels, options.blockSize);
        if (numFrames == 0)
            break;
        host.processBlock (input, output, numFrames, false);
        // The host checks every block for NaN and infinity: only a block in
        // which it found any is scanned again, to report where.
        if (host.lastInputHeldNonFiniteSamples())
            source.countNonFinite (input.channels.data(), numInputChannels, numFrames, firstFrame);
        sink.write (output.channels.data(), numFrames);
        progress.update (source.getFramesRead());
    }
    // Reached only if no block threw. Otherwise the sink is destroyed uncommitted, which deletes
    // the temporary file.
    sink.commit();
    progress.finish();

    reportInput (source, err);
}
} // namespace

TWKAbstractDSP::HostConfig stereoHost (std::uint32_t blockSize, double sampleRate)
{
    // Two input channels are announced even when render passes a mono buffer. maxBlockSize holds
    // for each processBlock call, since read returns at most the blockSize frames asked for.
    TWKAbstractDSP::HostConfig config;
    config.maxBlockSize = static_cast<int> (blockSize);
    config.sampleRate = sampleRate;
    config.numInputChannels = numOutputChannels;
    config.numOutputChannels = numOutputChannels;
    config.inputLayout = 1;
    config.outputLayout = 1;
    config.inputChannelTypes = { 1, 2 };
    return config;
}

int runDspRender (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    const ParsedCommandLine commandLine = parseRenderCommandLine (arguments);
    if (! commandLine.error.empty())
    {
        err << "lumenfold-dsp-render: " << commandLine.error << "\n" << renderUsage();
        return DspRenderStatus::badCommandLine;
    }

    const RenderOptions& options = commandLine.options;
    switch (options.action)
    {
        case RenderOptions::Action::showHelp:
            out << renderHelp();
            return DspRenderStatus::rendered;
        case RenderOptions::Action::listParameters:
            out << renderParameterListing();
            return DspRenderStatus::rendered;
        case RenderOptions::Action::render:
            break;
    }

    // Before anything uses the vector library: the DSP host allocates at the
    // chosen class's alignment.
    if (options.kernelClass != TWKKernelClass::none && ! vTWK_forceKernelClassForTesting (options.kernelClass))
    {
        err << "lumenfold-dsp-render: this processor cannot run " << vTWK_kernelClassName (options.kernelClass) << "\n";
        return DspRenderStatus::failed;
    }

    noteLinkSwitches (options, err);
    for (const std::string& note : options.notes)
        err << "note: " << note << "\n";
    try
    {
        render (options, err, errIsTerminal);
    }
    catch (const std::bad_alloc&)
    {
        // std::bad_alloc derives from std::exception, so this handler must stand before the
        // general one, or the advice about --block would not be printed.
        err << "lumenfold-dsp-render: out of memory (try a smaller --block)\n";
        return DspRenderStatus::failed;
    }
    catch (const std::exception& error)
    {
        err << "lumenfold-dsp-render: " << error.what() << "\n";
        return DspRenderStatus::failed;
    }
    return DspRenderStatus::rendered;
}
