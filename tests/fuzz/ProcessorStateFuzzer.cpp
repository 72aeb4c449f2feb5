// Feeds arbitrary bytes to the processor's state reader, as a host hands back
// a saved project: once as they are, and once as the document text inside
// JUCE's binary wrapper, so that most inputs reach the XML reader. Traps when
// a restore leaves a parameter outside the host's range, or when a state the
// processor saved does not restore into a new instance byte for byte.

#include "framework/NXFAudioProcessor.h"
#include "tests/fuzz/FuzzCheck.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    static juce::NXFAudioProcessor processor;

    restoreAndCheck (processor, data, static_cast<int> (size));

    juce::MemoryBlock wrapped;
    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (data)), size);
    if (const auto document = juce::parseXML (text))
    {
        juce::AudioProcessor::copyXmlToBinary (*document, wrapped);
        restoreAndCheck (processor, wrapped.getData(), static_cast<int> (wrapped.getSize()));
    }
    processor.toAudioFifo.drain (&processor);
    return 0;
}
