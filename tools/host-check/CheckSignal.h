#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

/** The signal the host check runs through the plug-ins, and the levels it
    prints. Allocates; one thread at a time. */
namespace CheckSignal
{
/** A stereo signal, the rate it was sampled at, and what the check tells
    about where it came from. */
struct Signal
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 48000.0;
    std::string description;           // "Signal: ..." for the first line of the check
    std::vector<std::string> findings; // notes and warnings about the file read, one line each
};

/** 220 Hz on the left and 330 Hz on the right with a little of each in the
    other channel, at 48 kHz. */
Signal builtIn (double seconds);

/** The first `seconds` of the audio file at path (relative to the working
    folder), at its own sample rate; a mono file feeds both channels. Reads
    what the render tool reads, and tells what it read in the render tool's
    words: what the header says, how much was there, data that ended early,
    non-finite samples. Throws std::runtime_error naming the file and why it
    is refused (missing, a folder, unreadable, empty, not audio, ...). */
Signal fromFile (const std::string& path, double seconds);

/** RMS of left, right, mid and side in dBFS, a non-finite sample counted
    as silence (as the plug-in's DSP treats one). */
struct Levels
{
    double left = 0, right = 0, mid = 0, side = 0;
    bool finite = true; // every sample was a number
};

Levels levelsOf (const juce::AudioBuffer<float>& buffer);
} // namespace CheckSignal
