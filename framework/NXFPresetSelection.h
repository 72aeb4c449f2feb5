#pragma once

#include <juce_core/juce_core.h>

/** What the parameter manager needs of the preset store: the modified flag
    and a way to make a recorded preset current again. The preset controller
    implements it; the manager holds it weakly, so undo steps and A/B snapshots
    that outlive the controller still set their values.

    Threading: message thread only. */
class NXFPresetSelection
{
public:
    virtual ~NXFPresetSelection() = default;

    /** Whether the parameters no longer match the current preset. */
    virtual bool isPresetModified() const = 0;

    /** Makes the preset with uuid current without applying its values and sets
        the modified flag to modified; a uuid no preset has changes nothing. */
    virtual void selectPresetByUuid (const juce::String& uuid, bool modified) = 0;

    /** Sets the modified flag and announces it only when that changed it. */
    virtual void restorePresetModified (bool modified) = 0;
};
