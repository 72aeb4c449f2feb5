/*
 * Checks the preferences, language and context menus as data, without opening them on screen. A
 * built menu is copied either into a tree of ShownItem values or into a map from position to text,
 * and is then compared with fixed lists or with the same menu in another language. A menu shows
 * the preferences as they were when it was built, so after each change the tests build it again.
 * Item numbers stay the same in all languages, and the comparisons use them to recognise an item
 * whose text has changed.
 */
#include "product/ControlFields.h"
#include "product/NXFLanguage.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/NXFDiagnostic.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFPopupMenu.h"

#include "tests/support/FakeClipboard.h"
#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace juce;
using NXFUserPrefs::DarkMode;

/** One menu item as a test reads it. */
struct ShownItem
{
    std::string text;
    int number = 0;
    bool ticked = false, enabled = true, separator = false;
    // A vector of the type being defined is allowed as a member since C++17, and it makes the
    // copied menu a tree.
    std::vector<ShownItem> submenu;
};

// Copies a menu level by level. Separators stay in the list, so sizes and positions count them; a
// separator after five window sizes stands at index 5.
std::vector<ShownItem> itemsOf (const PopupMenu& menu)
{
    std::vector<ShownItem> items;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // The values follow the order of the struct's members. Ticked and enabled are both bool,
        // so swapping them would compile and give wrong results.
        ShownItem shown { item.text.toStdString(), item.itemID, item.isTicked, item.isEnabled, item.isSeparator, {} };
        if (item.subMenu != nullptr)
            shown.submenu = itemsOf (*item.subMenu);
        items.push_back (std::move (shown));
    }
    return items;
}

// Returns a reference into the list that was passed in. A caller with a temporary list has to copy
// what it needs within the same expression.
const ShownItem& named (const std::vector<ShownItem>& items, const std::string& text)
{
    for (const auto& item : items)
        if (item.text == text)
            return item;
    static const ShownItem missing { "<missing>", 0, false, true, false, {} };
    ADD_FAILURE() << "no item \"" << text << "\"";
    return missing;
}

std::vector<std::string> textsOf (const std::vector<ShownItem>& items)
{
    std::vector<std::string> texts;
    for (const auto& item : items)
        texts.push_back (item.text);
    return texts;
}

/** The ticked items' texts of a submenu. */
std::vector<std::string> tickedIn (const ShownItem& submenu)
{
    std::vector<std::string> texts;
    for (const auto& item : submenu.submenu)
        if (item.ticked)
            texts.push_back (item.text);
    return texts;
}

// The top level is sorted by text, so it would change with the language. The submenus keep a
// meaningful order: "Standard" before "Coarse", and sizes from small to large.
TEST_F (EditorTest, ThePreferencesMenuIsSortedByTextWithItsSubmenusInTheirOwnOrder)
{
    auto& e = openEditor();
    const auto top = itemsOf (e.buildSettingsMenu());
    // Linux gets the single dark-mode switch.
    EXPECT_EQ (textsOf (top), (std::vector<std::string> { "Advanced Pane", "Control Granularity", "Enable Dark Mode", "Enable Hover Markers",
                                                          "Enable Metering", "Enable Scroll Input", "Enable Tooltips", "GPU Acceleration",
                                                          "Keyboard Focus", "Window Size" }));

    struct Sub
    {
        const char* name;
        std::vector<std::pair<std::string, int>> items;
    };
    for (const auto& sub : { Sub { "Advanced Pane", { { "Closed in New Instances", 66 }, { "Open in New Instances", 79 } } },
                             Sub { "Control Granularity", { { "Standard", 136 }, { "Coarse", 154 } } },
                             Sub { "Keyboard Focus", { { "Single-Click", 78 }, { "Double-Click", 92 } } },
                             Sub { "GPU Acceleration", { { "Enabled", 436 }, { "Reduced", 406 } } },
                             Sub { "Window Size", { { "Small (0.8x)", 171 }, { "Standard (1.0x)", 190 }, { "Large (1.2x)", 210 },
                                                    { "Extra Large (1.4x)", 231 }, { "XXL (2.0x)", 253 } } } })
    {
        SCOPED_TRACE (sub.name);
        const auto& submenu = named (top, sub.name).submenu;
        // An ASSERT, because the loop uses the submenu's size to index into the expected list.
        ASSERT_EQ (submenu.size(), sub.items.size());
        for (std::size_t i = 0; i < submenu.size(); ++i)
        {
            EXPECT_EQ (submenu[i].text, sub.items[i].first);
            EXPECT_EQ (submenu[i].number, sub.items[i].second);
            EXPECT_TRUE (submenu[i].enabled);
        }
    }
    for (const auto& [text, number] : std::vector<std::pair<std::string, int>> { { "Enable Metering", 91 }, { "Enable Scroll Input", 105 },
                                                                                { "Enable Tooltips", 120 }, { "Enable Hover Markers", 153 } })
        EXPECT_EQ (named (top, text).number, number) << text;

    // Systems with an automatic appearance get the three-way choice, sorted
    // under its own name.
    const auto withChoice = itemsOf (NXFAudioProcessorEditor::buildSettingsMenu (NXFEditorTestAccess::prefs (e), NXFEditorTestAccess::gpuModeAtOpen (e), true));
    // "Dark Mode" falls in the same place as "Enable Dark Mode" did, after "Control Granularity".
    // Its first two entries carry 325 and 352, the numbers the single switch uses for off and on.
    EXPECT_EQ (withChoice[2].text, "Dark Mode");
    ASSERT_EQ (withChoice[2].submenu.size(), 3u);
    EXPECT_EQ (withChoice[2].submenu[0].number, 325);
    EXPECT_EQ (withChoice[2].submenu[1].number, 352);
    EXPECT_EQ (withChoice[2].submenu[2].text, "Auto");
    EXPECT_EQ (withChoice[2].submenu[2].number, 380);
}

// Needs no editor or processor, since the rule is a static function of the operating system alone.
TEST (EditorPreferencesRules, TheThreeWayDarkModeChoiceNeedsASystemThatFollowsAnAppearance)
{
    using OS = SystemStats::OperatingSystemType;
    struct Case
    {
        OS os;
        bool choice;
    };
    // The pairs stand on either side of each limit: macOS 10.13 and 10.14, Windows 8.1 and 10. The
    // plain MacOSX and Windows values, which name no version, count as able to follow an
    // appearance.
    for (const auto& c : { Case { SystemStats::MacOSX_10_13, false }, Case { SystemStats::MacOSX_10_14, true }, Case { SystemStats::MacOS_13, true },
                           Case { SystemStats::MacOSX, true }, Case { SystemStats::Windows8_1, false }, Case { SystemStats::Windows10, true },
                           Case { SystemStats::Windows, true }, Case { SystemStats::Linux, false }, Case { SystemStats::UnknownOS, false } })
        EXPECT_EQ (NXFAudioProcessorEditor::offersDarkModeChoice (c.os), c.choice) << std::hex << int (c.os);
}

TEST_F (EditorTest, ThePreferencesMenuTicksTheStoredValues)
{
    // A row uses either submenu with ticked, or toggle with toggleTicked. A null submenu selects
    // the second form.
    struct Case
    {
        const char* name;
        std::function<void (NXFUserPrefsTable&)> store;
        const char* submenu; // or nullptr: a top-level toggle
        // Compared as a whole list, so an additional tick in the submenu fails as surely as a
        // missing one.
        std::vector<std::string> ticked;
        const char* toggle = nullptr;
        bool toggleTicked = false;
    };
    const Case cases[] = {
        { "pane open", [] (auto& t) { t.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances); }, "Advanced Pane", { "Open in New Instances" } },
        { "pane closed", [] (auto& t) { t.alwaysOpenAdvPane.setValue (NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances); }, "Advanced Pane", { "Closed in New Instances" } },
        { "coarse", [] (auto& t) { t.granularity.setValue (NXFUserPrefs::Granularity::Coarse); }, "Control Granularity", { "Coarse" } },
        { "standard", [] (auto& t) { t.granularity.setValue (NXFUserPrefs::Granularity::Standard); }, "Control Granularity", { "Standard" } },
        { "double-click", [] (auto& t) { t.doubleClickKeyEntry.setValue (NXFUserPrefs::DoubleClickKeyEntry::DoubleClick); }, "Keyboard Focus", { "Double-Click" } },
        { "single-click", [] (auto& t) { t.doubleClickKeyEntry.setValue (NXFUserPrefs::DoubleClickKeyEntry::SingleClick); }, "Keyboard Focus", { "Single-Click" } },
        { "reduced", [] (auto& t) { t.gpuAcceleration.setValue (NXFUserPrefs::GPUAcceleration::Reduced); }, "GPU Acceleration", { "Reduced" } },
        { "140 %", [] (auto& t) { t.uiScale.setValue (140); }, "Window Size", { "Extra Large (1.4x)" } },
        { "metering off", [] (auto& t) { t.metering.setValue (NXFUserPrefs::Metering::Disabled); }, nullptr, {}, "Enable Metering", false },
        { "metering on", [] (auto& t) { t.metering.setValue (NXFUserPrefs::Metering::Enabled); }, nullptr, {}, "Enable Metering", true },
        { "scrolling off", [] (auto& t) { t.scrolling.setValue (NXFUserPrefs::Scrolling::Disabled); }, nullptr, {}, "Enable Scroll Input", false },
        { "tooltips off", [] (auto& t) { t.tooltips.setValue (NXFUserPrefs::Tooltips::Disabled); }, nullptr, {}, "Enable Tooltips", false },
        { "hover markers on", [] (auto& t) { t.hoverMarkers.setValue (NXFUserPrefs::HoverMarkers::Enabled); }, nullptr, {}, "Enable Hover Markers", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor.reset();
        // The value is stored while no editor is open, and the next editor reads it as it would in
        // a new session.
        setPrefs (c.store);
        auto& e = openEditor();
        const auto top = itemsOf (e.buildSettingsMenu());
        if (c.submenu != nullptr)
            EXPECT_EQ (tickedIn (named (top, c.submenu)), c.ticked);
        else
            EXPECT_EQ (named (top, c.toggle).ticked, c.toggleTicked);
    }
}

// The item's number stands for the value that choosing it will set, not for the current one:
// ticked it carries 325 for off, unticked 352 for on.
TEST_F (EditorTest, TheSingleDarkModeItemSwitchesBetweenOffAndOn)
{
    struct Case
    {
        DarkMode stored;
        bool ticked;
        int number;
        DarkMode afterChoosing;
    };
    // Auto shows unticked, like off, so choosing the item from there leads to On. The single item
    // has no number that leads back to Auto.
    for (const auto& c : { Case { DarkMode::Auto, false, 352, DarkMode::On }, Case { DarkMode::On, true, 325, DarkMode::Off },
                           Case { DarkMode::Off, false, 352, DarkMode::On } })
    {
        SCOPED_TRACE (int (c.stored));
        editor.reset();
        setPrefs ([&] (auto& t) { t.darkMode.setValue (c.stored); });
        auto& e = openEditor();
        // Copies the item, because the list it was found in is gone at the end of this line.
        const auto item = named (itemsOf (e.buildSettingsMenu()), "Enable Dark Mode");
        EXPECT_EQ (item.ticked, c.ticked);
        EXPECT_EQ (item.number, c.number);
        // Choosing it runs action 25 with the value the number carries.
        e.setDarkMode (c.number == 325 ? 0 : 1);
        EXPECT_EQ (NXFEditorTestAccess::prefs (e).darkMode.value(), c.afterChoosing);
    }
}

// The menu compares the stored renderer with the one the editor was opened with, and puts the
// suffix on the chosen entry when they differ.
TEST_F (EditorTest, AChangedRendererIsMarkedForTheNextEditorUntilItIsChosenBack)
{
    setPrefs ([] (auto& t) { t.gpuAcceleration.setValue (NXFUserPrefs::GPUAcceleration::Enabled); });
    auto& e = openEditor();
    // Builds the menu anew at each call and returns the submenu by value, so each result shows the
    // preference of that moment and outlives the temporary list.
    auto gpuMenu = [&] { return named (itemsOf (e.buildSettingsMenu()), "GPU Acceleration").submenu; };
    ASSERT_EQ (textsOf (gpuMenu()), (std::vector<std::string> { "Enabled", "Reduced" }));

    // 0 stands for Reduced and 1 for Enabled. The tick moves at once, while the renderer stays.
    e.setGPUAcceleration (0);
    auto menu = gpuMenu();
    EXPECT_EQ (textsOf (menu), (std::vector<std::string> { "Enabled", "Reduced (Reopen to Update)" }));
    EXPECT_FALSE (menu[0].ticked);
    EXPECT_TRUE (menu[1].ticked);
    EXPECT_EQ (NXFEditorTestAccess::gpuModeAtOpen (e), 1) << "the editor in use keeps its renderer";
    EXPECT_TRUE (NXFEditorTestAccess::sketchHost (e).useGPU);

    // The stored value equals the one at opening again, so there is nothing left to reopen for and
    // the suffix goes.
    e.setGPUAcceleration (1);
    EXPECT_EQ (textsOf (gpuMenu()), (std::vector<std::string> { "Enabled", "Reduced" }));
    EXPECT_TRUE (gpuMenu()[0].ticked);
}

TEST_F (EditorTest, AnUnlistedWindowSizeShowsAsADisabledTickedCustomItem)
{
    // 110 is none of the five sizes offered, which are 80, 100, 120, 140 and 200.
    setPrefs ([] (auto& t) { t.uiScale.setValue (110); });
    auto& e = openEditor();
    const auto sizes = named (itemsOf (e.buildSettingsMenu()), "Window Size").submenu;
    // Five sizes, a separator and the custom item.
    ASSERT_EQ (sizes.size(), 7u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_FALSE (sizes[i].ticked) << sizes[i].text;
    EXPECT_TRUE (sizes[5].separator);
    EXPECT_EQ (sizes[6].text, "Custom (1.1x)");
    // The custom item only reports the size in use. It carries -1 and is disabled, so it cannot be
    // picked as a command.
    EXPECT_EQ (sizes[6].number, -1);
    EXPECT_TRUE (sizes[6].ticked);
    EXPECT_FALSE (sizes[6].enabled);
}

TEST_F (EditorTest, AnAutomaticLanguageIsTheSystemsAndTheMenuTicksTheShownOne)
{
    struct Case
    {
        NXFLanguage::Language stored;
        const char* systemLanguage;
        NXFLanguage::Language ticked;
    };
    // Automatic follows the system's language; one the product does not
    // offer (German, Hebrew) shows English, as does a stored Hebrew. (Xlib's
    // macros hide the enumerator's own name here.)
    const auto automaticLanguage = static_cast<NXFLanguage::Language> (12);
    // Each row gives the stored language, the system's language text and the language expected on
    // screen. Region and encoding may follow the language, as in "fr_FR.UTF-8", which gives
    // French, while "zh_TW.UTF-8" gives Traditional Chinese. "C.UTF-8" names no language and gives
    // English. A stored language goes before the system's, so Spanish stays Spanish under "fr_FR".
    for (const auto& c : { Case { automaticLanguage, "en", NXFLanguage::English }, Case { automaticLanguage, "fr_FR.UTF-8", NXFLanguage::French },
                           Case { automaticLanguage, "ja_JP.UTF-8", NXFLanguage::Japanese }, Case { automaticLanguage, "zh_TW.UTF-8", NXFLanguage::ChineseTraditional },
                           Case { automaticLanguage, "de_DE.UTF-8", NXFLanguage::English }, Case { automaticLanguage, "he_IL", NXFLanguage::English },
                           Case { automaticLanguage, "C.UTF-8", NXFLanguage::English }, Case { NXFLanguage::Hebrew, "fr_FR", NXFLanguage::English },
                           Case { NXFLanguage::Spanish, "fr_FR", NXFLanguage::Spanish }, Case { NXFLanguage::ChineseTraditional, "ja", NXFLanguage::ChineseTraditional } })
    {
        SCOPED_TRACE (std::to_string (int (c.stored)) + " " + c.systemLanguage);
        editor.reset();
        setPrefs ([&] (auto& t) { t.language.setValue (c.stored); });
        // The system's language is replaced before the editor opens, because an automatic language
        // has to be settled by the time the controls are first read.
        processor->setLanguageText (c.systemLanguage);
        auto& e = openEditor();
        for (const auto& control : NXFEditorTestAccess::controls (e))
            EXPECT_EQ (control->getPainter()->mover.staging.language, int (c.ticked)) << "control " << control->getIndex();
        const auto items = itemsOf (e.buildLanguageMenu());
        ASSERT_EQ (items.size(), 10u);
        // The numbers in menu order, which is not their numerical order. They are the same for
        // each case, so the shown language does not rearrange the menu.
        const std::vector<int> numbers { 276, 441, 354, 382, 411, 472, 301, 327, 504, 537 };
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].number, numbers[i]);
            // The expected tick is found through the name of the shown language. With an automatic
            // or a fallback choice, the entry ticked is therefore the language on screen and not
            // the stored value.
            EXPECT_EQ (items[i].ticked, items[i].text == NXFAudioProcessorEditor::languageMenuText (c.ticked).toStdString()) << items[i].text;
        }
    }
    EXPECT_EQ (NXFAudioProcessorEditor::languageMenuText (7).toStdString(), "\xd8\xa7\xd9\x84\xd8\xb9\xd9\x8e\xd8\xb1\xd9\x8e\xd8\xa8\xd9\x90\xd9\x8a\xd9\x8e\xd9\x91\xd8\xa9");
    // 13 is one past the automatic value 12, and it gets an empty text instead of a read outside
    // the names.
    EXPECT_TRUE (NXFAudioProcessorEditor::languageMenuText (13).isEmpty());
}

/** Every text a menu shows, keyed by where it stands, so that one menu in two
    languages can be compared: an item by its number, a submenu by the number
    of its first item, a header by its place among the headers, and each piece
    of the diagnostics report by its place in the report. */
void collectTexts (const PopupMenu& menu, const std::string& path, std::map<std::string, std::string>& texts)
{
    // Counted separately for each menu level, so a header's key does not depend on the submenus
    // before it.
    int headers = 0;
    for (PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        std::string key = path + "/" + std::to_string (item.itemID);
        if (item.subMenu != nullptr)
        {
            PopupMenu::MenuItemIterator first (*item.subMenu);
            // A submenu is known by its first item: one that starts with item 276 gets the key
            // "/sub276", and its rows stand below that. An empty submenu gets plain "/sub".
            key = path + "/sub" + (first.next() ? std::to_string (first.getItem().itemID) : std::string());
            collectTexts (*item.subMenu, key, texts);
        }
        else if (dynamic_cast<NXFPopupMenu::Header*> (item.customComponent.get()) != nullptr)
            key = path + "/header" + std::to_string (headers++);
        else if (auto* custom = dynamic_cast<NXFPopupMenu::CustomComponent*> (item.customComponent.get()))
        {
            // Each piece of the report gets its own key, such as "/351/0" for the first piece of
            // item 351. Custom content of another type adds nothing to the map.
            if (auto* report = dynamic_cast<NXFDiagnostic::TextCaches*> (custom->content.get()))
                for (std::size_t i = 0; i < report->items.size(); ++i)
                    texts[key + "/" + std::to_string (i)] = report->items[i].text.toStdString();
            continue;
        }
        // Also reached for a submenu, whose title is stored next to its rows. Two items with the
        // same key would leave only the later text, so the keys have to be distinct within a menu.
        texts[key] = item.text.toStdString();
    }
}

/** The general menu, the menu of a control, the preferences menu (with a
    custom size and a changed renderer) and the language menu as `e` builds
    them now. */
std::map<std::string, std::string> menuTexts (NXFAudioProcessorEditor& e)
{
    // The four prefixes keep the menus apart in one map, since the same item number may turn up in
    // more than one of them.
    std::map<std::string, std::string> texts;
    collectTexts (NXFEditorTestAccess::makeEditorMenu (e, { 398, 215 }, nullptr).menu, "general", texts);
    auto& control = *NXFEditorTestAccess::controls (e).at (TWK0047Param::midGain);
    // The centre is taken from the control's bounds, which are relative to its parent, so the
    // parent is passed along as the component the point belongs to.
    collectTexts (NXFEditorTestAccess::makeEditorMenu (e, control.getBounds().getCentre(), control.getParentComponent()).menu, "control", texts);
    collectTexts (e.buildSettingsMenu(), "preferences", texts);
    collectTexts (e.buildLanguageMenu(), "language", texts);
    return texts;
}

TEST_F (EditorTest, EveryMenuReadsInTheShownLanguageWhereTheTranslationsHaveItsText)
{
    setPrefs ([] (auto& t) { t.uiScale.setValue (110); }); // the custom size item
    auto& e = openEditor();
    // Shared between the test and the editor, so the test can read what the editor copied without
    // touching the system's clipboard.
    auto clipboard = std::make_shared<FakeClipboard>();
    NXFEditorTestAccess::clipboard (e) = clipboard;
    e.setGPUAcceleration (0);                                 // the renderer's suffix
    const auto english = menuTexts (e);
    // The comparisons below run over this map, so a nearly empty one would let them pass with
    // little checked.
    ASSERT_GT (english.size(), 60u);

    for (const auto language : { NXFLanguage::Arabic, NXFLanguage::Japanese })
    {
        SCOPED_TRACE (int (language));
        e.setLanguage (language);
        const auto shown = menuTexts (e);
        // With equal sizes, and each English key found below, the two maps have the same keys:
        // changing the language neither adds, drops nor renumbers an item.
        ASSERT_EQ (shown.size(), english.size());
        std::string report;
        for (const auto& [key, text] : english)
        {
            ASSERT_EQ (shown.count (key), 1u) << key;
            const auto& translated = shown.at (key);
            // The report mixes labels with values that are the same in all languages, so its
            // pieces are joined here and judged together after the loop.
            if (key.find ("/diagnostics") != std::string::npos || key.find ("/351/") != std::string::npos)
            {
                report += translated;
                continue;
            }
            // Kept as they are: each language's own name, and a size whose
            // name reads the same everywhere.
            const bool kept = key.rfind ("language/", 0) == 0 || key.find ("/sub276/") != std::string::npos || text.rfind ("XXL", 0) == 0;
            EXPECT_FALSE (translated.empty()) << key;
            if (! kept)
            {
                EXPECT_NE (translated, text) << key;
            }
            // Some texts are joined from parts, such as "Reduced (Reopen to Update)". Such a text
            // would differ from the English one even if only half of it were translated, so the
            // parts are searched for by themselves.
            for (const char* fragment : { "Reopen", "Custom", "Preset", "Manual" })
                EXPECT_EQ (translated.find (fragment), std::string::npos) << key << ": " << translated;
        }
        // The diagnostics popup: labels, title and hint translated, the
        // values as they are.
        EXPECT_NE (report.find ("x86_64"), std::string::npos);
        EXPECT_NE (report.find ("Lumenfold"), std::string::npos);
        // Searches the whole joined report, so an English label left in any of its pieces is
        // found.
        for (const char* label : { "Architecture", "Build", "Channels", "Usage", "Format", "Buffer", "Version", "Click", "Loading", "Info" })
            EXPECT_EQ (report.find (label), std::string::npos) << label;
    }

    // The copy for support stays English whatever the editor shows.
    e.copyDiagnosticsToClipboard();
    // Position 0 means that the copied text begins with the English heading and first label,
    // although the editor is showing Japanese at this point.
    EXPECT_EQ (clipboard->text.indexOf ("# Lumenfold Info\nArchitecture: x86_64\n"), 0);
    e.setLanguage (NXFLanguage::English);
    // Coming back to English must give the first map again, text for text, which shows that no
    // translated text is kept between builds.
    EXPECT_EQ (menuTexts (e), english);
}

TEST_F (EditorTest, ThePreferencesMenuIsSortedAsItsTextsReadInTheShownLanguage)
{
    auto& e = openEditor();
    const auto numbersOf = [] (const std::vector<ShownItem>& items) {
        // A row with a submenu is represented by the number of its first entry, as the title alone
        // would change with the language.
        std::vector<int> numbers;
        for (const auto& item : items)
            numbers.push_back (item.submenu.empty() ? item.number : item.submenu.front().number);
        return numbers;
    };
    const auto inEnglish = numbersOf (itemsOf (e.buildSettingsMenu()));

    // Spanish puts "Aceleración por GPU" first and "Panel avanzado" late.
    e.setLanguage (NXFLanguage::Spanish);
    const auto spanish = itemsOf (e.buildSettingsMenu());
    // The order by number differs from the English one, so the menu is sorted after translation
    // and not before.
    EXPECT_NE (numbersOf (spanish), inEnglish);
    ASSERT_EQ (spanish.size(), 10u);
    EXPECT_EQ (spanish.front().text, NXFInterfaceText::translate (NXFLanguage::Spanish, "GPU Acceleration"));
    // Starts at the second item and compares each with the one before it. In natural order, upper
    // and lower case count as equal and digits are compared as numbers.
    for (std::size_t i = 1; i < spanish.size(); ++i)
        EXPECT_LE (String (spanish[i - 1].text).compareNatural (String (spanish[i].text)), 0) << spanish[i].text;
}
} // namespace
