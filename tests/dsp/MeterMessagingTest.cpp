/*
 * Checks a hub that carries meter data from writers to receivers through a queue for each pair of
 * meter id and position. The tests register receivers, enable the hub, write payloads and then
 * call dispatch, which hands the queued payloads over; a write before enabling is dropped.
 * MeterHub owns a fresh hub for each test, and ValuesLog records what arrives. The expectations
 * pin down when payloads are dropped, what an overflow costs, and what registering again,
 * disconnecting or a throwing receiver does to the queues.
 */
#include "dsp/MeterMessaging.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <thread>
#include <typeinfo>
#include <vector>

namespace
{
// Serves both as the default write length and as the usual registered capacity, so a default write
// fills a payload exactly.
constexpr std::uint32_t kPayloadLength = 64;

/** What one receiver saw: the first value and the count of each payload. */
struct ValuesLog
{
    std::vector<double> firstValues;
    std::vector<std::uint32_t> counts;

    MeterMessaging::Receiver receiver()
    {
        // The lambda keeps a pointer to this log, so the log must stay in place and alive for as
        // long as the hub may dispatch to it.
        return [this] (const MeterData& data)
        {
            // A cast to a reference throws std::bad_cast for another payload kind, so a wrong
            // delivery fails the test instead of being misread.
            const auto& payload = dynamic_cast<const MeterMessaging::DataArrayPayload&> (data);
            // An empty payload has no first element to read; it is logged as -1.0, a value the
            // tests never write.
            firstValues.push_back (payload.count > 0 ? payload.values[0] : -1.0);
            counts.push_back (payload.count);
        };
    }
};

/** A 5-meter hub as the product makes it. */
class MeterHub : public ::testing::Test
{
protected:
    void writeConstant (int meterId, int position, double value, std::uint32_t count = kPayloadLength)
    {
        // The values die with this call, so a dispatch made later can deliver them correctly only
        // from the hub's own copy.
        std::vector<double> values (count, value);
        hub.writeValues (meterId, position, values.data(), count);
    }

    MeterMessaging hub { 5 };
};
} // namespace

TEST_F (MeterHub, StartsDisabledInactiveAndDropsEverything)
{
    EXPECT_TRUE (hub.isDisabled());
    EXPECT_FALSE (hub.isActive());
    writeConstant (0, 0, 1.0);
    hub.dispatch();
    EXPECT_FALSE (hub.hasOverflowed());
}

// No dispatch runs between the writes, so nothing frees room: writes 1 to 45 fill the queue and
// the 46th finds none. Raising the flag one write early or one write late would both fail here.
TEST_F (MeterHub, TheFortySixthWriteIsDroppedAndRaisesOverflow)
{
    ValuesLog log;
    hub.registerValuesReceiver (0, 0, log.receiver(), kPayloadLength);
    hub.enable();

    for (int write = 1; write <= 45; ++write)
        writeConstant (0, 0, write);
    EXPECT_FALSE (hub.hasOverflowed()) << "45 payloads fit";

    writeConstant (0, 0, 46.0);
    EXPECT_TRUE (hub.hasOverflowed());
}

// The overflow flag belongs to the whole hub, so one full key also costs the other its backlog.
// Key (0, 0) keeps 1 to 45 and loses 46, so its newest is 45; key (1, 0) holds 101 to 110 and
// delivers 110. One dispatch then empties both stores and lowers the flag.
TEST_F (MeterHub, AfterAnOverflowEveryKeyDeliversOnlyItsNewestPayload)
{
    ValuesLog full, tenQueued;
    hub.registerValuesReceiver (0, 0, full.receiver(), kPayloadLength);
    hub.registerValuesReceiver (1, 0, tenQueued.receiver(), kPayloadLength);
    hub.enable();

    for (int write = 1; write <= 46; ++write)
        writeConstant (0, 0, write);
    for (int write = 1; write <= 10; ++write)
        writeConstant (1, 0, 100 + write);
    ASSERT_TRUE (hub.hasOverflowed());

    hub.dispatch();

    EXPECT_EQ (full.firstValues, (std::vector<double> { 45.0 }));
    EXPECT_EQ (tenQueued.firstValues, (std::vector<double> { 110.0 }));
    EXPECT_FALSE (hub.hasOverflowed());

    hub.dispatch();
    EXPECT_EQ (full.firstValues.size(), 1u) << "the stores were left empty";
    EXPECT_EQ (tenQueued.firstValues.size(), 1u);
}

TEST_F (MeterHub, ADrainDeliversOldestFirstToEveryReceiverAndOnlyWhatWasQueued)
{
    ValuesLog first, second;
    // Counts calls of the second receiver, not writes. The first three calls see 0, 1 and 2 and
    // write 51, 52 and 53; later calls write nothing, so the second drain adds no more payloads.
    int writesFromInsideTheDrain = 0;
    hub.registerValuesReceiver (0, 1, first.receiver(), kPayloadLength);
    hub.registerValuesReceiver (0, 1, [&] (const MeterData& data)
                                {
                                    second.receiver() (data);
                                    // The writer keeps adding while the drain runs.
                                    if (writesFromInsideTheDrain++ < 3)
                                        writeConstant (0, 1, 50.0 + writesFromInsideTheDrain);
                                },
                                kPayloadLength);
    hub.enable();

    // Each write has its own length as well as its own value, so a count left over from another
    // payload would show.
    for (int write = 1; write <= 3; ++write)
        writeConstant (0, 1, write, static_cast<std::uint32_t> (write));

    hub.dispatch();
    EXPECT_EQ (first.firstValues, (std::vector<double> { 1.0, 2.0, 3.0 }));
    EXPECT_EQ (first.counts, (std::vector<std::uint32_t> { 1, 2, 3 }));
    EXPECT_EQ (second.firstValues, first.firstValues);

    hub.dispatch();
    EXPECT_EQ (first.firstValues, (std::vector<double> { 1.0, 2.0, 3.0, 51.0, 52.0, 53.0 }));
}

// Each write breaks one condition: the hub is not enabled, the key has no receiver, the meter id
// or the position is out of range, or audio goes to a values key. None of them may raise the
// overflow flag.
TEST_F (MeterHub, WritesWithoutAReceiverOrOfTheWrongKindAreDroppedSilently)
{
    ValuesLog log;
    hub.registerValuesReceiver (0, 0, log.receiver(), kPayloadLength);

    writeConstant (0, 0, 1.0); // before enable
    hub.enable();
    writeConstant (3, 0, 2.0);  // no receiver
    writeConstant (7, 0, 3.0);  // outside the hub
    writeConstant (0, 25, 4.0); // outside the hub

    TWKMultiBuffer<float> block (1);
    block.allocate (kPayloadLength);
    hub.writeAudioBlock (0, 0, block, kPayloadLength); // a values key

    hub.dispatch();
    EXPECT_TRUE (log.firstValues.empty());
    EXPECT_FALSE (hub.hasOverflowed());
}

TEST_F (MeterHub, AWriteLongerThanThePayloadIsCutToItsCapacity)
{
    ValuesLog log;
    hub.registerValuesReceiver (0, 0, log.receiver(), 16);
    hub.enable();

    writeConstant (0, 0, 1.0, 100);
    hub.dispatch();

    EXPECT_EQ (log.counts, (std::vector<std::uint32_t> { 16 }));
}

// The new store starts empty, so 1.0 and 2.0 are lost, but the first receiver stays connected and
// gets 3.0 beside the second.
TEST_F (MeterHub, RegisteringAKeyAgainReplacesItsStoreAndBothReceiversGetLaterPayloads)
{
    ValuesLog first, second;
    hub.registerValuesReceiver (1, 1, first.receiver(), kPayloadLength);
    hub.enable();
    writeConstant (1, 1, 1.0);
    writeConstant (1, 1, 2.0);

    hub.registerValuesReceiver (1, 1, second.receiver(), kPayloadLength);
    EXPECT_FALSE (hub.isDisabled()) << "a live hub stays enabled across a registration";
    writeConstant (1, 1, 3.0);
    hub.dispatch();

    EXPECT_EQ (first.firstValues, (std::vector<double> { 3.0 })) << "queued payloads went with the old store";
    EXPECT_EQ (second.firstValues, (std::vector<double> { 3.0 }));
}

TEST_F (MeterHub, DisconnectingStopsTheWritersAndTheDrain)
{
    ValuesLog log;
    hub.registerValuesReceiver (0, 0, log.receiver(), kPayloadLength);
    hub.enable();
    writeConstant (0, 0, 1.0);
    ASSERT_TRUE (hub.isActive());

    // The payload 1.0 is still queued at this point; it must go with the connection rather than
    // reach the log at the next dispatch.
    hub.disconnectAll();
    EXPECT_FALSE (hub.isActive());
    EXPECT_TRUE (hub.isDisabled());
    writeConstant (0, 0, 2.0);
    hub.dispatch();
    EXPECT_TRUE (log.firstValues.empty());

    // Enabling without registering lets nobody write: every key's flag is off.
    hub.enable();
    writeConstant (0, 0, 3.0);
    EXPECT_FALSE (hub.hasOverflowed());
}

TEST_F (MeterHub, AudioBlocksAreCopiedWithTheChannelRule)
{
    std::vector<std::vector<float>> received;
    std::uint32_t framesReceived = 0;
    hub.registerAudioReceiver (2, 0, [&] (const MeterData& data)
                               {
                                   const auto& payload = dynamic_cast<const MeterMessaging::AudioBlockPayload&> (data);
                                   framesReceived = payload.numFrames;
                                   // The key has room for 64 frames and the write brings 40, so
                                   // numFrames bounds the copy, not the capacity.
                                   for (std::uint32_t c = 0; c < payload.buffer.numChannels; ++c)
                                       received.emplace_back (payload.buffer[c], payload.buffer[c] + payload.numFrames);
                               },
                               2, kPayloadLength);
    hub.enable();

    TWKMultiBuffer<float> mono (1);
    mono.allocate (kPayloadLength);
    for (std::uint32_t i = 0; i < kPayloadLength; ++i)
        mono[0][i] = static_cast<float> (i);

    hub.writeAudioBlock (2, 0, mono, 40);
    hub.dispatch();

    EXPECT_EQ (framesReceived, 40u);
    ASSERT_EQ (received.size(), 2u);
    EXPECT_EQ (received[0], received[1]) << "a mono source feeds both channels";
    EXPECT_EQ (received[0].back(), 39.0f);
}

TEST_F (MeterHub, ReceiverExceptionsLeaveTheDrainUnlocked)
{
    hub.registerValuesReceiver (0, 0, [] (const MeterData& data) { (void) dynamic_cast<const MeterMessaging::AudioBlockPayload&> (data); }, kPayloadLength);
    hub.enable();
    writeConstant (0, 0, 1.0);

    // The receiver's exception passes through dispatch to the caller. The second call throws with
    // no new write in between, so the payload is still queued and the lock was released.
    EXPECT_THROW (hub.dispatch(), std::bad_cast);
    EXPECT_THROW (hub.dispatch(), std::bad_cast) << "not deadlocked";
    // The hub has meters 0 to 4, so 5 is the first invalid id; registering there throws, whereas a
    // write out of range is dropped.
    EXPECT_THROW (hub.registerValuesReceiver (5, 0, nullptr, kPayloadLength), std::out_of_range);
}
