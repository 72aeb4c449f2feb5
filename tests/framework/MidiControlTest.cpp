/*
 * Checks the path from raw MIDI bytes to scheduled parameter changes. A message is decoded to a
 * kind, a number and a value from 0 to 1; kind and number form the key under which the mapping
 * finds a parameter, and applyMidiEvent schedules the change at the event's position. The
 * fixture's tests run that whole path, so they fill the mapping before sending messages. The
 * others exercise the decoder, the schedule and the mapping on their own.
 */
#include "framework/MidiControl.h"

#include "framework/NXFAudioProcessor.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using juce::DecodedMidiEvent;
using juce::decodeMidiEvent;
using namespace TWK0047Param;

namespace
{
// Takes the bytes by value so that tests can write them as a braced list. An empty list reaches
// the decoder with length 0.
DecodedMidiEvent decode (std::vector<std::uint8_t> bytes, int position = 0)
{
    return decodeMidiEvent (bytes.data(), static_cast<int> (bytes.size()), position);
}

/** The parameters of a fresh processor and a mapping to schedule against. */
struct MappingFixture : ::testing::Test
{
    /** The plain value the message schedules for the parameter its key is
        mapped to, or nothing when no change was scheduled. */
    std::optional<float> scheduledPlain (std::vector<std::uint8_t> bytes)
    {
        // The schedule is emptied for each message, so the size check below counts this message's
        // change alone; the mapping stays as the test set it.
        schedule.clear();
        const DecodedMidiEvent event = decode (std::move (bytes), 17);
        // A false return must also mean that nothing was added, which the check inside confirms.
        if (! juce::applyMidiEvent (processor.getParameterArray(), event, schedule, mapping))
        {
            EXPECT_TRUE (schedule.empty());
            return std::nullopt;
        }
        EXPECT_EQ (schedule.size(), 1u);
        const ScheduledParameterChange& change = schedule[0];
        EXPECT_EQ (change.position, 17);
        // The schedule holds normalised values; converting back lets the tests state their
        // expectations in the parameter's own units.
        return fromNormalised (static_cast<std::uint32_t> (change.parameterIndex), change.normalisedValue);
    }

    // The test framework builds a new fixture for each test, so mappings do not carry over from
    // one to the next.
    juce::NXFAudioProcessor processor;
    AudioMidiMapping mapping;
    MidiChangeSchedule schedule;
};
} // namespace

TEST (MidiDecoding, FollowsTheTableAndIgnoresTheChannel)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        MidiMessageType kind;
        int number;
        float value;
        bool noteOn;
        bool isNote;
    };
    const auto none = MidiMessageType::none;
    // Pitch bend sends its low seven bits first: { 0, 64 } is 64 * 128 = 8192 and { 127, 127 } is
    // 16383, the divisor. It has no number of its own, so -1 stands in the key. Key pressure
    // (0xA0) shares the note's kind and number but has isNote false, which tells it apart from a
    // press or release.
    const std::vector<Case> cases {
        { { 0x80, 60, 64 }, MidiMessageType::note, 60, 64.0f / 127.0f, false, true },
        { { 0x8F, 61, 0 }, MidiMessageType::note, 61, 0.0f, false, true },
        { { 0x90, 62, 127 }, MidiMessageType::note, 62, 1.0f, true, true },
        { { 0x93, 63, 0 }, MidiMessageType::note, 63, 0.0f, false, true }, // note-on without velocity
        { { 0xA0, 64, 10 }, MidiMessageType::note, 64, 10.0f / 127.0f, false, false },
        { { 0xB0, 7, 64 }, MidiMessageType::controlChange, 7, 64.0f / 127.0f, false, false },
        { { 0xBC, 7, 64 }, MidiMessageType::controlChange, 7, 64.0f / 127.0f, false, false },
        { { 0xE0, 0, 0 }, MidiMessageType::pitchBend, -1, 0.0f, false, false },
        { { 0xE5, 0, 64 }, MidiMessageType::pitchBend, -1, 8192.0f / 16383.0f, false, false },
        { { 0xE0, 127, 127 }, MidiMessageType::pitchBend, -1, 1.0f, false, false },
        { { 0xC0, 5 }, none, 0, 0.0f, false, false },
        { { 0xD0, 5 }, none, 0, 0.0f, false, false },
        { { 0xF0, 0x7E, 0x7F, 0xF7 }, none, 0, 0.0f, false, false },
        { { 0xF8 }, none, 0, 0.0f, false, false },
        // Damaged messages: too short, a data byte above 127, no status byte.
        { { 0xB0, 7 }, none, 0, 0.0f, false, false },
        { { 0x90, 200, 100 }, none, 0, 0.0f, false, false },
        { { 0xB0, 7, 0x90 }, none, 0, 0.0f, false, false },
        { { 0x40, 7, 1 }, none, 0, 0.0f, false, false },
        { {}, none, 0, 0.0f, false, false },
    };
    for (const Case& c : cases)
    {
        const DecodedMidiEvent e = decode (c.bytes, 5);
        SCOPED_TRACE (c.bytes.empty() ? -1 : c.bytes[0]);
        // The position is kept even when the message decodes to none.
        EXPECT_EQ (e.position, 5);
        EXPECT_EQ (e.kind, c.kind);
        EXPECT_EQ (e.number, c.number);
        EXPECT_EQ (e.value, c.value);
        EXPECT_EQ (e.noteOn, c.noteOn);
        EXPECT_EQ (e.isNote, c.isNote);
    }
    EXPECT_GT (decode ({ 0xE0, 0, 64 }).value, 0.5f); // the centre lies just above one half
}

TEST_F (MappingFixture, ControllersAndPitchBendFollowTheValueLaws)
{
    mapping.set (MidiMessageType::controlChange, 20, stereoWidth);
    mapping.set (MidiMessageType::controlChange, 21, midGain);
    mapping.set (MidiMessageType::pitchBend, -1, midPan);

    // 64 / 127 of the range 0 to 200 is 100.79, which is rounded to the whole value 101.
    EXPECT_EQ (scheduledPlain ({ 0xB0, 20, 64 }), 101.0f);
    EXPECT_EQ (scheduledPlain ({ 0xB0, 20, 127 }), 200.0f);
    EXPECT_EQ (scheduledPlain ({ 0xB0, 20, 0 }), 0.0f);
    EXPECT_EQ (scheduledPlain ({ 0xB9, 20, 127 }), 200.0f); // any channel
    // The result is not a whole number and -10.2 has no exact float, hence the tolerance.
    EXPECT_NEAR (*scheduledPlain ({ 0xB0, 21, 64 }), -10.2f, 1.0e-4f);
    // The bend centre gives 8192 / 16383, about 0.006 on the scale from -100 to 100; rounding
    // brings it to exactly 0, so a wheel at rest centres the pan.
    EXPECT_EQ (scheduledPlain ({ 0xE0, 0, 64 }), 0.0f);
    EXPECT_EQ (scheduledPlain ({ 0xE3, 0, 0 }), -100.0f);
    EXPECT_EQ (scheduledPlain ({ 0xE0, 127, 127 }), 100.0f);

    EXPECT_EQ (scheduledPlain ({ 0xB0, 22, 64 }), std::nullopt); // not mapped
    EXPECT_EQ (scheduledPlain ({ 0x90, 20, 64 }), std::nullopt); // the note 20 is another key
}

TEST_F (MappingFixture, NotesHoldSwitchesAndSetOtherParameters)
{
    mapping.set (MidiMessageType::note, 60, midSolo);
    mapping.set (MidiMessageType::note, 61, stereoWidth);
    mapping.set (MidiMessageType::note, 62, monoBelowFreq);

    // A switch is on while the key is held, whatever the velocity.
    EXPECT_EQ (scheduledPlain ({ 0x90, 60, 1 }), 1.0f);
    EXPECT_EQ (scheduledPlain ({ 0x90, 60, 127 }), 1.0f);
    // A release counts as off whatever its own velocity, and a note-on with velocity 0 is treated
    // the same way.
    EXPECT_EQ (scheduledPlain ({ 0x80, 60, 90 }), 0.0f);
    EXPECT_EQ (scheduledPlain ({ 0x90, 60, 0 }), 0.0f);
    EXPECT_EQ (scheduledPlain ({ 0xA0, 60, 100 }), std::nullopt); // pressure does not hold a switch

    // Other parameters take the velocity or pressure; a release sets plain 0.
    EXPECT_EQ (scheduledPlain ({ 0x90, 61, 64 }), 101.0f);
    EXPECT_EQ (scheduledPlain ({ 0xA0, 61, 127 }), 200.0f);
    // The release velocity of 64 is ignored; used as a value it would give 101, as the press above
    // does.
    EXPECT_EQ (scheduledPlain ({ 0x80, 61, 64 }), 0.0f);
    EXPECT_EQ (scheduledPlain ({ 0x90, 61, 0 }), 0.0f);

    // 0 Hz is outside Mono Below Freq's range: its release changes nothing.
    EXPECT_EQ (scheduledPlain ({ 0x80, 62, 64 }), std::nullopt);
    EXPECT_TRUE (scheduledPlain ({ 0x90, 62, 64 }).has_value());
}

TEST (MidiChangeSchedule, KeepsPositionOrderAndTheOrderOfArrivalWithinOne)
{
    MidiChangeSchedule schedule;
    schedule.add (10, 0.1f, 9);
    schedule.add (10, 0.2f, 9);
    schedule.add (40, 0.3f, 1);
    // Arrives after the change at 40 but must be placed before it, and behind the two already at
    // 10.
    schedule.add (10, 0.4f, 3); // a learned message, added last
    // Index 32 needs a mask wider than 32 bits, hence the 1ull in the expected value.
    schedule.add (0, 0.5f, 32);

    std::vector<std::pair<int, float>> order;
    for (const ScheduledParameterChange& c : schedule)
        order.emplace_back (c.position, c.normalisedValue);
    const std::vector<std::pair<int, float>> expected { { 0, 0.5f }, { 10, 0.1f }, { 10, 0.2f }, { 10, 0.4f }, { 40, 0.3f } };
    EXPECT_EQ (order, expected);
    // One bit per parameter: index 9 was added twice and still sets a single bit.
    EXPECT_EQ (schedule.changedParameters(), (1ull << 9) | (1ull << 1) | (1ull << 3) | (1ull << 32));

    schedule.clear();
    // Changes to the same parameter at the same position are not merged; each takes a slot, so
    // this loop fills the schedule.
    for (std::size_t k = 0; k < MidiChangeSchedule::capacity; ++k)
        ASSERT_TRUE (schedule.add (1, 0.0f, 2));
    // A refused change must leave no trace: the size stays at capacity and bit 5 stays clear. The
    // mask holding bit 2 alone also shows that clear() reset the earlier bits.
    EXPECT_FALSE (schedule.add (1, 0.0f, 5));
    EXPECT_EQ (schedule.size(), MidiChangeSchedule::capacity);
    EXPECT_EQ (schedule.changedParameters(), 1ull << 2);
}

TEST (AudioMidiMapping, KeepsWhatTheAudioThreadCanActOn)
{
    // The first four entries sit on or within the limits: controller numbers 0 and 127, parameters
    // 0 and 32, and -1 as the pitch bend number. The damaged ones each break one rule, such as
    // controller 128, or pitch bend with number 0.
    const MidiMapping stored { { { MidiMessageType::pitchBend, -1 }, 19 },
                               { { MidiMessageType::controlChange, 0 }, 0 },
                               { { MidiMessageType::controlChange, 127 }, 32 },
                               { { MidiMessageType::note, 60 }, 3 },
                               // A damaged map: parameters and numbers that do not exist.
                               { { MidiMessageType::controlChange, 7 }, 99 },
                               { { MidiMessageType::controlChange, 8 }, -1 },
                               { { MidiMessageType::controlChange, 128 }, 1 },
                               { { MidiMessageType::note, -3 }, 1 },
                               { { MidiMessageType::pitchBend, 0 }, 1 },
                               { { MidiMessageType::none, 0 }, 1 } };
    AudioMidiMapping mapping;
    mapping.assign (stored);
    const MidiMapping kept { { { MidiMessageType::pitchBend, -1 }, 19 },
                             { { MidiMessageType::controlChange, 0 }, 0 },
                             { { MidiMessageType::controlChange, 127 }, 32 },
                             { { MidiMessageType::note, 60 }, 3 } };
    // Bad entries are dropped one by one, without rejecting the rest of the map.
    EXPECT_EQ (mapping.toMapping(), kept);
    EXPECT_EQ (mapping.size(), 4u);
    // -1 means that the key has no parameter; it cannot be confused with parameter 0, which is
    // valid.
    EXPECT_EQ (mapping.find (MidiMessageType::controlChange, 7), -1);
    EXPECT_EQ (mapping.find (MidiMessageType::note, 60), 3);

    EXPECT_TRUE (mapping.set (MidiMessageType::note, 60, 14)); // replaces
    // 33 is one past the last parameter index. The refused call must not create the key, as the
    // lookup of note 61 below confirms.
    EXPECT_FALSE (mapping.set (MidiMessageType::note, 61, 33));
    EXPECT_FALSE (mapping.set (MidiMessageType::none, 0, 1));
    EXPECT_EQ (mapping.find (MidiMessageType::note, 60), 14);
    EXPECT_EQ (mapping.find (MidiMessageType::note, 61), -1);

    // Assigning replaces the whole content, so an empty map removes the earlier entries too.
    mapping.assign ({});
    EXPECT_TRUE (mapping.empty());
}
