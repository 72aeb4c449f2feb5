#include "AudioFileSink.h"

#include "tools/common/NumberText.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace
{
/** Stands between a JUCE writer, which owns and deletes its stream without
    saying whether the last writes reached the disk, and the file stream, which
    this keeps so its status can be checked once the writer is gone. */
class ForwardingOutputStream final : public juce::OutputStream
{
public:
    explicit ForwardingOutputStream (juce::FileOutputStream& fileStream) : target (fileStream) {}

    void flush() override { target.flush(); }
    bool setPosition (juce::int64 newPosition) override { return target.setPosition (newPosition); }
    juce::int64 getPosition() override { return target.getPosition(); }
    bool write (const void* data, size_t numBytes) override { return target.write (data, numBytes); }

private:
    juce::FileOutputStream& target;
};

int bitsOf (RenderOptions::SampleFormat format)
{
    switch (format)
    {
        case RenderOptions::SampleFormat::int16: return 16;
        case RenderOptions::SampleFormat::int24: return 24;
        case RenderOptions::SampleFormat::float32: return 32; // JUCE's WAV writer stores 32 bits as float
    }
    return 32;
}

std::unique_ptr<juce::AudioFormat> formatOf (RenderOptions::FileFormat format)
{
    if (format == RenderOptions::FileFormat::flac)
        return std::make_unique<juce::FlacAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}
} // namespace

class AudioFileSink::Writer
{
public:
    explicit Writer (const juce::File& target) : temporary (target, juce::TemporaryFile::useHiddenFile) {}

    juce::TemporaryFile temporary;
    std::unique_ptr<juce::FileOutputStream> fileStream;
    std::unique_ptr<juce::AudioFormatWriter> audioWriter;
    int bitsPerSample = 32;
    std::vector<std::vector<int>> integers; // left-justified samples for the integer formats
    std::vector<const int*> pointers;       // to integers, ended by a null pointer as JUCE's writers want
};

AudioFileSink::AudioFileSink (const std::string& outputPath, RenderOptions::FileFormat fileFormat,
                              RenderOptions::SampleFormat sampleFormat, double sampleRate, int channels)
    : path (outputPath), numChannels (channels)
{
    const juce::File target = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
    if (target.isDirectory())
        throw std::runtime_error ("cannot write " + path + ": it is a folder");
    if (! target.getParentDirectory().isDirectory())
        throw std::runtime_error ("cannot write " + path + ": the folder "
                                  + target.getParentDirectory().getFullPathName().toStdString() + " does not exist");

    writer = std::make_unique<Writer> (target);
    writer->fileStream = std::make_unique<juce::FileOutputStream> (writer->temporary.getFile());
    if (writer->fileStream->failedToOpen())
        throw std::runtime_error ("cannot write " + path + ": "
                                  + writer->fileStream->getStatus().getErrorMessage().toStdString());

    auto forwarding = std::make_unique<ForwardingOutputStream> (*writer->fileStream);
    const auto format = formatOf (fileFormat);
    writer->audioWriter.reset (format->createWriterFor (forwarding.get(), sampleRate, static_cast<unsigned> (numChannels),
                                                        bitsOf (sampleFormat), {}, 0));
    if (writer->audioWriter == nullptr)
        throw std::runtime_error ("cannot write " + path + ": " + format->getFormatName().toStdString() + " cannot hold "
                                  + NumberText::number (bitsOf (sampleFormat)) + "-bit samples at "
                                  + NumberText::number (sampleRate) + " Hz");
    forwarding.release(); // the writer owns it now
    writer->bitsPerSample = bitsOf (sampleFormat);
}

// The writer's members go in reverse order: the audio writer finishes into
// the stream, the stream closes, then the temporary file is deleted.
AudioFileSink::~AudioFileSink() = default;

void AudioFileSink::write (const float* const* channels, std::uint32_t numFrames)
{
    if (numFrames == 0)
        return;
    if (! (writer->bitsPerSample == 32 ? writer->audioWriter->writeFromFloatArrays (channels, numChannels, static_cast<int> (numFrames))
                                       : writeIntegers (channels, numFrames))
        || writer->fileStream->getStatus().failed())
        throw std::runtime_error ("writing " + path + " failed: "
                                  + writer->fileStream->getStatus().getErrorMessage().toStdString());
}

bool AudioFileSink::writeIntegers (const float* const* channels, std::uint32_t numFrames)
{
    // Rounded to the nearest step of the stored size here: JUCE's writers
    // truncate towards minus infinity, a bias of half a step and a 16-bit
    // sample off by one after a lossless round trip.
    const int bits = writer->bitsPerSample;
    const double scale = std::ldexp (1.0, bits - 1);
    const double largest = scale - 1.0;
    writer->pointers.clear();
    writer->integers.resize (static_cast<std::size_t> (numChannels));
    for (int channel = 0; channel < numChannels; ++channel)
    {
        std::vector<int>& out = writer->integers[static_cast<std::size_t> (channel)];
        out.resize (std::max<std::size_t> (out.size(), numFrames));
        for (std::uint32_t frame = 0; frame < numFrames; ++frame)
        {
            const double sample = channels[channel][frame];
            const double step = sample == sample ? std::nearbyint (std::clamp (sample * scale, -scale, largest)) : 0.0;
            out[frame] = static_cast<int> (static_cast<std::uint32_t> (static_cast<int> (step)) << (32 - bits));
        }
        writer->pointers.push_back (out.data());
    }
    writer->pointers.push_back (nullptr);
    return writer->audioWriter->write (writer->pointers.data(), static_cast<int> (numFrames));
}

void AudioFileSink::commit()
{
    // The writer completes the header as it goes.
    writer->audioWriter.reset();
    writer->fileStream->flush();
    const juce::Result status = writer->fileStream->getStatus();
    writer->fileStream.reset();
    if (status.failed())
        throw std::runtime_error ("writing " + path + " failed: " + status.getErrorMessage().toStdString());

    if (! writer->temporary.overwriteTargetFileWithTemporary())
        throw std::runtime_error ("cannot move the finished file to " + path);
    writer.reset();
}
