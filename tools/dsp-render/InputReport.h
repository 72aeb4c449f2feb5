#pragma once

#include <cstdint>
#include <string>
#include <vector>

class AudioFileSource;

/** What the tools that read audio files (the render tool and the host check)
    tell about the file they read, in the same words: what it is, and what
    reading it found. Allocates; any thread. */
namespace InputReport
{
/** What the tool does with the file's frames. */
struct Use
{
    int channelsUsed = 2;
    std::string verb;           // what happens to the frames that were there: "rendered"
    std::string nonFiniteFate;  // what happens to NaN and infinity: "the plug-in's DSP renders them as silence"
};

/** "12.5 s": a frame's place in the file, to the millisecond. */
std::string seconds (std::int64_t frame, double sampleRate);

/** What the header says: "WAV, 2 channels at 44100 Hz, 1000 frames (0.023 s)". */
std::string summary (const AudioFileSource& source);

/** One line per finding, "note: " or "warning: " first, naming the file:
    more channels than the tool uses, data that ended before the length the
    header gives, and the non-finite samples counted so far. */
std::vector<std::string> findings (const AudioFileSource& source, const Use& use);
} // namespace InputReport
