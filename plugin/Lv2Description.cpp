/*
 * Edits the description as plain text, without a Turtle parser. finish works on a copy: it drops
 * the empty mailbox, writes the version, adds units to the parameters that have one and appends
 * the definition of the pan unit. It matches exact tabs, spaces and line ends, and throws where a
 * version line or a parameter is not found as expected. Give it text it has not finished before,
 * as a second pass would insert the units again.
 */
#include "plugin/Lv2Description.h"

#include "product/ParameterTable.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace Lv2Description
{
namespace
{
/** LV2 has no unit for a pan position; the plug-in shows it as a percentage
    around the centre. */
constexpr const char* panUnit = "plug:panPercent";

// Accepts a non-negative number that fills the whole text: from_chars stops early on "7a", fails
// on an empty text, and reads "-1", which the last test refuses.
bool readWhole (std::string_view text, int& value)
{
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

/** Replaces the number after `key` (one statement line "\t<key> <n> ;") with value. */
void replaceNumberAfter (std::string& text, const std::string& key, int value)
{
    const std::string line = "\t" + key + " ";
    const auto at = text.find (line);
    // A second match is refused as well as none, since it would leave open which number to
    // replace.
    if (at == std::string::npos || text.find (line, at + 1) != std::string::npos)
        throw std::runtime_error ("the description does not state " + key + " once");
    const auto start = at + line.size();
    const auto end = text.find (" ;\n", start);
    if (end == std::string::npos)
        throw std::runtime_error ("the description's " + key + " line does not end as expected");
    text.replace (start, end - start, std::to_string (value));
}
} // namespace

std::optional<Version> lv2VersionOf (const std::string& productVersion)
{
    const auto firstDot = productVersion.find ('.');
    const auto secondDot = productVersion.find ('.', firstDot == std::string::npos ? firstDot : firstDot + 1);
    if (firstDot == std::string::npos || secondDot == std::string::npos)
        return std::nullopt;
    const std::string_view text (productVersion);
    int major = 0, minor = 0, patch = 0;
    if (! readWhole (text.substr (0, firstDot), major) || ! readWhole (text.substr (firstDot + 1, secondDot - firstDot - 1), minor)
        || ! readWhole (text.substr (secondDot + 1), patch) || minor >= 100 || major > 1000000 || patch > 1000000)
        return std::nullopt;
    // "1.4.3" becomes minor 1040 and micro 6. As the product's minor stays below 100, 1.99 gives
    // 1990, still under the 2000 of 2.0.
    return Version { 1000 * major + 10 * minor, 2 * patch };
}

std::string unitDefinitions()
{
    // The prefixes plug:, units: and rdfs: are used but not declared here, so the text this is
    // appended to must declare them.
    return std::string (panUnit)
           + "\n"
             "\ta units:Unit ;\n"
             "\trdfs:label \"percent of pan\" ;\n"
             "\trdfs:comment \"-100 is fully left, 0 the centre, 100 fully right\" ;\n"
             "\tunits:symbol \"%\" ;\n"
             "\tunits:render \"%.0f %%\" .\n";
}

std::string unitOf (const std::string& shortId)
{
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        if (shortId != d.shortIds.front())
            continue;
        switch (d.valueClass)
        {
            case ValueClass::choice:
            case ValueClass::onOff:
                return {};
            case ValueClass::percent:
                return "units:pc";
            case ValueClass::decibels:
                return "units:db";
            case ValueClass::hertz:
                return "units:hz";
            case ValueClass::pan:
                return panUnit;
            case ValueClass::rate:
            case ValueClass::milliseconds:
                // These two leave the switch for the throw below, so a parameter of either class
                // makes finish fail until it is given a unit here.
                break;
        }
        throw std::out_of_range ("parameter " + shortId + " has a kind of value without an LV2 unit here");
    }
    throw std::out_of_range ("no parameter has the identifier " + shortId);
}

std::string finish (const std::string& dspTtl, const std::string& productVersion)
{
    std::string text = dspTtl;

    const std::string emptyMailbox = "\t\tfoaf:mbox <> ;\n";
    if (const auto at = text.find (emptyMailbox); at != std::string::npos)
        text.erase (at, emptyMailbox.size());

    const auto version = lv2VersionOf (productVersion);
    if (! version)
        throw std::runtime_error ("\"" + productVersion + "\" is not a version of the form major.minor.patch (minor below 100)");
    replaceNumberAfter (text, "lv2:minorVersion", version->minor);
    replaceNumberAfter (text, "lv2:microVersion", version->micro);

    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        const std::string unit = unitOf (d.shortIds.front());
        if (unit.empty())
            continue;
        // The line break straight after the identifier keeps it from matching a longer one that
        // begins the same way.
        const std::string head = std::string ("plug:") + d.shortIds.front() + "\n\ta lv2:Parameter ;\n";
        const auto at = text.find (head);
        if (at == std::string::npos)
            throw std::runtime_error (std::string ("the description has no parameter statement for ") + d.shortIds.front());
        text.insert (at + head.size(), "\tunits:unit " + unit + " ;\n");
    }

    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text + "\n" + unitDefinitions();
}
} // namespace Lv2Description
