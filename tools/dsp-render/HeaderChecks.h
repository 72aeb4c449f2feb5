#pragma once

#include <string>

namespace juce
{
class InputStream;
}

/** What the render tool reads in a file's header itself, before or after
    JUCE's readers, where those give no reason or take too long. Each check
    reads from the stream's start, leaves the stream at an unspecified
    position, and returns a reason for people ("its header declares ...") or
    an empty text when it has nothing to say. Any bytes; never throws. */
namespace HeaderChecks
{
/** Why JUCE's WAV reader refuses a RIFF WAVE file whose format chunk it
    cannot use: it takes the rate as a signed number and gives up without a
    word above 2^31 - 1 Hz, or there are no channels. */
std::string whyWaveIsRefused (juce::InputStream& stream);

/** Why an AIFF file must not reach JUCE's AIFF reader: a comment (COMT) or
    marker (MARK) chunk that counts more entries than its bytes can hold.
    The reader would go on reading up to 65535 entries past the end of the
    file, a stall of seconds for a file of a few bytes. */
std::string whyAiffIsRefused (juce::InputStream& stream);
} // namespace HeaderChecks
