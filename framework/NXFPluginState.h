#pragma once

#include "framework/MidiMapping.h"
#include "framework/NXFSignals.h"
#include "framework/PluginStateJson.h"
#include "framework/TWKChecked.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace juce
{
/** The part of an instance's saved state that is not a parameter value: the
    parameter lock states, the MIDI mapping, the last preset made current, the
    version that created the instance and the advanced-pane state. It is one
    XML element "PluginState" whose attributes are texts (the lock states and
    the mapping as compact JSON), plus a cache of the decoded mapping.

    The processor saves a copy of the element with its state and hands a
    restored one to restore(), which then emits stateReplaced.

    Threading: the message thread, and the host's state calls, which may come
    from another thread: every function takes the record's lock, so a save on
    the host's thread never copies the element while the message thread
    changes it. stateReplaced is emitted outside the lock. The audio thread
    never touches the record. Every function allocates. */
class NXFPluginState : public NXFSignals::Trackable
{
public:
    static constexpr const char* tagName = "PluginState";
    static constexpr const char* versionWithoutRecord = "3.6.4";

    /** A new instance: this build's version, no preset recorded, no lock set,
        no mapping. */
    NXFPluginState();

    /** Replaces the element with a saved one (whatever its tag), giving it
        the version "3.6.4" when it has none, forgets the decoded mapping and
        emits stateReplaced. */
    void restore (const XmlElement& saved);

    void setMidiMap (const MidiMapping& mapping);
    void setParameterLockStates (const PluginStateJson::LockStates& locks);
    /** Slot of the preset store's currentPresetUuidChanged. */
    void setLastPresetRecorded (const String& uuid);
    /** Writes "AdvancedPaneOpen" and "AdvancedPaneIsOpen" together. */
    void setAdvancedPaneOpen (bool isOpen);

    /** The mapping, decoded from "MidiMap" on first use after construction or
        a restore. */
    MidiMapping getMidiMap();
    PluginStateJson::LockStates readParameterLockStates() const;
    String getLastPresetRecorded() const;
    /** "AdvancedPaneOpen" when stored, else true when "AdvancedPaneIsOpen" is
        true; nothing means the user preference decides. */
    std::optional<bool> getAdvancedPaneOpen() const;

    /** A copy of the element, taken under the lock (the state writer). */
    XmlElement copyElement() const;

    /** The element itself, for readers on the thread that changes it. */
    const XmlElement& getElement() const noexcept { return element; }

    NXFSignals::Signal<void()> stateReplaced;

private:
    CriticalSection lock;
    XmlElement element { tagName };
    TWKChecked<MidiMapping> midiMapCache;
};
} // namespace juce
