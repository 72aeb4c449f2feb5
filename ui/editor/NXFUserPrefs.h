#pragma once

#include "product/NXFLanguage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

struct PrefType;

/** The user preferences: eleven typed settings kept in the preference store,
    nine in the maker-wide domain "com.tarnwick" and two (the advanced pane and
    the window size) in the product's domain "com.tarnwick.0047".

    Threading: message thread only. Loading and setting do file input and
    output through the store. */
namespace juce::NXFUserPrefs
{
/** Where a preference is stored. */
enum PrefScope : std::int32_t
{
    MakerScope = 0,  // "com.tarnwick", shared with the maker's other products
    ProductScope = 1 // "com.tarnwick.0047"
};

/** The identifier of a preference; stored numbers, never reorder. */
enum class Prefs : std::int32_t
{
    AlwaysOpenAdvPane = 0,
    DarkMode = 1,
    Metering = 2,
    DoubleClickKeyEntry = 3,
    Scrolling = 4,
    Tooltips = 5,
    UIScale = 6,
    Language = 7,
    HoverMarkers = 8,
    Granularity = 9,
    GPUAcceleration = 10
};

enum class AlwaysOpenAdvPane : std::uint8_t { ClosedInNewInstances = 0, OpenInNewInstances = 1 };
enum class DarkMode : std::int32_t { Off = 0, On = 1, Auto = 2 /* follow the system */ };
enum class Metering : std::uint8_t { Disabled = 0, Enabled = 1 };
enum class DoubleClickKeyEntry : std::int32_t { SingleClick = 0, DoubleClick = 1 };
enum class Scrolling : std::uint8_t { Disabled = 0, Enabled = 1 };
enum class Tooltips : std::uint8_t { Disabled = 0, Enabled = 1 };
enum class HoverMarkers : std::uint8_t { Disabled = 0, Enabled = 1 };
enum class Granularity : std::int32_t { Standard = 0, Coarse = 1 };
enum class GPUAcceleration : std::int32_t { Reduced = 0, Enabled = 1 };

class PrefBase;
using Registry = std::map<Prefs, PrefBase*>;

/** The process-wide default of GPUAcceleration, fixed on first use; it also
    says whether GPU acceleration may be chosen at all. */
GPUAcceleration gpuAccelerationDefault() noexcept;

/** The window size's value text: "Small (0.8x)", "Standard (1.0x)", ...,
    "Custom (0.9x)", the factor in the "C" locale. */
std::string uiScaleText (int percent);

class PrefBase
{
public:
    virtual ~PrefBase() = default;
    virtual std::string key() const = 0;
    virtual std::string displayName() const = 0;
    virtual std::string currentValueText() const = 0;
    virtual std::string valueText (int value) const = 0;

    PrefScope scope() const noexcept { return prefScope; }

protected:
    PrefScope prefScope = MakerScope;
};

/** One preference with value type T, stored as S (int, or a text). */
template <typename T, typename S>
class Pref : public PrefBase
{
public:
    virtual T defaultValue() const = 0;
    virtual T fromStored (const S& stored) const = 0;
    virtual S toStored (T value) const = 0;

    std::string currentValueText() const override { return valueText (static_cast<int> (current)); }

    /** Loads the value, repairing and writing back a missing or unaccepted
        one, and registers this preference. Returns false when a write-back
        or synchronisation failed (the loaded value holds all the same). */
    bool init (PrefScope scope, Prefs identifier, Registry& registry);

    /** Stores the value (no range check), writes it and synchronises its
        domain. Returns false when the store did not persist it. */
    bool setValue (T value);

    T value() const noexcept { return current; }

private:
    bool load (::PrefType place, bool fallbackAllowed, Prefs identifier, const std::string& suffix, const std::string& domain);

    T current {};
};

class AlwaysOpenAdvPanePref final : public Pref<AlwaysOpenAdvPane, int>
{
public:
    std::string key() const override { return "AlwaysOpenAdvPane"; }
    std::string displayName() const override { return "Advanced Pane"; }
    std::string valueText (int value) const override { return value == 0 ? "Closed in New Instances" : "Open in New Instances"; }
    AlwaysOpenAdvPane defaultValue() const override { return AlwaysOpenAdvPane::ClosedInNewInstances; }
    AlwaysOpenAdvPane fromStored (const int& stored) const override;
    int toStored (AlwaysOpenAdvPane value) const override { return static_cast<int> (value); }
};

class DarkModePref final : public Pref<DarkMode, int>
{
public:
    std::string key() const override { return "DarkMode"; }
    std::string displayName() const override { return "Dark Mode"; }
    std::string valueText (int value) const override { return value == 0 ? "Off" : value == 2 ? "Auto" : "On"; }
    DarkMode defaultValue() const override { return DarkMode::Auto; }
    DarkMode fromStored (const int& stored) const override;
    int toStored (DarkMode value) const override { return static_cast<int> (value); }
};

class LanguagePref final : public Pref<NXFLanguage::Language, std::string>
{
public:
    std::string key() const override { return "Language"; }
    std::string displayName() const override { return "Language"; }
    std::string valueText (int value) const override;
    NXFLanguage::Language defaultValue() const override { return NXFLanguage::None; }
    NXFLanguage::Language fromStored (const std::string& stored) const override;
    std::string toStored (NXFLanguage::Language value) const override;
};

class MeteringPref final : public Pref<Metering, int>
{
public:
    std::string key() const override { return "Metering"; }
    std::string displayName() const override { return "Enable Metering"; }
    std::string valueText (int value) const override { return value == 0 ? "Disabled" : "Enabled"; }
    Metering defaultValue() const override { return Metering::Enabled; }
    Metering fromStored (const int& stored) const override;
    int toStored (Metering value) const override { return static_cast<int> (value); }
};

class DoubleClickKeyEntryPref final : public Pref<DoubleClickKeyEntry, int>
{
public:
    std::string key() const override { return "DoubleClickKeyEntry"; }
    std::string displayName() const override { return "Keyboard Focus"; }
    std::string valueText (int value) const override { return value == 1 ? "Double-Click" : "Single-Click"; }
    DoubleClickKeyEntry defaultValue() const override { return DoubleClickKeyEntry::SingleClick; }
    DoubleClickKeyEntry fromStored (const int& stored) const override;
    int toStored (DoubleClickKeyEntry value) const override { return static_cast<int> (value); }
};

class GPUAccelerationPref final : public Pref<GPUAcceleration, int>
{
public:
    std::string key() const override { return "GPUAcceleration"; }
    std::string displayName() const override { return "GPU Acceleration"; }
    std::string valueText (int value) const override { return value == 1 ? "Enabled" : "Reduced"; }
    GPUAcceleration defaultValue() const override { return gpuAccelerationDefault(); }
    GPUAcceleration fromStored (const int& stored) const override;
    int toStored (GPUAcceleration value) const override { return static_cast<int> (value); }
};

class ScrollingPref final : public Pref<Scrolling, int>
{
public:
    std::string key() const override { return "Scrolling"; }
    std::string displayName() const override { return "Enable Scroll Input"; }
    std::string valueText (int value) const override { return value == 0 ? "Disabled" : "Enabled"; }
    Scrolling defaultValue() const override { return Scrolling::Enabled; }
    Scrolling fromStored (const int& stored) const override;
    int toStored (Scrolling value) const override { return static_cast<int> (value); }
};

class TooltipsPref final : public Pref<Tooltips, int>
{
public:
    std::string key() const override { return "Tooltips"; }
    std::string displayName() const override { return "Enable Tooltips"; }
    std::string valueText (int value) const override { return value == 0 ? "Disabled" : "Enabled"; }
    Tooltips defaultValue() const override { return Tooltips::Enabled; }
    Tooltips fromStored (const int& stored) const override;
    int toStored (Tooltips value) const override { return static_cast<int> (value); }
};

class GranularityPref final : public Pref<Granularity, int>
{
public:
    std::string key() const override { return "Granularity"; }
    std::string displayName() const override { return "Control Granularity"; }
    std::string valueText (int value) const override { return value == 1 ? "Coarse" : "Standard"; }
    Granularity defaultValue() const override { return Granularity::Standard; }
    Granularity fromStored (const int& stored) const override;
    int toStored (Granularity value) const override { return static_cast<int> (value); }
};

class UIScalePref final : public Pref<int, int>
{
public:
    static constexpr int minimumPercent = 80, maximumPercent = 200;

    std::string key() const override { return "UIScale"; }
    std::string displayName() const override { return "Window Size"; }
    std::string valueText (int value) const override { return uiScaleText (value); }
    int defaultValue() const override { return 100; }
    /** The nearest accepted size, 80 to 200 %: a size beyond them would open
        the editor as a sliver or far larger than the screen. */
    int fromStored (const int& stored) const override { return std::clamp (stored, minimumPercent, maximumPercent); }
    int toStored (int value) const override { return value; }
};

class HoverMarkersPref final : public Pref<HoverMarkers, int>
{
public:
    std::string key() const override { return "HoverMarkers"; }
    std::string displayName() const override { return "Enable Hover Markers"; }
    std::string valueText (int value) const override { return value == 0 ? "Disabled" : "Enabled"; }
    HoverMarkers defaultValue() const override { return HoverMarkers::Enabled; }
    HoverMarkers fromStored (const int& stored) const override;
    int toStored (HoverMarkers value) const override { return static_cast<int> (value); }
};
} // namespace juce::NXFUserPrefs
