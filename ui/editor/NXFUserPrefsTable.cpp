/*
 * Builds the preference table by running init on each member in a fixed order, which fills the
 * registry and gathers the results into one success flag.
 */
#include "ui/editor/NXFUserPrefsTable.h"

using namespace juce::NXFUserPrefs;

NXFUserPrefsTable::NXFUserPrefsTable()
{
    // This order decides which domain is written first; keep it.
    bool ok = alwaysOpenAdvPane.init (ProductScope, Prefs::AlwaysOpenAdvPane, registry);
    // init stands left of && so that it runs even after an earlier failure; swapped, one failed
    // write would leave the later preferences unloaded and unregistered.
    ok = darkMode.init (MakerScope, Prefs::DarkMode, registry) && ok;
    ok = doubleClickKeyEntry.init (MakerScope, Prefs::DoubleClickKeyEntry, registry) && ok;
    ok = gpuAcceleration.init (MakerScope, Prefs::GPUAcceleration, registry) && ok;
    ok = language.init (MakerScope, Prefs::Language, registry) && ok;
    ok = metering.init (MakerScope, Prefs::Metering, registry) && ok;
    ok = scrolling.init (MakerScope, Prefs::Scrolling, registry) && ok;
    ok = tooltips.init (MakerScope, Prefs::Tooltips, registry) && ok;
    ok = uiScale.init (ProductScope, Prefs::UIScale, registry) && ok;
    ok = hoverMarkers.init (MakerScope, Prefs::HoverMarkers, registry) && ok;
    ok = granularity.init (MakerScope, Prefs::Granularity, registry) && ok;
    loadStored = ok;
}
