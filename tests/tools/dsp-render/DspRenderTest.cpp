/*
 * Runs the render tool in process through runDspRender and judges it by its status, its two text
 * streams and the files it leaves. A typical test writes an input into its own folder, calls run,
 * reads the output back with readWithJuce and compares it with the signal it started from. Signals
 * on 16-bit steps let many comparisons demand a difference of exactly zero. The streams are
 * emptied at the start of each run, so a check on them concerns the latest run and has to come
 * before the next one.
 */
#include "AudioFixtures.h"

#include "tests/support/KernelClassTest.h"
#include "tools/dsp-render/DspRender.h"

#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>

namespace
{
namespace fs = std::filesystem;
using namespace AudioFixtures;

/** A folder of its own per test, and the tool run in it. */
class DspRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A parameterised test's name holds a slash before its parameter.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace (name.begin(), name.end(), '/', '-');
        // The random suffix keeps two runs of the same test, at once or after a crash, out of each
        // other's files.
        folder = fs::temp_directory_path() / ("lumenfold-dsp-render-" + name + "-" + std::to_string (std::random_device {}()));
        fs::create_directories (folder);
    }

    // Also runs after a failed ASSERT or a skip, so no test has to clean up for itself.
    void TearDown() override { fs::remove_all (folder); }

    fs::path file (const std::string& name) const { return folder / name; }

    /** Runs the tool with these arguments; a word starting with '@' is a file
        in the test's folder. */
    int run (const std::vector<std::string>& arguments, bool terminal = false)
    {
        std::vector<std::string> resolved;
        // "@in.wav" becomes a path in the folder, and "@" alone the folder itself, which one test
        // uses to pass a folder as input.
        for (const std::string& argument : arguments)
            resolved.push_back (! argument.empty() && argument[0] == '@' ? file (argument.substr (1)).string() : argument);
        out.str ({});
        err.str ({});
        return runDspRender (resolved, out, err, terminal);
    }

    bool errSays (const std::string& text) const { return err.str().find (text) != std::string::npos; }

    std::vector<std::string> filesInFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator (folder))
            names.push_back (entry.path().filename().string());
        // A directory is listed in no set order, so the names are sorted to compare with a fixed
        // list; subfolders are in it too.
        std::sort (names.begin(), names.end());
        return names;
    }

    fs::path folder;
    std::ostringstream out, err;
};

/** The largest difference between two signals of the same shape. */
float largestDifference (const Channels& a, const Channels& b, float gainOfB = 1.0f)
{
    float largest = 0.0f;
    // The loops follow the shape of a, so b must have at least as many channels and frames;
    // checking that is the caller's part.
    for (std::size_t channel = 0; channel < a.size(); ++channel)
        for (std::size_t frame = 0; frame < a[channel].size(); ++frame)
            largest = std::max (largest, std::abs (a[channel][frame] - gainOfB * b[channel][frame]));
    return largest;
}

TEST_F (DspRenderTest, PowerOffReturnsEveryFormatsInputUnchangedWhateverTheOtherParameters)
{
    const Channels signal = noise16 (2, 3000, 1);
    struct Case
    {
        const char* input;
        const char* format;
        int inputBits;
        const char* output;
        const char* bits;
    };
    // Files of 24 and 32 bits hold the signal's 16-bit steps without loss, and no case writes
    // fewer bits than it reads.
    const Case cases[] = {
        { "in16.wav", "wav", 16, "out16.wav", "16" },  { "in24.wav", "wav", 24, "out24.flac", "24" },
        { "inf.wav", "wav", 32, "outf.wav", "32" },    { "in.aiff", "aiff", 16, "outa.flac", "16" },
        { "in.flac", "flac", 24, "outfl.wav", "24" },
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.input);
        writeWithJuce (file (c.input), c.format, c.inputBits, 48000.0, signal);
        // Parameter 0 at 0 is the power switch off. The other three ask for large changes, which
        // would show if the chain or the gains still ran.
        ASSERT_EQ (run ({ "--param", "0=0", "--param", "31=12", "--param", "32=-30", "--param", "sw=200", "--bits", c.bits,
                          "@" + std::string (c.input), "@" + std::string (c.output) }),
                   DspRenderStatus::rendered)
            << err.str();
        EXPECT_EQ (err.str(), "");

        const ReadBack result = readWithJuce (file (c.output));
        EXPECT_EQ (result.sampleRate, 48000.0);
        EXPECT_EQ (result.bitsPerSample, std::stoi (c.bits));
        EXPECT_EQ (result.isFloat, std::string (c.bits) == "32");
        ASSERT_EQ (result.channels.size(), 2u);
        ASSERT_EQ (result.channels[0].size(), signal[0].size());
        EXPECT_EQ (largestDifference (result.channels, signal), 0.0f);
    }
}

TEST_F (DspRenderTest, InputAndOutputGainsScaleWhatTheChainReturns)
{
    // The chain at its defaults passes the signal through, so only the gains act.
    const Channels signal = noise16 (2, 4000, 2);
    writeWithJuce (file ("in.wav"), "wav", 16, 44100.0, signal);

    // A gain of g dB is a factor of 10^(g/20), and the two stages multiply: -30 and -30 dB give
    // -60 dB, or 0.001, while -12 and +12 cancel. At +6 dB the peak of 0.5 grows to 0.998, still
    // below full scale.
    const std::pair<std::vector<std::string>, float> cases[] = {
        { {}, 1.0f },
        { { "--param", "32=-6" }, std::pow (10.0f, -6.0f / 20.0f) },
        { { "--param", "ppig=6" }, std::pow (10.0f, 6.0f / 20.0f) },
        { { "--param", "31=-12", "--param", "ppog=12" }, 1.0f },
        { { "--param", "31=-30", "--param", "32=-30" }, std::pow (10.0f, -60.0f / 20.0f) },
        { { "--param", "32=-6.04" }, std::pow (10.0f, -6.0f / 20.0f) }, // the plug-in's 0.1 dB step
    };
    for (const auto& [options, gain] : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (options));
        std::vector<std::string> arguments = options;
        arguments.insert (arguments.end(), { "@in.wav", "@out.wav" });
        ASSERT_EQ (run (arguments), DspRenderStatus::rendered) << err.str();

        const ReadBack result = readWithJuce (file ("out.wav"));
        ASSERT_EQ (result.channels.size(), 2u);
        ASSERT_EQ (result.channels[0].size(), signal[0].size());
        // The tolerance is well under a 16-bit step of about 0.00003, so the output written
        // without --bits must be finer than 16 bits.
        EXPECT_LE (largestDifference (result.channels, signal, gain), 1.0e-6f);
    }
    // Only the last run's text is left, so the case with -6.04 has to stay last in the table.
    EXPECT_TRUE (errSays ("note: parameter 32 (ppog) -6.04 is set as -6")) << err.str();
}

TEST_F (DspRenderTest, ChainParametersActAndTheLinkSwitchesOnlyGetANote)
{
    const Channels signal = noise16 (2, 2000, 3);
    writeWithJuce (file ("in.wav"), "wav", 16, 44100.0, signal);

    // No width: the side is gone, so left equals right.
    ASSERT_EQ (run ({ "--param", "sw=0", "@in.wav", "@mono.wav" }), DspRenderStatus::rendered) << err.str();
    const ReadBack narrow = readWithJuce (file ("mono.wav"));
    EXPECT_LE (largestDifference ({ narrow.channels[0] }, { narrow.channels[1] }), 1.0e-6f);
    // The input's own sides differ, so the equality above comes from the width setting.
    EXPECT_GT (largestDifference ({ signal[0] }, { signal[1] }), 0.1f);

    ASSERT_EQ (run ({ "--param", "18=1", "--param", "atl=0", "@in.wav", "@linked.wav" }),
               DspRenderStatus::rendered);
    EXPECT_TRUE (errSays ("note: parameter 18 (Advanced Pan Link) only couples controls")) << err.str();
    EXPECT_EQ (largestDifference (readWithJuce (file ("linked.wav")).channels, signal), 0.0f);
}

/** Once per kernel class; the class selected at load is active again after each. */
class DspRenderInEachKernelClass : public DspRenderTest, public ::testing::WithParamInterface<TWKKernelClass>
{
protected:
    // The base class removes the folder first. Restoring the class here covers the skip and the
    // early return too, so a test that follows does not inherit the kernels chosen with --kernel.
    void TearDown() override
    {
        DspRenderTest::TearDown();
        EXPECT_TRUE (vTWK_initialiseAtLoad());
    }
};

TEST_P (DspRenderInEachKernelClass, RendersTheSoundOfTheLoadedClassToRoundingAndLeavesItsClassActive)
{
    const TWKKernelClass kernelClass = GetParam();
    // Two questions are kept apart: a class that was not built is skipped here, while one that was
    // built but cannot run on this processor must be refused by the tool further down.
    if (! vTWK_isKernelClassBuilt (kernelClass))
        GTEST_SKIP() << whyKernelClassCannotRun (kernelClass);
    const Channels signal = noise16 (2, 3000, 5);
    writeWithJuce (file ("in.wav"), "wav", 16, 48000.0, signal);
    const std::vector<std::string> settings = { "--param", "sw=160", "--param", "mt=4", "--param", "mpn=20", "--param", "mbf=120" };

    // The reference is rendered first, without --kernel, because the run that names a class leaves
    // that class active.
    auto arguments = settings;
    arguments.insert (arguments.end(), { "@in.wav", "@best.wav" });
    ASSERT_EQ (run (arguments), DspRenderStatus::rendered) << err.str();
    const ReadBack best = readWithJuce (file ("best.wav"));

    const std::string name = vTWK_kernelClassName (kernelClass);
    arguments = settings;
    arguments.insert (arguments.end(), { "--kernel", name, "@in.wav", "@" + name + ".wav" });
    if (! vTWK_canRunKernelClass (kernelClass))
    {
        EXPECT_EQ (run (arguments), DspRenderStatus::failed);
        EXPECT_TRUE (errSays ("this processor cannot run " + name)) << err.str();
        return;
    }
    ASSERT_EQ (run (arguments), DspRenderStatus::rendered) << err.str();
    // Equal sound alone could not tell which kernels ran; the active table shows it.
    EXPECT_EQ (vTWK_kernelClassOf (vTWK_simd.get()), kernelClass);
    // Kernel classes may round differently, hence a tolerance and not zero.
    EXPECT_LE (largestDifference (readWithJuce (file (name + ".wav")).channels, best.channels), 1.0e-5f);
}

LUMENFOLD_INSTANTIATE_OVER_KERNEL_CLASSES (DspRenderInEachKernelClass);

TEST_F (DspRenderTest, AMonoInputFeedsBothSidesAndAWiderOneItsFirstTwo)
{
    const Channels mono = noise16 (1, 1000, 4);
    writeWithJuce (file ("mono.wav"), "wav", 16, 44100.0, mono);
    ASSERT_EQ (run ({ "@mono.wav", "@out.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_EQ (largestDifference (readWithJuce (file ("out.wav")).channels, { mono[0], mono[0] }), 0.0f);

    const Channels four = noise16 (4, 1000, 5);
    writeWithJuce (file ("four.wav"), "wav", 16, 44100.0, four);
    ASSERT_EQ (run ({ "@four.wav", "@out.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_TRUE (errSays ("has 4 channels; the first two are rendered")) << err.str();
    // The four channels come from different seeds, so taking the wrong pair or mixing in the
    // others would show.
    EXPECT_EQ (largestDifference (readWithJuce (file ("out.wav")).channels, { four[0], four[1] }), 0.0f);
}

TEST_F (DspRenderTest, OggVorbisInputIsRenderedAtItsLengthAndAForgedLengthIsCaught)
{
    // Long enough for several pages: the length is the last one's position
    // less the first one's offset.
    const Channels signal = noise16 (2, 60000, 6);
    writeWithJuce (file ("in.ogg"), "ogg", 16, 44100.0, signal);
    ASSERT_EQ (run ({ "--param", "0=0", "@in.ogg", "@out.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_EQ (err.str(), "");
    // Vorbis is lossy, so the output is held against JUCE's own decoding of the same file and not
    // against the signal.
    const ReadBack decoded = readWithJuce (file ("in.ogg"));
    const ReadBack result = readWithJuce (file ("out.wav"));
    ASSERT_EQ (result.channels[0].size(), decoded.channels[0].size());
    EXPECT_LE (largestDifference (result.channels, decoded.channels), 1.0e-6f);

    // A last page claiming 2^32 - 1 frames: the render stops soon after the data.
    writeBytes (file ("forged.ogg"), withLastOggPagePosition (readBytes (file ("in.ogg")), 0xFFFFFFFFll));
    // Only the position and the checksum of the last page were changed, so all the audio is still
    // there to decode.
    ASSERT_EQ (run ({ "@forged.ogg", "@forged.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_TRUE (errSays ("forged.ogg ends before the length its header gives: about")) << err.str();
    EXPECT_TRUE (errSays ("of 4294967295 frames")) << err.str();
    const std::size_t numFrames = readWithJuce (file ("forged.wav")).channels[0].size();
    // Nothing real may be lost, and at most 70512 frames may follow the 60000: 130512 at the
    // longest, against the 4294967295 claimed.
    EXPECT_GE (numFrames, signal[0].size());
    EXPECT_LE (numFrames, signal[0].size() + 70000 + 512);
}

/** One input file that is odd in some way, and what the tool makes of it. */
struct OddInput
{
    const char* what;
    std::string bytes;
    int status;
    std::vector<std::string> messages; // each appears on the error stream
    long long outputFrames;            // -1: no output file
};

std::string silence (std::size_t numBytes)
{
    return std::string (numBytes, '\0');
}

TEST_F (DspRenderTest, OddInputFilesAreRenderedAsFarAsTheyGoOrRefusedWithTheirReason)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Channels withNonFinite = noise16 (2, 300, 7);
    // The first by frame is at 10 in the second channel, which the message counts from 1 as
    // channel 2; the last sits on the very last frame, 299.
    withNonFinite[1][10] = nan;
    withNonFinite[0][20] = -inf;
    withNonFinite[1][299] = inf;

    // Frame counts follow from the 4-byte stereo frame: 32 bytes are 8 frames, or 16 in mono; 2402
    // bytes are 600 frames with 2 bytes left over, against 4000 / 4 = 1000 declared; 0xFFFFFFF0 /
    // 4 is 1073741820. The limits of the sample rate are tried from both sides: 7999 and 8000,
    // 768000 and 768001. The AIFF bytes are given their length of 30 because they contain zeros,
    // and the literal is split so that the A of AIFF is not read into the hex escape before it.
    const OddInput cases[] = {
        { "a 76-byte file declaring 4294967295 Hz", waveBytes (4294967295u, 2, 16, 1, 32, silence (32)),
          DspRenderStatus::failed, { "declares a sample rate of 4294967295 Hz; only 8 to 768 kHz can be rendered" }, -1 },
        { "2147483647 Hz", waveBytes (2147483647u, 2, 16, 1, 32, silence (32)), DspRenderStatus::failed,
          { "declares a sample rate of 2147483647 Hz" }, -1 },
        { "7999 Hz", waveBytes (7999, 1, 16, 1, 32, silence (32)), DspRenderStatus::failed, { "7999 Hz" }, -1 },
        { "768001 Hz", waveBytes (768001, 1, 16, 1, 32, silence (32)), DspRenderStatus::failed, { "768001 Hz" }, -1 },
        { "0 Hz", waveBytes (0, 1, 16, 1, 32, silence (32)), DspRenderStatus::failed, { "0 Hz" }, -1 },
        { "8000 Hz", waveBytes (8000, 1, 16, 1, 32, silence (32)), DspRenderStatus::rendered, {}, 16 },
        { "768000 Hz", waveBytes (768000, 1, 16, 1, 32, silence (32)), DspRenderStatus::rendered, {}, 16 },
        { "no channels", waveBytes (44100, 0, 16, 1, 32, silence (32)), DspRenderStatus::failed,
          { "declares no channels" }, -1 },
        { "frames of 30000 channels", waveBytes (44100, 30000, 16, 1, 120000, silence (64)), DspRenderStatus::failed,
          { "it has 30000 channels of 16-bit samples; the readers take frames of at most 5760 bytes" }, -1 },
        { "20-bit samples", waveBytes (44100, 2, 20, 1, 30, silence (30)), DspRenderStatus::failed,
          { "it holds 20-bit samples" }, -1 },
        { "an AIFF comment chunk counting 65535 comments in 2 bytes",
          std::string ("FORM\0\0\0\x16" "AIFF" "COMT\0\0\0\x02\xff\xff" "SSND\0\0\0\0", 30),
          DspRenderStatus::failed, { "its COMT chunk counts 65535 entries in 2 bytes" }, -1 },
        { "not audio", "hello, this is text\n", DspRenderStatus::failed,
          { "not a WAV, AIFF, FLAC or Ogg Vorbis file" }, -1 },
        { "empty", "", DspRenderStatus::failed, { "in.wav: it is empty (0 bytes)" }, -1 },
        { "no frames", waveBytes (44100, 2, 16, 1, 0, ""), DspRenderStatus::rendered, {}, 0 },
        { "cut in a frame", waveBytes (44100, 2, 16, 1, 4000, silence (2402)), DspRenderStatus::rendered,
          { "ends before the length its header gives: 600 of 1000 frames" }, 600 },
        { "a 76-byte file declaring an hour and more", waveBytes (44100, 2, 16, 1, 0xFFFFFFF0u, silence (32)),
          DspRenderStatus::rendered, { "8 of 1073741820 frames" }, 8 },
        { "non-finite samples", floatWaveBytes (44100, withNonFinite), DspRenderStatus::rendered,
          { "holds 3 non-finite samples (NaN or infinity), the first at frame 10", "of channel 2",
            "renders them as silence" },
          300 },
    };

    for (const OddInput& c : cases)
    {
        SCOPED_TRACE (c.what);
        // An output left by the case before would pass for this one's.
        fs::remove (file ("out.wav"));
        writeBytes (file ("in.wav"), c.bytes);
        EXPECT_EQ (run ({ "@in.wav", "@out.wav" }), c.status) << err.str();
        for (const std::string& message : c.messages)
            EXPECT_TRUE (errSays (message)) << err.str();
        if (c.messages.empty())
        {
            EXPECT_EQ (err.str(), "");
        }

        if (c.outputFrames < 0)
        {
            EXPECT_FALSE (fs::exists (file ("out.wav")));
            EXPECT_EQ (filesInFolder(), (std::vector<std::string> { "in.wav" })) << "a temporary file was left";
            continue;
        }
        const ReadBack result = readWithJuce (file ("out.wav"));
        EXPECT_EQ (static_cast<long long> (result.channels[0].size()), c.outputFrames);
        // The non-finite input must not reach the output; for the file of no frames the check
        // holds trivially.
        for (const auto& channel : result.channels)
            EXPECT_TRUE (std::all_of (channel.begin(), channel.end(), [] (float v) { return std::isfinite (v); }));
    }
}

TEST_F (DspRenderTest, ACutFlacFileIsRenderedAsFarAsItGoesAndReported)
{
    const Channels signal = noise16 (2, 20000, 8);
    writeWithJuce (file ("whole.flac"), "flac", 16, 44100.0, signal);
    // The intact file is rendered first to show that it raises no message, so the one below is due
    // to the cut. Parameter 0 at 0 keeps the samples exactly comparable.
    ASSERT_EQ (run ({ "--param", "0=0", "@whole.flac", "@whole.wav" }), DspRenderStatus::rendered);
    EXPECT_EQ (err.str(), "");

    const std::string bytes = readBytes (file ("whole.flac"));
    // Half of the bytes hold roughly half of the 20000 frames, as noise packs evenly; the bounds
    // of 4000 and 16000 leave room for that estimate.
    writeBytes (file ("cut.flac"), bytes.substr (0, bytes.size() / 2));
    ASSERT_EQ (run ({ "--param", "0=0", "--block", "256", "@cut.flac", "@cut.wav" }), DspRenderStatus::rendered);
    EXPECT_TRUE (errSays ("cut.flac ends before the length its header gives")) << err.str();
    EXPECT_TRUE (errSays ("of 20000 frames")) << err.str();

    // What was there comes out unchanged; the decoder's last block may end in silence.
    const ReadBack result = readWithJuce (file ("cut.wav"));
    const std::size_t numFrames = result.channels[0].size();
    ASSERT_GT (numFrames, 4000u);
    ASSERT_LT (numFrames, 16000u);
    // One --block of 256 frames is left out at the end. The ASSERT above keeps this from going
    // below zero, where an unsigned count would wrap.
    const std::size_t checked = numFrames - 256;
    for (std::size_t channel = 0; channel < 2; ++channel)
        for (std::size_t frame = 0; frame < checked; ++frame)
            ASSERT_EQ (result.channels[channel][frame], signal[channel][frame]) << channel << ", " << frame;
}

TEST_F (DspRenderTest, AFlacDecoderThatStopsAtAFaultEndsTheRenderWithinWhatItsBytesCanHold)
{
    // 774 bytes that libFLAC takes for a stream of 1732938235 frames, and
    // then stops decoding without asking for more data.
    const fs::path input = fs::path (LUMENFOLD_AUDIO_FILE_SEEDS) / "flac-decoder-stops.flac";
    ASSERT_EQ (run ({ input.string(), "@out.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_TRUE (errSays ("ends before the length its header gives: about")) << err.str();
    EXPECT_TRUE (errSays ("of 1732938235 frames")) << err.str();
    const auto numFrames = static_cast<std::uintmax_t> (readWithJuce (file ("out.wav")).channels[0].size());
    // 65535 / 10 rounded up is 6554 frames per byte, so 774 bytes allow at most 5072796 frames,
    // against the 1732938235 announced.
    EXPECT_LE (numFrames, fs::file_size (input) * 6554); // a FLAC frame of 65535 samples takes at least 10 bytes
}

TEST_F (DspRenderTest, MissingPathsAndUnwritableOutputsFailWithoutLeavingFiles)
{
    writeWithJuce (file ("in.wav"), "wav", 16, 44100.0, noise16 (2, 100, 9));
    writeBytes (file ("keep.wav"), "what was here before");

    // The paths are only names at this point; folder.wav becomes a folder just before the loop.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { { "@missing.wav", "@out.wav" }, "cannot open " + file ("missing.wav").string() + ": no such file" },
        { { "@", "@out.wav" }, "is a folder, not an audio file" },
        { { "@in.wav", "@no/such/folder/out.wav" }, "the folder " + (folder / "no/such/folder").string() + " does not exist" },
        { { "@in.wav", "@folder.wav" }, "is a folder" },
        { { "@missing.wav", "@keep.wav" }, "no such file" },
    };
    fs::create_directory (file ("folder.wav"));
    for (const auto& [arguments, message] : cases)
    {
        SCOPED_TRACE (message);
        EXPECT_EQ (run (arguments), DspRenderStatus::failed);
        EXPECT_TRUE (errSays (message)) << err.str();
        EXPECT_EQ (filesInFolder(), (std::vector<std::string> { "folder.wav", "in.wav", "keep.wav" }));
    }
    // A render that fails must leave an existing output alone, so keep.wav still holds its text
    // though one case named it as output.
    EXPECT_EQ (readBytes (file ("keep.wav")), "what was here before");

    // The input may be the output: the finished file replaces it.
    ASSERT_EQ (run ({ "--param", "32=-6", "@in.wav", "@in.wav" }), DspRenderStatus::rendered) << err.str();
    EXPECT_EQ (readWithJuce (file ("in.wav")).channels[0].size(), 100u);
}

TEST_F (DspRenderTest, BadCommandLinesAndRequestsAnswerOnTheRightStream)
{
    // The bare names stand for no files of the test; a bad option gives badCommandLine, a status
    // apart from the failed that a missing file gets.
    EXPECT_EQ (run ({ "--bits", "8", "a.wav", "b.wav" }), DspRenderStatus::badCommandLine);
    EXPECT_TRUE (errSays ("lumenfold-dsp-render: --bits wants 16, 24 or 32")) << err.str();
    EXPECT_TRUE (errSays ("usage: lumenfold-dsp-render"));
    EXPECT_EQ (out.str(), "");

    // Requested text goes to the output stream with the status of success, and no audio paths are
    // needed.
    EXPECT_EQ (run ({ "--help" }), DspRenderStatus::rendered);
    EXPECT_NE (out.str().find ("--bits 16|24|32"), std::string::npos);
    EXPECT_EQ (err.str(), "");

    EXPECT_EQ (run ({ "--list" }), DspRenderStatus::rendered);
    EXPECT_NE (out.str().find ("Postprocess Output Gain"), std::string::npos);
    EXPECT_EQ (err.str(), "");
}

TEST_F (DspRenderTest, ProgressShowsOnlyOnATerminalAndOnlyForLongInputs)
{
    // At 8000 Hz these last 6 and 4 seconds, one on each side of the length from which progress is
    // shown. The samples are all zero, as their values play no part.
    writeWithJuce (file ("long.wav"), "wav", 16, 8000.0, Channels (2, std::vector<float> (8000 * 6)));
    writeWithJuce (file ("short.wav"), "wav", 16, 8000.0, Channels (2, std::vector<float> (8000 * 4)));

    ASSERT_EQ (run ({ "@long.wav", "@out.wav" }, true), DspRenderStatus::rendered);
    // rfind with position 0 looks at the start alone, so a result of 0 means the text begins with
    // this line.
    EXPECT_EQ (err.str().rfind ("\rrendering 0%  0:00 of 0:06", 0), 0u) << err.str();
    EXPECT_EQ (err.str().back(), '\r') << "the line is cleared at the end";

    ASSERT_EQ (run ({ "@long.wav", "@out.wav" }, false), DspRenderStatus::rendered);
    EXPECT_EQ (err.str(), "");
    ASSERT_EQ (run ({ "@short.wav", "@out.wav" }, true), DspRenderStatus::rendered);
    EXPECT_EQ (err.str(), "");
}
} // namespace
