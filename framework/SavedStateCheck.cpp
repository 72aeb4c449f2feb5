/*
 * Examines the raw bytes of a saved state without parsing the document in them. One check measures
 * the element nesting of the wrapped XML text and answers with a reason for refusal, or an empty
 * string. The other decides how many leading bytes of a VST3 state can be used: all of them when
 * the wrapper's trailer is intact at the end, else just the document whose length its own header
 * declares. Outcomes are turned into messages for a person separately. The functions keep no state
 * between calls except the two trailers built for comparison.
 */
#include "framework/SavedStateCheck.h"

#include "framework/XmlReaderNesting.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace SavedStateCheck
{
namespace
{
constexpr std::uint32_t xmlMagic = 0x21324356; // "VC2!", JUCE's binary wrapping of a document

/** The trailer JUCE 7's VST3 wrapper appends to a state, built as it builds
    it, for the bypass switch on or off. */
juce::MemoryBlock wrapperTrailer (bool bypassed)
{
    const char* const identifier = "JUCEPrivateData";
    juce::MemoryOutputStream out;
    out.writeInt64 (0);
    juce::ValueTree privateData (identifier);
    privateData.setProperty ("Bypass", juce::var (bypassed), nullptr);
    privateData.writeToStream (out);
    // The size field counts the tree's bytes alone: it is computed before being written itself,
    // and the eight zero bytes at the front are subtracted. Moving this write changes the number
    // and the trailer would no longer match.
    out.writeInt64 (static_cast<juce::int64> (out.getDataSize() - sizeof (juce::int64)));
    out << identifier;
    return out.getMemoryBlock();
}

bool endsWithWrapperTrailer (const char* bytes, std::size_t size)
{
    // Built once, at the first call. The comparison is byte for byte over the whole trailer, so
    // each setting of the switch needs its own copy.
    static const juce::MemoryBlock trailers[] { wrapperTrailer (false), wrapperTrailer (true) };
    for (const juce::MemoryBlock& trailer : trailers)
        if (trailer.getSize() <= size && std::memcmp (trailer.getData(), bytes + size - trailer.getSize(), trailer.getSize()) == 0)
            return true;
    return false;
}
} // namespace

std::string refusedDocument (const void* data, std::size_t size)
{
    if (data == nullptr || size <= 8)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != xmlMagic)
        return {};
    // A declared length of 2^31 or more turns negative here and counts as no document, like zero.
    const auto textLength = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (textLength <= 0)
        return {};
    // The declared length may exceed the data, so it is clipped: 108 bytes declaring 500 give a
    // text of 100.
    const std::string_view text (bytes + 8, std::min (size - 8, static_cast<std::size_t> (textLength)));
    const XmlReaderNesting nesting = XmlReaderNesting::of (text, deepestReadableNesting);
    if (nesting.unpredictable != nullptr)
        return std::string ("it holds ") + nesting.unpredictable + "; no state of the plug-in holds that";
    if (nesting.deepest > deepestReadableNesting)
        return "it nests its elements deeper than any state the plug-in writes (it reads at most "
               + std::to_string (deepestReadableNesting) + " levels)";
    return {};
}

std::size_t ownDocumentLength (const void* data, std::size_t size) noexcept
{
    if (data == nullptr || size < 9)
        return 0;
    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != xmlMagic)
        return 0;
    const std::size_t textLength = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The total is the 8 header bytes, the text and one closing byte: a text of 100 needs 109
    // bytes. Subtracting from size, at least 9 here, avoids the overflow that adding to a huge
    // textLength could cause.
    return textLength <= size - 9 ? 8 + textLength + 1 : 0;
}

Vst3Reading readableVst3State (const void* data, std::size_t size)
{
    Vst3Reading reading;
    if (size > largestReadableState)
    {
        reading.outcome = Vst3Reading::refusedTooLarge;
        return reading;
    }
    const auto* bytes = static_cast<const char*> (data);
    if (bytes != nullptr && endsWithWrapperTrailer (bytes, size))
    {
        // The wrapper finds its size field intact and hands the rest on to
        // the processor, whose reader takes any bytes.
        reading.outcome = Vst3Reading::whole;
        reading.length = size;
        return reading;
    }
    const std::size_t own = ownDocumentLength (data, size);
    if (own == 0)
        return reading;
    // With a text of 100, exactly 109 bytes ending in zero are whole; 150 bytes keep the first 109
    // and drop the rest.
    reading.outcome = own == size && bytes[size - 1] == 0 ? Vst3Reading::whole : Vst3Reading::trailerLeftOut;
    reading.length = own;
    return reading;
}

const char* describe (Vst3Reading::Outcome outcome) noexcept
{
    switch (outcome)
    {
        case Vst3Reading::whole:
            return "";
        case Vst3Reading::trailerLeftOut:
            return "the VST3 wrapper's part of the saved state is damaged and was left out; the bypass switch keeps its setting";
        case Vst3Reading::refusedTooLarge:
            return "the saved state was refused: it is larger than any state the plug-in writes";
        case Vst3Reading::refusedNoDocument:
            return "the saved state was refused: it does not start with a whole state of the plug-in";
    }
    return "";
}
} // namespace SavedStateCheck
