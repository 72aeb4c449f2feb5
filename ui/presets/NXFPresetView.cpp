/*
 * Runs the preset panel: a title bar with glyph buttons, an optional notice and a scrolling list,
 * fed by the shared NXFPresetController. A reload of the presets queues an asynchronous update
 * that replaces the whole list component, while a change of the current index just scrolls it.
 * Keys, buttons and the popup menu lead to modalRequested or closeRequested, except that making a
 * preset the default is written to the store here, with a failure shown in the notice. Menus and
 * dialog requests carry a preset's uuid rather than its index, which a reload can change.
 */
#include "ui/presets/NXFPresetView.h"

#include "ui/presets/NXFPresetModal.h"

#include "framework/NXFPresetController.h"
#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFPopupMenu.h"
#include "ui/render/NXFTextUtilities.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
std::string glyphText (juce_wchar glyph) { return String::charToString (glyph).toStdString(); }

constexpr std::int32_t symbolFontId = 3;
} // namespace

NXFPresetView::Painter::Painter (NXFPresetView& owner) : PainterBase (owner, 0) {}

void NXFPresetView::Painter::paint (SkCanvas* canvas)
{
    // The theme colour's own alpha is dropped for 0xF2, 242 of 255, so what lies behind the panel
    // shows through at about 5%.
    const auto colour = (scaffold->findColour (NXFColourIds::panelBackgroundColourId) & 0x00FFFFFFu) | 0xF2000000u;
    canvas->drawColor (colour, SkBlendMode::kSrcOver);
}

// The title bar needs its copy of the pointer before presetController moves it away. Members
// initialise in declaration order, not in the order written here, so titleBar must stay declared
// before presetController.
NXFPresetView::NXFPresetView (std::shared_ptr<NXFPresetController> controller)
    : titleBar (std::make_shared<NXFPresetToolbar> (controller)),
      buttons { { { 0, nullptr, glyphText (0xE23B) }, { 0, nullptr, glyphText (0xE104) }, { 1, nullptr, glyphText (0xE906) } } },
      presetController (std::move (controller))
{
    viewport.setScrollBarsShown (true, false);

    painter = std::make_shared<Painter> (*this);
    setPainter (painter);

    // A reload is not answered at once: the rebuild runs later from handleAsyncUpdate, so the list
    // is not replaced while the signal is still being delivered, and several reloads in a row
    // collapse into one rebuild.
    presetController->presetsReloaded.connect (&AsyncUpdater::triggerAsyncUpdate, static_cast<NXFPresetView*> (this));
    presetController->currentIndexChanged.connect (&NXFPresetView::scrollToPreset, this);

    addAndMakeVisible (viewport);
    // The button records start with null pointers, so this has to run before the signals below are
    // connected.
    makeGlyphButtons();
    buttons[0].button->clickedSignal.connect (&NXFPresetView::askForSaveDialog, this);
    buttons[1].button->clickedSignal.connect (&NXFPresetView::showCurrentPresetMenu, this);
    buttons[2].button->clickedSignal.connect (&NXFPresetView::askToClose, this);

    // Above the list, beneath the title bar; the panel lays its text out.
    noticeBlock = std::make_shared<NXFTextBlock>();
    noticeBlock->setInterceptsMouseClicks (false, false);
    addChildComponent (*noticeBlock);

    titleBar->setVisible (true);
    addChildComponent (*titleBar);
    components.push_back (titleBar);
    for (auto& record : buttons)
    {
        record.button->setVisible (true);
        addChildComponent (*record.button);
        components.push_back (record.button);
    }
    // Comes last because it can reach resized through refreshNotice, which uses the title bar, the
    // notice block and the three buttons.
    rebuildList();
}

NXFPresetView::~NXFPresetView()
{
    // A rebuild still queued by presetsReloaded must not run on a destroyed panel.
    cancelPendingUpdate();
}

// Creates the buttons on the first call and restyles the same objects on later ones, so the click
// connections made in the constructor survive a change of look.
void NXFPresetView::makeGlyphButtons()
{
    const auto colour = scaffold->findColour (NXFColourIds::textColourId);
    for (std::uint32_t i = 0; i < buttons.size(); ++i)
    {
        auto& record = buttons[i];
        if (record.button == nullptr)
            record.button = std::make_shared<NXFTextButton> (i, 1);
        record.button->setAllButtonData (record.glyph, NXFTextStyle (symbolFontId, colour, 1, 0xFF111111u, 0, i == 1 ? 17.0f : 15.0f),
                                         false);
    }
}

void NXFPresetView::askForSaveDialog() { modalRequested (dialogRequest (saveDialog)); }
void NXFPresetView::showCurrentPresetMenu() { showPresetMenu ({}); }
void NXFPresetView::askToClose() { closeRequested(); }
void NXFPresetView::showMenuForRow (std::string uuid) { showPresetMenu (TWKChecked<std::string> (std::move (uuid))); }

// The settings are made without a store, so key 3 is filled from `uuid` alone; an empty uuid
// leaves the key out, as the save dialog needs no preset.
NXFModalViewer::ModalSettings NXFPresetView::dialogRequest (int kind, const std::string& uuid)
{
    auto settings = makePresetModalSettings (kind);
    if (! uuid.empty())
        settings.values[3] = String (uuid);
    return settings;
}

void NXFPresetView::resized()
{
    const auto width = getWidth();
    titleBar->setBounds (0, 0, width, 2 * titleHeight);

    // Right-side buttons take their places from the right edge first.
    int placed = 0;
    // With a width of 300 the first right-hand button sits at x = 278 and a second would sit at
    // 254; the left-hand ones below start at 2 and 26. `placed` counts per side, so the order
    // within `buttons` sets the order on screen.
    for (auto& record : buttons)
        if (record.side == 1)
            record.button->setBounds (width - 22 - 24 * placed++, 2, buttonSize, buttonSize);
    placed = 0;
    for (auto& record : buttons)
        if (record.side == 0)
            record.button->setBounds (2 + 24 * placed++, 2, buttonSize, buttonSize);

    // Must precede noticeHeight, which reads the height the notice block is given here; the list
    // then starts below the notice.
    layoutNotice();
    const int listTop = titleHeight + noticeHeight();
    viewport.setBounds (0, listTop, width, std::max (getHeight() - listTop, 0));
    layoutList();
    if (presetController->hasCurrentPreset)
        scrollToPreset (static_cast<unsigned int> (presetController->currentPresetIndex));
}

int NXFPresetView::noticeHeight() const
{
    return notice.isEmpty() ? 0 : noticeBlock->getHeight() + 2 * noticeMargin;
}

// The failure text is kept apart from the store's own notices and stays until the next showNotice
// replaces it or setVisible (true) clears it.
void NXFPresetView::showNotice (const String& text)
{
    failureNotice = text;
    refreshNotice();
}

void NXFPresetView::refreshNotice()
{
    std::string shown;
    for (const PresetNotice& found : presetController->notices())
        shown += (shown.empty() ? "" : "\n\n") + NXFInterfaceText::format (found.pattern, found.parts);
    if (failureNotice.isNotEmpty())
        shown += (shown.empty() ? "" : "\n\n") + NXFInterfaceText::translate (failureNotice.toStdString());
    // Unchanged text ends here, which spares a full layout and keeps resized from scrolling the
    // list back to the current preset. New text is stored before resized, because layoutNotice
    // reads `notice`.
    if (String::fromUTF8 (shown.c_str()) == notice)
        return;
    notice = String::fromUTF8 (shown.c_str());
    resized();
    scaffold->dirty.exchange (true);
}

void NXFPresetView::layoutNotice()
{
    noticeBlock->setVisible (notice.isNotEmpty());
    if (notice.isEmpty())
        return;
    const int width = std::max (getWidth() - 2 * noticeMargin, 1);
    // The painter may still hold the old paragraph: the text goes into a new one.
    noticeBlock->paragraph.reset();
    noticeBlock->textStyle = NXFTextStyle (1, scaffold->findColour (NXFColourIds::textColourId), 0, 0xFF111111u, 0, 13.0f);
    noticeBlock->setText (notice.toStdString());
    noticeBlock->paragraph->layout (static_cast<float> (width));
    noticeBlock->painter->setParagraph (noticeBlock->paragraph);
    // The height is known only once the paragraph is laid out to the width. It is rounded up, so a
    // paragraph 33.2 high gets 34 pixels and its last line is not cut.
    noticeBlock->setBounds (noticeMargin, titleHeight + noticeMargin, width,
                            static_cast<int> (std::ceil (noticeBlock->paragraph->getHeight())));
    noticeBlock->scaffold->dirty.store (true);
}

void NXFPresetView::layoutList()
{
    if (list == nullptr)
        return;
    list->setSize (getWidth(), list->getHeight());
    list->relayout();
}

void NXFPresetView::releaseButtons()
{
    for (auto& record : buttons)
        record.button->popupMenuClosed();
}

// Each showing starts afresh: the old failure is dropped and the presets are loaded before
// refreshNotice asks the store for its notices.
void NXFPresetView::setVisible (bool shouldBeVisible)
{
    if (shouldBeVisible)
    {
        releaseButtons();
        failureNotice.clear();
        presetController->loadAllPresets();
        refreshNotice();
    }
    Component::setVisible (shouldBeVisible);
}

// Colours are stored in the text styles when these are built, so the buttons, the notice and the
// list rows have to be made again to pick up new ones.
void NXFPresetView::lookAndFeelChanged()
{
    invalidateAll();
    makeGlyphButtons();
    layoutNotice();
    rebuildList();
}

// An index outside the list counts as a user preset: with 12 presets, both -1 and 12 give true. A
// current preset that is not in the list therefore still offers edit, update and delete.
bool NXFPresetView::isUserPreset (int index) const
{
    const auto& presets = presetController->presets;
    return index < 0 || static_cast<std::size_t> (index) >= presets.size()
           || presets[static_cast<std::size_t> (index)].fileKind == PresetFileKind::User;
}

void NXFPresetView::makeDefault (const std::string& uuid)
{
    const auto index = presetController->findPresetIndex (String (uuid));
    if (! index.isValid())
        return;
    const auto result = presetController->setDefaultPreset (static_cast<unsigned int> (index.get()));
    if (! result.succeeded())
        showNotice (result.describe());
}

// Returns true only for keys it acts on. Saving and making default work whatever kind the current
// preset is, so they are handled before the user preset check.
bool NXFPresetView::keyPressed (const KeyPress& key)
{
    if (key.getKeyCode() == KeyPress::escapeKey)
    {
        closeRequested();
        return true;
    }

    const auto index = presetController->currentPresetIndex;
    const auto valid = presetController->hasCurrentPreset;
    const auto uuid = presetController->lastPresetRecorded().toStdString();
    const auto character = key.getTextCharacter();

    if (character == 'n')
    {
        modalRequested (dialogRequest (saveDialog));
        return true;
    }
    if (character == 'f')
    {
        makeDefault (uuid);
        return true;
    }

    int kind = -1;
    if (character == 'e')
        kind = editDialog;
    else if (character == 'u')
        kind = updateDialog;
    else if (key.getKeyCode() == KeyPress::deleteKey || key.getKeyCode() == KeyPress::backspaceKey)
        kind = deleteDialog;

    // Unrelated keys, a missing current preset and a preset that is not the user's all pass the
    // key on unhandled.
    if (kind < 0 || ! valid || ! isUserPreset (index))
        return false;
    modalRequested (dialogRequest (kind, uuid));
    return true;
}

// The update call stands left of each `||`, so a child that has already published does not stop
// the others from being updated. The list is asked even while the panel is hidden, and it alone
// receives `force`.
bool NXFPresetView::updatePainter (bool force)
{
    bool published = false;
    if (isShowing() || force)
        for (const auto& child : components)
            published = child->updatePainter (false) || published;
    if (list != nullptr)
        published = list->updatePainter (force) || published;
    return published;
}

void NXFPresetView::refresh() { rebuildList(); }
void NXFPresetView::handleAsyncUpdate() { rebuildList(); }

void NXFPresetView::rebuildList()
{
    auto newList = std::make_shared<NXFPresetComponent> (presetController);
    newList->setWantsKeyboardFocus (true);
    for (const auto& header : newList->headers)
    {
        header->menuRequested.connect (&NXFPresetView::showMenuForRow, this);
        header->changeFailed.connect (&NXFPresetView::showNotice, this);
    }

    // `list` still holds the old component while the viewport switches, so it is not destroyed
    // while being shown. The new one must be in `list` before refreshNotice, whose layout works on
    // it.
    viewport.setViewedComponent (newList);
    list = std::move (newList);
    refreshNotice();

    if (getWidth() > 0)
    {
        layoutList();
        if (presetController->hasCurrentPreset)
            scrollToPreset (static_cast<unsigned int> (presetController->currentPresetIndex));
    }
    if (list->isShowing())
        list->grabKeyboardFocus();
    scaffold->dirty.exchange (true);
}

// Scrolls by the least amount that brings the row into view. With 100 to 300 visible, a row at 310
// that is 24 high moves the top to 334 - 200 = 134, a row at 60 moves it to 60, and one at 150
// changes nothing. An index without a row keeps top and height at 0 and so scrolls to the start.
void NXFPresetView::scrollToPreset (unsigned int index)
{
    if (list == nullptr)
        return;

    int rowTop = 0, rowHeight = 0;
    const auto& presets = presetController->presets;
    if (index < presets.size())
    {
        const auto section = static_cast<unsigned int> (presets[index].sectionIndex);
        for (const auto& header : list->headers)
        {
            if (header->sectionIndex != section)
                continue;
            for (const auto& row : header->rows)
                if (row->globalIndex == static_cast<int> (index))
                {
                    rowHeight = row->getHeight();
                    // Rows are positioned within their header, so the header's offset is added to
                    // get list coordinates.
                    rowTop = header->getY() + row->getY();
                }
            break;
        }
    }

    const auto viewTop = viewport.visibleArea.getY();
    const auto viewHeight = viewport.visibleArea.getHeight();
    int newTop = 0;
    if (viewTop + viewHeight < rowTop + rowHeight)
        newTop = rowTop + rowHeight - viewHeight;
    else if (rowTop >= viewTop)
        return;
    else
        newTop = rowTop;
    list->setTopLeftPosition (viewport.viewportPosToCompPos ({ 0, newTop }));
}

// A valid uuid picks that preset, an invalid one the current preset. The result is invalid when
// the uuid is unknown or nothing is current, and showPresetMenu then opens no menu.
TWKChecked<NXFPresetView::MenuTarget> NXFPresetView::menuTarget (const TWKChecked<std::string>& uuid) const
{
    const auto& presets = presetController->presets;
    MenuTarget target;
    int index = 0;
    if (uuid.isValid())
    {
        const auto found = presetController->findPresetIndex (String (uuid.get()));
        if (! found.isValid())
            return {};
        index = found.get();
        target.uuid = uuid.get();
    }
    else
    {
        if (! presetController->hasCurrentPreset)
            return {};
        index = presetController->currentPresetIndex;
        target.uuid = presetController->lastPresetRecorded().toStdString();
    }
    target.userPreset = isUserPreset (index);
    // A current index outside the list has no entry to read, so the name is looked up by uuid
    // instead.
    target.name = index >= 0 && static_cast<std::size_t> (index) < presets.size() ? presets[static_cast<std::size_t> (index)].name
                                                                                   : presetController->presetNameForUuid (String (target.uuid));
    return target;
}

PopupMenu NXFPresetView::buildPresetMenu (const MenuTarget& target)
{
    PopupMenu menu;
    NXFPopupMenu::addHeader (menu, addTypographicQuotes (target.name));
    const auto text = [] (const char* english) { return String (NXFInterfaceText::translate (english)); };
    menu.addItem (makeDefaultItem, text ("Make Default"));
    if (target.userPreset)
    {
        menu.addItem (editItem, text ("Edit"));
        menu.addItem (updateItem, text ("Update"));
        menu.addItem (deleteItem, text ("Delete"));
    }
    return menu;
}

void NXFPresetView::showPresetMenu (TWKChecked<std::string> uuid)
{
    const auto target = menuTarget (uuid);
    if (! target.isValid())
        return;
    auto menu = buildPresetMenu (target.get());

    PopupMenu::dismissAllActiveMenus();
    popupStateChanged (true);

    auto options = PopupMenu::Options().withMaximumNumColumns (1).withStandardItemHeight (22);
    // A row's menu opens at the mouse, given as an empty rectangle; the current preset's menu
    // hangs from its button.
    if (uuid.isValid())
    {
        const auto mouse = Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        options = options.withTargetComponent (this).withTargetScreenArea (Rectangle<int> (mouse.x, mouse.y, 0, 0));
    }
    else
    {
        options = options.withTargetComponent (buttons[1].button.get());
    }

    // The menu answers later, when the panel may be gone or the list rebuilt, so the callback
    // holds a safe pointer and a copy of the uuid.
    menu.showMenuAsync (options, [panel = Component::SafePointer<NXFPresetView> (this), chosen = target.get().uuid] (int result)
                        { presetMenuResult (result, panel, chosen); });
}

void NXFPresetView::presetMenuResult (int result, Component::SafePointer<NXFPresetView> panel, const std::string& uuid)
{
    if (panel == nullptr)
        return;
    // Reported before the result is checked, so that dismissing the menu, which gives 0, also ends
    // the popup state.
    panel->popupStateChanged (false);
    if (result <= 0)
        return;

    switch (result)
    {
        case makeDefaultItem: panel->makeDefault (uuid); break;
        case editItem: panel->modalRequested (dialogRequest (editDialog, uuid)); break;
        case updateItem: panel->modalRequested (dialogRequest (updateDialog, uuid)); break;
        case deleteItem: panel->modalRequested (dialogRequest (deleteDialog, uuid)); break;
        default: break;
    }
    // A request may have led to the panel's end.
    if (panel != nullptr)
        panel->releaseButtons();
}
} // namespace juce
