/*
 * Builds the diagnostics report in two stages: facts are collected into a map of short texts, then
 * formatted into styled items for the popup or for the clipboard. Formatting only reads the map,
 * so a fact that collection did not reach shows as "?", or drops its line in the case of the
 * latency, and the rest still appears. The popup is measured once, while its menu is built; after
 * that every paint formats the items again from the stored facts and the current usage records.
 * The popup holds those records weakly, so one that has gone reads like one without a measurement.
 */
#include "ui/editor/NXFDiagnostic.h"

#include "framework/ChannelLayouts.h"
#include "platform/prefs/Preferences.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "platform/sysinfo/SystemInfo.h"
#include "product/ProductIdentity.h"
#include "ui/render/DrawSkiaIntoGraphics.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFPopupMenu.h"

#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace juce
{
namespace
{
/** A number in the "C" locale, whatever the process locale. */
template <typename T, typename... Format>
String numberText (T value, Format... format)
{
    // The longest text asked for here is a float in fixed notation, at most 39 digits before the
    // point plus its decimals, so 128 characters are enough and the error code is not consulted. A
    // new caller has to stay within that length.
    std::array<char, 128> buffer {};
    const auto result = std::to_chars (buffer.data(), buffer.data() + buffer.size(), value, format...);
    // to_chars writes no terminator; result.ptr marks the end and gives the length.
    return String (buffer.data(), static_cast<std::size_t> (result.ptr - buffer.data()));
}

/** Bytes taken as Latin-1 characters, as the machine's texts are read. */
String latin1Text (const std::string& bytes)
{
    String text;
    // Characters from 0x80 to 0xFF take two bytes each in UTF-8, so twice the input is the upper
    // bound.
    text.preallocateBytes (bytes.size() * 2);
    // The step through unsigned char matters where char is signed: byte 0xE9 has to become U+00E9,
    // not a negative number.
    for (const char byte : bytes)
        text += static_cast<juce_wchar> (static_cast<unsigned char> (byte));
    return text;
}

// The report's styles; every item is drawn in the popup's text colour.
NXFTextStyle baseStyle()
{
    return NXFTextStyle (0, 0xFF000000u, 0, 0xFF111111u, 0, 14.0f);
}

// Copies a style with another font and alignment. Colour, outline and size carry over, so a change
// in baseStyle reaches every line of the report.
NXFTextStyle withFont (NXFTextStyle style, std::int32_t fontId, std::int32_t alignment)
{
    return NXFTextStyle (fontId, style.colour, alignment, style.outlineColour, style.outlineWidth, style.size);
}

// Looks a fact up without adding it to the map. Only a missing key gives "?"; a key stored with an
// empty text stays empty.
String factOrMissing (const DiagnosticFacts& facts, const char* key)
{
    const auto found = facts.find (key);
    return found != facts.end() ? found->second : String ("?");
}

/** The texts JUCE's wrappers are known by, for wrapper types 0..8. */
constexpr int numWrapperTypes = 9;

/** Names this JUCE lacks a channel set description for. */
const std::map<int, const char*> ownLayoutNames { { 15, "7.0.6" }, { 21, "9.0.4" }, { 22, "9.0.6" }, { 23, "9.1.4" } };

std::int64_t secondsSinceEpoch()
{
    timeval now {};
    ::gettimeofday (&now, nullptr);
    // Widened to 64 bits before the multiplication. Both divisions drop the fraction: 5 s and
    // 999999 µs make 5999 ms, which ends as 5 s.
    const std::int64_t milliseconds = static_cast<std::int64_t> (now.tv_sec) * 1000 + static_cast<std::int64_t> (now.tv_usec) / 1000;
    return milliseconds / 1000;
}

String operatingSystem()
{
    // The kernel release follows JUCE's system name; when uname fails the name stands alone.
    utsname names {};
    const String name = SystemStats::getOperatingSystemName();
    if (::uname (&names) != 0)
        return name;
    return name + " " + latin1Text (names.release);
}
} // namespace

//==============================================================================
String channelLayoutName (int layout)
{
    // The table is asked first, so JUCE is consulted only for layouts it does not list.
    const auto own = ownLayoutNames.find (layout);
    String description = own != ownLayoutNames.end() ? String (own->second)
                                                     : ChannelLayouts::channelSetForLayout (layout).getDescription();
    // The blank before "Surround" goes with it, so "5.1 Surround" becomes "5.1" with no space left
    // at the end.
    return description.replace ("Quadraphonic", "Quad").replace (" Surround", "");
}

//==============================================================================
namespace DiagnosticText
{
String pluginFormat (int wrapperType)
{
    // Checked while the value is still an int, so that no number outside the known types is cast
    // to the enum.
    if (wrapperType < 0 || wrapperType >= numWrapperTypes)
        return {};
    return AudioProcessor::getWrapperTypeDescription (static_cast<AudioProcessor::WrapperType> (wrapperType));
}

String sampleRateKilohertz (double sampleRateHz)
{
    // latencyMilliseconds reads this text back as a number, so it has to stay a plain figure
    // without a unit. 44100 gives "44.1" and 176400 gives "176.4".
    return numberText (sampleRateHz / 1000.0, std::chars_format::general, 6);
}

String scale (float factor)
{
    return numberText (factor, std::chars_format::fixed, 2);
}

String channels (int inputLayout, int outputLayout)
{
    return channelLayoutName (inputLayout) + " -> " + channelLayoutName (outputLayout);
}

String preferences (const NXFUserPrefs::Registry& registry)
{
    // Keeps the name beside its preference, so that sorting compares stored texts and does not ask
    // for the name at each comparison.
    struct Line
    {
        std::string name;
        const NXFUserPrefs::PrefBase* preference;
    };
    std::vector<Line> lines;
    // Visits the ids in rising order, which the stable sort keeps among equal names. An id without
    // a preference gets an empty name, sorts to the front and is skipped when the text is written.
    // A preference with an id above 10 is listed only once this bound is raised.
    for (int id = 0; id <= 10; ++id)
    {
        const auto found = registry.find (static_cast<NXFUserPrefs::Prefs> (id));
        const auto* preference = found != registry.end() ? found->second : nullptr;
        lines.push_back ({ preference != nullptr ? preference->displayName() : std::string(), preference });
    }
    // Byte by byte, a prefix first: std::string's own order.
    std::stable_sort (lines.begin(), lines.end(), [] (const Line& a, const Line& b) { return a.name < b.name; });

    String text;
    for (const auto& line : lines)
        if (line.preference != nullptr)
            text << String (line.name) << ": " << String (line.preference->currentValueText()) << "\n";
    return text;
}

PresetCounts countPresets (const std::vector<PresetEntry>& presets)
{
    PresetCounts counts;
    for (const auto& preset : presets)
    {
        if (preset.fileKind == PresetFileKind::Factory)
            ++counts.factory;
        else if (preset.fileKind == PresetFileKind::User)
            ++counts.user;
    }
    return counts;
}

PackageProbe systemPackageProbe()
{
#if JUCE_MAC
    return { [] (const File& f) { return f.isBundle(); }, [] (const File& f) { return f.getVersion(); } };
#else
    // JUCE knows packages on macOS only: elsewhere the walk reaches the root.
    return {};
#endif
}

String host (const String& hostDescription, const File& executable, const PackageProbe& probe)
{
    File path = executable;
    // Each step needs a path that exists; an empty or missing one ends the walk with the host
    // description. For /Applications/Host.app/Contents/MacOS/Host the walk climbs three folders to
    // Host.app and returns "Host" with its version.
    while (path.getFullPathName().isNotEmpty() && ::access (path.getFullPathName().toRawUTF8(), F_OK) == 0)
    {
        // Either function may be empty. Without isPackage nothing matches and the walk goes on to
        // the root; without shortVersion the parentheses stay empty.
        if (probe.isPackage && probe.isPackage (path))
            return path.getFileNameWithoutExtension() + " (" + (probe.shortVersion ? probe.shortVersion (path) : String()) + ")";
        const File parent = path.getParentDirectory();
        // The root is its own parent, so without this test the loop would never end there.
        if (parent == path)
            break;
        path = parent;
    }
    return hostDescription;
}

String preferenceStoreTest()
{
    // Taken once, so the value written and the value compared are the same second.
    const std::int64_t now = secondsSinceEpoch();
    const std::string domain = preferencesAppID ("");
    const std::string written = std::to_string (now);

    PrefType place (domain, "Diagnostic");
    place.preferencesWriteString (written);
    // Read straight after the write, as the first of the conditions the result depends on.
    const bool stored = place.found;
    // Has to come before the read below, which looks at the file and not at the cache.
    const bool synchronised = preferencesSynchronize (domain);

    // Read from the file, not from the store's cache: the cache holds the
    // value whether or not it reached the disk.
    const auto persisted = preferencesReadPersistedString (domain, "Diagnostic");
    // atoll gives 0 for a text that is no number, which cannot equal the current time and so
    // counts as a failure.
    const long long readBack = persisted ? std::atoll (persisted->c_str()) : 0;
    // Comparing the value, and not just its presence, catches a file that still holds an earlier
    // run's time: 1000 written and 990 read back is "Failed".
    return stored && synchronised && persisted && readBack == now ? "Passed" : "Failed";
}

String dspUsage (const std::shared_ptr<NXFAudioProcessor::CPUUsage>& record)
{
    // A missing record is treated like one that holds -1, the value getPopupMenu stores when it
    // restarts a measurement.
    const float percent = record != nullptr ? record->value.load() : -1.0f;
    // Written as a negation so that NaN, for which every comparison is false, also reads
    // "Loading...".
    if (! (percent >= 0.0f))
        return "Loading...";
    return numberText (percent, std::chars_format::fixed, 1) + "%";
}

String gpuUsage (const std::shared_ptr<NXFAudioProcessor::CPUUsage>& record)
{
    const float percent = record != nullptr ? record->value.load() : -1.0f;
    if (! (percent >= 0.0f))
        return "Loading...";
    // Cut down, not rounded: 56.9 shows "56%", and 0.99 becomes 0 and shows "< 1%", as does an
    // exact 0.
    const double whole = std::floor (static_cast<double> (percent));
    if (whole < 1.0)
        return "< 1%";
    return numberText (whole, std::chars_format::fixed, 0) + "%";
}

String latencyMilliseconds (const String& latencySamplesText, const String& sampleRateKilohertzText)
{
    // Samples divided by kilohertz are milliseconds: 512 at 48 gives about 10.67, shown as "11". A
    // rate of 0, or a text that is no number and parses as 0, gives infinity or NaN, which the
    // next test turns into "?".
    const float ms = static_cast<float> (latencySamplesText.getDoubleValue()) / static_cast<float> (sampleRateKilohertzText.getDoubleValue());
    if (! std::isfinite (ms))
        return "?";
    // Zero must not reach the logarithm, which would be minus infinity; it falls through to the
    // rounding and shows "0".
    if (ms > 0.0f)
    {
        // The decade tells how many decimals reach the first significant digit. 10 samples at 48
        // are 0.208 ms, whose logarithm of -0.68 gives one decimal and "0.2"; 3 samples at 44.1
        // are 0.068 ms, with -1.17, two decimals and "0.07".
        const float decade = std::log10 (ms);
        const int decimals = decade < 0.0f ? static_cast<int> (std::ceil (-decade)) : 0;
        if (decimals > 0)
            return numberText (ms, std::chars_format::fixed, decimals);
    }
    // Rounded before formatting because to_chars settles a tie on the even digit: 2.5 would come
    // out as "2", while std::round makes it 3.
    return numberText (std::round (static_cast<double> (ms)), std::chars_format::fixed, 0);
}
} // namespace DiagnosticText

//==============================================================================
DiagnosticFacts collectDiagnosticFacts (const DiagnosticInputs& inputs, bool shortCollection)
{
    // Declared outside the try block so that facts gathered before an exception are still
    // returned. An exception also skips every fact after it, so the order below decides what
    // survives.
    DiagnosticFacts facts;
    try
    {
        facts["architecture"] = "x86_64";
        facts["version"] = productVersionString;
        facts["format"] = DiagnosticText::pluginFormat (inputs.wrapperType);
        // Without a configuration these four keys stay absent: three lines show "?" and the
        // latency line is left out.
        if (inputs.audio)
        {
            const auto& audio = *inputs.audio;
            facts["sampleRate"] = DiagnosticText::sampleRateKilohertz (audio.sampleRate);
            facts["bufferSize"] = numberText (static_cast<std::uint32_t> (audio.maxBlockSize));
            facts["channels"] = DiagnosticText::channels (audio.inputLayout, audio.outputLayout);
            facts["latency"] = numberText (static_cast<std::uint32_t> (audio.latencySamples));
        }
        facts["scale"] = DiagnosticText::scale (inputs.hostScaleFactor);
        const auto counts = inputs.presets != nullptr ? DiagnosticText::countPresets (*inputs.presets) : DiagnosticText::PresetCounts {};
        facts["numFactoryPresets"] = numberText (static_cast<unsigned> (counts.factory));
        facts["numUserPresets"] = numberText (static_cast<unsigned> (counts.user));
        facts["prefsTest"] = DiagnosticText::preferenceStoreTest();
        // The popup form reads none of the keys set below, so a short collection can end here.
        if (shortCollection)
            return facts;

        facts["daw"] = DiagnosticText::host (inputs.hostDescription, inputs.hostExecutable, DiagnosticText::systemPackageProbe());
        // Calling an empty std::function throws, and the catch below would then cost every fact
        // that follows.
        facts["setting"] = inputs.settingsUrl ? inputs.settingsUrl() : String();
        facts["model"] = latin1Text (SystemInfo::machineModel());
        facts["os"] = operatingSystem();
        facts["processor"] = latin1Text (SystemInfo::processorBrand());
        facts["cores"] = numberText (SystemStats::getNumPhysicalCpus());
        facts["preferences"] = inputs.preferences != nullptr ? DiagnosticText::preferences (*inputs.preferences) : String();
    }
    catch (const std::exception&)
    {
        // A fact that could not be made stays missing; the report shows "?".
    }
    return facts;
}

//==============================================================================
std::vector<StyledTextItem> formatDiagnosticsText (const DiagnosticFacts& facts,
                                                   const std::shared_ptr<NXFAudioProcessor::CPUUsage>& dspUsage,
                                                   const std::shared_ptr<NXFAudioProcessor::CPUUsage>& gpuUsage,
                                                   bool popupForm, std::int32_t language)
{
    // A right-to-left popup ends its lines at the right edge, each line
    // embedded right to left with its value isolated in its own direction,
    // so a value such as "29bde2d" or "x86_64" stays whole beside its label.
    const bool rightToLeft = popupForm && NXFInterfaceText::isRightToLeft (language);
    const std::int32_t lineAlignment = rightToLeft ? 2 : 0;
    // The clipboard form asks with language 0, so its lines do not depend on the editor's
    // language.
    const String lineStart (NXFInterfaceText::inReadingOrder (popupForm ? language : 0, {}));
    // Whatever opens with this mark has to close with valueEnd before the line ends, or the
    // isolate would take in the text after the value.
    const String valueStart = rightToLeft ? String::fromUTF8 ("\xE2\x81\xA8") : String();    // FSI
    const String valueEnd = rightToLeft ? String::fromUTF8 ("\xE2\x81\xA9") : String();      // PDI

    const auto base = withFont (baseStyle(), 0, lineAlignment);
    const auto value = withFont (base, 2, lineAlignment);
    const auto heading = withFont (base, 1, 1);
    const auto hint = heading;
    const auto milliseconds = withFont (base, 1, lineAlignment);

    // The popup is read by the user, in the editor's language; the copy goes
    // to support and stays English. A text without a translation (a number)
    // comes back as it is.
    const auto shown = [&] (const String& english) {
        return popupForm ? String (NXFInterfaceText::translate (language, english.toStdString())) : english;
    };
    const String dspText = shown (DiagnosticText::dspUsage (dspUsage));
    const String gpuText = shown (DiagnosticText::gpuUsage (gpuUsage));

    std::vector<StyledTextItem> items;
    // Translates the label but not the text; a caller whose value needs translating passes it
    // through shown first, as the two usage texts do.
    const auto line = [&] (const String& label, const String& text) {
        items.push_back ({ lineStart + shown (label), base });
        items.push_back ({ valueStart + text + valueEnd, value });
        items.push_back ({ "\n", base });
    };
    // The key has to match one set by collectDiagnosticFacts; a misspelt one shows "?" and raises
    // no error.
    const auto fact = [&] (const String& label, const char* key) { line (label, factOrMissing (facts, key)); };
    const auto headingLine = [&] (const String& text) { items.push_back ({ lineStart + text + "\n", heading }); };
    const auto newline = [&] { items.push_back ({ "\n", base }); };

    headingLine (popupForm ? String (NXFInterfaceText::format (language, "{} Info", { productName })) : "# " + String (productName) + " Info");
    fact ("Architecture: ", "architecture");
    line ("Build: ", "29bde2d");
    fact ("Channels: ", "channels");
    line ("DSP Usage: ", dspText);
    line ("GPU Usage: ", gpuText);
    // Left out of the popup because a short collection does not gather this fact.
    if (! popupForm)
        fact ("DAW: ", "daw");
    fact ("Format: ", "format");
    line ("HiDPI: ", factOrMissing (facts, "scale") + "x");
    // The milliseconds need both facts, so the whole line is dropped when either is missing.
    if (facts.count ("sampleRate") != 0 && facts.count ("latency") != 0)
    {
        const auto& latency = facts.at ("latency");
        items.push_back ({ lineStart + shown ("Latency: "), base });
        // The isolate opened here is closed in the next item, which keeps the sample count and its
        // milliseconds together although they differ in style.
        items.push_back ({ valueStart + latency, value });
        items.push_back ({ " (" + DiagnosticText::latencyMilliseconds (latency, facts.at ("sampleRate")) + " ms)" + valueEnd, milliseconds });
        newline();
    }
    fact ("Max Buffer Size: ", "bufferSize");
    if (! popupForm)
        line ("Presets: ", factOrMissing (facts, "numFactoryPresets") + " (Factory), " + factOrMissing (facts, "numUserPresets") + " (User)");
    fact ("Version: ", "version");
    if (popupForm)
    {
        // The last item of the popup form, without a newline, so no empty line is added below the
        // hint. Everything after the return belongs to the clipboard form.
        items.push_back ({ lineStart + shown ("Click to Copy to Clipboard"), hint });
        return items;
    }

    line ("Sample Rate: ", factOrMissing (facts, "sampleRate") + " kHz");
    fact ("Settings: ", "setting");
    newline();
    headingLine ("### System Info");
    fact ("Model: ", "model");
    fact ("OS: ", "os");
    fact ("Processor: ", "processor");
    fact ("Processor Cores: ", "cores");
    newline();
    headingLine ("### Preferences");
    // Each preference line brings its own newline, so the one added after it leaves an empty line
    // before the next heading.
    items.push_back ({ factOrMissing (facts, "preferences"), base });
    newline();
    headingLine ("### Tests");
    fact ("Prefs Test: ", "prefsTest");
    return items;
}

String concatenateItems (const std::vector<StyledTextItem>& items)
{
    // Adds no separators; the line breaks come from the newlines inside the items.
    String text;
    for (const auto& item : items)
        text << item.text;
    return text;
}

//==============================================================================
NXFDiagnostic::TextCaches::TextCaches (DiagnosticFacts factsToShow, std::weak_ptr<NXFAudioProcessor::CPUUsage> dsp,
                                       std::weak_ptr<NXFAudioProcessor::CPUUsage> gpu, std::function<void()> callback,
                                       std::int32_t shownLanguage)
    : facts (std::move (factsToShow)), dspUsage (std::move (dsp)), gpuUsage (std::move (gpu)), copyCallback (std::move (callback)),
      language (shownLanguage)
{
}

NXFDiagnostic::TextCaches::~TextCaches() = default;

void NXFDiagnostic::TextCaches::mouseDown (const MouseEvent& event)
{
    if (copyCallback)
        copyCallback();
    // Nothing in this class sets this back, so the notice stays until the popup goes.
    copied = true;
    repaint();
    if (auto* parent = getParentComponent())
        parent->mouseDown (event);
}

void NXFDiagnostic::TextCaches::paint (Graphics& g)
{
    const auto shownFacts = facts;
    // Rebuilt before drawing because draw reads the items member. lock() gives null for a record
    // that no longer exists, and its line then reads "Loading...".
    items = formatDiagnosticsText (shownFacts, dspUsage.lock(), gpuUsage.lock(), true, language);
    drawSkiaIntoGraphics (g, [this] (SkCanvas* canvas) { draw (canvas); }, getLocalBounds().toFloat());
}

void NXFDiagnostic::TextCaches::draw (SkCanvas* canvas)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto textColour = findColour (PopupMenu::textColourId).getARGB();

    // Returns before the report is laid out, so the notice takes its place.
    if (copied)
    {
        SkPaint fill;
        // Keeps the menu background's red, green and blue and sets the alpha to 0xE6, about 90
        // percent.
        fill.setColor ((findColour (PopupMenu::backgroundColourId).getARGB() & 0x00FFFFFFu) | 0xE6000000u);
        canvas->drawRect (SkRect::MakeXYWH (0.0f, 0.0f, w, h), fill);

        NXFParagraph notice;
        buildParagraph (notice, false);
        notice.addText (NXFInterfaceText::inReadingOrder (language, NXFInterfaceText::translate (language, "Diagnostics copied to clipboard")), NXFTextStyle (1, textColour, 1, 0xFF111111u, 0, 18.0f));
        notice.layout (w - 20.0f);
        notice.paint (canvas, 1, 1, 0.0f, 0.0f, w, h);
        return;
    }

    std::vector<std::shared_ptr<NXFParagraph>> paragraphs;
    buildParagraphFromItems (items, paragraphs, textColour);
    // contentWidth is the width measured when the menu was built. It starts at 0, so getPopupMenu
    // has to store it before the first paint.
    for (auto& paragraph : paragraphs)
        paragraph->layout (contentWidth);

    canvas->save();
    // A margin of 4 at the left and top; restore below takes the shift back.
    canvas->translate (4.0f, 4.0f);
    float y = 0.0f;
    SkPaint rule;
    rule.setStyle (SkPaint::kStroke_Style);
    rule.setStrokeWidth (1.0f);
    // The text colour at alpha 0x26, about 15 percent.
    rule.setColor ((textColour & 0x00FFFFFFu) | 0x26000000u);
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        const auto& paragraph = *paragraphs[i];
        const float height = paragraph.getHeight();
        if (i > 0)
        {
            // The rule sits in the middle of the 8 between two paragraphs: after a first paragraph
            // 20 high it is drawn at 24 and the next one starts at 28. With the shift of 4, ending
            // at w - 8 leaves the same margin at the right as at the left.
            canvas->drawLine (0.0f, y + 4.0f, w - 8.0f, y + 4.0f, rule);
            y += 8.0f;
        }
        paragraph.paint (canvas, 1, 1, 0.0f, y, w - 4.0f, y + height);
        y += height;
    }
    canvas->restore();
}

//==============================================================================
Point<int> NXFDiagnostic::measurePopupItems (const std::vector<StyledTextItem>& items, float& contentWidth, float& contentHeight)
{
    std::vector<std::shared_ptr<NXFParagraph>> paragraphs;
    // Nothing is painted here, so the colour can be 0.
    buildParagraphFromItems (items, paragraphs, 0);
    float longest = 0.0f, height = 0.0f;
    for (auto& paragraph : paragraphs)
    {
        // Wide enough that ordinary lines do not wrap, so the longest line shows the width the
        // text itself needs.
        paragraph->layout (1000.0f);
        if (paragraph->paragraph != nullptr && ! paragraph->empty)
            longest = std::max (longest, paragraph->paragraph->getLongestLine());
        // The same 8 that draw leaves between paragraphs; the two have to change together or the
        // content no longer fits the item.
        if (height != 0.0f)
            height += 8.0f;
        height += paragraph->getHeight();
    }
    // The extra 20 gives a usage text room to grow after measuring, since the width is not taken
    // again.
    contentWidth = longest + 20.0f;
    contentHeight = height;
    // A longest line of 181.6 and a height of 300.7 give 205 by 304.
    return { static_cast<int> (longest + 20.0f) + 4, static_cast<int> (height) + 4 };
}

PopupMenu NXFDiagnostic::getPopupMenu (DiagnosticFacts facts, std::shared_ptr<NXFAudioProcessor::CPUUsage> dspUsage,
                                       std::shared_ptr<NXFAudioProcessor::CPUUsage> gpuUsage, LookAndFeel&,
                                       std::function<void()> copyCallback, std::int32_t language)
{
    // Facts and records are copied because they are used again below; the callback is not, so it
    // can be moved.
    auto caches = std::make_unique<TextCaches> (facts, dspUsage, gpuUsage, std::move (copyCallback), language);
    // Formatted before the records are reset, so that the measured text holds the last known usage
    // figures.
    caches->items = formatDiagnosticsText (facts, dspUsage, gpuUsage, true, language);

    // The usage lines show running means from here on.
    for (const auto& record : { dspUsage, gpuUsage })
    {
        // The -1 makes both usage lines read "Loading..." until a new figure is stored. A null
        // record is skipped and its line keeps that text.
        if (record != nullptr)
        {
            record->enabled.exchange (true);
            record->value.exchange (-1.0f);
        }
    }

    // Measured with the usage texts of before the restart; fixed for the
    // life of the menu.
    const auto size = measurePopupItems (caches->items, caches->contentWidth, caches->contentHeight);
    // Size and measurements have to be set before the next statement, which moves caches away and
    // leaves it null.
    caches->setBounds (0, 0, size.x, size.y);

    auto item = std::make_unique<NXFPopupMenu::CustomComponent> (std::move (caches), dismissDelayMs);
    item->idealWidth = size.x;
    item->idealHeight = size.y;
    // Each repaint formats the items again, which is how new usage figures reach the open popup.
    item->startTimer (refreshPeriodMs);

    PopupMenu menu;
    menu.addCustomItem (menuItemId, std::move (item), nullptr, String());
    return menu;
}
} // namespace juce
