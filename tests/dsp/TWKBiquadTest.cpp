/*
 * Compares the biquad cascade sample by sample with a plain reference stage and with a closed
 * formula for its crossfade. The tests follow a design from the call that sets it to the block
 * that adopts it: at once on a fresh or reset filter, otherwise by a fade of 150 milliseconds,
 * with later designs waiting until a running fade has ended. Many of them feed a constant 1
 * through pure gain sections, so that the output shows the fade curve directly. The rest cover
 * memory, odd block lengths, non-finite input and running two filters as a pair.
 */
#include "dsp/TWKBiquad.h"

#include "tests/support/RandomSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr unsigned lowPassType = 10;
    constexpr unsigned highPassType = 11;

    // The default resetter is created anew for each call, so filters stay independent unless a
    // test passes in a resetter to trigger the reset itself.
    TWKAudioConfig monoConfig (std::int32_t blockSize, double sampleRate,
                               std::shared_ptr<TWKResetter> resetter = std::make_shared<TWKResetter>())
    {
        TWKAudioConfig config;
        config.blockSize = blockSize;
        config.sampleRate = sampleRate;
        config.resetter = std::move (resetter);
        config.numChannels = 1;
        return config;
    }

    // A plain transposed direct form II stage, the reference for the cascades.
    struct ReferenceStage
    {
        // Divides everything by a0 once, so that the recursion below can treat a0 as 1.
        explicit ReferenceStage (const FilterSection& s)
            : b0 (s.b0 / s.a0), b1 (s.b1 / s.a0), b2 (s.b2 / s.a0), a1 (s.a1 / s.a0), a2 (s.a2 / s.a0)
        {
        }

        double operator() (double x)
        {
            // The order matters: y needs the old s1, and s1 needs the old s2, so each state is
            // overwritten only after its last use.
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y;
            return y;
        }

        double b0, b1, b2, a1, a2;
        double s1 = 0.0, s2 = 0.0;
    };

    // Uses the same design function as the production code. The comparisons therefore check how
    // the filter runs and switches its coefficients, not whether the coefficients themselves are
    // right.
    FilterSection designed (unsigned type, double sampleRate, double frequency, double q)
    {
        std::vector<FilterSection> sections (1);
        designFilterSections (sections, type, false, sampleRate, frequency, 0.0, q, 0.0);
        return sections[0];
    }

    // With a0 at 1 and every delayed term at 0, the section only multiplies by gain and keeps no
    // memory. During a fade between two of them the output depends on the fade position alone.
    FilterSection gainSection (double gain)
    {
        return { gain, 0.0, 0.0, 1.0, 0.0, 0.0 };
    }

    // Runs the whole signal through the filter in blocks of blockSize.
    void processInBlocks (TWKBiquad<double>& filter, std::vector<double>& samples, std::size_t begin, std::size_t end,
                          std::uint32_t blockSize)
    {
        for (std::size_t i = begin; i < end; i += blockSize)
        {
            // The last piece may be shorter: 200 samples in blocks of 64 run as 64, 64, 64 and 8.
            // The end index is exclusive.
            const auto n = static_cast<std::uint32_t> (std::min<std::size_t> (blockSize, end - i));
            filter.process (samples.data() + i, n);
        }
    }

    // The easing cubic of a fade over numSamples samples, at sample k of it.
    double fadePosition (std::size_t k, std::size_t numSamples)
    {
        // Sample k sits at (k + 1) / numSamples, so the first sample has already moved and the
        // last one lands on exactly 1. A fade over 4 samples gives 0.15625, 0.5, 0.84375 and 1.
        if (k + 1 >= numSamples)
            return 1.0;
        const double u = static_cast<double> (k + 1) / static_cast<double> (numSamples);
        return 3.0 * u * u - 2.0 * u * u * u;
    }
}

TEST (TWKBiquad, AFreshFilterPassesItsInputAndSwitchesInItsFirstDesignAtOnce)
{
    TWKBiquad<double> plain (monoConfig (64, 48000.0), 1, true);
    auto input = uniformNoise<double> (200, 1);
    auto output = input;
    processInBlocks (plain, output, 0, output.size(), 64);
    // Exact equality, since a filter without a design has no stage that could round anything.
    EXPECT_EQ (output, input);

    TWKBiquad<double> filter (monoConfig (64, 48000.0), 1, true);
    // No block has been processed yet, so the design applies from the first sample on and the
    // reference needs no fade.
    filter.design (lowPassType, 1000.0, 0.0, 0.7071, 0.0);
    ReferenceStage reference (designed (lowPassType, 48000.0, 1000.0, 0.7071));

    output = input;
    processInBlocks (filter, output, 0, output.size(), 64);
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], reference (input[i]), 1e-12) << "sample " << i;
}

TEST (TWKBiquad, ARedesignWhileIdleFadesOverExactly150Milliseconds)
{
    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        const std::uint32_t blockSize = 512;
        // 6615 samples at 44100 Hz, 7200 at 48000 Hz and 14400 at 96000 Hz.
        const auto fadeLength = static_cast<std::size_t> (std::ceil (0.15 * sampleRate));
        const std::string what = std::to_string (sampleRate) + " Hz";

        TWKBiquad<double> filter (monoConfig (blockSize, sampleRate), 1, true);
        const FilterSection unity = gainSection (1.0);
        filter.setSections (&unity, 1);

        // Lets idle blocks pass after the first design. Without them the filter would still count
        // as fresh and switch to the next design at once, with no fade to measure.
        std::vector<double> settle (3 * blockSize, 1.0);
        processInBlocks (filter, settle, 0, settle.size(), blockSize);
        ASSERT_FALSE (filter.isFading()) << what;

        const FilterSection half = gainSection (0.5);
        filter.setSections (&half, 1);

        // A constant input makes the output 1 - 0.5 x: x is the fade position.
        std::vector<double> ones (fadeLength + 3 * blockSize, 1.0);
        processInBlocks (filter, ones, 0, ones.size(), blockSize);

        for (std::size_t k = 0; k < ones.size(); ++k)
            ASSERT_NEAR (ones[k], 1.0 - 0.5 * fadePosition (k, fadeLength), 1e-12) << what << ", sample " << k;

        // Pins the length to the sample: one sample before the end the old gain still shows, and
        // the last one is exactly at the new gain.
        EXPECT_GT (ones[fadeLength - 2], 0.5) << what;
        EXPECT_EQ (ones[fadeLength - 1], 0.5) << what;
        EXPECT_FALSE (filter.isFading()) << what;
        // Once the fade is over, the new design has moved into filterA, the filter that runs on
        // its own while idle.
        EXPECT_EQ (filter.filterA.numStages, 1u) << what;
        EXPECT_EQ (filter.filterA.coefficients[0], 0.5) << what;
    }
}

TEST (TWKBiquad, AFadeMixesTheOldFilterWithTheNewOneStartingFromRest)
{
    const double sampleRate = 48000.0;
    const std::uint32_t blockSize = 100;
    const std::size_t fadeLength = 7200;
    // A multiple of the block size, so the redesign takes effect exactly at this sample.
    const std::size_t fadeStart = 1000;

    TWKBiquad<double> filter (monoConfig (blockSize, sampleRate), 1, true);
    filter.design (lowPassType, 300.0, 0.0, 0.7071, 0.0);

    auto input = uniformNoise<double> (fadeStart + fadeLength + 1000, 1);
    auto output = input;
    processInBlocks (filter, output, 0, fadeStart, blockSize);

    filter.design (highPassType, 5000.0, 0.0, 1.5, 0.0);
    processInBlocks (filter, output, fadeStart, output.size(), blockSize);

    ReferenceStage oldFilter (designed (lowPassType, sampleRate, 300.0, 0.7071));
    ReferenceStage newFilter (designed (highPassType, sampleRate, 5000.0, 1.5));
    for (std::size_t i = 0; i < input.size(); ++i)
    {
        // The old filter keeps running on the input during the whole fade, as its share of the mix
        // has to continue without a jump.
        const double old = oldFilter (input[i]);
        if (i < fadeStart)
        {
            ASSERT_NEAR (output[i], old, 1e-12) << "sample " << i;
            continue;
        }

        // First called at fadeStart, so this reference starts there with empty memory, just as the
        // new filter has to.
        const double fresh = newFilter (input[i]);
        const double x = fadePosition (i - fadeStart, fadeLength);
        ASSERT_NEAR (output[i], old + x * (fresh - old), 1e-12) << "sample " << i;
    }
}

TEST (TWKBiquad, OnlyTheLastDesignBeforeAFadeStartsIsHeard)
{
    TWKBiquad<double> filter (monoConfig (256, 48000.0), 1, true);
    std::vector<double> settle (1024, 1.0);
    processInBlocks (filter, settle, 0, settle.size(), 256);

    const FilterSection quarter = gainSection (0.25);
    const FilterSection half = gainSection (0.5);
    // Replaced by the next call before any block runs. If it had started a fade of its own, the
    // output would sink below 0.5 on its way to 0.25.
    filter.setSections (&quarter, 1);
    filter.setSections (&half, 1);

    std::vector<double> ones (7200 + 1024, 1.0);
    processInBlocks (filter, ones, 0, ones.size(), 256);
    for (std::size_t k = 0; k < ones.size(); ++k)
        ASSERT_GE (ones[k], 0.5) << "sample " << k;
    EXPECT_EQ (ones.back(), 0.5);
}

TEST (TWKBiquad, ADesignDuringAFadeWaitsForItToEnd)
{
    const std::uint32_t blockSize = 256;
    TWKBiquad<double> filter (monoConfig (blockSize, 48000.0), 1, true);
    std::vector<double> settle (1024, 1.0);
    processInBlocks (filter, settle, 0, settle.size(), blockSize);

    const FilterSection half = gainSection (0.5);
    filter.setSections (&half, 1);
    // 3072 samples are twelve blocks, less than half of the 7200 the fade takes, so the next
    // design surely arrives while it runs.
    std::vector<double> first (3072, 1.0);
    processInBlocks (filter, first, 0, first.size(), blockSize);
    ASSERT_TRUE (filter.isFading());

    const FilterSection quarter = gainSection (0.25);
    filter.setSections (&quarter, 1);

    // The first fade runs to its end undisturbed (7200 samples from its start),
    // the block after it hands over, and only then does the second fade begin.
    const std::size_t firstFadeEnd = 7200 - first.size();
    // The fade ends inside the 29th block, and the 30th hands over, so the second fade starts at
    // 30 * 256 = 7680 samples, which is 4608 in rest. From 4128, where the first fade ends, up to
    // there the output stays at exactly 0.5.
    const std::size_t handOverEnd = ((7200 + blockSize - 1) / blockSize + 1) * blockSize - first.size();
    std::vector<double> rest (handOverEnd + 7200 + blockSize, 1.0);
    processInBlocks (filter, rest, 0, rest.size(), blockSize);

    for (std::size_t k = 0; k < firstFadeEnd; ++k)
        ASSERT_NEAR (rest[k], 1.0 - 0.5 * fadePosition (first.size() + k, 7200), 1e-12) << "sample " << k;
    for (std::size_t k = firstFadeEnd; k < handOverEnd; ++k)
        ASSERT_EQ (rest[k], 0.5) << "sample " << k;
    // The second fade starts from the gain the first one reached, so it runs from 0.5 down to 0.25
    // over its own full 7200 samples.
    for (std::size_t k = handOverEnd; k < rest.size(); ++k)
        ASSERT_NEAR (rest[k], 0.5 - 0.25 * fadePosition (k - handOverEnd, 7200), 1e-12) << "sample " << k;
}

TEST (TWKBiquad, AResetMakesTheNextDesignInstantUntilAnIdleBlockPasses)
{
    const std::uint32_t blockSize = 128;
    auto input = uniformNoise<double> (4 * blockSize, 1);

    // Both runs differ by a single processed block between the reset and the new design, and that
    // block alone decides between an instant switch and a fade.
    for (bool idleBlockAfterReset : { false, true })
    {
        auto resetter = std::make_shared<TWKResetter>();
        TWKBiquad<double> filter (monoConfig (blockSize, 48000.0, resetter), 1, true);
        filter.design (lowPassType, 500.0, 0.0, 0.7071, 0.0);
        auto output = input;
        processInBlocks (filter, output, 0, 2 * blockSize, blockSize);

        resetter->resetAll(); // the DSP's reset reaches the filter through its resetter
        if (idleBlockAfterReset)
            processInBlocks (filter, output, 2 * blockSize, 3 * blockSize, blockSize);

        filter.design (highPassType, 2000.0, 0.0, 0.7071, 0.0);
        const std::size_t start = idleBlockAfterReset ? 3 * blockSize : 2 * blockSize;
        // One block of 128 samples is far shorter than the fade, so in the second run the filter
        // must still be fading afterwards.
        processInBlocks (filter, output, start, start + blockSize, blockSize);

        ReferenceStage fresh (designed (highPassType, 48000.0, 2000.0, 0.7071));
        // Collected in a flag instead of asserted, because in one of the two runs a mismatch is
        // the expected result.
        bool matchesNewFilter = true;
        for (std::size_t i = start; i < start + blockSize; ++i)
            matchesNewFilter = matchesNewFilter && std::abs (output[i] - fresh (input[i])) < 1e-12;

        EXPECT_EQ (matchesNewFilter, ! idleBlockAfterReset) << "idle block after reset: " << idleBlockAfterReset;
        EXPECT_EQ (filter.isFading(), idleBlockAfterReset);
    }
}

TEST (TWKBiquad, AResetClearsTheFilterMemory)
{
    TWKBiquad<double> filter (monoConfig (64, 48000.0), 1, true);
    filter.design (lowPassType, 100.0, 0.0, 0.7071, 0.0);
    // Ten blocks of a constant fill the low pass with energy. Without the reset it would ring on
    // into the silence, so even one sample other than 0 shows leftover memory.
    std::vector<double> loud (640, 1.0);
    processInBlocks (filter, loud, 0, loud.size(), 64);

    filter.reset();
    std::vector<double> silence (64, 0.0);
    filter.process (silence.data(), 64);
    for (double s : silence)
        ASSERT_EQ (s, 0.0);
}

TEST (TWKBiquad, ThePassThroughDesignFadesOutToACopyOfTheInput)
{
    TWKBiquad<double> filter (monoConfig (512, 48000.0), 1, true);
    filter.design (lowPassType, 200.0, 0.0, 0.7071, 0.0);
    auto input = uniformNoise<double> (512 * 20, 1);
    auto output = input;
    processInBlocks (filter, output, 0, 1024, 512);

    filter.setPassThrough();
    processInBlocks (filter, output, 1024, output.size(), 512);

    EXPECT_EQ (filter.filterA.numStages, 0u);
    // Starts 512 samples after the end of the fade. The comparison can be exact because with no
    // stages left the output is a plain copy.
    for (std::size_t i = 1024 + 7200 + 512; i < output.size(); ++i)
        ASSERT_EQ (output[i], input[i]) << "sample " << i;
}

TEST (TWKBiquad, BlocksLongerThanTheBlockSizeAreTakenInPieces)
{
    TWKBiquad<double> filter (monoConfig (64, 48000.0), 1, true);
    filter.design (lowPassType, 1000.0, 0.0, 0.7071, 0.0);
    ReferenceStage reference (designed (lowPassType, 48000.0, 1000.0, 0.7071));

    auto input = uniformNoise<double> (1000, 1);
    auto output = input;
    // An empty call must change neither the samples nor the state, or the comparison below would
    // be off from its first sample.
    filter.process (output.data(), 0);
    // One call with 1000 samples is split into fifteen pieces of 64 and one of 40. The filter
    // memory has to carry over from piece to piece for the reference to match.
    filter.process (output.data(), static_cast<std::uint32_t> (output.size()));
    for (std::size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], reference (input[i]), 1e-12) << "sample " << i;
}

TEST (TWKBiquad, SectionsBeyondTheStageCountAreDropped)
{
    TWKBiquad<double> filter (monoConfig (64, 48000.0), 2, true);
    filter.design (0, 1000.0, 0.0, 0.0, 8.0); // an eighth-order Butterworth needs four stages
    EXPECT_EQ (filter.activeStages, 2u);

    // Order 3 takes one second-order and one first-order stage, which just fits into the two
    // available.
    filter.design (0, 1000.0, 0.0, 0.0, 3.0);
    EXPECT_EQ (filter.activeStages, 2u);
    // Each stage holds five coefficients, so the second one starts at index 5 and its b2 sits at 5
    // + 2.
    EXPECT_EQ (filter.coefficients[5 + 2], 0.0); // the first-order stage has b2 = 0
    // Nothing has been processed since the design, so its coefficients still wait to be adopted.
    EXPECT_TRUE (filter.hasPendingCoefficients());
}

TEST (TWKBiquad, ANonFiniteInputClearsTheMemoryAndSilencesOnlyItsOwnPiece)
{
    constexpr std::uint32_t blockSize = 64;
    const auto input = uniformNoise<double> (10 * blockSize, 4);

    for (double hostile : { std::nan (""), HUGE_VAL, -HUGE_VAL })
        for (bool fading : { false, true })
        {
            SCOPED_TRACE (testing::Message() << hostile << (fading ? ", during a fade" : ""));
            TWKBiquad<double> filter (monoConfig (blockSize, 48000.0), 2, true);
            filter.design (lowPassType, 300.0, 0.0, 0.7071, 0.0);
            auto output = input;
            processInBlocks (filter, output, 0, 3 * blockSize, blockSize);
            // Set right before the poisoned block, so the bad sample arrives at the start of the
            // fade, while two filters are running.
            if (fading)
                filter.design (highPassType, 2000.0, 0.0, 0.7071, 0.0);

            output[3 * blockSize + 10] = hostile;
            processInBlocks (filter, output, 3 * blockSize, output.size(), blockSize);

            // The whole piece is silenced, including the ten good samples before the bad one, so
            // no part of the output depends on where in the piece it sat.
            for (std::size_t i = 3 * blockSize; i < 4 * blockSize; ++i)
                ASSERT_EQ (output[i], 0.0) << "sample " << i;

            for (std::size_t i = 4 * blockSize; i < output.size(); ++i)
                ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;
            // In a fade the output mixes two filters, so the simple comparison with one fresh
            // filter below does not apply.
            if (fading)
                continue;

            // From the next piece on: the filter as if it started from rest there.
            TWKBiquad<double> fresh (monoConfig (blockSize, 48000.0), 2, true);
            fresh.design (lowPassType, 300.0, 0.0, 0.7071, 0.0);
            auto expected = input;
            // Starts one block after the bad sample. Both filters run the same code from the same
            // cleared state, so their outputs have to be equal to the last bit.
            processInBlocks (fresh, expected, 4 * blockSize, expected.size(), blockSize);
            for (std::size_t i = 4 * blockSize; i < output.size(); ++i)
                ASSERT_EQ (output[i], expected[i]) << "sample " << i;
        }
}

// Two filters run as a pair (one pass through both where both run one
// section as they stand) give each filter the output and state it gets run
// on its own: through first designs, redesigns and their fades, a design of
// two sections, the pass-through, a reset and a poisoned block, in blocks of
// every length, with and without the crossfade.
TEST (TWKBiquad, APairGivesEachFilterWhatItGetsOnItsOwn)
{
    constexpr std::uint32_t blockSize = 64;
    constexpr auto lowShelf = static_cast<unsigned> (FilterType::lowShelf);
    constexpr auto butterworthLowPass = static_cast<unsigned> (FilterType::butterworthLowPass);
    enum class Kind
    {
        design,
        passThrough,
        reset
    };
    // One step of the script. The entries must be sorted by block, since a single cursor walks
    // through them and would get stuck at one that comes too late.
    struct Change
    {
        int block;
        bool first; // which filter of the pair
        Kind kind;
        unsigned type;
        double frequency;
        // Passed to design as its last argument; only the Butterworth entry sets it to something
        // other than 0.
        double order;
    };
    // Block lengths average about 64 samples, so a fade of 7200 lasts roughly 112 blocks. The
    // design at block 160 therefore arrives while the fade from block 90 still runs, and the reset
    // at block 380 interrupts a fade of the first filter.
    const std::vector<Change> changes {
        { 0, true, Kind::design, lowShelf, 170.0, 0.0 },
        { 0, false, Kind::design, highPassType, 120.0, 0.0 },
        { 40, true, Kind::design, lowShelf, 900.0, 0.0 },
        { 90, false, Kind::design, butterworthLowPass, 3000.0, 4.0 }, // two sections
        { 160, false, Kind::design, highPassType, 60.0, 0.0 },
        { 230, true, Kind::passThrough, 0, 0.0, 0.0 },
        { 300, true, Kind::design, lowPassType, 500.0, 0.0 },
        { 380, true, Kind::reset, 0, 0.0, 0.0 },
        { 381, false, Kind::reset, 0, 0.0, 0.0 },
        { 382, false, Kind::design, highPassType, 800.0, 0.0 },
    };
    const auto apply = [] (TWKBiquad<double>& filter, const Change& change) {
        switch (change.kind)
        {
            case Kind::design: filter.design (change.type, change.frequency, 6.0, 0.7071, change.order); break;
            case Kind::passThrough: filter.setPassThrough(); break;
            case Kind::reset: filter.reset(); break;
        }
    };

    for (bool crossfade : { true, false })
    {
        SCOPED_TRACE (crossfade ? "with the crossfade" : "without the crossfade");
        TWKBiquad<double> aloneFirst (monoConfig (blockSize, 48000.0), 2, crossfade);
        TWKBiquad<double> aloneSecond (monoConfig (blockSize, 48000.0), 2, crossfade);
        TWKBiquad<double> pairFirst (monoConfig (blockSize, 48000.0), 2, crossfade);
        TWKBiquad<double> pairSecond (monoConfig (blockSize, 48000.0), 2, crossfade);

        // Raised for each signal, so the two filters never get the same noise and a mix-up between
        // them would show.
        std::uint32_t seed = 1;
        std::size_t next = 0;
        for (int block = 0; block < 450; ++block)
        {
            // A loop and not a single test, because several changes can share a block, as the two
            // at block 0 do.
            for (; next < changes.size() && changes[next].block == block; ++next)
            {
                apply (changes[next].first ? aloneFirst : aloneSecond, changes[next]);
                apply (changes[next].first ? pairFirst : pairSecond, changes[next]);
            }

            // Lengths from 1 to beyond the block size; a NaN in one block and
            // an infinity in another.
            const std::size_t n = 1 + static_cast<std::size_t> ((block * 37) % (2 * blockSize));
            auto first = uniformNoise<double> (n, seed++);
            auto second = uniformNoise<double> (n, seed++);
            if (block == 420)
                second[n / 2] = std::nan ("");
            if (block == 430)
                first[n / 3] = HUGE_VAL;
            // Copied before anything runs, because the filters work in place and the pair needs
            // the same untouched input, bad samples included.
            auto pairedFirst = first, pairedSecond = second;

            aloneFirst.process (first.data(), static_cast<std::uint32_t> (n));
            aloneSecond.process (second.data(), static_cast<std::uint32_t> (n));
            TWKBiquad<double>::processPair (pairFirst, pairedFirst.data(), pairSecond, pairedSecond.data(),
                                            static_cast<std::uint32_t> (n));

            for (std::size_t i = 0; i < n; ++i)
            {
                // Compares the bits instead of the values: this tells 0.0 from -0.0 and would let
                // two identical NaNs match, which == does not.
                ASSERT_EQ (std::memcmp (&pairedFirst[i], &first[i], sizeof (double)), 0)
                    << "block " << block << ", first filter, sample " << i;
                ASSERT_EQ (std::memcmp (&pairedSecond[i], &second[i], sizeof (double)), 0)
                    << "block " << block << ", second filter, sample " << i;
            }
        }
    }
}
