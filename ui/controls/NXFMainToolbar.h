#pragma once

#include "framework/TWKChecked.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/render/AsyncFunction.h"

#include <memory>

namespace juce
{
/** The row under the main panel (row 1): undo and redo with their
    availability, preset stepping, the presets button showing the current
    preset's name, and the A/B slots with the copy button between them.

    The name is drawn upright, or italic while the preset is modified. The
    italic comes 300 ms after the first modification (a countdown that further
    modifications do not restart), so a drag does not flicker it; a reload
    turns it upright at once. A theme change rebuilds every button and renders
    the name and the copy glyph again in the new colours.

    Threading: message thread; the deferred update is a JUCE timer. */
class NXFMainToolbar : public NXFToolbar, public std::enable_shared_from_this<NXFMainToolbar>
{
public:
    /** `initialSlot`: 0 when A is active, 1 when B is. */
    explicit NXFMainToolbar (int initialSlot);
    ~NXFMainToolbar() override;

    /** Renders the name into the presets button when the name or the modified
        flag differs from what it shows, or always with `flash` (which also
        flashes it). Throws std::runtime_error ("TWKChecked: value not valid")
        before both the name and the modified flag were handed in. */
    void updatePresetName (bool flash);

    /** Shows A (0) or B (1) as the active slot, and the copy button's glyph
        and tooltip for copying it into the other. */
    void setABState (int slot);

    /** The preset controller's name: a name equal to the one held changes
        nothing, flash included. */
    void setPresetName (const String& name, bool flash);

    /** The preset controller's modified flag. */
    void setPresetModified (bool modified);

    /** The undo manager's availability: a dim button takes no clicks. */
    void setUndoRedoState (bool canUndo, bool canRedo);

    void lookAndFeelChanged() override;

    /** How long a modification waits before the name turns italic. */
    static constexpr int modifiedDelayMs = 300;

    TWKChecked<String> presetName;
    TWKChecked<bool> presetModified;
    String shownName;
    bool shownModified = false;
    bool shown = false;
    NXFHelpers::AsyncFunction deferredUpdate;
};
} // namespace juce
