// Feeds arbitrary bytes to the readers of the saved plug-in state: the
// "MidiMap" and "ParameterLockStates" JSON decoders directly, and a restored
// "PluginState" element whose attributes are pieces of the input. Traps when a
// decoded mapping holds an entry that block processing could not use, or when
// what the writers make of a decoded value does not read back the same.

#include "framework/NXFPluginState.h"

#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace
{
void checkMapping (const MidiMapping& mapping)
{
    for (const auto& [key, parameter] : mapping)
    {
        const auto kind = (int) key.first;
        check (kind >= 0 && kind <= 2);
        check (kind == 0 ? key.second == -1 : key.second >= 0 && key.second <= 127);
        check (parameter >= 0 && parameter <= 32);
    }
    check (PluginStateJson::decodeMidiMap (PluginStateJson::encodeMidiMap (mapping)) == mapping);
}

void checkLocks (const PluginStateJson::LockStates& locks)
{
    check (PluginStateJson::decodeParameterLockStates (PluginStateJson::encodeParameterLockStates (locks)) == locks);
}

/** The input cut at newlines into at most `count` attribute texts. */
std::vector<std::string> splitFields (const std::string& text, std::size_t count)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() + 1 < count)
    {
        const auto end = text.find ('\n', start);
        if (end == std::string::npos)
            break;
        fields.push_back (text.substr (start, end - start));
        start = end + 1;
    }
    fields.push_back (text.substr (start));
    fields.resize (count);
    return fields;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);

    checkMapping (PluginStateJson::decodeMidiMap (text));
    checkLocks (PluginStateJson::decodeParameterLockStates (text));

    static const char* const attributes[] = { "MidiMap", "ParameterLockStates", "InstantiationVersion",
                                              "LastPresetRecorded", "AdvancedPaneOpen", "AdvancedPaneIsOpen" };
    const auto fields = splitFields (text, std::size (attributes));

    juce::XmlElement saved ("PluginState");
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (! fields[i].empty())
            saved.setAttribute (attributes[i], juce::String::fromUTF8 (fields[i].data(), (int) fields[i].size()));

    juce::NXFPluginState state;
    state.restore (saved);
    check (state.getElement().getStringAttribute ("InstantiationVersion").isNotEmpty());
    const auto mapping = state.getMidiMap();
    checkMapping (mapping);
    check (state.getMidiMap() == mapping);
    checkLocks (state.readParameterLockStates());
    (void) state.getAdvancedPaneOpen();
    (void) state.getLastPresetRecorded();

    // What is saved again must restore to the same record. JUCE's strings keep
    // invalid UTF-8 only approximately, and a saved document never holds any,
    // nor a NUL (where JUCE's UTF-8 check stops looking, too).
    if (text.find ('\0') != std::string::npos || ! juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()))
        return 0;
    state.setMidiMap (mapping);
    const auto reparsed = juce::parseXML (state.getElement().toString());
    check (reparsed != nullptr);
    juce::NXFPluginState again;
    again.restore (*reparsed);
    check (again.getMidiMap() == mapping);
    check (again.readParameterLockStates() == state.readParameterLockStates());
    return 0;
}
