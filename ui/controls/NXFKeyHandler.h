#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/** The key side of a control: a key listener that hands key-downs to its
    owner as KeyRecords. This version keeps no map of held keys yet, so a
    key-up is never synthesised: resetKeys and releaseAllKeys are the places
    where the held-key map will drop its keys and pair its key-ups.

    Threading: message thread. */
class NXFKeyHandler : public KeyListener
{
public:
    /** One key event as the owner sees it. */
    struct KeyRecord
    {
        int keyCode = 0;
        ModifierKeys modifiers;
        juce_wchar character = 0;
        bool isRepeat = false;
    };

    /** Hands the key to onKeyDown; unhandled keys go on to JUCE. */
    bool keyPressed (const KeyPress& key, Component* originator) override;
    bool keyStateChanged (bool isKeyDown, Component* originator) override;

    /** Forgets every held key without key-ups (focus gained). */
    virtual void resetKeys() { keysReleased = true; }

    /** Releases every held key with its key-up (focus lost). */
    virtual void releaseAllKeys() { keysReleased = true; }

    bool ignoreKeyRepeats = false;
    bool keysReleased = true;

protected:
    virtual ~NXFKeyHandler() = default;

    /** Whether keys that reached the listener through `originator` are ours. */
    virtual bool acceptsKeysFrom (Component* originator) = 0;
    virtual bool onKeyDown (const KeyRecord& key) = 0;
};
} // namespace juce
