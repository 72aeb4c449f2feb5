/*
 * Stores an instance's settings as attributes of one XML element: setters encode into it and
 * getters decode from it, so copying the element is all a save needs. Only the MIDI mapping is
 * also kept decoded. setMidiMap writes the attribute and the cache together, restore empties the
 * cache, and getMidiMap fills it again when needed.
 */
#include "framework/NXFPluginState.h"

#include "product/ProductIdentity.h"

namespace juce
{
namespace
{
const Identifier instantiationVersionAttribute ("InstantiationVersion");
const Identifier lastPresetRecordedAttribute ("LastPresetRecorded");
const Identifier parameterLockStatesAttribute ("ParameterLockStates");
const Identifier midiMapAttribute ("MidiMap");
const Identifier advancedPaneOpenAttribute ("AdvancedPaneOpen");
const Identifier advancedPaneIsOpenAttribute ("AdvancedPaneIsOpen");

std::string attributeText (const XmlElement& element, const Identifier& name)
{
    return element.getStringAttribute (name).toStdString();
}
} // namespace

NXFPluginState::NXFPluginState()
{
    const ScopedLock sl (lock);
    element.setAttribute (lastPresetRecordedAttribute, String());
    element.setAttribute (instantiationVersionAttribute, productVersionString);
    // Takes the lock a second time, which works because JUCE's CriticalSection is re-entrant. The
    // attribute thus exists from the start, holding the encoded empty set.
    setParameterLockStates ({});
}

void NXFPluginState::restore (const XmlElement& saved)
{
    // The copy is prepared before the lock is taken, so other threads wait only for the move.
    XmlElement replacement (saved);
    replacement.setTagName (tagName);
    // A missing attribute reads as an empty string, so this covers both an absent and an empty
    // version.
    if (replacement.getStringAttribute (instantiationVersionAttribute).isEmpty())
        replacement.setAttribute (instantiationVersionAttribute, versionWithoutRecord);

    {
        const ScopedLock sl (lock);
        element = std::move (replacement);
        // Reset under the same lock as the move, so no reader can pair the new element with the
        // old mapping.
        midiMapCache.reset();
    }
    stateReplaced();
}

void NXFPluginState::setMidiMap (const MidiMapping& mapping)
{
    const ScopedLock sl (lock);
    element.setAttribute (midiMapAttribute, String (PluginStateJson::encodeMidiMap (mapping)));
    midiMapCache = mapping;
}

void NXFPluginState::setParameterLockStates (const PluginStateJson::LockStates& locks)
{
    const ScopedLock sl (lock);
    element.setAttribute (parameterLockStatesAttribute, String (PluginStateJson::encodeParameterLockStates (locks)));
}

void NXFPluginState::setLastPresetRecorded (const String& uuid)
{
    const ScopedLock sl (lock);
    element.setAttribute (lastPresetRecordedAttribute, uuid);
}

void NXFPluginState::setAdvancedPaneOpen (bool isOpen)
{
    const ScopedLock sl (lock);
    // getBoolAttribute reads "1" as true and "0" as false.
    const String text (isOpen ? "1" : "0");
    element.setAttribute (advancedPaneOpenAttribute, text);
    element.setAttribute (advancedPaneIsOpenAttribute, text);
}

MidiMapping NXFPluginState::getMidiMap()
{
    const ScopedLock sl (lock);
    if (! midiMapCache.isValid())
        midiMapCache = PluginStateJson::decodeMidiMap (attributeText (element, midiMapAttribute));
    return midiMapCache.get();
}

PluginStateJson::LockStates NXFPluginState::readParameterLockStates() const
{
    const ScopedLock sl (lock);
    // Decoded afresh on each call, so a restore has no cached lock states to reset.
    return PluginStateJson::decodeParameterLockStates (attributeText (element, parameterLockStatesAttribute));
}

String NXFPluginState::getLastPresetRecorded() const
{
    const ScopedLock sl (lock);
    return element.getStringAttribute (lastPresetRecordedAttribute);
}

XmlElement NXFPluginState::copyElement() const
{
    const ScopedLock sl (lock);
    return element;
}

std::optional<bool> NXFPluginState::getAdvancedPaneOpen() const
{
    const ScopedLock sl (lock);
    // A stored "0" here gives false even beside an AdvancedPaneIsOpen of "1". With only
    // AdvancedPaneIsOpen at "0" the result is nullopt, not false.
    if (element.hasAttribute (advancedPaneOpenAttribute))
        return element.getBoolAttribute (advancedPaneOpenAttribute);
    if (element.getBoolAttribute (advancedPaneIsOpenAttribute))
        return true;
    return std::nullopt;
}
} // namespace juce
