/*
 * Builds the language and settings menus from the stored preferences and applies the choices made
 * in them. Items carry a number made from an action and a value, and the setters and toggles below
 * take such values, store the preference and pass it on to the live parts of the editor that use
 * it. Language and theme are resolved after storing, so those parts get the value in effect rather
 * than the stored one. Control drawings are brought up to date through refreshControlArt, which
 * reads the preferences again and therefore has to run after they are stored. The renderer choice
 * and the advanced pane's opening state are stored without touching this editor.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "product/ControlFields.h"
#include "product/ProductLanguages.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace juce
{
namespace
{
// JUCE reports 0 when a menu is closed without a choice, so an item that can be chosen needs
// another number.
PopupMenu::Item menuItem (const String& text, int number, bool ticked, bool enabled = true)
{
    PopupMenu::Item item (text);
    item.itemID = number;
    item.isTicked = ticked;
    item.isEnabled = enabled;
    return item;
}

// The item takes over the menu's contents and has no number of its own; only the entries inside it
// can be chosen.
PopupMenu::Item submenuItem (const String& text, PopupMenu&& menu)
{
    PopupMenu::Item item (text);
    item.subMenu = std::make_unique<PopupMenu> (std::move (menu));
    return item;
}

/** `english` in the menu's language. */
String shownText (std::int32_t language, const std::string& english)
{
    return String (NXFInterfaceText::translate (language, english));
}

template <typename PrefT>
String valueText (const PrefT& pref, int value, std::int32_t language)
{
    return shownText (language, pref.valueText (value));
}

template <typename PrefT>
String nameOf (const PrefT& pref, std::int32_t language)
{
    return shownText (language, pref.displayName());
}

/** A window size's text: its name translated, the factor after it as it is
    ("Standard (1.0x)", "Custom (1.1x)"). */
String sizeText (const NXFUserPrefs::UIScalePref& pref, int percent, std::int32_t language)
{
    const std::string text = pref.valueText (percent);
    // "Standard (1.0x)" is cut before the space: "Standard" is translated and " (1.0x)" is put
    // back unchanged. A text without a bracket is translated whole.
    const auto factor = text.find (" (");
    if (factor == std::string::npos)
        return shownText (language, text);
    return shownText (language, text.substr (0, factor)) + String (text.substr (factor));
}

/** A submenu of one preference's values, each item running `action` with
    its value and ticked when it is the stored one. */
template <typename PrefT>
PopupMenu::Item choiceSubmenu (const PrefT& pref, PopupAction action, std::initializer_list<int> values, std::int32_t language)
{
    PopupMenu menu;
    // Cast to int because preferences hold enums while the offered values are plain numbers. A
    // stored value that is not offered leaves every item unticked.
    const int current = static_cast<int> (pref.value());
    for (const int v : values)
        menu.addItem (menuItem (valueText (pref, v, language), menuItemId (action, v), v == current));
    return submenuItem (nameOf (pref, language), std::move (menu));
}

// Percentages in the order of the window size actions: buildSettingsMenu adds the index here to
// windowSizeSmall, so inserting or moving an entry changes which action an item runs.
constexpr std::array<int, 5> windowSizes { 80, 100, 120, 140, 200 };
} // namespace

//==============================================================================
String NXFAudioProcessorEditor::languageMenuText (int language)
{
    // Indexed by language number, so the order must not change: 5 gives "Italiano". The French
    // name is split in two literals because the "a" after the escape would otherwise be read as
    // another hex digit.
    static const char* const names[] = {
        "English", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "Portugu\xc3\xaas",
        ("Fran\xc3\xa7" "ais"), "Italiano", "Espa\xc3\xb1ol",
        "\xd8\xa7\xd9\x84\xd8\xb9\xd9\x8e\xd8\xb1\xd9\x8e\xd8\xa8\xd9\x90\xd9\x8a\xd9\x8e\xd9\x91\xd8\xa9",
        "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87", "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87", "Asemic",
        "\xd7\xa2\xd6\xb4\xd7\x91\xd6\xb0\xd7\xa8\xd6\xb4\xd7\x99\xd7\xaa", "None"
    };
    // A number outside the table gives an empty text instead of reading past its end.
    if (language < 0 || language >= static_cast<int> (std::size (names)))
        return {};
    return String::fromUTF8 (names[language]);
}

PopupMenu NXFAudioProcessorEditor::buildLanguageMenu() const
{
    // The shown language, not the stored preference: "automatic" ticks
    // whatever it resolved to. There is no item for automatic itself.
    const auto shown = resolvedLanguage();
    PopupMenu menu;
    // Each name is written in its own language, so a reader can find theirs whatever the interface
    // shows now.
    for (const auto language : productLanguages)
        menu.addItem (menuItem (languageMenuText (language), menuItemId (PopupAction::language, language), language == shown));
    return menu;
}

bool NXFAudioProcessorEditor::offersDarkModeChoice (SystemStats::OperatingSystemType os) noexcept
{
    if (os == SystemStats::MacOSX || os == SystemStats::Windows)
        return true; // a version JUCE does not name is a newer one
    // JUCE's version values are a family flag plus a number that rises with the release, so they
    // can be compared only once the family is known. macOS 10.13 fails here and 10.14 passes.
    if ((os & SystemStats::MacOSX) != 0)
        return os >= SystemStats::MacOSX_10_14;
    if ((os & SystemStats::Windows) != 0)
        return os >= SystemStats::Windows10;
    // Other systems, Linux among them, get the plain on/off switch in the settings menu.
    return false;
}

PopupMenu NXFAudioProcessorEditor::buildSettingsMenu() const
{
    // The overload below takes everything it depends on as arguments; this one fills in the state
    // of this editor and system.
    return buildSettingsMenu (prefs, gpuModeAtOpen, offersDarkModeChoice (SystemStats::getOperatingSystemType()), resolvedLanguage());
}

PopupMenu NXFAudioProcessorEditor::buildSettingsMenu (const NXFUserPrefsTable& prefs, int gpuModeAtOpen, bool darkModeChoice,
                                                      std::int32_t language)
{
    // Collected in a list first, because the order depends on the translated texts and is settled
    // only at the end.
    std::vector<PopupMenu::Item> items;
    items.push_back (choiceSubmenu (prefs.alwaysOpenAdvPane, PopupAction::alwaysOpenAdvancedPane, { 0, 1 }, language));
    items.push_back (choiceSubmenu (prefs.granularity, PopupAction::granularity, { 0, 1 }, language));
    items.push_back (choiceSubmenu (prefs.doubleClickKeyEntry, PopupAction::keyboardFocus, { 0, 1 }, language));

    if (darkModeChoice)
        items.push_back (choiceSubmenu (prefs.darkMode, PopupAction::darkMode, { 0, 1, 2 }, language));
    else
    {
        // One switch between Off and On; choosing it from Auto turns it on.
        const bool on = prefs.darkMode.value() == NXFUserPrefs::DarkMode::On;
        // The number holds the value to set, not the current one: 0 when dark mode is on,
        // otherwise 1. The whole phrase with "Enable " in front is the key to the translation.
        items.push_back (menuItem (shownText (language, "Enable " + prefs.darkMode.displayName()), menuItemId (PopupAction::darkMode, on ? 0 : 1), on));
    }

    // The four switches send no value, only 0. The tick shows the stored state, and the toggle
    // methods work out the opposite one themselves.
    items.push_back (menuItem (nameOf (prefs.metering, language), menuItemId (PopupAction::toggleMetering, 0),
                               prefs.metering.value() == NXFUserPrefs::Metering::Enabled));
    items.push_back (menuItem (nameOf (prefs.scrolling, language), menuItemId (PopupAction::toggleScrolling, 0),
                               prefs.scrolling.value() == NXFUserPrefs::Scrolling::Enabled));
    items.push_back (menuItem (nameOf (prefs.tooltips, language), menuItemId (PopupAction::toggleTooltips, 0),
                               prefs.tooltips.value() == NXFUserPrefs::Tooltips::Enabled));
    items.push_back (menuItem (nameOf (prefs.hoverMarkers, language), menuItemId (PopupAction::toggleHoverMarkers, 0),
                               prefs.hoverMarkers.value() == NXFUserPrefs::HoverMarkers::Enabled));

    {
        // A change of renderer takes effect in the next editor: the chosen
        // item says so until the choice is back at what this editor uses.
        const int gpu = static_cast<int> (prefs.gpuAcceleration.value());
        // If the editor opened with 1 and 0 is now stored, the item for 0 gets the note and the
        // one for 1 stays plain. Choosing 1 again removes it.
        const auto text = [&] (int v) {
            const String value = valueText (prefs.gpuAcceleration, v, language);
            if (v != gpu || gpu == gpuModeAtOpen)
                return value;
            return String (NXFInterfaceText::format (language, "{} (Reopen to Update)", { value.toStdString() }));
        };
        PopupMenu menu;
        // Turning acceleration on is greyed out where it is not the default, while turning it off
        // can be chosen everywhere.
        menu.addItem (menuItem (text (1), menuItemId (PopupAction::gpuAcceleration, 1), gpu == 1,
                                NXFUserPrefs::gpuAccelerationDefault() == NXFUserPrefs::GPUAcceleration::Enabled));
        menu.addItem (menuItem (text (0), menuItemId (PopupAction::gpuAcceleration, 0), gpu == 0));
        items.push_back (submenuItem (nameOf (prefs.gpuAcceleration, language), std::move (menu)));
    }

    {
        const int current = prefs.uiScale.value();
        PopupMenu menu;
        // Here the action alone tells the size and the value is 0: 120 at index 2 becomes
        // windowSizeSmall + 2.
        for (std::size_t i = 0; i < windowSizes.size(); ++i)
            menu.addItem (menuItem (sizeText (prefs.uiScale, windowSizes[i], language),
                                    menuItemId (static_cast<PopupAction> (static_cast<int> (PopupAction::windowSizeSmall) + static_cast<int> (i)), 0),
                                    windowSizes[i] == current));
        // A size outside the list, such as 110, gets a ticked line of its own so that the menu
        // still shows the current size. It is disabled, and its -1 stands for no action.
        if (std::find (windowSizes.begin(), windowSizes.end(), current) == windowSizes.end())
        {
            menu.addSeparator();
            menu.addItem (menuItem (sizeText (prefs.uiScale, current, language), -1, true, false));
        }
        items.push_back (submenuItem (nameOf (prefs.uiScale, language), std::move (menu)));
    }

    // Sorted as they read in the menu's language, so the order is natural
    // to its reader, whatever it is in English.
    std::stable_sort (items.begin(), items.end(),
                      [] (const PopupMenu::Item& a, const PopupMenu::Item& b) { return a.text.compareNatural (b.text) < 0; });
    PopupMenu menu;
    // Moved rather than copied, since the items own their submenus; the list is of no use
    // afterwards.
    for (auto& item : items)
        menu.addItem (std::move (item));
    return menu;
}

//==============================================================================
void NXFAudioProcessorEditor::setLanguage (int language)
{
    // Rejected before anything is stored, so a bad number leaves both the preference and the
    // display as they were.
    if (language < 0 || language > NXFLanguage::None)
        return;
    prefs.language.setValue (static_cast<NXFLanguage::Language> (language));
    const auto shown = resolvedLanguage();
    // Set ahead of the updates below, so that texts translated during them come out in the new
    // language.
    NXFInterfaceText::setInterfaceLanguage (shown);
    sketchHost.language.set (shown);
    for (auto& layer : layoutLayers)
        layer->setLanguage (shown);
    if (hud != nullptr)
        hud->setLanguage (shown);
    if (bannerToolbar != nullptr)
        bannerToolbar->refreshZoomButtons(); // their tips join a translated name and a size
    // The controls get their language here, packed together with the theme, and not in the loops
    // above.
    refreshControlArt();
    repaintAll.store (true);
}

void NXFAudioProcessorEditor::setDarkMode (int mode)
{
    if (mode < 0 || mode > static_cast<int> (NXFUserPrefs::DarkMode::Auto))
        return;
    prefs.darkMode.setValue (static_cast<NXFUserPrefs::DarkMode> (mode));
    // Auto is a stored choice, not a theme to draw with, so the parts below are given what it
    // resolves to.
    const auto theme = resolvedTheme();
    sketchHost.darkMode.set (theme);
    for (auto& layer : layoutLayers)
        layer->setTheme (theme);
    // The theme has to be in place before the change is announced, because components look up
    // their colours again in response.
    lookAndFeel->lookAndFeel.setTheme (theme);
    sendLookAndFeelChange();
    refreshControlArt();
    repaintAll.store (true);
}

// Language, theme and hover markers reach a control in one call, so a change to one of them sends
// the current values of the others as well. Entries in controls may be null and are skipped.
void NXFAudioProcessorEditor::refreshControlArt()
{
    const auto languageAndTheme = NXFControl::packLanguageAndTheme (static_cast<std::uint32_t> (resolvedLanguage()),
                                                                     static_cast<std::uint32_t> (resolvedTheme()));
    const bool hoverMarkers = prefs.hoverMarkers.value() == NXFUserPrefs::HoverMarkers::Enabled;
    for (auto& control : controls)
        if (control != nullptr)
            control->setLanguage (languageAndTheme, hoverMarkers);
}

void NXFAudioProcessorEditor::setGranularity (int granularity)
{
    if (granularity < 0 || granularity > 1)
        return;
    prefs.granularity.setValue (static_cast<NXFUserPrefs::Granularity> (granularity));
    // Only 1 means coarse; 0 clears the flag on each control.
    for (auto& control : controls)
        if (control != nullptr)
            control->coarse.store (granularity == 1 ? 1 : 0);
    sketchHost.granularity.store (granularity);
}

void NXFAudioProcessorEditor::setDoubleClickKeyEntry (int mode)
{
    if (mode < 0 || mode > 1)
        return;
    prefs.doubleClickKeyEntry.setValue (static_cast<NXFUserPrefs::DoubleClickKeyEntry> (mode));
    // Mode 1 keeps clicks from taking the keyboard focus; mode 0 lets them take it.
    const bool clickTakesFocus = mode != 1;
    // The settings below only affect later clicks, so a component of the editor that already holds
    // the focus has to give it up now.
    if (! clickTakesFocus && hasFocusInside())
        Component::getCurrentlyFocusedComponent()->giveAwayKeyboardFocus();

    setWantsKeyboardFocus (clickTakesFocus);
    setMouseClickGrabsKeyboardFocus (clickTakesFocus);
    for (auto& control : controls)
        if (control != nullptr)
        {
            // The control needs both: toggleMidiLearn reads the stored mode back to set the click
            // behaviour again.
            control->doubleClickKeyEntry.store (mode);
            control->setMouseClickGrabsKeyboardFocus (clickTakesFocus);
        }
    sketchHost.doubleClickKeyEntry.set (mode);
    sketchHost.setMouseClickGrabsKeyboardFocus (clickTakesFocus);
}

// Returns whether the size was taken. A false result leaves the preference and the look and feel
// at their former value.
bool NXFAudioProcessorEditor::setUIScale (float percent)
{
    if (! std::isfinite (percent))
        return false;
    // Rounds to the nearest whole percent, halves away from zero: 109.6 becomes 110 and is passed
    // on as a factor of 1.1. The constant is the largest float below 0.5; adding 0.5 itself could
    // lift a value just under a half to the next number.
    const float rounded = std::trunc (percent + std::copysign (0.49999997f, percent));
    if (! setWindowScale (advancedPaneOpen, 0.01f * rounded))
        return false; // the host kept another size: nothing is stored
    const int r = static_cast<int> (rounded);
    prefs.uiScale.setValue (r);
    lookAndFeel->lookAndFeel.uiScalePercent.store (r);
    return true;
}

void NXFAudioProcessorEditor::setAlwaysOpenAdvPane (int value)
{
    // Any value but 0 counts as open. The pane of this editor stays as it is.
    prefs.alwaysOpenAdvPane.setValue (value != 0 ? NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances
                                                 : NXFUserPrefs::AlwaysOpenAdvPane::ClosedInNewInstances);
}

void NXFAudioProcessorEditor::setGPUAcceleration (int value)
{
    // Only stored: this editor keeps its renderer.
    if (value == 0 || value == 1)
        prefs.gpuAcceleration.setValue (static_cast<NXFUserPrefs::GPUAcceleration> (value));
}

void NXFAudioProcessorEditor::toggleMetering()
{
    // The new state is the opposite of the stored one, so calling this twice restores the setting.
    const bool on = prefs.metering.value() != NXFUserPrefs::Metering::Enabled;
    prefs.metering.setValue (on ? NXFUserPrefs::Metering::Enabled : NXFUserPrefs::Metering::Disabled);
    sketchHost.meteringEnabled.set (on);
}

void NXFAudioProcessorEditor::toggleScrolling()
{
    const bool on = prefs.scrolling.value() != NXFUserPrefs::Scrolling::Enabled;
    prefs.scrolling.setValue (on ? NXFUserPrefs::Scrolling::Enabled : NXFUserPrefs::Scrolling::Disabled);
    // Turning scrolling on enables the wheel only for controls whose descriptor accepts it;
    // turning it off disables it for all of them.
    for (auto& control : controls)
        if (control != nullptr)
            control->wheelEnabled.store (on && ControlFields::takesWheelInput (control->getDescriptor()));
}

void NXFAudioProcessorEditor::toggleTooltips()
{
    // There is no shared tooltip switch: each kind of part keeps its own flag, so the new state is
    // written to every group in turn. A new group of buttons has to be added here to follow the
    // setting.
    const bool on = prefs.tooltips.value() != NXFUserPrefs::Tooltips::Enabled;
    prefs.tooltips.setValue (on ? NXFUserPrefs::Tooltips::Enabled : NXFUserPrefs::Tooltips::Disabled);
    for (auto& control : controls)
        if (control != nullptr)
            control->tooltipsEnabled.store (on);
    // The HUD, like the toolbars, task buttons and modal viewer below, may not exist, and is then
    // passed over.
    if (hud != nullptr)
        for (auto& cell : hud->buttons)
            cell->tooltipEnabled = on;
    // The two toolbars are cast to their common base so that one loop can serve both.
    for (NXFToolbar* toolbar : { static_cast<NXFToolbar*> (mainToolbar.get()), static_cast<NXFToolbar*> (bannerToolbar.get()) })
        if (toolbar != nullptr)
            for (auto& [id, button] : toolbar->buttons)
                button->tooltipEnabled = on;
    if (taskButtons != nullptr)
        for (auto& [id, button] : taskButtons->buttons)
            button->tooltipEnabled = on;
    if (modalViewer != nullptr && modalViewer->dismissButton != nullptr)
        modalViewer->dismissButton->tooltipEnabled = on;
}

void NXFAudioProcessorEditor::toggleHoverMarkers()
{
    const bool on = prefs.hoverMarkers.value() != NXFUserPrefs::HoverMarkers::Enabled;
    prefs.hoverMarkers.setValue (on ? NXFUserPrefs::HoverMarkers::Enabled : NXFUserPrefs::HoverMarkers::Disabled);
    // Reads the preference just stored, so the order of these two steps matters; the other way
    // round the controls would keep the old markers.
    refreshControlArt();
}
} // namespace juce
