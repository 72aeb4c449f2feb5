/*
 * Photographs the editor's popup menus language by language. A script thread drives the sequence
 * while the calling thread runs the message loop, so each touch of the editor is passed over with
 * onMessageThread and the script can sleep or wait without stalling the painting. Each language
 * gets a fresh editor, built after the preferences are set, and the menus are opened on it in
 * turn, pictured and dismissed before the next.
 */
#include "tools/editor-shot/MenuShots.h"

#include "product/NXFLanguage.h"
#include "product/ParameterIndex.h"
#include "tools/editor-shot/EditorShot.h"
#include "tools/menu-sheet/MenuSheet.h"
#include "ui/editor/NXFEditorTestAccess.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

namespace EditorShot
{
using namespace juce;

std::string MenuShot::fileName() const
{
    // A language without a code gives "xx", so its general menu is named "menu-xx-general.png".
    const char* code = NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language));
    return std::string ("menu-") + (code != nullptr ? code : "xx") + "-" + name + ".png";
}

bool runMenuShots (NXFAudioProcessor& processor, const std::vector<int>& languages, const std::function<void (const MenuShot&)>& take)
{
    // Written by the script thread alone and read here only after the join, so it needs no lock.
    bool ok = true;
    std::thread script ([&] {
        std::unique_ptr<NXFAudioProcessorEditor> editor;
        for (const int language : languages)
        {
            onMessageThread ([&] {
                editor.reset();
                {
                    // The table's scope ends before the editor is built, so the new editor starts
                    // with these values already set.
                    NXFUserPrefsTable prefs;
                    prefs.darkMode.setValue (NXFUserPrefs::DarkMode::Off);
                    prefs.language.setValue (static_cast<NXFLanguage::Language> (language));
                    prefs.uiScale.setValue (100);
                }
                editor = std::make_unique<NXFAudioProcessorEditor> (processor);
                editor->setTopLeftPosition (0, 0);
                editor->addToDesktop (0);
                editor->setVisible (true);
                editor->toFront (true);
            });
            waitForFrames (*editor, 3);
            // A menu stays open only while a window of the process has the focus.
            onMessageThread ([&] { editor->grabKeyboardFocus(); });

            using Opener = std::function<void (NXFAudioProcessorEditor&)>;
            const Point<int> corner { 40, 40 };
            const std::vector<std::pair<std::string, Opener>> menus {
                { "general", [] (NXFAudioProcessorEditor& e) { NXFEditorTestAccess::buildEditorMenu (e, { 398, 215 }, nullptr); } },
                { "control", [] (NXFAudioProcessorEditor& e) {
                     // The control's centre is converted to the main container's coordinates,
                     // matching the container passed along with it.
                     auto& control = *NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain);
                     auto& container = NXFEditorTestAccess::mainContainer (e);
                     NXFEditorTestAccess::buildEditorMenu (e, container.getLocalPoint (&control, control.getLocalBounds().getCentre()), &container);
                 } },
                { "preferences", [corner] (NXFAudioProcessorEditor& e) { NXFEditorTestAccess::showEditorPopup (e, corner, e.buildSettingsMenu()); } },
                { "language", [corner] (NXFAudioProcessorEditor& e) { NXFEditorTestAccess::showEditorPopup (e, corner, e.buildLanguageMenu()); } },
                { "diagnostics", [corner] (NXFAudioProcessorEditor& e) { NXFEditorTestAccess::showEditorPopup (e, corner, e.getDiagnosticsMenu()); } },
            };
            for (const auto& [name, open] : menus)
            {
                // The init-capture copies the opener, because C++17 lambdas cannot capture a
                // structured binding directly.
                onMessageThread ([&, open = open] { open (*editor); });
                if (! waitOnMessageThread ([] { return MenuSheet::findMenuWindow() != nullptr; }, 5000))
                {
                    std::cerr << "lumenfold-editor-shot: the " << name << " menu did not open\n";
                    ok = false;
                    // A menu that fails to open costs only its own picture; the remaining menus
                    // and languages are still tried.
                    continue;
                }
                // The menu's own window paints on the message loop.
                std::this_thread::sleep_for (std::chrono::milliseconds (250));
                MenuShot shot { language, name, {} };
                // The window is looked up again because the menu may have closed during the pause;
                // the image then stays invalid and the run reports false.
                onMessageThread ([&] {
                    if (auto* window = MenuSheet::findMenuWindow())
                        shot.menu = MenuSheet::snapshot (*window);
                    PopupMenu::dismissAllActiveMenus();
                });
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                if (shot.menu.isValid())
                    take (shot);
                else
                    ok = false;
            }
        }
        // The editor must go on the message thread while the loop still runs, so this comes before
        // the loop is stopped.
        onMessageThread ([&] { editor.reset(); });
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    script.join();
    return ok;
}
} // namespace EditorShot
