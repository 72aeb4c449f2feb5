#include "tools/menu-sheet/MenuSheet.h"

#include "ui/render/NXFPopupMenu.h"
#include "ui/render/NXFTextUtilities.h"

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
    window->setOpaque (true);
    window->setWantsKeyboardFocus (true);
    window->setBounds (screenBounds);
    window->addToDesktop (ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);
    window->toFront (true);
    window->grabKeyboardFocus();
    // The pointer rests on the window, clear of where the samples open: a
    // tooltip shown by hand stays only while the pointer is over a component.
    Desktop::setMousePosition (screenBounds.getBottomRight() - Point<int> (40, 40));
    return window;
}

PopupMenu makeMenu()
{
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
                            if (onResult)
                                onResult (result);
                        });
}

Component* findMenuWindow()
{
    auto& desktop = Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent (i); component != nullptr && component->getName() == "menu" && component->isShowing())
            return component;
    return nullptr;
}

Image snapshot (Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

String tooltipText()
{
    return "Mid gain: the level of the mid signal";
}
} // namespace MenuSheet
