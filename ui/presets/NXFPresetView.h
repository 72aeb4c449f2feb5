#pragma once

#include "framework/NXFSignals.h"
#include "framework/TWKChecked.h"
#include "ui/presets/NXFPresetComponent.h"
#include "ui/presets/NXFPresetToolbar.h"
#include "ui/presets/NXFViewport.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFModalViewer.h"
#include "ui/render/NXFTextBlock.h"
#include "ui/render/NXFTextButton.h"

#include <array>
#include <memory>
#include <string>

namespace juce
{
class NXFPresetController;

/** The preset panel the editor shows over its controls while the presets are
    browsed: the title bar, three glyph buttons (save, the current preset's
    menu, close), and a scrolling view of the preset list. It owns no preset
    data: everything goes through the preset store, and the preset dialogs
    are asked of the editor as modal settings (key 0 the dialog kind, key 3
    the preset's uuid).

    Showing the panel reloads every preset from disk; the list is rebuilt once
    per burst of reloads, on the message loop, and the current preset is kept
    in view. A notice under the title bar, above the list, tells what the
    store found wrong with the user presets file (which file, what, that
    nothing in it was changed; where a damaged one was kept) after every
    reload, and a change the panel asked of the store that failed (Make
    Default, a row dragged to a new place) until the panel is shown again.

    Threading: message thread; the painter runs on the render thread. */
class NXFPresetView : public NXFMetaComponentWithBackground, public NXFSignals::Trackable, public AsyncUpdater
{
public:
    enum DialogKind : int
    {
        saveDialog = 0,
        updateDialog = 1,
        editDialog = 2,
        deleteDialog = 3,
        replaceDialog = 4
    };

    enum MenuResult : int
    {
        makeDefaultItem = 1,
        editItem = 2,
        updateItem = 3,
        deleteItem = 4
    };

    static constexpr int titleHeight = 24;
    static constexpr int buttonSize = 20;
    static constexpr int noticeMargin = 8;

    struct GlyphButton
    {
        int side = 0; // 0 left, 1 right
        std::shared_ptr<NXFTextButton> button;
        std::string glyph; // one private-use character of the symbol font, UTF-8
    };

    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFPresetView& owner);
        void paint (SkCanvas* canvas) override;
    };

    /** The preset a row menu is for. */
    struct MenuTarget
    {
        std::string uuid;
        String name;
        bool userPreset = false; // also when the index lies outside the store's list
    };

    explicit NXFPresetView (std::shared_ptr<NXFPresetController> controller);
    ~NXFPresetView() override;

    void resized() override;
    /** Showing first returns the buttons to their unpressed look and reloads
        every preset from disk. */
    void setVisible (bool shouldBeVisible) override;
    void lookAndFeelChanged() override;
    bool keyPressed (const KeyPress& key) override;
    /** Clicks on the panel's empty areas go no further. */
    void mouseDown (const MouseEvent&) override {}
    bool updatePainter (bool force) override;

    /** Rebuilds the list at once. */
    virtual void refresh();
    void handleAsyncUpdate() override;

    /** Opens the row menu of the preset with this uuid, or of the current
        preset when the uuid is not valid. Nothing when there is no such preset. */
    void showPresetMenu (TWKChecked<std::string> uuid);
    /** Scrolls so that the row of the preset at `index` of the store's list is
        fully visible. */
    void scrollToPreset (unsigned int index);

    /** Tells `text` (English; shown in the interface language) in the
        notice above the list, after the store's notices; an empty text
        takes it away again. */
    void showNotice (const String& text);
    /** The text the notice shows, in the interface language; empty when none. */
    const String& noticeText() const noexcept { return notice; }

    /** Whom showPresetMenu would open the menu for; not valid when nobody. */
    TWKChecked<MenuTarget> menuTarget (const TWKChecked<std::string>& uuid) const;
    /** The row menu for a preset, built and not shown. */
    static PopupMenu buildPresetMenu (const MenuTarget& target);
    /** What a menu result does, for the panel when it still exists. */
    static void presetMenuResult (int result, Component::SafePointer<NXFPresetView> panel, const std::string& uuid);

    /** A dialog request of `kind`, with the uuid in key 3 unless it is empty. */
    static NXFModalViewer::ModalSettings dialogRequest (int kind, const std::string& uuid = {});

    NXFSignals::Signal<void (NXFModalViewer::ModalSettings)> modalRequested; // asks the editor for a preset dialog
    NXFSignals::Signal<void()> closeRequested;
    NXFSignals::Signal<void (bool)> popupStateChanged; // true just before the row menu opens, false once it closed

    NXFViewport viewport;
    std::shared_ptr<NXFPresetToolbar> titleBar;
    std::array<GlyphButton, 3> buttons;
    const std::shared_ptr<NXFPresetController> presetController;
    std::shared_ptr<NXFPresetComponent> list;
    std::shared_ptr<Painter> painter;
    std::shared_ptr<NXFTextBlock> noticeBlock;

private:
    void makeGlyphButtons();
    void rebuildList();
    void layoutList();
    void releaseButtons();
    void makeDefault (const std::string& uuid);
    bool isUserPreset (int index) const;
    void showMenuForRow (std::string uuid);
    void askForSaveDialog();
    void showCurrentPresetMenu();
    void askToClose();
    /** The notice anew: the store's notices, then the failure told last. */
    void refreshNotice();
    void layoutNotice();
    /** The height the notice takes above the list, its margins included. */
    int noticeHeight() const;

    String notice;        // as shown
    String failureNotice; // English, until the panel shows again
};
} // namespace juce
