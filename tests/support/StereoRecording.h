#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

/** A recording made for the live-audio tests, so that they need no sound
    files of the machine's: a steady loop of four seconds whose channels
    differ, in 24-bit WAV. Mid holds five partials and side three others, all
    whole numbers of hertz so the loop joins without a click: RMS 0.063 in mid
    and 0.033 in side, peaks below -14 dB in mid and -21 dB in side (mid and
    side as the halves of the sum and the difference of left and right).
    Returns false when the file could not be written. */
inline bool writeStereoRecording (const juce::File& file, double sampleRate)
{
    struct Partial
    {
        double hertz, amplitude, phase;
    };
    static constexpr Partial mid[] = { { 97.0, 0.04, 0.0 }, { 233.0, 0.04, 1.1 }, { 467.0, 0.04, 2.3 }, { 1013.0, 0.04, 0.7 },
                                       { 2531.0, 0.04, 1.9 } };
    static constexpr Partial side[] = { { 151.0, 0.027, 0.4 }, { 683.0, 0.027, 2.9 }, { 1789.0, 0.027, 1.6 } };

    const int length = static_cast<int> (sampleRate * 4.0);
    juce::AudioBuffer<float> audio (2, length);
    const auto sum = [sampleRate] (const auto& partials, int i) {
        double value = 0.0;
        for (const Partial& p : partials)
            value += p.amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * p.hertz * i / sampleRate + p.phase);
        return value;
    };
    for (int i = 0; i < length; ++i)
    {
        const double m = sum (mid, i), s = sum (side, i);
        audio.setSample (0, i, static_cast<float> (m + s));
        audio.setSample (1, i, static_cast<float> (m - s));
    }

    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, length);
}
