// Opens the plug-in's popup menu (a header, items with icons, a tick, a
// sub-menu) and a tooltip on the desktop and writes each as JUCE paints it
// through the shared look-and-feel to a PNG. Runs under Xvfb:
//   xvfb-run -a lumenfold-menu-sheet --menu menu.png --tooltip tooltip.png [--dark] [--language code]
// With a language (a code of the language menu: "ar", "ja", ...) the menu
// holds items of the editor's menus in that language, from the installed
// translations file (TARNWICK_SUPPORT_DIR).

#include "tools/common/BareXServer.h"
#include "tools/menu-sheet/MenuSheet.h"

#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFTooltipWindow.h"

#include <iostream>
#include <memory>
#include <string>

namespace
{
using namespace juce;

bool writePng (const Image& image, const std::string& path)
{
    const File file (File::getCurrentWorkingDirectory().getChildFile (path));
    file.deleteFile();
    FileOutputStream out (file);
    const bool written = out.openedOk() && PNGImageFormat().writeImageToStream (image, out);
    if (written)
        std::cout << "lumenfold-menu-sheet: wrote " << file.getFullPathName() << " (" << image.getWidth() << " x "
                  << image.getHeight() << ")\n";
    else
        std::cerr << "lumenfold-menu-sheet: cannot write " << file.getFullPathName() << "\n";
    return written;
}
} // namespace

int main (int argc, char* argv[])
{
    std::string menuPath = "menu.png", tooltipPath = "tooltip.png";
    bool dark = false;
    std::int32_t language = -1;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--menu" && i + 1 < argc)
            menuPath = argv[++i];
        else if (argument == "--tooltip" && i + 1 < argc)
            tooltipPath = argv[++i];
        else if (argument == "--dark")
            dark = true;
        else if (argument == "--language" && i + 1 < argc)
        {
            const std::string code = argv[++i];
            language = MenuSheet::languageOfCode (code);
            if (language < 0)
            {
                std::cerr << "lumenfold-menu-sheet: unknown language code " << code << "\n";
                return 2;
            }
        }
        else
        {
            std::cerr << "usage: lumenfold-menu-sheet [--menu menu.png] [--tooltip tooltip.png] [--dark] [--language code]\n";
            return 2;
        }
    }

    createWindowManagerAtoms();
    int result = 1;
    {
        const ScopedJuceInitialiser_GUI juce;
        auto lookAndFeel = NXFLookAndFeelWrapper::getShared();
        lookAndFeel->lookAndFeel.setTheme (dark ? 1 : 0);
        auto tooltipWindow = std::make_unique<NXFTooltipWindow>();
        if (language >= 0)
            NXFInterfaceText::setInterfaceLanguage (language);
        auto menu = language >= 0 ? MenuSheet::makeInterfaceMenu() : MenuSheet::makeMenu();
        auto host = MenuSheet::openHostWindow ({ 0, 0, 480, 400 });

        MenuSheet::showMenu (menu, { 40, 40 }, nullptr);
        Timer::callAfterDelay (400, [&] {
            bool written = false;
            if (auto* window = MenuSheet::findMenuWindow())
                written = writePng (MenuSheet::snapshot (*window), menuPath);
            else
                std::cerr << "lumenfold-menu-sheet: the menu did not open\n";
            PopupMenu::dismissAllActiveMenus();

            // The window's timer hides a tip shown by hand once the pointer is
            // over no component, so the picture is taken at once.
            tooltipWindow->displayTip ({ 120, 80 }, language >= 0 ? MenuSheet::interfaceTooltipText() : MenuSheet::tooltipText());
            result = written && tooltipWindow->isOnDesktop() && writePng (MenuSheet::snapshot (*tooltipWindow), tooltipPath) ? 0 : 1;
            MessageManager::getInstance()->stopDispatchLoop();
        });
        MessageManager::getInstance()->runDispatchLoop();
        tooltipWindow.reset();
        host.reset();
    }
    return result;
}
