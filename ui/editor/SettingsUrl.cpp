#include "ui/editor/SettingsUrl.h"

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "framework/NXFParameterManager.h"
#include "framework/NXFPresetController.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <string>

namespace juce
{
namespace
{
constexpr int numSettings = static_cast<int> (numParameters);
constexpr int masterIndex = 0; // Master On/Off

/** Every short identifier of every parameter, to its index; a later parameter
    wins an identifier two of them share. */
std::map<String, int> settingsUrlKeyMap()
{
    std::map<String, int> keys;
    for (int i = 0; i < numSettings; ++i)
        for (const char* id : kParameterDescriptors[static_cast<std::size_t> (i)].shortIds)
            if (id != nullptr)
                keys[String (id)] = i;
    return keys;
}

bool isAsciiSpace (char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

bool startsWithWordIgnoringCase (const char* text, const char* word) noexcept
{
    for (; *word != 0; ++text, ++word)
        if (*text == 0 || (*text | 0x20) != *word)
            return false;
    return true;
}

/** strtod in the "C" locale whatever the process's locale is. */
double readCLocaleDouble (const std::string& number)
{
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return strtod_l (number.c_str(), nullptr, cLocale);
}

using ReadValues = std::array<std::optional<float>, numParameters>;

/** Reads one query form: pairs split at pairBreak, each split at keyBreak,
    the double quote protecting breaks in both. */
void readPairs (const String& query, const char* pairBreak, const char* keyBreak,
                const std::map<String, int>& keys, ReadValues& values)
{
    StringArray pairs;
    pairs.addTokens (query, pairBreak, "\"");
    for (const String& pair : pairs)
    {
        StringArray parts;
        parts.addTokens (pair, keyBreak, "\"");
        const auto key = keys.find (parts.isEmpty() ? String() : parts[0]);
        if (key == keys.end())
            continue;
        const std::optional<double> read = readSettingsUrlValue (parts.size() > 1 ? parts[1] : String());
        if (! read)
            continue;

        const ParameterValueLimits limits = parameterValueLimits (kParameterRangeSpecs[static_cast<std::size_t> (key->second)]);
        const double low = std::min (limits.low, limits.high), high = std::max (limits.low, limits.high);
        values[static_cast<std::size_t> (key->second)] = static_cast<float> (std::clamp (*read, low, high));
    }
}

/** The switches that some parameter follows a leader through. */
std::array<bool, numParameters> linkSwitches()
{
    std::array<bool, numParameters> switches {};
    for (const ParameterDescriptor& d : kParameterDescriptors)
        if (d.isLinkFollower && d.followerLinkSwitch >= 0 && d.followerLinkSwitch < numSettings)
            switches[static_cast<std::size_t> (d.followerLinkSwitch)] = true;
    return switches;
}

/** Hands the parameter the normalised form of the value it will hold: the
    link rules read what was handed, so a switch given 0.1 would link its
    followers while it reads off. */
void setAndAnnounce (NXFAudioParameter& parameter, int index, float plainValue)
{
    const auto at = static_cast<std::uint32_t> (index);
    const float normalised = jlimit (0.0f, 1.0f, toNormalised (at, quantiseParameterValue (at, plainValue)));
    parameter.setValueAndAnnounce (normalised);
}
} // namespace

//==============================================================================
ParameterSnapshot snapshotParameterValues (NXFAudioProcessor& processor)
{
    ParameterSnapshot values {};
    for (int i = 0; i < numSettings; ++i)
        values[static_cast<std::size_t> (i)] = processor.getParameter (i).quantisedValue();
    return values;
}

String formatSettingsUrlValue (float value)
{
    char text[32];
    const auto written = std::to_chars (std::begin (text), std::end (text), static_cast<double> (value), std::chars_format::general, 6);
    return String (text, static_cast<std::size_t> (written.ptr - text));
}

String stateToUrl (const ParameterSnapshot& values)
{
    String query ("?");
    for (int i = 1; i < numSettings; ++i)
    {
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<std::size_t> (i)];
        if (d.isLinkFollower && d.followerLinkSwitch >= 0 && d.followerLinkSwitch < numSettings
            && values[static_cast<std::size_t> (d.followerLinkSwitch)] > 0.0f)
            continue;
        const float value = values[static_cast<std::size_t> (i)];
        if (value == d.defaultValue || d.shortIds.empty() || d.shortIds.front() == nullptr)
            continue;
        query << d.shortIds.front() << "=" << formatSettingsUrlValue (value) << "&";
    }
    const String tail = query.length() >= 2 ? query.dropLastCharacters (1) : String();
    return String (productWebUrl) + "/" + productVersionString + tail;
}

String copyStateUrl (NXFAudioProcessor& processor)
{
    return stateToUrl (snapshotParameterValues (processor));
}

std::optional<double> readSettingsUrlValue (const String& valueText)
{
    const std::string text = valueText.toStdString();
    std::size_t at = 0;
    while (at < text.size() && isAsciiSpace (text[at]))
        ++at;

    std::string number;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        number += text[at++];
    if (startsWithWordIgnoringCase (text.c_str() + at, "nan") || startsWithWordIgnoringCase (text.c_str() + at, "inf"))
        return std::nullopt;

    bool digits = false;
    for (bool point = false; at < text.size(); ++at)
    {
        if (isDigit (text[at]))
            digits = true;
        else if (text[at] == '.' && ! point)
            point = true;
        else
            break;
        number += text[at];
    }
    if (! digits)
        return 0.0;

    // An exponent counts only with at least one digit.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E'))
    {
        std::size_t end = at + 1;
        if (end < text.size() && (text[end] == '-' || text[end] == '+'))
            ++end;
        if (end < text.size() && isDigit (text[end]))
        {
            while (end < text.size() && isDigit (text[end]))
                ++end;
            number.append (text, at, end - at);
        }
    }

    const double value = readCLocaleDouble (number);
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

void parseStateUrl (NXFAudioProcessor& processor, const String& text)
{
    const std::map<String, int> keys = settingsUrlKeyMap();
    NXFParameterManager& manager = processor.getParameterManager();
    manager.presetChangeBegin (processor.getPresetController().lastPresetRecorded());

    ReadValues read {};
    StringArray parts;
    parts.addTokens (text, "?", "\"");
    if (! parts.isEmpty())
    {
        const String query = parts.size() > 1 ? parts[1] : String();
        readPairs (query, "&", "=", keys, read);
        readPairs (query, "/", ":", keys, read);
    }

    // Switches first: a follower refuses values of its own while its switch
    // is on, and the text may be the one that turns it off.
    const std::array<bool, numParameters> switches = linkSwitches();
    for (const bool switchesPass : { true, false })
        for (int i = 0; i < numSettings; ++i)
        {
            const auto at = static_cast<std::size_t> (i);
            if (switches[at] != switchesPass)
                continue;
            // No address carries Master On/Off: an address copied from a
            // bypassed instance must not turn this one on, nor the reverse.
            if (i == masterIndex && ! read[at])
                continue;
            setAndAnnounce (processor.getParameter (i), i, read[at].value_or (kParameterDescriptors[at].defaultValue));
        }

    manager.presetChangeEnd (String());
}
} // namespace juce
