// Feeds arbitrary bytes to the processor's state reader, as a host hands back
// a saved project: once as they are, and once as the document text inside
// JUCE's binary wrapper, so that most inputs reach the XML reader. Traps when
// a restore leaves a parameter outside the host's range, or when a state the
// processor saved does not restore into a new instance byte for byte. Each
// input is read on a thread with a stack of 1 MiB, as a host's worker thread
// has, so that a state nesting deep enough to overflow it is found.

#include <cstring>
#include "framework/NXFAudioProcessor.h"
#include "framework/SavedStateCheck.h"
#include "framework/XmlReaderNesting.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/SmallStackThread.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void restoreAndCheck (juce::NXFAudioProcessor& processor, const void* data, int size)
{
    processor.setStateInformation (data, size);
    for (const auto* parameter : processor.getParameterArray())
    {
        const float value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    juce::NXFAudioProcessor other;
    other.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    juce::MemoryBlock again;
    other.getStateInformation (again);
    check (again == saved);
    other.toAudioFifo.drain (&other);
}

int elementDepth (const juce::XmlElement& element)
{
    int deepest = 0;
    for (const auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = std::max (deepest, elementDepth (*child));
    return deepest + 1;
}

void readInput (const std::uint8_t* data, std::size_t size)
{
    static juce::NXFAudioProcessor processor;

    restoreAndCheck (processor, data, static_cast<int> (size));

    // A JUCE string must hold valid UTF-8 (JUCE walks it without bounds
    // checks), so only such bytes are tried as a document.
    const auto* chars = reinterpret_cast<const char*> (data);
    if (! juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
    {
        processor.toAudioFifo.drain (&processor);
        return;
    }
    juce::MemoryBlock wrapped;
    const auto text = juce::String::fromUTF8 (chars, static_cast<int> (size));
    // JUCE's reader is asked here only where the walk finds it safe (where
    // it is not, the restore must refuse the text); where it gives a tree,
    // the walk found at least the tree's depth.
    const XmlReaderNesting nesting = XmlReaderNesting::of ({ chars, size }, SavedStateCheck::deepestReadableNesting);
    const bool readerIsSafe = nesting.unpredictable == nullptr && nesting.deepest <= SavedStateCheck::deepestReadableNesting;
    const auto tree = readerIsSafe ? juce::parseXML (text) : nullptr;
    if (tree != nullptr)
        check (elementDepth (*tree) <= nesting.deepest);
    if (tree != nullptr || ! readerIsSafe)
    {
        // The text goes into JUCE's binary wrapping as it is: writing a parsed
        // document back can crash inside JUCE for some malformed input, and
        // only a host's bytes, never a written document, reach the restore.
        const auto utf8 = text.toRawUTF8();
        const auto length = std::strlen (utf8);
        juce::MemoryOutputStream out (wrapped, false);
        out.writeInt (0x21324356);
        out.writeInt (static_cast<int> (length));
        out.write (utf8, length);
        out.writeByte (0);
        out.flush();
        restoreAndCheck (processor, wrapped.getData(), static_cast<int> (wrapped.getSize()));
    }
    processor.toAudioFifo.drain (&processor);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    runWithStackOf (1024 * 1024, [data, size] { readInput (data, size); });
    return 0;
}
