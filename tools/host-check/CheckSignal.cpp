/*
 * Makes a stereo signal, either synthesised or read from an audio file, and measures its RMS
 * levels. Both sources fill the same Signal with two channels, so levelsOf can read channels 0 and
 * 1 without asking where the samples came from. Reading a file also gathers counts in the source
 * object, which the description and findings draw on once the loop has ended.
 */
#include "tools/host-check/CheckSignal.h"

#include "tools/common/NumberText.h"
#include "tools/dsp-render/AudioFileSource.h"
#include "tools/dsp-render/InputReport.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace CheckSignal
{
namespace
{
constexpr double builtInSampleRate = 48000.0;
constexpr std::uint32_t readBlockFrames = 4096;

double toDb (double rms)
{
    // Full scale 1.0 gives 0 dB and 0.5 about -6; silence gives minus infinity without taking the
    // logarithm of zero.
    return rms > 0.0 ? 20.0 * std::log10 (rms) : -std::numeric_limits<double>::infinity();
}
} // namespace

Signal builtIn (double seconds)
{
    const int numSamples = static_cast<int> (seconds * builtInSampleRate);
    Signal signal;
    signal.samples.setSize (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / builtInSampleRate;
        const double low = std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * t);
        const double high = std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
        // The unequal mix gives left, right, mid and side different levels, about -10.7, -13.0,
        // -12.9 and -17.9 dB over whole periods, so a swapped or summed channel shows.
        signal.samples.setSample (0, i, static_cast<float> (0.4 * low + 0.1 * high));
        signal.samples.setSample (1, i, static_cast<float> (0.1 * low + 0.3 * high));
    }
    signal.sampleRate = builtInSampleRate;
    signal.description = "built-in test signal (220 Hz left, 330 Hz right), "
                         + InputReport::seconds (numSamples, builtInSampleRate) + " at 48000 Hz";
    return signal;
}

Signal fromFile (const std::string& path, double seconds)
{
    AudioFileSource source (path);
    const double rate = source.getSampleRate();
    // Two seconds at 44100 Hz ask for 88200 frames, or fewer when the header declares fewer.
    const auto wanted = std::min<std::int64_t> (source.getDeclaredFrames(), std::llround (seconds * rate));
    const int channelsRead = std::min (source.getNumChannels(), 2);

    Signal signal;
    signal.sampleRate = rate;
    signal.samples.setSize (2, static_cast<int> (wanted));
    std::int64_t got = 0;
    while (got < wanted)
    {
        float* dest[2] = { signal.samples.getWritePointer (0, static_cast<int> (got)),
                           signal.samples.getWritePointer (1, static_cast<int> (got)) };
        const auto n = static_cast<std::uint32_t> (std::min<std::int64_t> (readBlockFrames, wanted - got));
        const std::uint32_t read = source.read (dest, channelsRead, n);
        // The data ended before the declared length; what has arrived so far is kept.
        if (read == 0)
            break;
        // Called before `got` moves on, so the position passed is that of the block's first frame.
        source.countNonFinite (dest, channelsRead, read, got);
        got += read;
    }
    // Trims the buffer to the frames that arrived; the `true` keeps their content.
    signal.samples.setSize (2, static_cast<int> (got), true);
    if (channelsRead == 1)
        signal.samples.copyFrom (1, 0, signal.samples, 0, 0, static_cast<int> (got));

    using NumberText::number;
    // Compares with the declared length, not the wanted one, so a file that ended early is not
    // called whole.
    signal.description = source.getName() + ": " + InputReport::summary (source) + "; "
                         + (got == source.getDeclaredFrames() ? "read whole, " : "read from its start: ") + number (got)
                         + " frames (" + InputReport::seconds (got, rate) + ")";
    const InputReport::Use use { 2, "played through the plug-ins",
                                 "the plug-ins get them as they are; the levels before count them as silence" };
    signal.findings = InputReport::findings (source, use);
    return signal;
}

Levels levelsOf (const juce::AudioBuffer<float>& buffer)
{
    double l = 0, r = 0, m = 0, s = 0;
    Levels levels;
    const int n = buffer.getNumSamples();
    for (int i = 0; i < n; ++i)
    {
        double a = buffer.getSample (0, i), b = buffer.getSample (1, i);
        if (! std::isfinite (a) || ! std::isfinite (b))
        {
            // Only the bad channel becomes zero: 0.5 beside a NaN still adds 0.25 to the left sum
            // and 0.0625 each to mid and side.
            levels.finite = false;
            a = std::isfinite (a) ? a : 0.0;
            b = std::isfinite (b) ? b : 0.0;
        }
        l += a * a;
        r += b * b;
        m += 0.25 * (a + b) * (a + b);
        s += 0.25 * (a - b) * (a - b);
    }
    // Dividing by at least 1 makes an empty buffer come out as silence rather than NaN.
    const auto db = [n] (double sum) { return toDb (std::sqrt (sum / std::max (n, 1))); };
    levels.left = db (l);
    levels.right = db (r);
    levels.mid = db (m);
    levels.side = db (s);
    return levels;
}
} // namespace CheckSignal
