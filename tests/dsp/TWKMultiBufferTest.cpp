/*
 * Covers how a multichannel sample buffer lays out its memory, copies channels and shares them.
 * Allocation rounds the frame count up to a stride, places the channels that far apart in one
 * storage block and points the channel table at them. A view fills only that table, so whether a
 * buffer owns its samples decides what copying it does.
 */
#include "dsp/TWKMultiBuffer.h"

#include "vector/TWKKernelSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST (TWKMultiBuffer, StridesRoundUpToTheKernelsAlignmentUnit)
{
    struct StrideCase
    {
        std::uint32_t alignmentBytes, numFrames, floatStride, doubleStride;
    };
    // The unit is the alignment divided by the sample size: 32 bytes hold 8 floats or 4 doubles,
    // so 100 frames become 104 floats but stay 100 doubles. Zero frames give a stride of 0 and not
    // one whole unit.
    const StrideCase cases[] = {
        { 16, 100, 100, 100 }, { 32, 100, 104, 100 }, { 64, 100, 112, 104 },
        { 16, 1, 4, 2 },       { 64, 0, 0, 0 },       { 32, 8, 8, 8 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.numFrames << " frames at " << c.alignmentBytes << " bytes");
        EXPECT_EQ (TWKMultiBuffer<float>::roundedStride (c.numFrames, c.alignmentBytes), c.floatStride);
        EXPECT_EQ (TWKMultiBuffer<double>::roundedStride (c.numFrames, c.alignmentBytes), c.doubleStride);
    }
}

TEST (TWKMultiBuffer, AllocateGivesZeroedAlignedChannelsAStrideApart)
{
    TWKMultiBuffer<float> buffer (3);
    buffer.allocate (100);

    // The expected stride follows vTWK_alignment(), since a fixed number would not suit each
    // possible alignment.
    const std::uint32_t expectedStride = TWKMultiBuffer<float>::roundedStride (100, vTWK_alignment());
    EXPECT_EQ (buffer.length, 100u);
    EXPECT_EQ (buffer.stride, expectedStride);
    ASSERT_EQ (buffer.channels.size(), 3u);
    for (std::uint32_t c = 0; c < 3; ++c)
    {
        EXPECT_EQ (buffer[c], buffer.storage.data() + c * expectedStride);
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (buffer[c]) % vTWK_alignment(), 0u);
        for (std::uint32_t i = 0; i < 100; ++i)
            ASSERT_EQ (buffer[c][i], 0.0f);
    }
}

TEST (TWKMultiBuffer, AllocatingZeroFramesLeavesAnEmptyBufferInsteadOfFailing)
{
    TWKMultiBuffer<double> buffer (2);
    // A first real allocation fills the channel table with pointers that the empty one must reset
    // to null; left alone they would dangle.
    buffer.allocate (16);

    EXPECT_NO_THROW (buffer.allocate (0));

    EXPECT_EQ (buffer.length, 0u);
    EXPECT_EQ (buffer.stride, 0u);
    EXPECT_TRUE (buffer.storage.empty());
    ASSERT_EQ (buffer.channels.size(), 2u);
    EXPECT_EQ (buffer[0], nullptr);
    EXPECT_EQ (buffer[1], nullptr);

    TWKMultiBuffer<double> other (2);
    TWKMultiBuffer<double>::copyChannels (buffer, other, 0); // nothing to copy, nothing touched
}

TEST (TWKMultiBuffer, CopyChannelsFollowsTheOneChannelRule)
{
    struct CopyCase
    {
        std::uint32_t numSource, numDestination;
        std::vector<float> expectedFirstSamples; // per destination channel; 0 = untouched
    };
    const CopyCase cases[] = {
        { 1, 2, { 1.0f, 1.0f } },       // one channel feeds every destination channel
        { 3, 2, { 1.0f, 2.0f } },       // the first two of three
        { 2, 3, { 1.0f, 2.0f, 0.0f } }, // only the first two of three are filled
        { 2, 2, { 1.0f, 2.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.numSource << " into " << c.numDestination);
        TWKMultiBuffer<float> source (c.numSource);
        // Five frames are allocated and four copied, so the zeroed fifth reveals a copy that runs
        // past its count.
        source.allocate (5);
        for (std::uint32_t ch = 0; ch < c.numSource; ++ch)
            for (std::uint32_t i = 0; i < 5; ++i)
                source[ch][i] = static_cast<float> (ch + 1);

        TWKMultiBuffer<float> destination (c.numDestination);
        destination.allocate (5);
        TWKMultiBuffer<float>::copyChannels (source, destination, 4);

        for (std::uint32_t ch = 0; ch < c.numDestination; ++ch)
        {
            for (std::uint32_t i = 0; i < 4; ++i)
                EXPECT_EQ (destination[ch][i], c.expectedFirstSamples[ch]) << "channel " << ch << " sample " << i;
            EXPECT_EQ (destination[ch][4], 0.0f) << "frames past n stay untouched";
        }
    }
}

TEST (TWKMultiBuffer, ViewsShareMemoryAndCopiesOwnTheirs)
{
    TWKMultiBuffer<float> whole (3);
    whole.allocate (8);
    whole[2][0] = 7.0f;

    // The channel range is half open: 2 to 3 takes channel 2 alone. The view has neither storage
    // nor a length, so the caller must know the frame count and keep the viewed buffer alive.
    const TWKMultiBuffer<float> sideChain (whole, 2, 3);
    EXPECT_EQ (sideChain.numChannels, 1u);
    EXPECT_EQ (sideChain[0], whole[2]);
    EXPECT_EQ (sideChain.stride, whole.stride);
    EXPECT_EQ (sideChain.length, 0u);
    EXPECT_TRUE (sideChain.storage.empty());

    TWKMultiBuffer<float> copy;
    copy = whole;
    EXPECT_NE (copy[2], whole[2]);
    EXPECT_EQ (copy[2][0], 7.0f);
    // The copied table must point into the copy's own storage; pointers carried over from the
    // source would still read 7 but share its memory.
    EXPECT_EQ (copy[1], copy.storage.data() + copy.stride);

    TWKMultiBuffer<float> viewCopy (sideChain);
    EXPECT_EQ (viewCopy[0], whole[2]) << "copying a view copies its pointers";
}
