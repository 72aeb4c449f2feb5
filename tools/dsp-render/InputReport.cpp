/*
 * Puts what an AudioFileSource knows about its file into lines of text for people. summary needs
 * only an opened source, while findings belongs after the last read, since the early end and the
 * non-finite count build up during reading. The caller's Use supplies the channel count and the
 * wording for what happens to the samples.
 */
#include "InputReport.h"

#include "AudioFileSource.h"

#include "tools/common/NumberText.h"

#include <cmath>

namespace InputReport
{
using NumberText::number;

std::string seconds (std::int64_t frame, double sampleRate)
{
    // Rounds to whole milliseconds: frame 1000 at 44100 Hz is 0.022676 s and becomes 0.023. The
    // rate cannot be zero, as opening a source refuses anything below 8 kHz.
    return number (std::round (static_cast<double> (frame) / sampleRate * 1000.0) / 1000.0) + " s";
}

std::string summary (const AudioFileSource& source)
{
    return source.getFormatName() + ", " + number (source.getNumChannels())
           + (source.getNumChannels() == 1 ? " channel" : " channels") + " at " + number (source.getSampleRate()) + " Hz, "
           + number (source.getDeclaredFrames()) + " frames ("
           + seconds (source.getDeclaredFrames(), source.getSampleRate()) + ")";
}

std::vector<std::string> findings (const AudioFileSource& source, const Use& use)
{
    std::vector<std::string> lines;
    if (source.getNumChannels() > use.channelsUsed)
        lines.push_back ("note: " + source.getName() + " has " + number (source.getNumChannels()) + " channels; the first "
                         + (use.channelsUsed == 2 ? std::string ("two") : number (use.channelsUsed)) + " are " + use.verb);

    if (source.endedEarly())
        lines.push_back ("warning: " + source.getName() + " ends before the length its header gives: "
                         + (source.isEndExact() ? "" : "about ") + number (source.getFramesRead()) + " of "
                         + number (source.getDeclaredFrames()) + " frames ("
                         + seconds (source.getFramesRead(), source.getSampleRate()) + " of "
                         + seconds (source.getDeclaredFrames(), source.getSampleRate()) + ") were there and are " + use.verb);

    const AudioFileSource::NonFiniteSamples& nonFinite = source.getNonFiniteSamples();
    // Without a hit, firstFrame and firstChannel are still -1, so they are used only behind this
    // test. Channels are stored from 0 and shown from 1.
    if (nonFinite.count > 0)
        lines.push_back ("warning: " + source.getName() + " holds " + number (nonFinite.count)
                         + " non-finite samples (NaN or infinity), the first at frame " + number (nonFinite.firstFrame) + " ("
                         + seconds (nonFinite.firstFrame, source.getSampleRate()) + ") of channel "
                         + number (nonFinite.firstChannel + 1) + "; " + use.nonFiniteFate);
    return lines;
}
} // namespace InputReport
