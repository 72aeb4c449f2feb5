#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class AudioFileSource;

/** Plays audio through a prepared processor in real time on a thread of its
    own, as a host's audio thread does: blocks of a fixed size at the
    processor's rate, from a recording (looped) or from a steady sine equal in
    both channels. The processor may be the plug-in's own or one loaded
    through JUCE's hosting classes.

    Threading: construction and the setters on any thread; the feeding thread
    runs between start() and stop() (or destruction). */
class LiveAudioFeeder
{
public:
    LiveAudioFeeder (juce::AudioProcessor& processor, double sampleRate, int blockSize);
    ~LiveAudioFeeder();

    /** Loops this file (throws std::runtime_error when it cannot be read). */
    void playFile (const std::string& path);
    /** A sine of this peak amplitude in both channels instead of the file. */
    void playSine (double frequencyHz, float amplitude);

    void start();
    void stop();

    /** Blocks processed so far. */
    long blocksPlayed() const noexcept { return blocks.load(); }

private:
    void run();
    void fill (juce::AudioBuffer<float>& buffer);

    juce::AudioProcessor& processor;
    const double sampleRate;
    const int blockSize;
    std::string filePath;
    std::unique_ptr<AudioFileSource> source;
    std::atomic<bool> useSine { false };
    std::atomic<double> sineFrequency { 1000.0 };
    std::atomic<float> sineAmplitude { 0.5f };
    double phase = 0.0;
    std::atomic<bool> running { false };
    std::atomic<long> blocks { 0 };
    std::thread thread;
};
