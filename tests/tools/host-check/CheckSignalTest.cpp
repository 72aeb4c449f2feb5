// The host check's signal from a file: what it reads, what it tells about
// the file, and why it refuses one, in the render tool's words.

#include "tests/tools/dsp-render/AudioFixtures.h"
#include "tools/host-check/CheckSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>

namespace
{
namespace fs = std::filesystem;
using namespace AudioFixtures;

// Gives every test its own folder on disk, made before the test and removed with all its files
// afterwards.
class CheckSignalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random number keeps tests that run at the same time in separate processes out of
        // each other's folders.
        folder = fs::temp_directory_path() / ("lumenfold-check-signal-" + std::to_string (std::random_device {}()));
        fs::create_directories (folder);
    }

    // GoogleTest also calls this after a fatal check has ended the test body, so a failing test
    // does not leave its files behind.
    void TearDown() override { fs::remove_all (folder); }

    // Messages quote the path as it was passed in, so the expected texts are built with this same
    // function.
    std::string file (const std::string& name) const { return (folder / name).string(); }

    /** The signal of a file holding bytes. */
    CheckSignal::Signal signalOf (const std::string& name, const std::string& bytes) const
    {
        writeBytes (folder / name, bytes);
        // The 3.0 is the longest stretch to read, in seconds: at 8000 Hz it stops a longer file
        // after 24000 frames.
        return CheckSignal::fromFile (file (name), 3.0);
    }

    fs::path folder;
};

bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

/** Every finding, one a line. */
std::string allFindings (const CheckSignal::Signal& signal)
{
    std::string text;
    for (const auto& line : signal.findings)
        text += line + "\n";
    return text;
}

// A file's bytes and what reading them must give. The listed parts are searched for within the
// description and the findings, so the rest of the wording is left open.
struct ReadCase
{
    const char* what;
    std::string bytes;
    int framesRead;
    std::vector<std::string> inDescription;
    std::vector<std::string> inFindings; // empty: no findings at all
};

TEST_F (CheckSignalTest, AFileIsReadAsFarAsItGoesAndEveryFaultIsNamed)
{
    // Indexed by channel, then frame. The NaN at frame 10 of the second channel must be reported
    // as the first one although the infinity is in the first channel, so the order is by frame
    // before channel.
    Channels withNonFinite = noise16 (2, 300, 3);
    withNonFinite[1][10] = std::numeric_limits<float>::quiet_NaN();
    withNonFinite[0][200] = std::numeric_limits<float>::infinity();

    // Frame counts follow from the byte sizes. Two 16-bit channels take 4 bytes a frame, so
    // 0xFFFFFFF0 bytes are 1073741820 frames and the 4000 bytes present are 1000. In the last row
    // 60000 bytes of 16-bit mono are 30000 frames, or 3.75 s at 8000 Hz, of which 3 s are read.
    const ReadCase cases[] = {
        // The header claims 1073741820 frames (over six hours); 1000 are there.
        { "a header claiming a billion frames", waveBytes (44100, 2, 16, 1, 0xFFFFFFF0u, std::string (4000, '\1')), 1000,
          { "in.wav: WAV file, 2 channels at 44100 Hz, 1073741820 frames (24347.887 s)", "read from its start: 1000 frames (0.023 s)" },
          { "in.wav ends before the length its header gives" } },
        { "NaN and infinity", floatWaveBytes (48000, withNonFinite), 300, { "read whole, 300 frames" },
          { "in.wav holds 2 non-finite samples (NaN or infinity), the first at frame 10 (0 s) of channel 2; "
            "the plug-ins get them as they are; the levels before count them as silence" } },
        { "a mono file", floatWaveBytes (48000, noise16 (1, 500, 4)), 500, { "1 channel at 48000 Hz" }, {} },
        { "four channels", floatWaveBytes (48000, noise16 (4, 500, 4)), 500, { "4 channels at 48000 Hz" },
          { "note: ", "in.wav has 4 channels; the first two are played through the plug-ins" } },
        { "longer than the check plays", waveBytes (8000, 1, 16, 1, 60000, std::string (60000, '\0')), 24000,
          { "30000 frames (3.75 s); read from its start: 24000 frames (3 s)" }, {} },
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const CheckSignal::Signal signal = signalOf ("in.wav", c.bytes);
        EXPECT_EQ (signal.samples.getNumSamples(), c.framesRead);
        // The signal has two channels whatever the file has: a mono file is doubled and a file
        // with four is cut to its first two.
        EXPECT_EQ (signal.samples.getNumChannels(), 2);
        for (const auto& part : c.inDescription)
            EXPECT_TRUE (contains (signal.description, part)) << signal.description;
        for (const auto& part : c.inFindings)
            EXPECT_TRUE (contains (allFindings (signal), part)) << allFindings (signal);
        // With an empty list the loop above checks nothing, so the absence of findings needs a
        // check of its own.
        if (c.inFindings.empty())
        {
            EXPECT_EQ (allFindings (signal), "");
        }
    }

    // The billion-frame header, in full.
    const auto cut = signalOf ("cut.wav", cases[0].bytes);
    // Compares the whole text, so this warning must also be the only finding. It relies on the
    // billion-frame case staying first in the table.
    EXPECT_EQ (allFindings (cut), "warning: " + file ("cut.wav")
                                      + " ends before the length its header gives: 1000 of 1073741820 frames "
                                        "(0.023 s of 24347.887 s) were there and are played through the plug-ins\n");
}

TEST_F (CheckSignalTest, AMonoFileFeedsBothChannelsAndNonFiniteSamplesCountAsSilenceInTheLevels)
{
    const auto mono = signalOf ("mono.wav", floatWaveBytes (48000, noise16 (1, 500, 5)));
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ (mono.samples.getSample (0, i), mono.samples.getSample (1, i)) << i;

    // A constant 0.5 has a mean square of 0.25, about -6.0206 dB. With one of 1000 samples counted
    // as zero it is 0.25 * 999 / 1000, about -6.0249 dB. Leaving the NaN out of the count would
    // give the first figure again, and the tolerance is fine enough to tell the two apart.
    Channels channels { std::vector<float> (1000, 0.5f), std::vector<float> (1000, 0.5f) };
    const auto clean = CheckSignal::levelsOf (signalOf ("clean.wav", floatWaveBytes (48000, channels)).samples);
    channels[0][0] = std::numeric_limits<float>::quiet_NaN();
    const auto withNaN = CheckSignal::levelsOf (signalOf ("nan.wav", floatWaveBytes (48000, channels)).samples);
    EXPECT_TRUE (clean.finite);
    EXPECT_FALSE (withNaN.finite);
    EXPECT_NEAR (clean.left, 20.0 * std::log10 (0.5), 1.0e-6);
    EXPECT_NEAR (withNaN.left, 10.0 * std::log10 (0.25 * 999.0 / 1000.0), 1.0e-6) << "the NaN counts as one silent sample";
    EXPECT_NEAR (withNaN.right, clean.right, 1.0e-9);
}

TEST_F (CheckSignalTest, ARefusedFileIsNamedWithItsReason)
{
    // Three of the four paths are created here; missing.wav is left out on purpose. The folder
    // carries an audio file's ending, so its name alone does not give it away.
    writeBytes (folder / "empty.wav", "");
    writeBytes (folder / "text.wav", "hello, this is text\n");
    fs::create_directory (folder / "folder.wav");
    const std::pair<std::string, std::string> cases[] = {
        { "empty.wav", "cannot read " + file ("empty.wav") + ": it is empty (0 bytes)" },
        { "missing.wav", "cannot open " + file ("missing.wav") + ": no such file" },
        { "folder.wav", file ("folder.wav") + " is a folder, not an audio file" },
        { "text.wav", "cannot read " + file ("text.wav") + ": not a WAV, AIFF, FLAC or Ogg Vorbis file, or one in an encoding this tool does not read" },
    };
    for (const auto& [name, reason] : cases)
    {
        SCOPED_TRACE (name);
        try
        {
            CheckSignal::fromFile (file (name), 3.0);
            // Reached only if fromFile returns; without it, a file accepted by mistake would pass
            // unnoticed.
            ADD_FAILURE() << "the file was read";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ (std::string (error.what()), reason);
        }
    }
}
} // namespace
