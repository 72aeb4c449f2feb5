/*
 * Pins down how the plug-in state is stored as XML attributes and read back. MIDI mappings and
 * lock states travel as JSON text inside an attribute, so some tests go through the state object
 * and others feed text straight to the decoders. Malformed input is expected to give a partial or
 * empty result, not an error. Restoring replaces the whole element, after which values set earlier
 * must no longer be visible.
 */
#include "framework/NXFPluginState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using juce::NXFPluginState;
using PluginStateJson::LockStates;

namespace
{
constexpr auto controlChange = MidiMessageType::controlChange;
constexpr auto note = MidiMessageType::note;
constexpr auto bend = MidiMessageType::pitchBend;

// Counts how often a restore announces that the element was replaced; the signal is connected to a
// member function, hence an object and not a lambda.
struct ReplacementCounter : NXFSignals::Trackable
{
    void onReplaced() { ++count; }
    int count = 0;
};

// The member names are sorted as text, so "10" to "19" stand between "1" and "2". The names 0 to
// 32 give one lock for each of 33 parameters.
const std::string allFalseLocks = R"({"0":false,"1":false,"10":false,"11":false,"12":false,"13":false,"14":false,)"
                                  R"("15":false,"16":false,"17":false,"18":false,"19":false,"2":false,"20":false,)"
                                  R"("21":false,"22":false,"23":false,"24":false,"25":false,"26":false,"27":false,)"
                                  R"("28":false,"29":false,"3":false,"30":false,"31":false,"32":false,"4":false,)"
                                  R"("5":false,"6":false,"7":false,"8":false,"9":false})";
} // namespace

TEST (PluginState, NewStateHasVersionNoPresetNoLocksAndNoMapping)
{
    NXFPluginState state;
    const auto& element = state.getElement();
    EXPECT_EQ (element.getTagName(), "PluginState");
    EXPECT_EQ (element.getStringAttribute ("InstantiationVersion"), "3.15.0");
    EXPECT_TRUE (element.hasAttribute ("LastPresetRecorded"));
    EXPECT_EQ (state.getLastPresetRecorded(), "");
    EXPECT_EQ (element.getStringAttribute ("ParameterLockStates").toStdString(), allFalseLocks);
    EXPECT_FALSE (element.hasAttribute ("MidiMap"));
    EXPECT_TRUE (state.getMidiMap().empty());
    EXPECT_EQ (state.readParameterLockStates(), LockStates {});
    EXPECT_FALSE (state.getAdvancedPaneOpen().has_value());
}

TEST (PluginState, MidiMapIsWrittenAsCompactJsonInKeyOrder)
{
    NXFPluginState state;
    // A mapping goes from a message type and number to a parameter index. The entries are given
    // out of order on purpose: the text sorts them by type number (bend 0, controller 1, note 2),
    // so [[0,-1],1] comes first although it was listed last.
    state.setMidiMap ({ { { note, 60 }, 14 }, { { controlChange, 7 }, 3 }, { { bend, -1 }, 1 } });
    EXPECT_EQ (state.getElement().getStringAttribute ("MidiMap"), "[[[0,-1],1],[[1,7],3],[[2,60],14]]");

    state.setMidiMap ({});
    // An empty mapping leaves the attribute in place as an empty list, unlike a new state, which
    // has no such attribute.
    EXPECT_EQ (state.getElement().getStringAttribute ("MidiMap"), "[]");
    EXPECT_TRUE (state.getMidiMap().empty());
}

TEST (PluginState, LockStatesRoundTripAndKeepTheirTextOrder)
{
    NXFPluginState state;
    LockStates locks {};
    locks[2] = locks[10] = locks[32] = true;
    state.setParameterLockStates (locks);
    const auto text = state.getElement().getStringAttribute ("ParameterLockStates").toStdString();
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ (text.rfind (R"({"0":false,"1":false,"10":true,)", 0), 0u) << text;
    EXPECT_NE (text.find (R"("2":true,"20":false)"), std::string::npos) << text;
    EXPECT_EQ (state.readParameterLockStates(), locks);
}

TEST (PluginStateJson, MidiMapDecoderKeepsWhatTheRulesAllow)
{
    struct Case
    {
        const char* text;
        MidiMapping expected;
    };
    // A text that does not parse as a whole gives an empty mapping, even if its first element is
    // complete, as in the third case. The accepted controller and note numbers end at 127,
    // parameter indices at 32, and bend is stored with -1. The huge integers guard against
    // narrowing before the range check: 4294967303 is 2^32 + 7 and would pass as controller 7 if
    // cut to 32 bits.
    const std::vector<Case> cases {
        { "", {} },
        { "not json", {} },
        { "[[[1,7],3]", {} },
        { "null", {} },
        { "5", {} },
        { "[]", {} },
        { "[[[1,7],3],[[2,60],14]]", { { { controlChange, 7 }, 3 }, { { note, 60 }, 14 } } },
        { "[[[0,-1],1]]", { { { bend, -1 }, 1 } } },
        // An object's member values are the elements, in member-name order.
        { R"({"b":[[2,60],14],"a":[[1,7],3]})", { { { controlChange, 7 }, 3 }, { { note, 60 }, 14 } } },
        // A later element with the same key wins.
        { "[[[1,7],3],[[1,7],5]]", { { { controlChange, 7 }, 5 } } },
        // Reading stops at the first element of the wrong shape.
        { "[[[1,7],3],5,[[2,60],14]]", { { { controlChange, 7 }, 3 } } },
        { R"([[[1,7],3],[["1",8],4],[[2,60],14]])", { { { controlChange, 7 }, 3 } } },
        { "[[[1],3],[[2,60],14]]", { } },
        // Booleans are 0 and 1; fractions are cut toward zero.
        { "[[[true,7.9],false]]", { { { controlChange, 7 }, 0 } } },
        // Out-of-range entries are dropped and reading goes on.
        { "[[[3,7],3],[[2,60],14]]", { { { note, 60 }, 14 } } },
        { "[[[-1,7],3],[[1,128],3],[[2,-2],3],[[0,5],3],[[1,9],33],[[1,10],-1],[[1,11],2]]", { { { controlChange, 11 }, 2 } } },
        { "[[[1,1e20],3],[[1e20,7],3],[[1,7],1e20],[[1,7],-1e20],[[1,12],4]]", { { { controlChange, 12 }, 4 } } },
        { "[[[1,4294967303],3],[[1,18446744073709551615],3],[[1,-9223372036854775808],3],[[1,13],5]]",
          { { { controlChange, 13 }, 5 } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PluginStateJson::decodeMidiMap (c.text), c.expected) << "text: " << c.text;
}

TEST (PluginStateJson, LockStateReaderStopsAtTheFirstMissingOrNonBooleanMember)
{
    // Members are looked up by parameter number from 0 upwards. Without "5" the reader stops
    // there, so 6 and 7 stay unlocked although the text says true.
    std::string withoutFive = R"({"0":true,"1":true,"2":true,"3":true,"4":true,"6":true,"7":true})";
    auto locks = PluginStateJson::decodeParameterLockStates (withoutFive);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ (locks[(size_t) i], i < 5) << "parameter " << i;

    // The number 1 is not taken for true here, unlike the mapping decoder's booleans and integers.
    // Reading ends at index 1, so the true at index 2 has no effect.
    locks = PluginStateJson::decodeParameterLockStates (R"({"0":true,"1":1,"2":true})");
    EXPECT_EQ (locks, (LockStates { true }));

    for (const char* text : { "", "{", "[true,true]", "true", "null" })
        EXPECT_EQ (PluginStateJson::decodeParameterLockStates (text), LockStates {}) << "text: " << text;
}

TEST (PluginState, RestoreReplacesTheElementAndForgetsTheCachedMapping)
{
    NXFPluginState state;
    ReplacementCounter counter;
    state.stateReplaced.connect (&ReplacementCounter::onReplaced, &counter);
    // These two values exist to be forgotten: a mapping still cached after the restore would show
    // controller 1 in place of note 60.
    state.setMidiMap ({ { { controlChange, 1 }, 2 } });
    state.setAdvancedPaneOpen (true);

    auto saved = juce::parseXML (R"(<PluginState MidiMap="[[[2,60],14]]" LastPresetRecorded="abc"/>)");
    ASSERT_NE (saved, nullptr);
    state.restore (*saved);

    EXPECT_EQ (counter.count, 1);
    // A saved element without a version is given 3.6.4, not the 3.15.0 of a new state. A version
    // that is present is kept, as the second restore below shows.
    EXPECT_EQ (state.getElement().getStringAttribute ("InstantiationVersion"), "3.6.4");
    EXPECT_EQ (state.getLastPresetRecorded(), "abc");
    EXPECT_EQ (state.getMidiMap(), (MidiMapping { { { note, 60 }, 14 } }));
    EXPECT_FALSE (state.getAdvancedPaneOpen().has_value());
    // Nothing stored about the locks: every parameter unlocked.
    EXPECT_EQ (state.readParameterLockStates(), LockStates {});

    saved = juce::parseXML (R"(<PluginState InstantiationVersion="3.12.0" AdvancedPaneIsOpen="1"/>)");
    state.restore (*saved);
    EXPECT_EQ (state.getElement().getStringAttribute ("InstantiationVersion"), "3.12.0");
    EXPECT_TRUE (state.getMidiMap().empty());
    // With AdvancedPaneOpen absent, the value comes from AdvancedPaneIsOpen.
    EXPECT_EQ (state.getAdvancedPaneOpen(), std::optional<bool> (true));
}

TEST (PluginState, AdvancedPaneIsWrittenToBothAttributesAndTheNewerOneWins)
{
    NXFPluginState state;
    state.setAdvancedPaneOpen (false);
    EXPECT_EQ (state.getElement().getStringAttribute ("AdvancedPaneOpen"), "0");
    EXPECT_EQ (state.getElement().getStringAttribute ("AdvancedPaneIsOpen"), "0");
    EXPECT_EQ (state.getAdvancedPaneOpen(), std::optional<bool> (false));

    // The two attributes disagree here, and AdvancedPaneOpen decides: 0 beats the 1 of
    // AdvancedPaneIsOpen.
    auto saved = juce::parseXML (R"(<PluginState AdvancedPaneOpen="0" AdvancedPaneIsOpen="1"/>)");
    state.restore (*saved);
    EXPECT_EQ (state.getAdvancedPaneOpen(), std::optional<bool> (false));
}

TEST (TWKCheckedValue, ReadingWhileNotValidThrowsItsText)
{
    TWKChecked<int> value;
    try
    {
        (void) value.get();
        // Without this line a get() that returned normally would let the test pass.
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ (e.what(), "TWKChecked: value not valid");
    }
    value = 4;
    EXPECT_EQ (value.get(), 4);
}
