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
    element.setAttribute (lastPresetRecordedAttribute, String());
    element.setAttribute (instantiationVersionAttribute, productVersionString);
    setParameterLockStates ({});
}

void NXFPluginState::restore (const XmlElement& saved)
{
    XmlElement replacement (saved);
    replacement.setTagName (tagName);
    if (replacement.getStringAttribute (instantiationVersionAttribute).isEmpty())
        replacement.setAttribute (instantiationVersionAttribute, versionWithoutRecord);

    element = std::move (replacement);
    midiMapCache.reset();
    stateReplaced();
}

void NXFPluginState::setMidiMap (const MidiMapping& mapping)
{
    element.setAttribute (midiMapAttribute, String (PluginStateJson::encodeMidiMap (mapping)));
    midiMapCache = mapping;
}

void NXFPluginState::setParameterLockStates (const PluginStateJson::LockStates& locks)
{
    element.setAttribute (parameterLockStatesAttribute, String (PluginStateJson::encodeParameterLockStates (locks)));
}

void NXFPluginState::setLastPresetRecorded (const String& uuid)
{
    element.setAttribute (lastPresetRecordedAttribute, uuid);
}

void NXFPluginState::setAdvancedPaneOpen (bool isOpen)
{
    const String text (isOpen ? "1" : "0");
    element.setAttribute (advancedPaneOpenAttribute, text);
    element.setAttribute (advancedPaneIsOpenAttribute, text);
}

MidiMapping NXFPluginState::getMidiMap()
{
    if (! midiMapCache.isValid())
        midiMapCache = PluginStateJson::decodeMidiMap (attributeText (element, midiMapAttribute));
    return midiMapCache.get();
}

PluginStateJson::LockStates NXFPluginState::readParameterLockStates() const
{
    return PluginStateJson::decodeParameterLockStates (attributeText (element, parameterLockStatesAttribute));
}

String NXFPluginState::getLastPresetRecorded() const
{
    return element.getStringAttribute (lastPresetRecordedAttribute);
}

std::optional<bool> NXFPluginState::getAdvancedPaneOpen() const
{
    if (element.hasAttribute (advancedPaneOpenAttribute))
        return element.getBoolAttribute (advancedPaneOpenAttribute);
    if (element.getBoolAttribute (advancedPaneIsOpenAttribute))
        return true;
    return std::nullopt;
}
} // namespace juce
