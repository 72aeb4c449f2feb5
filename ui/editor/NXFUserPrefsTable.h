#pragma once

#include "ui/editor/NXFUserPrefs.h"

/** The editor's eleven user preferences, loaded, repaired and written back
    when the table is built; afterwards the store is never read again, and each
    setValue writes and synchronises at once. Two tables in one process do not
    see each other's changes until one is built again.

    Threading: message thread only. Building does file input and output. */
class NXFUserPrefsTable
{
public:
    NXFUserPrefsTable();
    NXFUserPrefsTable (const NXFUserPrefsTable&) = delete;
    NXFUserPrefsTable& operator= (const NXFUserPrefsTable&) = delete;

    /** False when a write-back or synchronisation of the load failed. */
    bool loadWasStored() const noexcept { return loadStored; }

    juce::NXFUserPrefs::AlwaysOpenAdvPanePref alwaysOpenAdvPane;
    juce::NXFUserPrefs::DarkModePref darkMode;
    juce::NXFUserPrefs::LanguagePref language;
    juce::NXFUserPrefs::MeteringPref metering;
    juce::NXFUserPrefs::DoubleClickKeyEntryPref doubleClickKeyEntry;
    juce::NXFUserPrefs::GPUAccelerationPref gpuAcceleration;
    juce::NXFUserPrefs::ScrollingPref scrolling;
    juce::NXFUserPrefs::TooltipsPref tooltips;
    juce::NXFUserPrefs::GranularityPref granularity;
    juce::NXFUserPrefs::UIScalePref uiScale;
    juce::NXFUserPrefs::HoverMarkersPref hoverMarkers;

    /** Every preference by identifier; points into this table. */
    juce::NXFUserPrefs::Registry registry;

private:
    bool loadStored = true;
};
