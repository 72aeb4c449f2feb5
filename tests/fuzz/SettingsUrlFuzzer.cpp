// Pastes arbitrary text as settings, as a user pastes whatever the clipboard
// holds. Traps when a parameter leaves the host's range, when the paste is not
// exactly one undo step, when undoing it does not bring every value back, or
// when the address of the pasted state does not read back to that state.

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "tests/fuzz/FuzzCheck.h"
#include "ui/editor/SettingsUrl.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
juce::ParameterSnapshot plainValues (juce::NXFAudioProcessor& processor)
{
    juce::ParameterSnapshot values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = processor.getParameter (static_cast<int> (i)).plainValue.load();
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    // JUCE's clipboard reader hands over valid UTF-8 only.
    const auto* chars = reinterpret_cast<const char*> (data);
    if (! juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
        return 0;
    const auto text = juce::String::fromUTF8 (chars, static_cast<int> (size));

    static juce::NXFAudioProcessor processor;
    NXFUndoManager& history = processor.getUndoManager();
    const juce::ParameterSnapshot before = plainValues (processor);
    const unsigned position = history.position;

    juce::parseStateUrl (processor, text);
    check (history.position == position + 1);
    for (const auto* parameter : processor.getParameterArray())
    {
        const float value = parameter->getValue();
        check (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
    }

    const juce::ParameterSnapshot pasted = juce::snapshotParameterValues (processor);
    juce::parseStateUrl (processor, juce::copyStateUrl (processor));
    const juce::ParameterSnapshot again = juce::snapshotParameterValues (processor);
    for (std::size_t i = 1; i < pasted.size(); ++i) // Master On/Off is never written
        check (std::fabs (again[i] - pasted[i]) <= std::fabs (pasted[i]) * 5.0e-6f);

    check (history.undo() && history.undo());
    check (plainValues (processor) == before);
    processor.toAudioFifo.drain (&processor);
    return 0;
}
