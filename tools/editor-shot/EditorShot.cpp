/*
 * Opens real editor windows, brings them into a wanted state and takes pictures of them. runSeries
 * and runDiagnosticsMenus work alike: a script thread does the waiting and sends its work on the
 * editor through onMessageThread, while the calling thread runs the dispatch loop until the script
 * stops it. They therefore belong on the message thread, and the helpers that sleep belong on the
 * script's side, as a sleeping message thread would hold up the very editor they wait for. A
 * failed step prints a line, ends the run and makes the result false.
 */
#include "tools/editor-shot/EditorShot.h"

#include "product/NXFLanguage.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"
#include "tools/menu-sheet/MenuSheet.h"
#include "ui/editor/NXFDiagnostic.h"
#include "ui/editor/NXFUserPrefsTable.h"
#include "ui/presets/NXFPresetView.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFClipboard.h"
#include "ui/render/NXFTextEditor.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "tools/common/WindowPixels.h"
#include "ui/editor/NXFEditorTestAccess.h"

namespace EditorShot
{
using namespace juce;

Image grabWindow (Component& component)
{
    return grabWindowPixels (component);
}

// Wants both enough new frames and an unbroken run of settled ones. With 100 frames drawn at the
// start, frames = 3 and a run of S asked for, it returns true once at least 103 + S are drawn and
// the last S were all settled.
bool waitUntilSettled (NXFAudioProcessorEditor& editor, int frames, int timeoutMs)
{
    const auto& counts = frameCountsOf (editor);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    const int first = counts.drawn.load() + frames;
    const auto settled = [&] {
        // The last frames of the run all came after the first `frames`
        // frames. A frame changing nothing is no reason to wait for one that
        // does: an editor already at rest is at rest after a few more frames.
        // (The render thread counts the run before the frame: a run read
        // after the frames counts them all.)
        const int drawn = counts.drawn.load();
        const int run = counts.settledInARow.load();
        return run >= settledFramesForAPicture && drawn - settledFramesForAPicture >= first;
    };
    while (! settled())
    {
        // Reached only after settled() said no, so an editor that comes to rest at the last moment
        // still counts. A glState of 1 ends the wait at once instead of using up the timeout.
        if (std::chrono::steady_clock::now() > deadline || NXFEditorTestAccess::glState (editor).load() == 1)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}

// Rests for a fixed time and does not ask whether anything still moves, so an editor that never
// settles gets its picture too. The two frames after the rest make sure the window shows the state
// after it. The image is empty when frames fail to come.
Image settledWindow (NXFAudioProcessorEditor& editor, int restMs)
{
    if (! waitForFrames (editor, 3))
        return {};
    std::this_thread::sleep_for (std::chrono::milliseconds (restMs));
    if (! waitForFrames (editor, 2))
        return {};
    Image picture;
    onMessageThread ([&] { picture = grabWindow (editor); });
    return picture;
}

// The condition runs on the message thread, the sleeping happens on the caller's. It is tried at
// least once, even with a timeout of zero.
bool waitOnMessageThread (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    for (;;)
    {
        // A local that the lambda writes by reference: this works because onMessageThread comes
        // back only when the call has run.
        bool result = false;
        onMessageThread ([&] { result = done(); });
        if (result)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

// Returns the path of the translations in use, or an empty string when there are none. An
// installed file comes first and is only named here, not loaded.
std::string useTranslations()
{
    const std::string installed = productTranslationsPath();
    if (File (installed).existsAsFile())
        return installed; // the editor reads it on its own, as the plug-in does

#ifdef LUMENFOLD_BUILT_TRANSLATIONS_FILE
    // Run from a build tree before anything was installed.
    static std::shared_ptr<NXDrawingJSON> held;
    const std::string built = LUMENFOLD_BUILT_TRANSLATIONS_FILE;
    // A filled held means an earlier call has merged the file already, so it is not merged twice.
    // After a failed merge held stays empty and the next call tries again.
    if (held == nullptr && File (built).existsAsFile())
    {
        auto description = NXDrawingJSON::getShared();
        if (mergeTranslationsFile (*description, built))
            held = std::move (description);
    }
    if (held != nullptr)
        return built;
#endif
    return {};
}

// Theme 1 at 100 percent with the pane open and the save dialog showing gives
// "editor-dark-<code>-100-open-save-dialog.png". A language without a code becomes "xx", so two
// such languages would share a name.
std::string Shot::fileName() const
{
    const char* code = NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language));
    const char* layerName = layer == Layer::presetsPanel ? "-presets" : layer == Layer::saveDialog ? "-save-dialog" : layer == Layer::rowMenu ? "-preset-menu" : "";
    return std::string ("editor-") + (theme == 1 ? "dark" : "light") + "-" + (code != nullptr ? code : "xx") + "-"
           + std::to_string (percent) + "-" + (paneOpen ? "open" : "closed") + layerName + ".png";
}

void openLayer (NXFAudioProcessorEditor& editor, Layer layer)
{
    if (layer == Layer::none)
        return;
    // The save dialog and the row menu both belong to the presets panel, so the panel opens first
    // for every layer.
    editor.setModalState (NXFAudioProcessorEditor::presetsPanelState, true, {});
    if (layer == Layer::saveDialog)
        NXFEditorTestAccess::presetView (editor)->modalRequested (NXFPresetView::dialogRequest (NXFPresetView::saveDialog));
    if (layer == Layer::rowMenu)
    {
        // A menu stays open only while a window of the process has the focus.
        editor.toFront (true);
        editor.grabKeyboardFocus();
        NXFEditorTestAccess::presetView (editor)->showPresetMenu ({});
    }
}

void closeLayers (NXFAudioProcessorEditor& editor)
{
    PopupMenu::dismissAllActiveMenus();
    // The count is taken from the stack as it stands plus one, so it covers every open state and
    // is at least one when nothing is open.
    editor.closeModalStates (static_cast<int> (NXFEditorTestAccess::modalStack (editor).size()) + 1);
}

// The menu is a window of its own and may reach past the editor's edge, so this reads the screen
// over the area that encloses both. Without a menu the area is just the editor's.
Image grabEditorAndMenu (NXFAudioProcessorEditor& editor)
{
    auto area = editor.getScreenBounds();
    if (auto* menu = MenuSheet::findMenuWindow())
        area = area.getUnion (menu->getScreenBounds());
    return grabScreenPixels (area);
}

std::vector<Shot> fullSeries (const std::vector<int>& languages)
{
    std::vector<Shot> shots;
    // Theme and language are the outer loops because runSeries builds a new editor whenever one of
    // them changes. Each language gives 2 x 5 x 2 = 20 shots: two languages make 40 shots with
    // only 4 editors.
    for (const int theme : { 0, 1 })
        for (const int language : languages)
            for (const int percent : { 80, 100, 120, 140, 200 })
                for (const bool open : { true, false })
                    shots.push_back ({ theme, language, percent, open });
    return shots;
}

std::vector<Shot> languageSeries()
{
    std::vector<Shot> shots;
    for (const int theme : { 0, 1 })
        for (const auto language : productLanguages)
            shots.push_back ({ theme, static_cast<int> (language), 100, true });
    return shots;
}

// Stops at the first shot that fails; the pictures before it have been handed to take by then.
// take is called on the script thread, not on the message thread.
bool runSeries (NXFAudioProcessor& processor, const std::vector<Shot>& shots,
                const std::function<void (const Shot&, NXFAudioProcessorEditor&, const Image&)>& take, int settleTimeoutMs)
{
    bool ok = true;
    std::thread script ([&] {
        // Owned by the script thread but created and destroyed on the message thread, which is why
        // every reset goes through onMessageThread.
        std::unique_ptr<NXFAudioProcessorEditor> editor;
        // No shot is expected to use -1, so the first one builds its editor.
        int openTheme = -1, openLanguage = -1;
        for (const auto& shot : shots)
        {
            if (shot.theme != openTheme || shot.language != openLanguage)
            {
                onMessageThread ([&] {
                    // The old editor goes before the preferences change, so it never sees the next
                    // shot's theme or language. The new one is built after they are stored.
                    editor.reset();
                    {
                        NXFUserPrefsTable prefs;
                        prefs.darkMode.setValue (shot.theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
                        prefs.language.setValue (static_cast<NXFLanguage::Language> (shot.language));
                        prefs.uiScale.setValue (shot.percent);
                    }
                    editor = std::make_unique<NXFAudioProcessorEditor> (processor);
                    editor->setTopLeftPosition (0, 0);
                    editor->addToDesktop (0);
                    editor->setVisible (true);
                });
                openTheme = shot.theme;
                openLanguage = shot.language;
            }
            onMessageThread ([&] {
                // Set for each shot, as an editor that is kept for several shots has to follow
                // their sizes.
                NXFEditorTestAccess::prefs (*editor).uiScale.setValue (shot.percent);
                editor->setAdvancedPaneOpen (shot.paneOpen, true);
            });
            onMessageThread ([&] {
                openLayer (*editor, shot.layer);
                // A focused text field repaints its blinking caret in every
                // frame, so the editor would never settle: the picture shows
                // the field as it is once the focus has gone elsewhere.
                if (auto* field = dynamic_cast<NXFTextEditor*> (Component::getCurrentlyFocusedComponent()))
                    field->giveAwayKeyboardFocus();
            });
            // Frames for the new size, then until nothing moves or waits any more.
            if (! waitForFrames (*editor, 3))
            {
                std::cerr << "lumenfold-editor-shot: no frames for " << shot.fileName() << "\n";
                ok = false;
                break;
            }
            // Asks for no extra frames, since three have just been waited for; the settled run
            // still has to start after this call.
            if (! waitUntilSettled (*editor, 0, settleTimeoutMs))
            {
                std::cerr << "lumenfold-editor-shot: the editor did not settle within " << settleTimeoutMs / 1000.0
                          << " s for " << shot.fileName() << "; no picture is written\n";
                ok = false;
                break;
            }
            Image picture;
            if (shot.layer == Layer::rowMenu)
            {
                // The menu opens from the message loop and fades in.
                std::this_thread::sleep_for (std::chrono::milliseconds (300));
                onMessageThread ([&] { picture = grabEditorAndMenu (*editor); });
            }
            else
            {
                onMessageThread ([&] { picture = grabWindow (*editor); });
            }
            if (! picture.isValid())
            {
                std::cerr << "lumenfold-editor-shot: cannot read the window for " << shot.fileName() << "\n";
                ok = false;
                break;
            }
            // The layers are still open while take runs, so it can look at the editor as pictured.
            // They are closed afterwards because the next shot may use the same editor.
            take (shot, *editor, picture);
            onMessageThread ([&] { closeLayers (*editor); });
        }
        // A break comes through here too. The editor has to go before the loop stops, as
        // onMessageThread needs a running loop to do its work.
        onMessageThread ([&] { editor.reset(); });
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    // Joining before ok is read is what makes a plain bool enough: the script thread has finished
    // writing it by then.
    script.join();
    return ok;
}

namespace
{
/** Keeps the copied text in memory: the pictures never touch the user's clipboard. */
class RecordingClipboard final : public NXFClipboard
{
public:
    void copyTextToClipboard (const String& newText) override { text = newText; }
    String getTextFromClipboard() override { return text; }
    String text;
};

bool menuIsOpen()
{
    bool open = false;
    onMessageThread ([&] { open = MenuSheet::findMenuWindow() != nullptr; });
    return open;
}

// Runs the condition on the calling thread, unlike waitOnMessageThread. The return value asks once
// more, so done must be repeatable, and a state that has just passed again gives false.
template <typename Condition>
bool waitUntil (Condition done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return done();
}

// Searches depth first and knows the item by its type, NXFDiagnostic::TextCaches, so the menu's
// layout and wording do not matter. Null when there is none.
Component* findReportItem (Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (dynamic_cast<NXFDiagnostic::TextCaches*> (child) != nullptr)
            return child;
        if (auto* found = findReportItem (*child))
            return found;
    }
    return nullptr;
}
} // namespace

// Builds a fresh editor for each theme and goes through one visit: open the menu, picture it,
// click the report item, picture what the menu shows then, and time how long it stays open. A menu
// that does not open ends the whole run, without a call to take for that theme.
bool runDiagnosticsMenus (NXFAudioProcessor& processor, const std::vector<int>& themes,
                          const std::function<void (const DiagnosticsMenuShot&)>& take)
{
    bool ok = true;
    std::thread script ([&] {
        for (const int theme : themes)
        {
            std::unique_ptr<NXFAudioProcessorEditor> editor;
            auto clipboard = std::make_shared<RecordingClipboard>();
            DiagnosticsMenuShot shot;
            shot.theme = theme;
            onMessageThread ([&] {
                {
                    NXFUserPrefsTable prefs;
                    prefs.darkMode.setValue (theme == 1 ? NXFUserPrefs::DarkMode::On : NXFUserPrefs::DarkMode::Off);
                    prefs.uiScale.setValue (100);
                }
                editor = std::make_unique<NXFAudioProcessorEditor> (processor);
                // Replaced before the menu opens, so the click can only copy into memory. Both
                // sides share the object, which lets the script read the text afterwards.
                NXFEditorTestAccess::clipboard (*editor) = clipboard;
                editor->setTopLeftPosition (0, 0);
                editor->addToDesktop (0);
                editor->setVisible (true);
                editor->toFront (true);
                // The pointer rests on the editor, clear of where the menu opens.
                Desktop::setMousePosition (editor->getScreenBounds().getBottomRight() - Point<int> (20, 20));
            });
            // A menu stays open only while a window of the process has the focus.
            waitForFrames (*editor, 3);
            onMessageThread ([&] { editor->grabKeyboardFocus(); });

            onMessageThread ([&] {
                const auto at = editor->localPointToGlobal (Point<int> (40, 40));
                editor->getDiagnosticsMenu().showMenuAsync (PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 1, 1 }));
            });
            // showMenuAsync returns before the menu is up, so its window has to be waited for.
            if (! waitUntil (menuIsOpen, 5000))
            {
                std::cerr << "lumenfold-editor-shot: the diagnostics menu did not open\n";
                ok = false;
                onMessageThread ([&] { editor.reset(); });
                break;
            }
            // Frames behind the menu, and the item's first paint.
            waitForFrames (*editor, 2, 2000);
            std::this_thread::sleep_for (std::chrono::milliseconds (200));
            onMessageThread ([&] {
                if (auto* window = MenuSheet::findMenuWindow())
                {
                    shot.menu = MenuSheet::snapshot (*window);
                    // The item's bounds are turned into the menu window's coordinates, the same
                    // that the snapshot has; the click below goes to their centre.
                    if (auto* item = findReportItem (*window))
                        shot.item = window->getLocalArea (item, item->getLocalBounds());
                    shot.screen = grabEditorAndMenu (*editor);
                }
            });

            std::this_thread::sleep_for (std::chrono::milliseconds (300)); // menus ignore clicks just after opening
            MenuSheet::clickMenuWindowAt (shot.item.getCentre());
            const auto clicked = std::chrono::steady_clock::now();
            // Gives the menu time to repaint after the click, while it is still open. If it has
            // closed already, notice stays empty.
            std::this_thread::sleep_for (std::chrono::milliseconds (150));
            onMessageThread ([&] {
                if (auto* window = MenuSheet::findMenuWindow())
                    shot.notice = MenuSheet::snapshot (*window);
            });
            shot.closedAfterClick = waitUntil ([] { return ! menuIsOpen(); }, 5000);
            // Counts from the click and includes the pause and the snapshot above, so it is never
            // less than 150. A menu that stays open gives at least 5150, with closedAfterClick
            // false.
            shot.openAfterClickMs = static_cast<int> (
                std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - clicked).count());
            shot.copiedText = clipboard->text;

            onMessageThread ([&] {
                PopupMenu::dismissAllActiveMenus();
                editor.reset();
            });
            take (shot);
        }
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    script.join();
    return ok;
}

// Needs no window and no dispatch loop: the editor is built, ticked once and asked to copy, all on
// the calling thread, which has to be the message thread as for any JUCE component. The recording
// clipboard goes in before the copy, so the user's own is left alone.
String diagnosticsClipboardText (NXFAudioProcessor& processor)
{
    NXFAudioProcessorEditor editor (processor);
    auto clipboard = std::make_shared<RecordingClipboard>();
    NXFEditorTestAccess::clipboard (editor) = clipboard;
    editor.tick();
    editor.copyDiagnosticsToClipboard();
    return clipboard->text;
}
} // namespace EditorShot
