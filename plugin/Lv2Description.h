#pragma once

#include <optional>
#include <string>

/** What the build adds to, and corrects in, the LV2 description (dsp.ttl)
    that JUCE's LV2 helper writes, so that hosts show what the plug-in is:

    - every parameter that holds a quantity names its unit (units:db,
      units:hz, units:pc, or the plug-in's own pan unit, for which LV2 has
      none); switches and choices are told by their labelled values;
    - the release's version as LV2 counts versions (see lv2VersionOf), where
      JUCE writes the product's minor and patch numbers, which an LV2 host
      reads as a development version whenever one of them is odd;
    - no author e-mail line "foaf:mbox <>", which JUCE writes when the maker
      gives none and hosts read as the file's own path.

    Pure functions over text; any thread. */
namespace Lv2Description
{
/** An LV2 version: the URI stands for the major version, and an odd minor
    or micro version marks a development build. */
struct Version
{
    int minor = 0;
    int micro = 0;
};

/** The LV2 version of the product version "major.minor.patch": minor
    1000 × major + 10 × minor, micro 2 × patch. Both are even for every
    release and grow with every release of the product (minor below 100).
    std::nullopt for any other text. */
std::optional<Version> lv2VersionOf (const std::string& productVersion);

/** The turtle of the plug-in's own units: a units:Unit statement each. */
std::string unitDefinitions();

/** The unit written for the parameter with this short identifier (as a
    turtle name: "units:db", "plug:..."), or an empty text for a switch or a
    choice. Throws std::out_of_range for an identifier of no parameter. */
std::string unitOf (const std::string& shortId);

/** dspTtl (JUCE's dsp.ttl) with the units, the version and without the empty
    e-mail address. Throws std::runtime_error naming what it could not find
    (a JUCE that writes its description otherwise). */
std::string finish (const std::string& dspTtl, const std::string& productVersion);
} // namespace Lv2Description
