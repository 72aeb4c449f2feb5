#pragma once

#include <cstddef>
#include <string>

/** What may be read of a saved state before anyone parses it.

    The processor's own state is one XML document in JUCE's binary wrapping
    ("VC2!", the text's length, the text, a NUL). JUCE's VST3 wrapper appends
    a trailer of its own (eight zero bytes, a value tree holding the bypass
    switch, that tree's size, "JUCEPrivateData") and, when it reads a state
    back, trusts that size field: a damaged one makes it read far outside the
    state. The VST3 entry checks the trailer with readableVst3State before the
    wrapper sees the bytes; every wrapper's restore refuses a state larger
    than largestReadableState, and one that refusedDocument names a reason
    for, before JUCE's XML reader sees it.

    Threading: pure functions of the bytes; any thread. */
namespace SavedStateCheck
{
/** The most bytes a restore reads. The fullest state the plug-in writes
    (every MIDI key mapped, every parameter locked, a preset recorded) holds
    under 8 KiB; JUCE's XML reader takes seconds for megabytes of text. */
constexpr std::size_t largestReadableState = 256 * 1024;

/** The deepest nesting of elements a restore reads. The plug-in writes two
    levels (the state holding "PluginState"); JUCE's XML reader recurses once
    per level without a limit, and a few thousand levels overflow the stack
    of a host's worker thread. Sixteen leave room for anything a later
    version may add and cost the reader a few kilobytes of stack. */
constexpr int deepestReadableNesting = 16;

/** Why the processor's document at the start of data must not reach JUCE's
    XML reader, in words for the log ("it nests its elements deeper than ...");
    empty when it may. The document is taken as AudioProcessor's
    getXmlFromBinary takes it (JUCE's binary wrapping, its text up to the
    length the wrapping gives or the end of the bytes); bytes that hold no
    such document are left to that reader, which reads nothing of them. */
std::string refusedDocument (const void* data, std::size_t size);

/** The length of the processor's document at the start of data, wrapping
    included; 0 when the bytes do not start with a whole one. */
std::size_t ownDocumentLength (const void* data, std::size_t size) noexcept;

/** How much of a VST3 state the wrapper may be handed. */
struct Vst3Reading
{
    enum Outcome
    {
        whole,             // an intact trailer, or the own document and nothing after it
        trailerLeftOut,    // anything else after the own document: only the document,
                           // its last byte (the wrapping's NUL) handed over as a NUL
        refusedTooLarge,   // nothing: larger than any state the plug-in writes
        refusedNoDocument  // nothing: neither an intact trailer nor a whole own document
    };

    Outcome outcome = refusedNoDocument;
    std::size_t length = 0; // bytes from the start to hand over

    bool refused() const noexcept { return outcome == refusedTooLarge || outcome == refusedNoDocument; }
};

/** A state that ends with one of the trailers the VST3 wrapper writes (bypass
    on or off) is read whole, whatever comes before: the wrapper reads its
    trailer right and the processor's reader takes any bytes. Otherwise the
    wrapper would read the damaged trailer, or find its identifier in the last
    bytes and read a damaged size field: only the own document is handed over,
    ending in a NUL so that the wrapper finds no identifier and reads nothing
    past the end. */
Vst3Reading readableVst3State (const void* data, std::size_t size);

/** Why a state was refused or shortened, for the log; empty for a whole one. */
const char* describe (Vst3Reading::Outcome outcome) noexcept;
} // namespace SavedStateCheck
