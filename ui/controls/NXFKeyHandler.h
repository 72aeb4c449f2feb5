#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>

namespace juce
{
/** The key side of a component: a key listener that remembers the keys it
    has seen go down, so that every accepted key-down gets exactly one key-up
    (JUCE only reports that some key changed state), and so that an auto-repeat
    can be told from a fresh press.

    Owners override keyDown, keyUp and isKeyTarget. A key whose keyDown
    returns false is not remembered; a key whose keyDown released every key
    (it moved the focus away) is not remembered either.

    The key state is read through a seam so that tests can release keys
    without a display; times come from the controls' clock (ms since the
    epoch).

    Threading: message thread. */
class NXFKeyHandler : public KeyListener
{
public:
    /** One key event: the press, its times and where it came from. */
    struct KeyRecord
    {
        KeyPress keyPress;
        std::int64_t eventTime = 0;   // this event: press, repeat or release
        std::int64_t pressTime = 0;   // the press, or its latest repeat
        bool isRepeat = false;        // the key was already held
        Component* originator = nullptr;

        int getKeyCode() const noexcept { return keyPress.getKeyCode(); }
    };

    bool keyPressed (const KeyPress& key, Component* originator) override;
    bool keyStateChanged (bool isKeyDown, Component* originator) override;

    /** Forgets every held key without key-ups (focus gained). */
    void resetKeys();

    /** Releases every held key with its key-up, in key-code order (focus
        lost, or the owner lost its target). */
    void releaseAllKeys();

    bool isKeyHeld (int keyCode) const { return heldKeys.count (keyCode) != 0; }
    std::size_t numHeldKeys() const noexcept { return heldKeys.size(); }

    /** Tests: replaces the key-state query; an empty function restores
        KeyPress::isKeyCurrentlyDown. */
    static void setKeyStateForTesting (std::function<bool (int keyCode)> isDown);

    bool keysReleased = true;
    bool ignoreKeyRepeats = false;   // a held key's repeats are consumed without a keyDown

protected:
    virtual ~NXFKeyHandler() = default;

    virtual bool keyDown (const KeyRecord&) { return false; }
    virtual bool keyUp (const KeyRecord&) { return false; }
    /** Whether keys that reached the listener through `originator` are ours:
        by default, when it is the component this handler is mixed into. */
    virtual bool isKeyTarget (Component* originator);

private:
    std::map<int, KeyRecord> heldKeys; // by key code, released in ascending order
};
} // namespace juce
