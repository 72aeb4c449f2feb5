// Prints every user preference with its value text and domain, or sets one,
// so that a person can check the preference files by hand. Listing loads the
// preferences as the editor does, so missing or unaccepted values are
// repaired and written back first.
//
//   lumenfold-prefs                    every preference: key, value, value text, domain
//   lumenfold-prefs <key> <value>      sets one: an integer, or a language name for Language
#include "platform/prefs/Preferences.h"
#include "product/ProductIdentity.h"
#include "tools/common/NumberText.h"
#include "ui/editor/NXFUserPrefsTable.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace juce::NXFUserPrefs;

namespace
{
// The product code goes into the ID only for a preference whose scope is ProductScope.
std::string domainOf (const PrefBase& pref)
{
    return preferencesAppID (pref.scope() == ProductScope ? productCode : "");
}

// The registry yields base class pointers, while value() is read here from the typed members, so
// the switch maps each identifier to its member. A new preference needs a case here and a line in
// set(); without them it would be listed as 0 and its key refused.
int storedNumber (NXFUserPrefsTable& table, Prefs identifier)
{
    switch (identifier)
    {
        case Prefs::AlwaysOpenAdvPane: return static_cast<int> (table.alwaysOpenAdvPane.value());
        case Prefs::DarkMode: return static_cast<int> (table.darkMode.value());
        case Prefs::Metering: return static_cast<int> (table.metering.value());
        case Prefs::DoubleClickKeyEntry: return static_cast<int> (table.doubleClickKeyEntry.value());
        case Prefs::Scrolling: return static_cast<int> (table.scrolling.value());
        case Prefs::Tooltips: return static_cast<int> (table.tooltips.value());
        // The scale is a plain number, not an enum, so it needs no cast, neither here nor in
        // set().
        case Prefs::UIScale: return table.uiScale.value();
        case Prefs::Language: return static_cast<int> (table.language.value());
        case Prefs::HoverMarkers: return static_cast<int> (table.hoverMarkers.value());
        case Prefs::Granularity: return static_cast<int> (table.granularity.value());
        case Prefs::GPUAcceleration: return static_cast<int> (table.gpuAcceleration.value());
    }
    // Reached only by an identifier without a case. Leaving out a default label lets compilers
    // warn about a missing enumerator.
    return 0;
}

// Keys are matched exactly, including case. False means that the text or key was refused, with a
// message already on stderr, or that setValue() itself returned false, which prints nothing here.
bool set (NXFUserPrefsTable& table, const std::string& key, const std::string& text)
{
    // Has to come before the integer parse, because a language is given by name.
    if (key == "Language")
    {
        // fromStored() yields a language even for text that names none, so the result is turned
        // back into its name and compared. Only an exact match is stored.
        const NXFLanguage::Language language = table.language.fromStored (text);
        if (text != NXFLanguage::languageName (language))
        {
            std::fprintf (stderr, "not a language name: %s\n", text.c_str());
            return false;
        }
        return table.language.setValue (language);
    }
    // The number is parsed before the key is looked up, so an unknown key with a non-numeric value
    // is reported as a bad integer.
    int value = 0;
    if (! NumberText::parseWhole (text.data(), text.data() + text.size(), value))
    {
        std::fprintf (stderr, "not an integer: %s\n", text.c_str());
        return false;
    }
    // The casts below do not check the range; the outcome of setValue() is what gets reported.
    if (key == "AlwaysOpenAdvPane") return table.alwaysOpenAdvPane.setValue (static_cast<AlwaysOpenAdvPane> (value));
    if (key == "DarkMode") return table.darkMode.setValue (static_cast<DarkMode> (value));
    if (key == "Metering") return table.metering.setValue (static_cast<Metering> (value));
    if (key == "DoubleClickKeyEntry") return table.doubleClickKeyEntry.setValue (static_cast<DoubleClickKeyEntry> (value));
    if (key == "Scrolling") return table.scrolling.setValue (static_cast<Scrolling> (value));
    if (key == "Tooltips") return table.tooltips.setValue (static_cast<Tooltips> (value));
    if (key == "UIScale") return table.uiScale.setValue (value);
    if (key == "HoverMarkers") return table.hoverMarkers.setValue (static_cast<HoverMarkers> (value));
    if (key == "Granularity") return table.granularity.setValue (static_cast<Granularity> (value));
    if (key == "GPUAcceleration") return table.gpuAcceleration.setValue (static_cast<GPUAcceleration> (value));
    std::fprintf (stderr, "no preference has the key %s\n", key.c_str());
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // A key without a value (argc 2) is refused rather than taken as a query.
    if (argc != 1 && argc != 3)
    {
        std::fprintf (stderr, "usage: lumenfold-prefs [<key> <value>]\n");
        return 2;
    }
    // A failed write-back only warns: the run goes on with the values held in the table.
    NXFUserPrefsTable table;
    if (! table.loadWasStored())
        std::fprintf (stderr, "warning: the repaired values could not be written to %s\n", preferencesFolder().c_str());

    // A successful set falls through to the listing, so the new value can be seen at once. A
    // failed one ends with 1 before anything reaches stdout.
    if (argc == 3)
    {
        if (! set (table, argv[1], argv[2]))
        {
            std::fprintf (stderr, "%s was not stored\n", argv[1]);
            return 1;
        }
    }

    std::printf ("folder: %s\n", preferencesFolder().c_str());
    for (const auto& [identifier, pref] : table.registry)
        std::printf ("%-20s %-12s %-24s %-26s %s\n", pref->key().c_str(),
                     NumberText::number (storedNumber (table, identifier)).c_str(), pref->currentValueText().c_str(),
                     ("(" + pref->displayName() + ")").c_str(), domainOf (*pref).c_str());
    return 0;
}
