/*
 * Builds sample and translated popup menus, shows them asynchronously, simulates a click on them
 * and captures components as images. A caller opens the host window first and keeps it alive, then
 * builds a menu and shows it. The open menu is reached through the desktop's component list rather
 * than a stored pointer, so snapshots and clicks work on whatever menu window is showing at that
 * moment. The translated builders read the current interface language when called, so it has to be
 * set beforehand.
 */
#include "tools/menu-sheet/MenuSheet.h"

#include "product/NXFLanguage.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFPopupMenu.h"
#include "ui/render/NXFTextUtilities.h"

#include <chrono>
#include <thread>

namespace MenuSheet
{
using namespace juce;

std::unique_ptr<Component> openHostWindow (Rectangle<int> screenBounds)
{
    struct HostWindow : Component
    {
        void paint (Graphics& g) override { g.fillAll (Colour (0xFF808080u)); }
    };
    auto window = std::make_unique<HostWindow>();
    window->setName ("host");
    // Opaque is a promise that paint covers every pixel, which the fillAll above keeps.
    window->setOpaque (true);
    window->setWantsKeyboardFocus (true);
    window->setBounds (screenBounds);
    // Focus can only be taken by a component that is showing, so the window joins the desktop and
    // becomes visible before it asks for it.
    window->addToDesktop (ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);
    window->toFront (true);
    window->grabKeyboardFocus();
    // The pointer rests on the window, clear of where the samples open: a
    // tooltip shown by hand stays only while the pointer is over a component.
    Desktop::setMousePosition (screenBounds.getBottomRight() - Point<int> (40, 40));
    // The caller owns the window; destroying it takes it off the desktop and the focus with it.
    return window;
}

PopupMenu makeMenu()
{
    // A choice in a sub-menu is reported through the parent's callback, so these ids start at 100,
    // clear of the ItemId values.
    PopupMenu languages;
    languages.addItem (100, "English", true, true);
    languages.addItem (101, "Deutsch");

    PopupMenu menu;
    NXFPopupMenu::addHeader (menu, addTypographicQuotes ("Init"));
    menu.addItem (preferencesId, "Preferences");
    menu.addItem (languageId, "Language");
    menu.addItem (manualId, "Lumenfold Manual");
    menu.addItem (tickedId, "Show Tooltips", true, true);
    menu.addItem (plainId, "Reset to Default");
    // The last argument gives the row a result id of its own, so it can be chosen as well as
    // opened.
    menu.addSubMenu ("Theme", languages, true, nullptr, false, subMenuId);
    menu.addSeparator();
    menu.addItem (disabledId, "Update Preset", false);
    NXFPopupMenu::addHeader (menu, "Factory");
    return menu;
}

void showMenu (PopupMenu& menu, Point<int> screenPosition, std::function<void (int)> onResult)
{
    menu.showMenuAsync (PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }),
                        [onResult] (int result) {
                            // Callers may pass nullptr, and calling an empty std::function would
                            // throw. A menu dismissed without a choice reports 0.
                            if (onResult)
                                onResult (result);
                        });
}

Component* findMenuWindow()
{
    auto& desktop = Desktop::getInstance();
    // Counting down meets the most recently raised window first, so an open sub-menu is preferred
    // to its parent.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent (i); component != nullptr && component->getName() == "menu" && component->isShowing())
            return component;
    return nullptr;
}

void clickMenuWindowAt (Point<int> position)
{
    // Each step looks the window up again, because the menu may close between them. The sleeps run
    // on the calling thread, leaving the message thread free to let the menu react.
    onMessageThread ([position] {
        if (auto* window = findMenuWindow())
            Desktop::setMousePosition (window->localPointToGlobal (position));
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (100));
    onMessageThread ([position] {
        auto* window = findMenuWindow();
        if (window == nullptr || window->getPeer() == nullptr)
            return;
        auto* peer = window->getPeer();
        const auto at = position.toFloat();
        const auto mouse = MouseInputSource::InputSourceType::mouse;
        // A move without buttons comes first, so the next event registers as a fresh press at this
        // point. Positions are relative to the native window, hence no conversion to screen
        // coordinates.
        peer->handleMouseEvent (mouse, at, {}, MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
        // The native window sets the current modifiers before it hands an event on.
        ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withFlags (ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (mouse, at, ModifierKeys::currentModifiers, MouseInputSource::defaultPressure, 0.0f,
                                juce::Time::currentTimeMillis());
    });
    std::this_thread::sleep_for (std::chrono::milliseconds (60));
    onMessageThread ([position] {
        // Cleared before the window check, so the left button doesn't stay marked as held if the
        // press closed the menu.
        ModifierKeys::currentModifiers = ModifierKeys::currentModifiers.withoutMouseButtons();
        if (auto* window = findMenuWindow(); window != nullptr && window->getPeer() != nullptr)
            window->getPeer()->handleMouseEvent (MouseInputSource::InputSourceType::mouse, position.toFloat(), ModifierKeys::currentModifiers,
                                                 MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    });
}

Image snapshot (Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

String tooltipText()
{
    return "Mid gain: the level of the mid signal";
}

PopupMenu makeInterfaceMenu()
{
    const auto text = [] (const char* english) { return String (NXFInterfaceText::translate (english)); };
    // The languages in their own names, as the language menu lists them.
    static const char* const ownNames[] = { "English", "íêµ­ì´", "æ¥æ¬èª",
                                            "PortuguÃª" "s", "FranÃ§" "ais", "Italiano", "EspaÃ±ol",
                                            "Ø§ÙØ¹ÙØ±ÙØ¨ÙÙÙÙØ©",
                                            "ç®ä½ä¸­æ", "ç¹é«ä¸­æ" };
    PopupMenu languages;
    // The language number indexes ownNames and also forms the id: number 0 gives "English" with id
    // 200. The array must therefore follow the language numbering and cover each listed language.
    for (const auto language : productLanguages)
        languages.addItem (200 + language, String::fromUTF8 (ownNames[language]), true,
                           language == NXFInterfaceText::interfaceLanguage());

    PopupMenu menu;
    NXFPopupMenu::addHeader (menu, text ("Plugin Settings"));
    menu.addItem (1, text ("Copy as URL to Clipboard"));
    menu.addItem (2, text ("Paste From Clipboard"), false);
    menu.addItem (3, text ("Reset All to Defaults"));
    menu.addSeparator();
    NXFPopupMenu::addHeader (menu, text ("Presets"));
    // The name is filled in after the pattern is looked up, so a translation can place it where
    // its grammar needs it.
    menu.addItem (4, String (NXFInterfaceText::format ("Update {} Preset", { addTypographicQuotes ("Init").toStdString() })));
    menu.addItem (5, text ("Create New Preset"));
    menu.addSeparator();
    NXFPopupMenu::addHeader (menu, text ("General"));
    menu.addSubMenu (text ("Language"), languages);
    menu.addItem (6, text ("Preferences"));
    menu.addItem (7, text ("Diagnostics"));
    menu.addItem (8, text ("Enable Tooltips"), true, true);
    menu.addSeparator();
    menu.addItem (9, String (NXFInterfaceText::format ("Read {} Manual", { productName })));
    return menu;
}

std::int32_t languageOfCode (const std::string& code)
{
    // Compares exactly, case included, and relies on the enum values being contiguous from English
    // to None.
    for (std::int32_t language = NXFLanguage::English; language <= NXFLanguage::None; ++language)
        if (code == NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language)))
            return language;
    return -1;
}

String interfaceTooltipText()
{
    return String (NXFInterfaceText::translate ("Stereo Width Mode")) + ": " + String (NXFInterfaceText::translate ("M/S Blend"));
}
} // namespace MenuSheet
