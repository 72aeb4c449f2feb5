/*
 * Feeds a processor from a thread that fills a block, processes it and sleeps until the next one
 * is due. The sine settings and the running flag are atomic, so they can change while it plays;
 * the file source has no lock, so playFile stops the thread before replacing it.
 */
#include "tools/live-shot/LiveAudioFeeder.h"

#include "tools/dsp-render/AudioFileSource.h"

#include <chrono>
#include <cmath>

LiveAudioFeeder::LiveAudioFeeder (juce::AudioProcessor& p, double rate, int block)
    : processor (p), sampleRate (rate), blockSize (block)
{
}

LiveAudioFeeder::~LiveAudioFeeder()
{
    // Destroying a std::thread that is still joinable ends the program.
    stop();
}

void LiveAudioFeeder::playFile (const std::string& path)
{
    const bool wasRunning = running.load();
    stop();
    filePath = path;
    source = std::make_unique<AudioFileSource> (path);
    useSine = false;
    if (wasRunning)
        start();
}

void LiveAudioFeeder::playSine (double frequencyHz, float amplitude)
{
    // The flag is set last, so a block that sees it also sees the new frequency and amplitude.
    sineFrequency = frequencyHz;
    sineAmplitude = amplitude;
    useSine = true;
}

void LiveAudioFeeder::start()
{
    // The flag goes up before the thread exists, or run() could leave its loop at once. A second
    // start() does nothing.
    if (running.exchange (true))
        return;
    thread = std::thread ([this] { run(); });
}

void LiveAudioFeeder::stop()
{
    if (! running.exchange (false))
        return;
    thread.join();
}

void LiveAudioFeeder::fill (juce::AudioBuffer<float>& buffer)
{
    // Silence is the base for whatever is not written below: no source, a short read or surplus
    // channels.
    buffer.clear();
    if (useSine.load() || source == nullptr)
    {
        if (! useSine.load())
            return;
        const double step = 2.0 * juce::MathConstants<double>::pi * sineFrequency.load() / sampleRate;
        const float amplitude = sineAmplitude.load();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = static_cast<float> (amplitude * std::sin (phase));
            // The phase carries over between blocks, so the sine has no jumps at their edges, and
            // wrapping keeps it precise. 1000 Hz at 48 kHz takes 48 samples a turn.
            phase = std::fmod (phase + step, 2.0 * juce::MathConstants<double>::pi);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, value);
        }
        return;
    }

    const int channels = std::min (buffer.getNumChannels(), source->getNumChannels());
    const auto frames = source->read (buffer.getArrayOfWritePointers(), channels, static_cast<std::uint32_t> (buffer.getNumSamples()));
    if (frames < static_cast<std::uint32_t> (buffer.getNumSamples()))
    {
        source = std::make_unique<AudioFileSource> (filePath); // loop; the rest of this block stays silent
    }
    // A mono recording is copied from channel 0 to the others.
    if (source->getNumChannels() == 1)
        for (int c = 1; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, buffer, 0, 0, buffer.getNumSamples());
}

void LiveAudioFeeder::run()
{
    juce::AudioBuffer<float> buffer (std::max (2, processor.getTotalNumInputChannels()), blockSize);
    juce::MidiBuffer midi;
    const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
    auto next = std::chrono::steady_clock::now();
    while (running.load())
    {
        fill (buffer);
        midi.clear();
        processor.processBlock (buffer, midi);
        ++blocks;
        // Deadlines build on the previous deadline, not on the current time, so processing time
        // adds no drift and a late block is caught up. 256 samples at 48 kHz last about 5.33 ms.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
        std::this_thread::sleep_until (next);
    }
}
