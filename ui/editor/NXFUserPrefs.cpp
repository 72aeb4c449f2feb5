/*
 * Loads, repairs and saves single preferences, translating between typed values and the int or
 * text kept in the store. On init, a preference picks its domain from its scope, reads the stored
 * value, passes it through fromStored and writes it back if the accepted form differs; it then
 * registers itself and synchronises the domain. Later, setValue writes to the domain chosen by the
 * scope that init recorded, so init has to come first.
 */
#include "ui/editor/NXFUserPrefs.h"

#include "platform/prefs/Preferences.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"

#include <charconv>
#include <cmath>

namespace juce::NXFUserPrefs
{
namespace
{
// Checks the int before the cast, as a narrow enum would wrap: 256 cast to the one-byte Metering
// would give 0, Disabled, whereas here it exceeds 1 and gives the default, Enabled. This relies on
// enumerators running from 0 to highest without gaps.
template <typename T>
T acceptedOrDefault (int stored, int highest, T fallback)
{
    return stored >= 0 && stored <= highest ? static_cast<T> (stored) : fallback;
}

// The unnamed pointer is never read; its type selects the int or the text overload, which a return
// type alone could not do.
std::int32_t readStored (PrefType& place, int*) { return place.preferencesReadInt(); }
std::string readStored (PrefType& place, std::string*) { return place.preferencesReadString(); }
void writeStored (PrefType& place, int value) { place.preferencesWriteInt (value); }
void writeStored (PrefType& place, const std::string& value) { place.preferencesWriteString (value); }
} // namespace

GPUAcceleration gpuAccelerationDefault() noexcept
{
    static const GPUAcceleration value = GPUAcceleration::Enabled;
    return value;
}

std::string uiScaleText (int percent)
{
    const char* name = percent == 80    ? "Small"
                       : percent == 100 ? "Standard"
                       : percent == 120 ? "Large"
                       : percent == 140 ? "Extra Large"
                       : percent == 200 ? "XXL"
                                        : "Custom";
    // Rounds to whole tenths: 87 % gives 8.7, then 9, and the text "Custom (0.9x)". The name is
    // matched on the exact percentage, so 101 reads "Custom (1.0x)".
    const float tenths = std::round (static_cast<float> (percent) / 100.0f / 0.1f);
    const float factor = tenths * 0.1f + 0.0f; // + 0 turns -0 into 0
    char digits[64];
    // to_chars ignores the locale and writes no terminating zero, so the string below is built
    // from the range up to end.
    const auto end = std::to_chars (digits, digits + sizeof (digits), factor, std::chars_format::fixed, 1).ptr;
    return std::string (name) + " (" + std::string (digits, end) + "x)";
}

AlwaysOpenAdvPane AlwaysOpenAdvPanePref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
// The limit is the highest enumerator, here 2 for Auto. A new enumerator needs a higher limit, or
// its stored value would be replaced by the default on the next load.
DarkMode DarkModePref::fromStored (const int& s) const { return acceptedOrDefault (s, 2, defaultValue()); }
Metering MeteringPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
DoubleClickKeyEntry DoubleClickKeyEntryPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
GPUAcceleration GPUAccelerationPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
Scrolling ScrollingPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
Tooltips TooltipsPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
Granularity GranularityPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }
HoverMarkers HoverMarkersPref::fromStored (const int& s) const { return acceptedOrDefault (s, 1, defaultValue()); }

std::string LanguagePref::valueText (int value) const
{
    return NXFLanguage::languageName (static_cast<NXFLanguage::Language> (value));
}

NXFLanguage::Language LanguagePref::fromStored (const std::string& stored) const
{
    // The language is stored by name and matched exactly, so changing what languageName returns
    // makes earlier stored choices fall back to None.
    for (const NXFLanguage::Language language : languageOrder)
        if (stored == NXFLanguage::languageName (language))
            return language;
    return defaultValue();
}

std::string LanguagePref::toStored (NXFLanguage::Language value) const
{
    return NXFLanguage::languageName (value);
}

template <typename T, typename S>
bool Pref<T, S>::init (PrefScope scope, Prefs identifier, Registry& registry)
{
    prefScope = scope;
    const std::string suffix = scope == ProductScope ? std::string (productCode) : std::string();
    const std::string domain = preferencesAppID (suffix);
    bool ok = load (PrefType (domain, key()), true, identifier, suffix, domain);
    // The registry keeps a bare pointer, so this object must outlive its use there. It is entered
    // even if loading failed, and a repeated identifier replaces the earlier entry.
    registry[identifier] = this;
    ok = preferencesSynchronize (domain) && ok;
    return ok;
}

// Reads from place but writes to own, the preference's proper domain; the two differ during the
// maker-wide fallback.
template <typename T, typename S>
bool Pref<T, S>::load (PrefType place, bool fallbackAllowed, Prefs identifier, const std::string& suffix, const std::string& domain)
{
    const S stored = readStored (place, static_cast<S*> (nullptr));
    PrefType own (domain, key());
    if (place.found)
    {
        current = fromStored (stored);
        // A changed encoding reveals a repair: a stored window size of 250 is clamped to 200,
        // differs, and 200 is written. The comma makes the write happen before own.found is read
        // as its result.
        if (toStored (current) != stored)
            return writeStored (own, toStored (current)), own.found;
        return true;
    }
    // An empty suffix means the maker domain was already read. The nested call passes false, so
    // the fallback runs at most once.
    if (fallbackAllowed && identifier == Prefs::AlwaysOpenAdvPane && ! suffix.empty())
    {
        const std::string makerDomain = preferencesAppID ("");
        const bool ok = load (PrefType (makerDomain, key()), false, identifier, suffix, domain);
        return preferencesSynchronize (makerDomain) && ok;
    }
    current = defaultValue();
    writeStored (own, toStored (current));
    return own.found;
}

template <typename T, typename S>
bool Pref<T, S>::setValue (T value)
{
    // Set before writing, so the new value holds in memory even if the store fails.
    current = value;
    const std::string domain = preferencesAppID (prefScope == ProductScope ? std::string (productCode) : std::string());
    PrefType place (domain, key());
    writeStored (place, toStored (value));
    return preferencesSynchronize (domain) && place.found;
}

// The template bodies live in this source file, so each value and storage pair used elsewhere
// needs an instantiation here to link.
template class Pref<AlwaysOpenAdvPane, int>;
template class Pref<DarkMode, int>;
template class Pref<NXFLanguage::Language, std::string>;
template class Pref<Metering, int>;
template class Pref<DoubleClickKeyEntry, int>;
template class Pref<GPUAcceleration, int>;
template class Pref<Scrolling, int>;
template class Pref<Tooltips, int>;
template class Pref<Granularity, int>;
template class Pref<int, int>;
template class Pref<HoverMarkers, int>;
} // namespace juce::NXFUserPrefs
