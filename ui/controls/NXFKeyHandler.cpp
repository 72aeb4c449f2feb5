/*
 * Turns JUCE's key callbacks into paired keyDown and keyUp calls through a map of held keys.
 * keyPressed stores a key once keyDown has accepted it; keyStateChanged, which is not told which
 * key changed, polls the held keys and releases those no longer down. resetKeys and releaseAllKeys
 * empty the map and raise keysReleased, which tells keyPressed that its own keyDown gave up the
 * keys.
 */
#include "ui/controls/NXFKeyHandler.h"

#include "ui/controls/ControlInput.h"

#include <utility>

namespace juce
{
namespace
{
std::function<bool (int)>& keyStateSeam()
{
    static std::function<bool (int)> seam;
    return seam;
}

bool isKeyCurrentlyDown (int keyCode)
{
    const auto& seam = keyStateSeam();
    return seam ? seam (keyCode) : KeyPress::isKeyCurrentlyDown (keyCode);
}
} // namespace

void NXFKeyHandler::setKeyStateForTesting (std::function<bool (int)> isDown)
{
    keyStateSeam() = std::move (isDown);
}

bool NXFKeyHandler::isKeyTarget (Component* originator)
{
    return originator != nullptr && originator == dynamic_cast<Component*> (this);
}

bool NXFKeyHandler::keyPressed (const KeyPress& key, Component* originator)
{
    if (! isKeyTarget (originator))
        return false;
    KeyRecord record;
    record.keyPress = key;
    record.eventTime = record.pressTime = ControlInput::nowMs();
    record.originator = originator;

    const int code = key.getKeyCode();
    if (heldKeys.count (code) != 0)
    {
        if (ignoreKeyRepeats)
            return true;
        record.isRepeat = true;
    }

    // Lowered before the call, so that finding it raised afterwards means keys were released while
    // keyDown ran.
    keysReleased = false;
    if (! keyDown (record))
        return false;
    if (keysReleased)
        return true; // the key moved the focus away: every key was released
    heldKeys[code] = record;
    return true;
}

bool NXFKeyHandler::keyStateChanged (bool isKeyDown, Component* originator)
{
    if (! isKeyTarget (originator) || isKeyDown)
        return false;
    bool handled = false;
    for (auto it = heldKeys.begin(); it != heldKeys.end();)
    {
        if (isKeyCurrentlyDown (it->first))
        {
            ++it;
            continue;
        }
        KeyRecord released = it->second;
        released.eventTime = ControlInput::nowMs();
        // Removed before the call: a keyUp may release keys or take the focus.
        it = heldKeys.erase (it);
        handled = keyUp (released) || handled;
        // keyUp may have changed the map and invalidated the iterator, so the walk resumes by key
        // code: after 65 it continues at the first held code above 65.
        it = heldKeys.upper_bound (released.getKeyCode());
    }
    return handled;
}

void NXFKeyHandler::resetKeys()
{
    keysReleased = true;
    heldKeys.clear();
}

void NXFKeyHandler::releaseAllKeys()
{
    keysReleased = true;
    // The map is emptied before the loop, so a keyUp that calls back in here finds nothing left to
    // release twice.
    const auto keys = std::exchange (heldKeys, {});
    for (const auto& [code, held] : keys)
    {
        KeyRecord released = held;
        released.eventTime = ControlInput::nowMs();
        keyUp (released);
    }
}
} // namespace juce
