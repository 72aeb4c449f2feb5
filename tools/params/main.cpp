// Prints the product's parameter table and converts values between plain and
// normalised form, so a person can inspect both. Numbers are read and written
// in the "C" locale whatever the environment says.
//
//   lumenfold-params                          the whole table, one line a parameter
//   lumenfold-params <index>                  every field of one parameter
//   lumenfold-params <index> --to-normalised <plain>
//   lumenfold-params <index> --from-normalised <normalised>
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterTable.h"
#include "tools/common/NumberText.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using NumberText::number;

// A null pointer prints as (none) without quotes, so it can be told from an empty string, which
// prints as a bare pair of quotes. The null test has to come first, because building a std::string
// from null is undefined.
std::string text (const char* value)
{
    return value == nullptr ? "(none)" : "\"" + std::string (value) + "\"";
}

// Keeps the two parts as they are stored, without dividing or reducing them: 1 and 10 print as
// 1/10.
std::string ratio (StepRatio step)
{
    return number (step.numerator) + "/" + number (step.denominator);
}

std::string rect (const Rect& r)
{
    return number (r.x) + ", " + number (r.y) + ", " + number (r.width) + ", " + number (r.height);
}

// Joins the elements in the container's own order. The print callable has to return a std::string,
// since its result is appended to a plain character literal with +.
template <typename T, typename Print>
std::string list (const T& values, Print print)
{
    std::string result = "[";
    // The separator depends on whether anything follows the opening bracket yet. For 1 and 2 the
    // size is 1 at first, so no comma is added, and then 2, which gives [1, 2]. An empty container
    // gives [].
    for (const auto& value : values)
        result += (result.size() > 1 ? ", " : "") + print (value);
    return result + "]";
}

std::string intList (const std::vector<std::int32_t>& values)
{
    return list (values, [] (std::int32_t v) { return number (v); });
}

// Follows the same separator rule as list(). A std::map iterates in ascending key order, so the
// output is stable between runs: {0 -> [1, 2], 3 -> [4]}.
template <typename Key, typename KeyPrint>
std::string listMap (const std::map<Key, std::vector<std::int32_t>>& map, KeyPrint keyPrint)
{
    std::string result = "{";
    for (const auto& [key, values] : map)
        result += (result.size() > 1 ? ", " : "") + keyPrint (key) + " -> " + intList (values);
    return result + "}";
}

/** True when the whole argument is a number of type T. */
template <typename T>
bool parse (const char* argument, T& value)
{
    // The end pointer stands on the terminating zero, so the zero itself is not part of the text
    // that is parsed.
    return NumberText::parseWhole (argument, argument + std::strlen (argument), value);
}

void printTable()
{
    std::printf ("index  id     name                       min      max      default  step  values  unit  version\n");
    for (const ParameterDescriptor& d : kParameterDescriptors)
    {
        // The widths here have to match the spacing of the heading line above. front() does no
        // check, so each descriptor needs at least one short id. The strings made by number() and
        // ratio() live until printf returns, which keeps their c_str() pointers valid. A null unit
        // becomes "-" because %s must not be given null.
        std::printf ("%5d  %-5s  %-25s  %-7s  %-7s  %-7s  %-4s  %-6s  %-4s  %d\n", d.index, d.shortIds.front(), d.name,
                     number (d.minValue).c_str(), number (d.maxValue).c_str(), number (d.defaultValue).c_str(),
                     ratio (d.resolution).c_str(), number (d.valueCount).c_str(), d.unit != nullptr ? d.unit : "-",
                     d.versionHint);
    }
}

// Pads the name to 20 columns so that the values line up; a longer name would push its value to
// the right.
void printField (const char* name, const std::string& value)
{
    std::printf ("%-20s %s\n", name, value.c_str());
}

// The two tables are parallel, so one index has to mean the same parameter in both. Both lookups
// are done before anything is printed, so an index that is out of range leaves by exception to
// main() without half a record on the output.
void printRecord (unsigned index)
{
    const ParameterDescriptor& d = kParameterDescriptors.at (index);
    const ParameterRangeSpec& spec = kParameterRangeSpecs.at (index);
    // The generic parameter lets one lambda serve float fields held in different container types.
    const auto floatList = [] (const auto& values) { return list (values, [] (float v) { return number (v); }); };
    const auto textList = [] (const std::vector<const char*>& values) { return list (values, text); };
    const auto floatKey = [] (float key) { return number (key); };

    printField ("index", number (d.index));
    printField ("name", text (d.name));
    printField ("compactName", text (d.compactName));
    printField ("shortIds", textList (d.shortIds));
    printField ("focusOrder", number (d.focusOrder));
    printField ("panel", number (d.panel));
    printField ("versionHint", number (d.versionHint));
    printField ("range", number (d.minValue) + " .. " + number (d.maxValue) + ", default " + number (d.defaultValue));
    printField ("steps", "resolution " + ratio (d.resolution) + ", medium " + ratio (d.mediumStep) + ", coarse " + ratio (d.coarseStep));
    printField ("valueCount", number (d.valueCount));
    printField ("valueCurve", number (d.valueCurve));
    // The cast gives number() a plain int, so the output is the numeric code and not a name.
    // controlKind below is treated the same way.
    printField ("valueClass", number (static_cast<int> (d.valueClass)));
    printField ("automationKind", number (d.automationKind));
    printField ("unit", text (d.unit));
    printField ("format", text (d.format));
    printField ("valueLabels", textList (d.valueLabels));
    printField ("hostValueTexts", textList (d.hostValueTexts));
    printField ("specialValues", list (d.specialValues, [] (const SpecialValue& s) { return number (s.value) + " " + text (s.label); }));
    // Only the size of the set is shown, not which values are excluded.
    printField ("excludedValues", number (static_cast<int> (d.excludedValues.size())) + " bits");
    printField ("controlKind", number (static_cast<int> (d.controlKind)));
    printField ("controlStyle", number (d.controlStyle));
    printField ("horizontal", d.horizontal ? "true" : "false");
    printField ("bounds", rect (d.bounds));
    printField ("faceBounds", rect (d.faceBounds));
    // The flag decides, not the rectangle: altBounds is left out whatever it holds when
    // hasAltBounds is false.
    printField ("altBounds", d.hasAltBounds ? rect (d.altBounds) : "(none)");
    printField ("edgeMeasures", floatList (d.edgeMeasures));
    printField ("labelAnchor", floatList (d.labelAnchor));
    printField ("cornerRadius", number (d.cornerRadius));
    printField ("handleExtent", number (d.handleExtent));
    printField ("textFonts", list (d.textFonts, [] (const TextFont& f) { return number (f.fontFamily) + " at " + number (f.pointSize); }));
    printField ("textTone", number (d.textTone));
    printField ("bipolarDisplay", number (d.bipolarDisplay));
    printField ("colours", floatList (d.colours));
    printField ("stateRects", list (d.stateRects, [] (const Rect& r) { return "(" + rect (r) + ")"; }));
    printField ("detents", floatList (d.detents));
    printField ("scaleMarks", list (d.scaleMarks, [] (const ScaleMark& m) { return number (m.value) + ": " + number (m.fromPixels) + " .. " + number (m.toPixels); }));
    printField ("range ends", "high " + number (d.rangeHigh) + ", low " + number (d.rangeLow) + ", factor " + number (d.rangeFactor));
    printField ("exclusiveWith", intList (d.exclusiveWith));
    printField ("linkMap", listMap (d.linkMap, [] (std::int32_t key) { return number (key); }));
    // Leading and following are tested separately, so a parameter may print both lines, one or
    // neither. The link fields are shown only when their flag is set.
    if (d.isLinkLeader)
        printField ("leads", intList (d.linkFollowers) + " under switch " + number (d.linkSwitch));
    if (d.isLinkFollower)
        printField ("follows", number (d.linkLeader) + " under switch " + number (d.followerLinkSwitch));
    printField ("inactiveWhen", listMap (d.inactiveWhen, floatKey));
    printField ("inactiveTargets", intList (d.inactiveTargets));
    printField ("sketchInactiveWhen", listMap (d.sketchInactiveWhen, floatKey));
    printField ("sketchTargets", intList (d.sketchTargets));
    printField ("groupCode", number (d.groupCode));
    printField ("optionFlag", d.optionFlag ? "true" : "false");
    // These two flags are all that is taken from the range spec; the rest of the record comes from
    // the descriptor.
    printField ("snapping", std::string ("logSnap ") + (spec.logSnap ? "true" : "false") + ", finerBelowTen "
                                + (spec.finerBelowTen ? "true" : "false"));
}

// Returns the exit code 2 so that a caller can write "return usage();". The text goes to stderr,
// which keeps it out of redirected output.
int usage()
{
    std::fprintf (stderr, "usage: lumenfold-params [<index> [--to-normalised <plain> | --from-normalised <normalised>]]\n");
    return 2;
}
} // namespace

// The exit code tells the outcomes apart: 0 when something was printed as asked, 2 for a command
// line that can't be understood, 1 for a well-formed index that has no parameter.
int main (int argc, char** argv)
{
    if (argc == 1)
    {
        printTable();
        return 0;
    }

    // Declared outside the try block because the handler at the end prints it. It is parsed before
    // the form is chosen, since every form with arguments starts with an index.
    unsigned index = 0;
    if (! parse (argv[1], index))
        return usage();

    try
    {
        if (argc == 2)
        {
            printRecord (index);
            return 0;
        }
        // Catches an option without its value (argc 3) as well as surplus arguments.
        if (argc != 4)
            return usage();

        float value = 0.0f;
        if (! parse (argv[3], value))
        {
            std::fprintf (stderr, "lumenfold-params: not a number: %s\n", argv[3]);
            return 2;
        }

        // This lookup also guards the conversions: an index out of range throws here, before
        // either function receives it. As it precedes the option tests, such an index is reported
        // even when the option is misspelled.
        const ParameterDescriptor& d = kParameterDescriptors.at (index);
        if (std::strcmp (argv[2], "--to-normalised") == 0)
        {
            // The value is converted there and back so that a person can compare the two ends. The
            // way back starts from the float itself, not from its printed text.
            const float normalised = toNormalised (index, value);
            std::printf ("%s: plain %s -> normalised %s (back: %s)\n", d.name, number (value).c_str(),
                         number (normalised).c_str(), number (fromNormalised (index, normalised)).c_str());
            return 0;
        }
        if (std::strcmp (argv[2], "--from-normalised") == 0)
        {
            // The mirror of the branch above: here the round trip starts and ends in normalised
            // form.
            const float plain = fromNormalised (index, value);
            std::printf ("%s: normalised %s -> plain %s (back: %s)\n", d.name, number (value).c_str(),
                         number (plain).c_str(), number (toNormalised (index, plain)).c_str());
            return 0;
        }
        return usage();
    }
    catch (const std::out_of_range&)
    {
        // The last valid index is one less than the count, so a table of 12 would print 0..11. The
        // cast makes the argument match %u.
        std::fprintf (stderr, "lumenfold-params: no parameter %u (indexes run 0..%u)\n", index,
                      static_cast<unsigned> (numParameters) - 1u);
        return 1;
    }
}
