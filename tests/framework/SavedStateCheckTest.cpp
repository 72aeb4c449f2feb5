/*
 * Checks how a saved state is examined before JUCE reads it, first by size and framing, then by
 * how deep its XML nests. The first tests build the bytes of a document and of the VST3 wrapper's
 * trailer, damage them at chosen offsets and compare the outcome and the length handed over.
 * Another sets the nesting walk beside trees that JUCE parses or builds. The last sends whole
 * states through a processor on a small stack and looks at its settings and at what it wrote to
 * stderr. The damage cases depend on the exact byte layout that the helpers produce, so a change
 * to a helper moves their offsets.
 */
#include "framework/SavedStateCheck.h"

#include "framework/NXFAudioProcessor.h"
#include "framework/XmlReaderNesting.h"
#include "tests/support/SmallStackThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using SavedStateCheck::Vst3Reading;

/** A document as the processor saves it, in JUCE's binary wrapping. */
std::string document()
{
    juce::XmlElement root ("MYPLUGINSETTINGS");
    root.setAttribute ("_9", 0.75);
    juce::MemoryBlock bytes;
    // The wrapping is four bytes of mark, four of little-endian text length, the text, then a NUL.
    // The damage cases count on this: bytes 4 to 7 are the length, the text starts at byte 8 and
    // the NUL is the last byte.
    juce::AudioProcessor::copyXmlToBinary (root, bytes);
    return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

/** The trailer JUCE 7.0.5's VST3 wrapper appends, byte for byte: eight zero
    bytes; the value tree "JUCEPrivateData" with one property, Bypass, a bool
    (JUCE's markers: 2 true, 3 false), and no children; the tree's 29 bytes as
    a little-endian 64-bit size; the identifier. */
std::string trailer (bool bypassed)
{
    // The count of 16 takes in the literal's closing NUL after its 15 letters, which JUCE needs to
    // end the name.
    std::string tree ("JUCEPrivateData", 16);
    // Each pair of ones is a JUCE compressed integer: one byte follows, and its value is 1. The
    // first counts the properties, the second gives the size of the value, which is the marker
    // alone. The literals stay apart because "\x01B" would be read as a single hexadecimal escape
    // and swallow the B of Bypass.
    tree += std::string ("\x01\x01", 2) + std::string ("Bypass", 7) + std::string ("\x01\x01", 2);
    tree += bypassed ? '\x02' : '\x03';
    tree += '\0';
    std::string size (8, '\0');
    // The tree is 16 + 2 + 7 + 2 + 1 + 1 = 29 bytes, so the lowest byte holds the whole size and
    // the other seven stay zero.
    size[0] = static_cast<char> (tree.size());
    // The identifier at the end goes in without a NUL, 15 bytes, so the trailer comes to 8 + 29 +
    // 8 + 15 = 60 bytes.
    return std::string (8, '\0') + tree + size + "JUCEPrivateData";
}

Vst3Reading read (const std::string& bytes)
{
    return SavedStateCheck::readableVst3State (bytes.data(), bytes.size());
}

// One input and what must come of it. The bytes come from a function, so each input is built only
// when its turn comes, from the strings the test holds.
struct Case
{
    const char* what;
    std::function<std::string()> bytes;
    Vst3Reading::Outcome outcome;
    std::function<std::size_t (const std::string&)> length; // expected length handed over
};

const auto all = [] (const std::string& bytes) { return bytes.size(); };
// Builds the document afresh, which gives the same bytes each time, so the expected length does
// not depend on the damaged input.
const auto ownDocument = [] (const std::string&) { return document().size(); };
const auto nothing = [] (const std::string&) { return std::size_t { 0 }; };

// Inverts one bit, counted from 0 as the lowest, in a copy, so the caller's string stays intact
// for the next case. The offset must lie inside the string.
std::string flipped (std::string bytes, std::size_t offset, int bit)
{
    bytes[offset] = static_cast<char> (bytes[offset] ^ (1 << bit));
    return bytes;
}
} // namespace

TEST (SavedStateCheck, HandsTheWrapperOnlyWhatItReadsSafely)
{
    const std::string own = document();
    const std::string off = trailer (false);
    // Counted from the end: the identifier takes 15 bytes and the size field the 8 before it. With
    // a trailer of 60 bytes the field starts 37 bytes after the document.
    const std::size_t sizeField = own.size() + off.size() - 15 - 8;
    // An intact trailer is enough for the whole state to pass, even when the document before it is
    // damaged. With a bad trailer the document's own length decides: if it fits the data, only the
    // document is handed over, otherwise the state is refused. Flipping bit 6 of byte 7 adds
    // 0x40000000 to that length, far past the end of the data. The oversized input has a good
    // document and a good trailer, so its size alone refuses it.
    const Case cases[] {
        { "document and trailer", [&] { return own + off; }, Vst3Reading::whole, all },
        { "document and trailer with bypass on", [&] { return own + trailer (true); }, Vst3Reading::whole, all },
        { "document alone", [&] { return own; }, Vst3Reading::whole, all },
        { "a damaged document before an intact trailer", [&] { return flipped (own, 20, 3) + off; }, Vst3Reading::whole, all },
        { "the document's length too large, trailer intact", [&] { return flipped (own + off, 7, 6); }, Vst3Reading::whole, all },
        { "top bit of the size field", [&] { return flipped (own + off, sizeField + 7, 7); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "size field one larger", [&] { return flipped (own + off, sizeField, 1); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "a byte of the tree", [&] { return flipped (own + off, own.size() + 12, 2); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the end cut off", [&] { return (own + off).substr (0, own.size() + off.size() - 4); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "junk after the document", [&] { return own + "JUCEPrivateData"; }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the document's NUL damaged, nothing after", [&] { return flipped (own, own.size() - 1, 0); }, Vst3Reading::trailerLeftOut, ownDocument },
        { "the document's length too large, trailer damaged", [&] { return flipped (flipped (own + off, 7, 6), sizeField + 7, 7); },
          Vst3Reading::refusedNoDocument, nothing },
        { "no document", [] { return std::string ("not a state at all"); }, Vst3Reading::refusedNoDocument, nothing },
        { "nothing", [] { return std::string(); }, Vst3Reading::refusedNoDocument, nothing },
        { "larger than any state", [&] { return own + std::string (SavedStateCheck::largestReadableState, ' ') + off; },
          Vst3Reading::refusedTooLarge, nothing },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const std::string bytes = c.bytes();
        const Vst3Reading reading = read (bytes);
        EXPECT_EQ (reading.outcome, c.outcome);
        // Ties refused() to the outcome, so that exactly the two refusing outcomes count as a
        // refusal.
        EXPECT_EQ (reading.refused(), c.outcome == Vst3Reading::refusedTooLarge || c.outcome == Vst3Reading::refusedNoDocument);
        if (! reading.refused())
        {
            // The length is compared only for states that are handed over.
            EXPECT_EQ (reading.length, c.length (bytes));
        }
        // Only a state passed on whole has nothing to tell; every other outcome must have a
        // description.
        EXPECT_EQ (std::string (SavedStateCheck::describe (reading.outcome)).empty(), reading.outcome == Vst3Reading::whole);
    }
}

// The fullest state the plug-in writes (every MIDI key mapped to the last
// parameter, every parameter locked, a preset recorded) stays far below the
// limit: a limit near it would refuse the plug-in's own sessions.
TEST (SavedStateCheck, TheLimitLeavesRoomForTheFullestStateThePluginWrites)
{
    juce::NXFAudioProcessor processor;
    MidiMapping mapping;
    // Pitch bend has no number of its own, hence the -1. With the 128 controllers and 128 notes
    // below, the map holds 257 entries, each with the two-digit index 32.
    mapping[{ MidiMessageType::pitchBend, -1 }] = 32;
    for (int number = 0; number < 128; ++number)
    {
        mapping[{ MidiMessageType::controlChange, number }] = 32;
        mapping[{ MidiMessageType::note, number }] = 32;
    }
    processor.getPluginState().setMidiMap (mapping);
    PluginStateJson::LockStates locks;
    locks.fill (true);
    processor.getPluginState().setParameterLockStates (locks);
    processor.getPluginState().setLastPresetRecorded ("00000000-0000-0000-0000-000000000000");
    processor.getPluginState().setAdvancedPaneOpen (true);
    // A value with many digits makes the text of each parameter long.
    for (auto* parameter : processor.getParameterArray())
        parameter->setValue (0.123456789f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_EQ (SavedStateCheck::ownDocumentLength (state.getData(), state.getSize()), state.getSize());
    // Asks for a wide margin: the fullest state must fit into the limit more than sixteen times.
    EXPECT_LT (state.getSize() * 16, SavedStateCheck::largestReadableState);
    // One byte short, the document no longer holds the length it declares, and the answer is 0
    // rather than a shorter length.
    EXPECT_EQ (SavedStateCheck::ownDocumentLength (state.getData(), state.getSize() - 1), 0u);
}

namespace
{
/** JUCE's binary wrapping around a document text, as a host hands it back. */
juce::MemoryBlock wrapped (const std::string& text)
{
    // The length written is that of the text without its NUL, so the block is 9 bytes longer than
    // the text.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** A state whose plug-in state holds `levels` elements nested in each other:
    seven bytes a level, so 30,000 levels stay under the size limit. */
std::string nestedStateText (int levels)
{
    // The root and PluginState are two levels themselves, so the deepest element lies at levels +
    // 2.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MYPLUGINSETTINGS _9=\"0.75\"><PluginState>";
    for (int level = 0; level < levels; ++level)
        text += "<a>";
    for (int level = 0; level < levels; ++level)
        text += "</a>";
    return text + "</PluginState></MYPLUGINSETTINGS>";
}

// Counts the element itself, so a leaf is 1 and a root with one child is 2.
int treeDepth (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement()) // texts are read without going a level down
            deepest = std::max (deepest, treeDepth (*child));
    return deepest + 1;
}
} // namespace

// The walk finds the depth JUCE's reader reaches, also where that reader
// takes text for markup or markup for text, and names what it cannot tell.
TEST (SavedStateCheck, TheNestingWalkReachesTheDepthJucesReaderReaches)
{
    struct Case
    {
        const char* what;
        std::string text;
        int deepest;
        bool predictable;
    };
    // The texts are chosen so that a wrong reading changes the depth. In the decimal case the
    // twelve characters from '&' to ';' cover both closing tags, so the b that follows is still
    // inside a and the depth is 2, not 1.
    const Case cases[] {
        { "nothing", "", 0, true },
        { "the plug-in's own", nestedStateText (0), 2, true },
        { "a leaf", "<a/>", 1, true },
        { "blanks and a comment before the root, a blank after the '<'", "\n <!-- <b><b> --> <?pi <b>?>< a x = 'y' ><b/></a>", 2, true },
        { "a '>' and '/>' inside quoted values", "<a x=\"/>\"><b y='>'><c z=\"/>\"/></b></a>", 3, true },
        { "tags inside a comment, a processing instruction and CDATA", "<a><!-- <b><b> --><?x <b> ?><![CDATA[<b><b>]]></a>", 1, true },
        { "siblings do not nest", "<a><b/><b></b><b><c/></b></a>", 3, true },
        { "a closing tag of any name ends the innermost level", "<a><b></zz><b><b/></b></a>", 3, true },
        { "unclosed levels count", "<a><b><c><d>", 4, true },
        { "a reference runs to the next ';', over tags", "<a>&x</a>;<b><c/></b></a>", 3, true },
        { "a named reference in a value runs over its quote", "<a x=\"&q\"></a>;\"><b/></a>", 2, true },
        { "a decimal reference takes twelve characters", "<a>&#1</a></a>;<b/></a>", 2, true },
        { "a hexadecimal reference stops at a character that is no digit", "<a>&#xg</a><b/>", 1, true },
        { "a tag without a name ends its parent", "<a><b>< ><c/></a>", 2, true },
        { "an attribute without a value ends the tag", "<a x><b><c/></b></a>", 1, true },
        { "an unended comment in a tag", "<a <!-- <b><b>", 1, true },
        { "a document type", "<!DOCTYPE a [<!ENTITY e \"<b><b>\">]><a>&e;</a>", 0, false },
        { "a reference named like a tag", "<a>&<b><b>;</a>", 1, false },
        { "a reference cut off", "<a>&#x", 1, false },
        { "a letter outside ASCII in a tag", "<a\xC3\xA9><b/></a>", 0, false },
        { "a separator in a tag", "<a\x1C><b/></a>", 0, false },
        { "a processing instruction before a text, where JUCE's reader hangs", "<a><!-- --><?x?>y</a>", 1, false },
        { "letters outside ASCII in values and text are fine", "<a x=\"\xC3\xA9\">\xC3\xA9<b/></a>", 2, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const XmlReaderNesting nesting = XmlReaderNesting::of (c.text, 100);
        EXPECT_EQ (nesting.unpredictable == nullptr, c.predictable) << (nesting.unpredictable ? nesting.unpredictable : "");
        if (! c.predictable)
            continue; // JUCE's reader may hang on them
        EXPECT_EQ (nesting.deepest, c.deepest);
        // Where JUCE's reader gives a tree, the walk reached at least its depth.
        if (const auto tree = juce::parseXML (juce::String::fromUTF8 (c.text.data(), (int) c.text.size())))
        {
            // The walk may count deeper than the tree but not shallower: a count too low would let
            // a state through that nests past the limit.
            EXPECT_GE (nesting.deepest, treeDepth (*tree));
        }
    }

    // Random well-formed trees: the walk gives JUCE's depth exactly.
    juce::Random random (81);
    // The fixed seed gives the same trees on each run. A tree has at most 1 + 40 = 41 levels, so
    // the limit of 100 never cuts the walk short.
    for (int round = 0; round < 200; ++round)
    {
        juce::XmlElement root ("r");
        juce::XmlElement* at = &root;
        for (int step = 0; step < 40; ++step)
        {
            auto* child = at->createNewChildElement ("e" + juce::String (random.nextInt (3)));
            if (random.nextBool())
                child->setAttribute ("v", "<&>\"'/" + juce::String (step));
            if (random.nextInt (3) == 0)
                at->addTextElement ("t&<x>");
            // Goes down after the text is added, so the text lands beside the child, and the chain
            // only ever grows deeper.
            if (random.nextBool())
                at = child;
        }
        const std::string text = root.toString().toStdString();
        EXPECT_EQ (XmlReaderNesting::of (text, 100).deepest, treeDepth (root)) << text;
    }
    // The text nests 202 levels; 17, one more than the limit, is enough to tell that it is too
    // deep.
    EXPECT_EQ (XmlReaderNesting::of (nestedStateText (200), 16).deepest, 17) << "the walk stops past its limit";
}

// A host restores a project on a worker thread with a small stack: states
// nested deeper than the plug-in writes are refused before JUCE's reader
// recurses into them, and so is a state JUCE's reader would never finish;
// the instance keeps its settings. The deepest state the limit lets through
// restores.
TEST (SavedStateCheck, StatesJucesReaderCannotReadSafelyAreRefusedOnASmallStack)
{
    juce::NXFAudioProcessor processor;
    // Differs from the 0.75 that the test states carry for this parameter, so a refused state that
    // was applied even in part would show.
    processor.getParameterArray()[9]->setValue (0.25f);
    juce::MemoryBlock before;
    processor.getStateInformation (before);

    struct Case
    {
        std::string what;
        std::string text;
        const char* toldReason; // nullptr: restored
    };
    const char* const tooDeep = "it nests its elements deeper than any state the plug-in writes";
    // With the root and PluginState counted, limit - 2 levels reach the limit exactly and limit -
    // 1 go one past it.
    std::vector<Case> cases { { "as deep as the limit", nestedStateText (SavedStateCheck::deepestReadableNesting - 2), nullptr },
                              { "a level deeper", nestedStateText (SavedStateCheck::deepestReadableNesting - 1), tooDeep } };
    for (const int levels : { 100, 4000, 30000 })
        cases.push_back ({ std::to_string (levels) + " levels", nestedStateText (levels), tooDeep });
    cases.push_back ({ "a processing instruction before a text", "<MYPLUGINSETTINGS _9=\"0.75\"><?x?>y</MYPLUGINSETTINGS>",
                       "which JUCE's reader never gets past" });

    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::MemoryBlock state = wrapped (c.text);
        // Makes sure that the size limit is not what refuses the state, so the reason told is the
        // one under test.
        ASSERT_LE (state.getSize(), SavedStateCheck::largestReadableState);
        ::testing::internal::CaptureStderr();
        runWithStackOf (512 * 1024, [&] { processor.setStateInformation (state.getData(), static_cast<int> (state.getSize())); });
        // Taken before the branches, so each round ends its own capture; GoogleTest allows only
        // one at a time.
        const std::string told = ::testing::internal::GetCapturedStderr();
        juce::MemoryBlock after;
        processor.getStateInformation (after);
        if (c.toldReason == nullptr)
        {
            EXPECT_EQ (processor.getParameterArray()[9]->getValue(), 0.75f);
            EXPECT_EQ (told, "");
            // Puts the settings back, because the later cases compare against the state saved
            // before the loop.
            processor.setStateInformation (before.getData(), static_cast<int> (before.getSize()));
            continue;
        }
        // Compares the complete saved state, so a change to any setting it holds would be noticed.
        EXPECT_EQ (after, before);
        EXPECT_NE (told.find ("Lumenfold: a saved state of " + std::to_string (state.getSize()) + " bytes was refused: "), std::string::npos)
            << told;
        EXPECT_NE (told.find (c.toldReason), std::string::npos) << told;
    }
}
