#include "ui/controls/NXFKeyHandler.h"

namespace juce
{
bool NXFKeyHandler::keyPressed (const KeyPress& key, Component* originator)
{
    if (! acceptsKeysFrom (originator))
        return false;
    KeyRecord record;
    record.keyCode = key.getKeyCode();
    record.modifiers = key.getModifiers();
    record.character = key.getTextCharacter();
    keysReleased = false;
    return onKeyDown (record);
}

bool NXFKeyHandler::keyStateChanged (bool, Component*)
{
    return false;
}
} // namespace juce
