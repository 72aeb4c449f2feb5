#pragma once

#include "framework/NXFAudioProcessor.h"
#include "framework/PresetEntry.h"
#include "ui/editor/NXFUserPrefs.h"
#include "ui/render/NXFParagraph.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SkCanvas;

namespace juce
{
/** The diagnostics report: facts about the plug-in, its host, the machine and
    the user's preferences, each a short text under a fixed key, shown in a
    popup item with two live usage figures and copied as plain text for a
    support request.

    Facts are gathered anew for every menu and every copy: a short collection
    (eleven keys at most) for the popup, a full one (eighteen) for the copy.
    Numbers are written in the "C" locale.

    Threading: message thread. The usage records' percentages are written by
    the audio and render threads and only loaded here. */
using StyledTextItem = NXFStyledTextItem;
using DiagnosticFacts = std::map<std::string, String>;

/** The short name of a layout number's channel set: JUCE's description with
    "Quadraphonic" shortened to "Quad" and " Surround" removed. The sets that
    this JUCE cannot describe (7.0.6, 9.0.4, 9.0.6, 9.1.4) are named by a table
    of our own. A number outside 0..24 gives the empty set's "Discrete #0". */
String channelLayoutName (int layout);

/** What one collection reads besides the machine: the editor fills it from
    its processor, its copy of the audio configuration, the host's scale, the
    preset list and its preferences. */
struct DiagnosticInputs
{
    int wrapperType = 0;                                        // JUCE's AudioProcessor::WrapperType
    std::optional<NXFAudioProcessor::AudioParamsForUI> audio;   // none before the first configuration arrived
    float hostScaleFactor = 1.0f;
    const std::vector<PresetEntry>* presets = nullptr;          // none counts as an empty list
    const NXFUserPrefs::Registry* preferences = nullptr;        // none gives an empty preferences text
    std::function<String()> settingsUrl;                        // the full collection's "setting"
    String hostDescription;                                     // JUCE's description of the detected host
    File hostExecutable;                                        // where the walk for a host package starts
};

/** The facts of one collection. Runs the preference store test, so every
    call writes one value into the maker-wide preference domain. Throws
    nothing. */
DiagnosticFacts collectDiagnosticFacts (const DiagnosticInputs& inputs, bool shortCollection);

/** The pieces of a collection, each as its fact reads. */
namespace DiagnosticText
{
/** JUCE's wrapper name for the types 0..8; an empty text for any other. */
String pluginFormat (int wrapperType);
/** Hz / 1000 with at most six significant digits, no trailing zeros: 44.1, 48, 22.05. */
String sampleRateKilohertz (double sampleRateHz);
/** Exactly two decimals: 1.00, 1.50. */
String scale (float factor);
/** "<input> -> <output>" by channelLayoutName. */
String channels (int inputLayout, int outputLayout);
/** One "name: value" line per registered preference, sorted by name byte by
    byte, every line ending with a newline. */
String preferences (const NXFUserPrefs::Registry& registry);

/** The number of factory presets (file kind 0) and of user presets (1);
    other kinds count in neither. */
struct PresetCounts
{
    int factory = 0, user = 0;
};
PresetCounts countPresets (const std::vector<PresetEntry>& presets);

/** Where the walk for a host package asks whether a folder is a package and
    what its short version is. The system's probe is JUCE's File::isBundle
    and File::getVersion, which exist on macOS only: elsewhere it knows no
    package. */
struct PackageProbe
{
    std::function<bool (const File&)> isPackage;
    std::function<String (const File&)> shortVersion;
};
PackageProbe systemPackageProbe();

/** "Name (version)" of the first package that holds the executable, walking
    up from it; the host description when none does, when the path is empty
    or when it does not exist. */
String host (const String& hostDescription, const File& executable, const PackageProbe& probe);

/** Writes the current time (whole seconds since 1970) under "Diagnostic" in
    the maker-wide domain, synchronises, and reads it back from the domain's
    file: "Passed" when the file holds that time, "Failed" when the store
    refused the write, could not persist it or the file says otherwise. */
String preferenceStoreTest();

/** "12.3%" (one decimal), or "Loading..." without a record or a measurement. */
String dspUsage (const std::shared_ptr<NXFAudioProcessor::CPUUsage>& record);
/** "< 1%" below 1, else the whole percent ("56%"); "Loading..." as above. */
String gpuUsage (const std::shared_ptr<NXFAudioProcessor::CPUUsage>& record);
/** The latency's milliseconds: decimals up to the first significant digit
    below 1 ms ("0.2", "0.07"), else rounded to whole milliseconds, halves
    away from zero ("1", "0"). Single-precision division, as the report
    has always done. */
String latencyMilliseconds (const String& latencySamplesText, const String& sampleRateKilohertzText);
} // namespace DiagnosticText

/** The report as styled items: the popup form (popupForm true) or the
    clipboard form. Reads the facts and the two records' percentages; changes
    nothing. A fact missing from the map shows "?". The popup form's labels,
    title and hint read in `language` (an NXFLanguage value); the values,
    units and the clipboard form stay as they are, the latter for support. */
std::vector<StyledTextItem> formatDiagnosticsText (const DiagnosticFacts& facts,
                                                   const std::shared_ptr<NXFAudioProcessor::CPUUsage>& dspUsage,
                                                   const std::shared_ptr<NXFAudioProcessor::CPUUsage>& gpuUsage,
                                                   bool popupForm, std::int32_t language = 0);

/** The items' texts in order: what the clipboard receives. */
String concatenateItems (const std::vector<StyledTextItem>& items);

struct NXFDiagnostic
{
    /** The content of the diagnostics popup item: the popup form, refreshed
        with the live usage figures on every paint, and after a click the
        notice "Diagnostics copied to clipboard". */
    class TextCaches : public Component
    {
    public:
        TextCaches (DiagnosticFacts facts, std::weak_ptr<NXFAudioProcessor::CPUUsage> dspUsage,
                    std::weak_ptr<NXFAudioProcessor::CPUUsage> gpuUsage, std::function<void()> copyCallback,
                    std::int32_t language = 0);
        ~TextCaches() override;

        /** Copies the full report through the callback, shows the notice and
            hands the click on to the popup item, which closes the menus. */
        void mouseDown (const MouseEvent& event) override;
        void paint (Graphics& g) override;
        void draw (SkCanvas* canvas);

        DiagnosticFacts facts;
        bool copied = false;
        float contentWidth = 0.0f;
        float contentHeight = 0.0f;
        std::vector<StyledTextItem> items;
        std::weak_ptr<NXFAudioProcessor::CPUUsage> dspUsage;
        std::weak_ptr<NXFAudioProcessor::CPUUsage> gpuUsage;
        std::function<void()> copyCallback;
        std::int32_t language = 0; // the popup's texts and notice read in it
    };

    /** The item's size for a popup form: the paragraphs laid out at a width of
        1000, the longest line plus 20 (the content width) plus 4, and the
        heights with 8 between paragraphs plus 4, each truncated before the 4
        is added. */
    static Point<int> measurePopupItems (const std::vector<StyledTextItem>& items, float& contentWidth, float& contentHeight);

    /** A menu of one custom item (id 351, never triggered automatically)
        showing the report; building it restarts both usage measurements. The
        item repaints every second, and a click copies the full report, shows
        the notice and closes all menus 850 ms later. The popup reads in
        `language`. */
    static PopupMenu getPopupMenu (DiagnosticFacts facts, std::shared_ptr<NXFAudioProcessor::CPUUsage> dspUsage,
                                   std::shared_ptr<NXFAudioProcessor::CPUUsage> gpuUsage, LookAndFeel& lookAndFeel,
                                   std::function<void()> copyCallback, std::int32_t language = 0);

    static constexpr int menuItemId = 351;
    static constexpr int dismissDelayMs = 850;
    static constexpr int refreshPeriodMs = 1000;
};
} // namespace juce
