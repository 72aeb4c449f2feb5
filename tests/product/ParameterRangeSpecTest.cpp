/*
 * Checks the 33 parameter ranges from three sides: how the table is indexed, whether it agrees
 * field by field with kParameterDescriptors, and whether its values equal numbers typed out here.
 * Agreement alone would still pass if both tables held the same wrong value, so the later tests
 * compare against literals. A parameter is identified by its position, so inserting or moving a
 * record means changing the literal arrays in step.
 */
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST (ParameterRangeSpec, LookupAboveTheLastIndexThrowsArrayAt)
{
    // EXPECT_THROW checks only the type of an exception. The message matters here too, so the
    // exception is caught by hand, and FAIL() ends the test if at() returns normally.
    try
    {
        (void) kParameterRangeSpecs.at (33);
        FAIL() << "no exception";
    }
    catch (const std::out_of_range& e)
    {
        // The C++ standard does not fix the wording of this message, so the comparison ties the
        // test to a table whose at() produces exactly this text.
        EXPECT_STREQ (e.what(), "array::at");
    }
    // The cast turns -1 into the largest size_t, the furthest possible index. Square brackets must
    // throw as well, which a plain std::array does not promise.
    EXPECT_THROW ((void) kParameterRangeSpecs[static_cast<std::size_t> (-1)], std::out_of_range);
}

// Reads the records through a bare pointer instead of the table's own indexing, which shows that
// they lie next to each other in memory and that each one carries its own position.
TEST (ParameterRangeSpec, TableIsContiguousForTheDspBase)
{
    // Has to be an ASSERT: the loop below makes 33 unchecked reads through the pointer, and a
    // shorter table would send it past the end.
    ASSERT_EQ (kParameterRangeSpecs.size(), 33u);
    const ParameterRangeSpec* specs = kParameterRangeSpecs.data();
    for (std::int32_t i = 0; i < 33; ++i)
        EXPECT_EQ (specs[i].index, i);
}

// Pairs the two tables by position alone. A record moved in just one of them shows up as a run of
// mismatches, and the trace gives the index.
TEST (ParameterRangeSpec, EveryRecordAgreesWithItsDescriptor)
{
    for (std::size_t i = 0; i < kParameterRangeSpecs.size(); ++i)
    {
        const ParameterRangeSpec& spec = kParameterRangeSpecs[i];
        const ParameterDescriptor& d = kParameterDescriptors[i];
        SCOPED_TRACE (i);
        EXPECT_EQ (spec.minValue, d.minValue);
        EXPECT_EQ (spec.maxValue, d.maxValue);
        EXPECT_EQ (spec.defaultValue, d.defaultValue);
        EXPECT_EQ (spec.resolution, d.resolution);
        EXPECT_EQ (spec.mediumStep, d.mediumStep);
        EXPECT_EQ (spec.coarseStep, d.coarseStep);
        EXPECT_EQ (spec.rangeFactor, d.rangeFactor);
        // front() needs at least one short identifier. The descriptor table's own test asserts
        // that there is exactly one.
        EXPECT_STREQ (spec.shortId, d.shortIds.front());
        // Only curve 1 counts as logarithmic. Mid Gain has curve 2, for example, so its logSnap
        // must be false.
        EXPECT_EQ (spec.logSnap, d.valueCurve == 1);
        // The flag follows from the value class, so a parameter changed to or from the pan class
        // needs its range record changed too.
        EXPECT_EQ (spec.finerBelowTen, d.valueClass == ValueClass::pan);
        EXPECT_FALSE (spec.logSnapOff);
        EXPECT_EQ (spec.logSnapMirror, spec.logSnap);
        EXPECT_FALSE (spec.spareFlagA);
        EXPECT_FALSE (spec.spareFlagB);
    }
}

// The same table as the DSP engine, the quantiser and the controls describe it:
// fine = resolution, normal = mediumStep, skew = rangeFactor, logarithmic = logSnap,
// and the first flag after the short identifier (finer below one) = logSnapMirror.
TEST (ParameterRangeSpec, MatchesTheValuesTheDspEngineReads)
{
    // Rows are filled by position, so the order of the members matters: coarse comes before
    // normal. For "mg", { 1, 10 }, { 3, 1 }, { 1, 2 } means a fine step of 0.1, a coarse step of 3
    // and a normal step of 0.5.
    struct Row
    {
        const char* shortId;
        const char* name;
        float minimum, maximum, defaultValue;
        StepRatio fine, coarse, normal;
        bool logarithmic, finerBelowTen;
        float skew;
    };
    // A row too many does not compile, but a missing one does: the last row would be zero-filled,
    // with null names and a skew of 0 in place of -1. The skew is -1 except at the tilt range
    // ends, which hold 2 for the low end and 0.5 for the high end.
    const Row rows[33] = {
        { "power", "Master On/Off", 0, 1, 1, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mg", "Mid Gain", -96, 12, 0, { 1, 10 }, { 3, 1 }, { 1, 2 }, false, false, -1 },
        { "mt", "Mid Tilt Gain", -12, 12, 0, { 1, 10 }, { 3, 2 }, { 1, 2 }, false, false, -1 },
        { "ms", "Mid Solo", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mm", "Mid Mute", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "sg", "Side Gain", -96, 12, 0, { 1, 10 }, { 3, 1 }, { 1, 2 }, false, false, -1 },
        { "st", "Side Tilt Gain", -12, 12, 0, { 1, 10 }, { 3, 2 }, { 1, 2 }, false, false, -1 },
        { "ss", "Side Solo", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "sm", "Side Mute", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "sw", "Stereo Width", 0, 200, 100, { 1, 1 }, { 10, 1 }, { 1, 1 }, false, false, -1 },
        { "swm", "Stereo Width Mode", 0, 5, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mbs", "Mono Below Strength", 0, 100, 100, { 1, 1 }, { 25, 1 }, { 1, 1 }, false, false, -1 },
        { "mbf", "Mono Below Freq", 4, 24000, 4, { 1, 1 }, { 1, 1 }, { 1, 1 }, true, false, -1 },
        { "mbb", "Mono Below Bass Makeup", 0, 200, 0, { 1, 1 }, { 25, 1 }, { 1, 1 }, false, false, -1 },
        { "mbl", "Mono Below Listen", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "im", "Input Mode", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "om", "Output Mode", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "flr", "Flip L/R", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "apl", "Advanced Pan Link", 0, 1, 0, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mpn", "Mid Pan", -100, 100, 0, { 1, 1 }, { 10, 1 }, { 1, 1 }, false, true, -1 },
        { "spn", "Side Pan", -100, 100, 0, { 1, 1 }, { 10, 1 }, { 1, 1 }, false, true, -1 },
        { "atl", "Advanced Tilt Link", 0, 1, 1, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mtrl", "Mid Tilt Range Low", 10, 24000, 250, { 1, 1 }, { 1, 1 }, { 1, 1 }, true, false, 2 },
        { "mtrh", "Mid Tilt Range High", 10, 24000, 20000, { 1, 1 }, { 1, 1 }, { 1, 1 }, true, false, 0.5f },
        { "mtal", "Mid Tilt Loudness Mode", 0, 3, 2, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "strl", "Side Tilt Range Low", 10, 24000, 250, { 1, 1 }, { 1, 1 }, { 1, 1 }, true, false, 2 },
        { "strh", "Side Tilt Range High", 10, 24000, 20000, { 1, 1 }, { 1, 1 }, { 1, 1 }, true, false, 0.5f },
        { "stal", "Side Tilt Loudness Mode", 0, 3, 2, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "moo", "Mid On/Off", 0, 1, 1, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "soo", "Side On/Off", 0, 1, 1, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "mboo", "Mono Below On/Off", 0, 1, 1, { 1, 1 }, { 1, 1 }, { 1, 1 }, false, false, -1 },
        { "ppig", "Preprocess Input Gain", -30, 30, 0, { 1, 10 }, { 3, 1 }, { 1, 2 }, false, false, -1 },
        { "ppog", "Postprocess Output Gain", -30, 30, 0, { 1, 10 }, { 3, 1 }, { 1, 2 }, false, false, -1 },
    };

    for (std::size_t i = 0; i < 33; ++i)
    {
        const Row& row = rows[i];
        const ParameterRangeSpec& spec = kParameterRangeSpecs[i];
        // Adds the short identifier to each failure message, which is easier to trace back to a
        // row than the loop index.
        SCOPED_TRACE (row.shortId);
        EXPECT_STREQ (spec.shortId, row.shortId);
        EXPECT_STREQ (kParameterDescriptors[i].name, row.name);
        EXPECT_EQ (spec.minValue, row.minimum);
        EXPECT_EQ (spec.maxValue, row.maximum);
        EXPECT_EQ (spec.defaultValue, row.defaultValue);
        EXPECT_EQ (spec.resolution, row.fine);
        EXPECT_EQ (spec.coarseStep, row.coarse);
        EXPECT_EQ (spec.mediumStep, row.normal);
        EXPECT_EQ (spec.logSnap, row.logarithmic);
        EXPECT_FALSE (spec.logSnapOff);
        EXPECT_EQ (spec.finerBelowTen, row.finerBelowTen);
        // Exact comparison works because -1, 0.5 and 2 all have exact float representations.
        EXPECT_EQ (spec.rangeFactor, row.skew);
        EXPECT_EQ (spec.logSnapMirror, row.logarithmic);
        EXPECT_FALSE (spec.spareFlagA);
        EXPECT_FALSE (spec.spareFlagB);
    }
}

TEST (ParameterRangeSpec, DefaultsAreTheDspStartValues)
{
    // Repeats the defaults as one flat list in index order. Position 12 is 4, the bottom of the
    // Mono Below Freq range, and positions 22 and 23 are the 250 and 20000 of the mid tilt range.
    // A changed default has to be edited here and in the rows above.
    const float startValues[33] = { 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 100, 4, 0, 0, 0, 0,
                                    0, 0, 0, 0, 1, 250, 20000, 2, 250, 20000, 2, 1, 1, 1, 0, 0 };
    for (std::size_t i = 0; i < 33; ++i)
        EXPECT_EQ (kParameterRangeSpecs[i].defaultValue, startValues[i]) << "index " << i;
}
