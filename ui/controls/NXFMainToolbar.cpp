#include "ui/controls/NXFMainToolbar.h"

#include "product/ButtonLayout.h"
#include "ui/render/NXFParagraph.h"

namespace juce
{
NXFMainToolbar::NXFMainToolbar (int initialSlot) : NXFToolbar (1)
{
    deferredUpdate.function = [this] { updatePresetName (false); };
    setABState (initialSlot);
}

NXFMainToolbar::~NXFMainToolbar()
{
    deferredUpdate.stopTimer();
}

void NXFMainToolbar::updatePresetName (bool flash)
{
    const String& name = presetName.get();
    const bool modified = presetModified.get();
    if (shown && name == shownName && modified == shownModified && ! flash)
        return;

    shownName = name;
    shownModified = modified;
    shown = true;

    NXFTextButton& target = button (presetsButton);
    auto paragraph = std::make_unique<NXFParagraph>();
    buildParagraph (*paragraph, true);
    paragraph->addText (name.toStdString(), glyphStyle (modified ? 1 : 0, 14.0f, foreground()));
    // The button's width is its map width once the row is laid out; reading
    // the map keeps a name handed in before that from being laid out at -20.
    paragraph->layout (float (int (buttonLayoutMap.at (presetsButton).bounds.width) - 20));

    auto data = std::make_shared<NXFTextButton::ButtonData>();
    data->paragraph = std::move (paragraph);
    std::fill (target.states.begin(), target.states.end(), data);
    target.storeButtonData (target.currentIndex, std::move (data), flash);
}

void NXFMainToolbar::setABState (int slot)
{
    NXFTextButton& copy = button (copySlotButton);
    copy.setAllButtonData (glyph (slot == 0 ? 0xE207 : 0xE208), glyphStyle (3, 17.0f, foreground()), false);

    button (slotAButton).setButtonDataIndex (slot == 0 ? 1 : 0, false);
    button (slotBButton).setButtonDataIndex (slot == 0 ? 0 : 1, false);
    copy.updateTooltip (slot == 0 ? "Copy A to B" : "Copy B to A");
}

void NXFMainToolbar::setPresetName (const String& name, bool flash)
{
    if (presetName.isValid() && presetName.get() == name)
        return;
    presetName = name;
    // Rendering waits for the modified flag as well, rather than throwing
    // out of the preset controller's signal.
    if (presetModified.isValid())
        updatePresetName (flash);
}

void NXFMainToolbar::setPresetModified (bool modified)
{
    if (presetModified.isValid() && presetModified.get() == modified)
        return;
    presetModified = modified;
    if (! presetName.isValid())
        return;

    if (modified && shown)
    {
        if (! deferredUpdate.isTimerRunning())
            deferredUpdate.startTimer (modifiedDelayMs);
        return;
    }
    updatePresetName (false);
}

void NXFMainToolbar::setUndoRedoState (bool canUndo, bool canRedo)
{
    button (undoButton).setButtonDataIndex (canUndo ? 1 : 0, false);
    button (redoButton).setButtonDataIndex (canRedo ? 1 : 0, false);
}

void NXFMainToolbar::lookAndFeelChanged()
{
    NXFToolbar::lookAndFeelChanged();
    setABState (button (slotAButton).currentIndex == 1 ? 0 : 1);
    shown = false;
    // JUCE may announce a look-and-feel before the editor has handed in a
    // preset; the name is rendered when it arrives.
    if (presetName.isValid() && presetModified.isValid())
        updatePresetName (false);
}
} // namespace juce
