/*
 * Checks the two layers that turn a presets file into lists: the text layer, which parses, scans
 * and writes JSON while keeping bytes it must not alter, and the format layer above it, which
 * picks sections, presets and favourites out of a parsed document. The text tests compare exact
 * output, line ends included, and run the byte scan beside the parser on cut and broken texts. The
 * format tests that read lists from literal text share a helper that parses it and reads it as a
 * user file.
 */
#include "framework/PresetFileFormat.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"
#include "tests/support/PageGuardedArray.h"
#include "tests/support/PresetFileTextAgreement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using json = nlohmann::json;

// Expected texts are raw strings with bare line feeds, while the writer ends lines with CR LF. A
// backslash followed by n inside a raw string is no line feed and stays as it is.
std::string crlf (std::string text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// EXPECT is used because ASSERT needs a function that returns void. A text that does not parse
// gives empty lists, so callers assert the size before they index.
PresetFileFormat::PresetLists readDocument (const std::string& text, PresetFileFormat::BusChannelCounts buses = { 2, 2 })
{
    PresetFileFormat::PresetLists lists;
    const auto document = PresetFileText::parse (text);
    EXPECT_TRUE (document.has_value()) << text;
    if (document)
        PresetFileFormat::read (*document, PresetFileKind::User, buses, lists);
    return lists;
}

std::string entryWithPresets (const std::string& presets)
{
    return R"({"LF3X": {"sections": [{"section": "S", "presets": [)" + presets + "]}]}}";
}
} // namespace

TEST (PresetFileText, WritesSortedKeysFourSpacesCrLfAndShortestFloats)
{
    json document = json::parse (R"({"b": {"z": [], "a": {}}, "a": [1, 2.5, "x\n\u0001é"]})");
    // 0.1f widened to a double is 0.10000000149011612, the shortest text that reads back as that
    // double; writing 0.1 would change the value.
    document["c"] = static_cast<double> (0.1f);
    document["d"] = -3.0;
    document["e"] = 120.0;
    document["f"] = std::numeric_limits<double>::infinity();

    EXPECT_EQ (PresetFileText::write (document), crlf (R"({
    "a": [
        1,
        2.5,
        "x\n\u0001é"
    ],
    "b": {
        "a": {},
        "z": []
    },
    "c": 0.10000000149011612,
    "d": -3.0,
    "e": 120.0,
    "f": null
})"));
    EXPECT_EQ (PresetFileText::write (json()), "null");
    EXPECT_EQ (PresetFileText::write (json::object()), "{}");
}

TEST (PresetFileText, RootMembersTheChangeLeftAloneKeepTheirBytes)
{
    // Another product's entry in a layout of its own, and two copies of one name.
    const std::string before = "\xEF\xBB\xBF{\"ZZ9Q\":{\"x\":[1,2.50,{\"k\":\"v\\\"\"}]},\n\"LF3X\": {}, \"dup\": 1, \"dup\": 2}";
    // Parsing passes over the byte order mark and keeps the last of two equal names, so the
    // document holds 2 for dup.
    json document = *PresetFileText::parse (before);
    document["LF3X"]["favorite"] = "u";

    // With the earlier text at hand, a root member whose value is unchanged is copied from it:
    // 2.50 keeps its zero and the list stays on one line. The members are still sorted, LF3X
    // before ZZ9Q, and the byte order mark is not carried over.
    const std::string after = PresetFileText::write (document, before);
    EXPECT_EQ (after, crlf (R"({
    "LF3X": {
        "favorite": "u"
    },
    "ZZ9Q": {"x":[1,2.50,{"k":"v\""}]},
    "dup": 1,
    "dup": 2
})")) << "a name held twice (a hand merge) keeps both";

    // A member the change did change is written anew, once.
    document["dup"] = 3;
    // The document now says 3 where the old text gives 2, so the old bytes no longer match it.
    EXPECT_NE (PresetFileText::write (document, before).find ("\"dup\": 3\r\n}"), std::string::npos);
}

TEST (PresetFileText, KeptValuesAreWrittenWithTheirOwnBytes)
{
    // keep() stores the bytes and returns a value to put in the document in their place; write()
    // needs the same KeptBytes to turn that value back into the bytes.
    PresetFileText::KeptBytes kept;
    json document = json::parse (R"({"LF3X": {"sections": [{"section": "S", "presets": []}]}})");
    document["LF3X"]["sections"][0]["presets"].push_back (kept.keep ("{\"uuid\":5,  \"name\" : \"as typed\"}"));
    document["LF3X"]["sections"].push_back (kept.keep ("[ 1,\n2 ]"));
    const std::string text = PresetFileText::write (document, {}, kept);
    // The line end and the 20 spaces come from the writer, five levels of four; from the brace on,
    // the spacing is the kept text's own.
    EXPECT_NE (text.find ("\"presets\": [\r\n                    {\"uuid\":5,  \"name\" : \"as typed\"}\r\n"), std::string::npos) << text;
    EXPECT_NE (text.find ("[ 1,\n2 ]"), std::string::npos) << text;
    EXPECT_EQ (text.find ("\\u0001"), std::string::npos);
}

TEST (PresetFileText, AKeptValueThatAChangeCopiedIsWrittenWithItsBytesInEveryPlace)
{
    PresetFileText::KeptBytes kept;
    const std::string raw = "{\"uuid\":5,  \"name\" : \"as typed\"}";
    const std::string standIn = kept.keep (raw);
    json document = json::parse (R"({"LF3X": {"sections": [{"section": "S", "presets": []}, {"section": "T", "presets": []}]}})");
    for (json& section : document["LF3X"]["sections"])
        section["presets"] = json::array ({ standIn, standIn });
    const std::string text = PresetFileText::write (document, {}, kept);
    std::size_t copies = 0;
    for (auto at = text.find (raw); at != std::string::npos; at = text.find (raw, at + 1))
        ++copies;
    EXPECT_EQ (copies, 4u) << text;
    EXPECT_EQ (text.find ("\\u0001"), std::string::npos) << text;
}

TEST (PresetFileText, TheScanGivesTheBytesOfMembersAndElementsAndNeverReadsPastTheEnd)
{
    const std::string text = "\xEF\xBB\xBF { \"a\" : [1, {\"b\": \"x]}\\\"\"}, 3 ] , \"a\":{\"c\":null} ,\"d\":-1.5e3}";
    using Members = std::vector<std::pair<std::string, std::string_view>>;
    // Both members named a are listed, in the order of the text, and each span leaves out the
    // white space around the value. The bracket and brace inside the string must not end the list
    // early.
    EXPECT_EQ (PresetFileText::rootMembers (text),
               (Members { { "a", "[1, {\"b\": \"x]}\\\"\"}, 3 ]" }, { "a", "{\"c\":null}" }, { "d", "-1.5e3" } }));
    EXPECT_EQ (PresetFileText::rawValueAt (text, { std::string ("a"), std::string ("c") }), std::string_view ("null"))
        << "the last of two, as parsed";
    EXPECT_EQ (PresetFileText::rawValueAt (text, { std::string ("d") }), std::string_view ("-1.5e3"));
    // The last a is an object, so an index step finds nothing in it, although the first a is a
    // list.
    EXPECT_EQ (PresetFileText::rawValueAt (text, { std::string ("a"), std::size_t (0) }), std::nullopt);
    const std::string compact = json::parse (R"({"l": [0, [1, 2], "x"]})").dump();
    EXPECT_EQ (PresetFileText::rawValueAt (compact, { std::string ("l"), std::size_t (1), std::size_t (1) }), std::string_view ("2"));
    EXPECT_EQ (PresetFileText::rawValueAt ("[1]", { std::size_t (5) }), std::nullopt);
    EXPECT_TRUE (PresetFileText::rootMembers ("[1, 2]").empty());
    EXPECT_TRUE (PresetFileText::rootMembers ("{\"a\" 1}").empty());

    // Texts that trip a scan by bytes: quotes, brackets and escapes inside
    // strings, escaped names, names held twice at every level, every kind of
    // white space. Each is cut at every length, and each cut ends at an
    // unreadable page: the scan gives only spans inside the cut, each the
    // value the parser reads there, and a read past the end would fault.
    const std::vector<std::string> texts {
        text,
        R"({"LF3X": {"sections": [{"section": "S]", "presets": [{"name": "a\"}", "uuid": "u"}, {"name": "\u005D"}]}], "favorite": "u"}})",
        "{\"\\u0061\": 1,\t\"a\":\r\n{\"x\": [], \"x\": {\"y\": [true, false, null]}}, \"\": \"\\\\\"}",
        R"({"n": [-0, 1e-7, 2E+3, 0.5], "s": "\u00e9\ud83d\ude00", "o": {}, "e": []})",
        R"([{"a": 1}, [2, [3]], "t"])",
    };
    using Path = PresetFileTextAgreement::Path;
    // The second path ends at null in the text with two members x, and the third at 3 in the list
    // at the root. The first finds a value only while the second a has not been read yet. The last
    // two name a member and an index that none of the texts has.
    const std::vector<Path> paths { { std::string ("a"), std::size_t (1), std::string ("b") },
                                    { std::string ("a"), std::string ("x"), std::string ("y"), std::size_t (2) },
                                    { std::size_t (1), std::size_t (1), std::size_t (0) },
                                    { std::string ("missing") },
                                    { std::size_t (7) } };
    // Texts that stop being JSON inside a value: the scan gives what the
    // parser read up to there; a number or literal ends where its token does.
    for (const std::string broken : { R"({"a": 2B, "b": 1})", R"({"a": 01, "b": 1})", R"({"a": truex, "b": 1})", R"({"a": 1.})",
                                      R"({"a": -, "b": 1})", R"({"a": [1, 2x], "b": 1})" })
        EXPECT_EQ (PresetFileTextAgreement::disagreement (broken, paths), "") << broken;
    // The number token ends at 2; the B after it stops the reading, so b is never reached.
    EXPECT_EQ (PresetFileText::rootMembers (R"({"a": 2B, "b": 1})"), (Members { { "a", "2" } }));

    for (const std::string& whole : texts)
    {
        ASSERT_TRUE (PresetFileText::parse (whole).has_value()) << whole;
        for (std::size_t length = 0; length <= whole.size(); ++length)
        {
            // A new block for each length puts the end of the copy right before the unreadable
            // page. A view into the whole string would let a read past the cut go unnoticed.
            PageGuardedArray<char> guarded (length);
            std::copy_n (whole.data(), length, guarded.data());
            const std::string_view cut (guarded.data(), length);
            EXPECT_EQ (PresetFileTextAgreement::disagreement (cut, paths), "") << whole.substr (0, length);
        }
    }
}

TEST (PresetFileText, RefusesInvalidTextAndDeepNesting)
{
    EXPECT_FALSE (PresetFileText::parse ("{\"a\": ").has_value());
    EXPECT_FALSE (PresetFileText::parse ("").has_value());
    // 300 levels are beyond the limit and 200 are within it. The brackets inside the string
    // further down open no level.
    EXPECT_FALSE (PresetFileText::parse (std::string (300, '[') + std::string (300, ']')).has_value());
    EXPECT_TRUE (PresetFileText::parse (std::string (200, '[') + std::string (200, ']')).has_value());
    EXPECT_TRUE (PresetFileText::parse ("\"[[[[\"").has_value());
}

TEST (PresetFileText, ValuesTheParserRefusesStandInAsTheirBytesWhereTheyMayBeKept)
{
    struct Refused
    {
        const char* what;
        std::string value;
        const char* why;
    };
    const Refused values[] = {
        { "a number beyond a double", "1e400", "a number beyond the range this product reads (1e400)" },
        { "a negative one", "-2.5E+999", "(-2.5E+999)" },
        { "a whole number of 400 digits", std::string (400, '9'), "beyond the range" },
        { "half of a surrogate pair", R"("\ud800 alone")", "half of a surrogate pair" },
        { "nesting too deep", std::string (300, '[') + std::string (300, ']'), "nested deeper than 256 levels" },
    };
    // Kept: any member of the root, and a preset of this product.
    const auto keepable = [] (const std::vector<PresetFileText::PathStep>& path) {
        // Five steps lead to a preset: LF3X, sections, an index, presets, an index. LF3X alone
        // also passes, as a root member, yet only the preset is kept below, so the innermost place
        // that may be kept is the one chosen.
        return path.size() == 1 || (path.size() == 5 && path[0] == PresetFileText::PathStep (std::string ("LF3X")));
    };
    for (const Refused& refused : values)
    {
        SCOPED_TRACE (refused.what);
        const std::string theirs = R"({"x": [1, )" + refused.value + R"(], "y": "z"})";
        const std::string preset = R"({"name": "p", "values": {"0": )" + refused.value + "}}";
        const std::string text = "{\"AB12\": " + theirs + ", \"LF3X\": {\"sections\": [{\"section\": \"S\", \"presets\": [{\"name\": \"good\"}, "
                                 + preset + "]}]}, \"ZZ99\": {\"n\": 1.5}}";
        ASSERT_FALSE (PresetFileText::parse (text).has_value());
        EXPECT_NE (PresetFileText::parseProblem (text).find (refused.why), std::string::npos) << PresetFileText::parseProblem (text);

        PresetFileText::KeptBytes kept;
        std::vector<PresetFileText::Refused> found;
        const auto document = PresetFileText::parseKeeping (text, kept, keepable, found);
        ASSERT_TRUE (document.has_value());
        ASSERT_NE (kept.bytesOf ((*document)["AB12"]), nullptr);
        EXPECT_EQ (*kept.bytesOf ((*document)["AB12"]), theirs);
        const json& presets = (*document)["LF3X"]["sections"][0]["presets"];
        EXPECT_EQ (presets[0], json ({ { "name", "good" } }));
        ASSERT_NE (kept.bytesOf (presets[1]), nullptr);
        EXPECT_EQ (*kept.bytesOf (presets[1]), preset);
        EXPECT_EQ ((*document)["ZZ99"], json ({ { "n", 1.5 } }));
        ASSERT_EQ (found.size(), 2u);
        EXPECT_EQ (found[0].path, (std::vector<PresetFileText::PathStep> { std::string ("AB12") }));
        EXPECT_EQ (found[1].path, (std::vector<PresetFileText::PathStep> { std::string ("LF3X"), std::string ("sections"), std::size_t (0),
                                                                            std::string ("presets"), std::size_t (1) }));
        for (const auto& part : found)
            EXPECT_NE (part.why.find (refused.why), std::string::npos) << part.why;

        // Written back: both byte for byte, whatever else changed.
        json changed = *document;
        changed["LF3X"]["sections"][0]["presets"].push_back ({ { "name", "new" } });
        const std::string written = PresetFileText::write (changed, text, kept);
        EXPECT_NE (written.find ("\"AB12\": " + theirs), std::string::npos) << written;
        EXPECT_NE (written.find (preset), std::string::npos) << written;

        // Nowhere to keep it: no document.
        std::vector<PresetFileText::Refused> none;
        const auto nowhere = [] (const std::vector<PresetFileText::PathStep>&) { return false; };
        EXPECT_FALSE (PresetFileText::parseKeeping (text, kept, nowhere, none).has_value());
    }

    // Text that is no JSON is never taken apart; text the parser reads is its document.
    PresetFileText::KeptBytes kept;
    std::vector<PresetFileText::Refused> found;
    // 1e400 alone could be kept, but the comma before the bracket breaks the grammar, so the text
    // is refused as a whole.
    EXPECT_FALSE (PresetFileText::parseKeeping (R"({"AB12": [1e400,]})", kept, keepable, found).has_value());
    const auto plain = PresetFileText::parseKeeping (R"({"AB12": [1e300]})", kept, keepable, found);
    ASSERT_TRUE (plain.has_value());
    EXPECT_EQ (*plain, json::parse (R"({"AB12": [1e300]})"));
    EXPECT_TRUE (found.empty());
    EXPECT_TRUE (kept.empty());
}

TEST (PresetFileText, TheShippedFactoryFileIsInTheTextFormAndLoads)
{
    // Binary mode keeps the CR bytes, which the comparison with the writer's output needs. A file
    // that cannot be opened gives an empty text, which parse refuses, so the test stops at the
    // assertion.
    std::ifstream in (LUMENFOLD_FACTORY_PRESETS_FILE, std::ios::binary);
    const std::string text ((std::istreambuf_iterator<char> (in)), {});
    const auto document = PresetFileText::parse (text);
    ASSERT_TRUE (document.has_value());
    // No earlier text is passed, so this holds only if the file already has sorted keys, four
    // spaces, CR LF and shortest numbers throughout.
    EXPECT_EQ (PresetFileText::write (*document), text);

    PresetFileFormat::PresetLists lists;
    PresetFileFormat::read (*document, PresetFileKind::Factory, { 2, 2 }, lists);
    ASSERT_EQ (lists.sections.size(), 1u);
    EXPECT_EQ (lists.sections[0].name, "Factory");
    EXPECT_GE (lists.presets.size(), 5u);
    ASSERT_EQ (lists.favourites.size(), 1u);
    for (const PresetEntry& preset : lists.presets)
    {
        EXPECT_EQ (preset.uuid.length(), 36) << preset.name;
        // has must be true for each value, so a shipped preset leaves no parameter out.
        for (const PresetValue& v : preset.values)
            EXPECT_TRUE (v.has && v.value >= 0.0f && v.value <= 1.0f) << preset.name;
    }
}

TEST (PresetFileFormat, ValuesAreNormalisedAndOnlyNumbersCount)
{
    // Of these keys only 1 and 19 give a value: 5 holds a text, 9 a boolean, 12 a number that
    // cannot be converted, 01 is not how an index is written, and 40 is past the 33 parameters.
    // None of them spoils the preset.
    const auto lists = readDocument (entryWithPresets (R"({"name": "A", "values": {"1": 12, "5": "12", "9": true, "12": -5, "19": 50, "01": 3, "40": 1}},
                                                          {"name": "B"})"));
    ASSERT_EQ (lists.presets.size(), 2u);
    const PresetEntry& a = lists.presets[0];
    EXPECT_EQ (a.values[1], (PresetValue { 1.0f, true }));
    EXPECT_FALSE (a.values[5].has);
    EXPECT_FALSE (a.values[9].has);
    EXPECT_FALSE (a.values[12].has) << "a negative frequency has no normalised value";
    EXPECT_FALSE (a.values[0].has) << "\"01\" is not the name of parameter 1 or 0";
    EXPECT_EQ (a.values[19], (PresetValue { toNormalised (19, 50.0f), true }));
    for (const PresetValue& v : lists.presets[1].values)
        EXPECT_FALSE (v.has);
}

TEST (PresetFileFormat, LinkedFollowersTakeTheirLeadersValueWhileTheLinkIsOn)
{
    // 18 is the switch, 19 the leader and 20 its follower; 21 is the switch for 22 to 24, which
    // lead 25 to 27.
    const auto lists = readDocument (entryWithPresets (R"({"name": "on", "values": {"18": 1, "19": 50, "20": -20}},
                                                          {"name": "off", "values": {"18": 0, "19": 50, "20": -20}},
                                                          {"name": "tilt", "values": {"21": 1, "22": 100, "23": 5000, "24": 3}})"));
    ASSERT_EQ (lists.presets.size(), 3u);
    // With the link on, 20 takes the 0.75 that 50 gives and its own -20 is dropped; with it off,
    // -20 stays and gives 0.4. Both numbers fit (value + 100) / 200.
    EXPECT_FLOAT_EQ (lists.presets[0].values[20].value, 0.75f);
    EXPECT_FLOAT_EQ (lists.presets[1].values[20].value, 0.4f);
    const PresetEntry& tilt = lists.presets[2];
    EXPECT_EQ (tilt.values[25], tilt.values[22]);
    EXPECT_EQ (tilt.values[26], tilt.values[23]);
    EXPECT_EQ (tilt.values[27], tilt.values[24]);
}

TEST (PresetFileFormat, ChannelPairsChooseTheLayoutsAPresetIsOfferedOn)
{
    struct Case
    {
        const char* channels;
        bool offered;
    };
    // The layout asked for is 2 and 2. One matching pair is enough, and 2.9 counts as 2. Entries
    // that are not lists of two are left out, and if no pair remains the preset is offered, as for
    // [[2]] or a text.
    const Case cases[] = {
        { "[[1, 1]]", false }, { "[[2, 2]]", true }, { "[]", true }, { "null", true },
        { "[[1, 1], [2.9, true]]", false }, { "[[1, 1], [2.9, 2]]", true }, { "[[2]]", true },
        { "[[1, 1, 1], 5]", true }, { "\"stereo\"", true },
    };
    for (const Case& c : cases)
    {
        const auto lists = readDocument (entryWithPresets (std::string (R"({"name": "P", "channels": )") + c.channels + "}"));
        EXPECT_EQ (lists.presets.size(), c.offered ? 1u : 0u) << c.channels;
        EXPECT_EQ (lists.sections.size(), c.offered ? 1u : 0u) << c.channels;
    }
    // A pair holding something else, or an object of two members, passes the preset over.
    EXPECT_TRUE (readDocument (entryWithPresets (R"({"name": "P", "channels": [[2, "2"]]})")).presets.empty());
    EXPECT_TRUE (readDocument (entryWithPresets (R"({"name": "P", "channels": [{"a": 2, "b": 2}]})")).presets.empty());
    EXPECT_EQ (readDocument (entryWithPresets (R"({"name": "P", "channels": [[1, 1]]})"), { 1, 1 }).presets.size(), 1u);
}

TEST (PresetFileFormat, AMalformedSectionOrPresetIsPassedOverAndEverythingElseIsRead)
{
    const auto lists = readDocument (R"({"LF3X": {"sections": [
        {"section": "One", "presets": [{"name": "a", "uuid": 5}, {"name": "b"}]},
        {"presets": [{"name": "in a section without a name"}]},
        {"section": "Two", "presets": [{"name": "c"}, {"note": "no name"}, "text", {"name": "d", "note": 3},
                                       {"name": "e", "channels": [[2, "2"]]}, {"name": "f"}]},
        {"section": "Three", "presets": {"name": "x"}},
        5,
        {"section": "Four", "presets": [{"name": "g"}]}]}})");

    std::vector<std::string> names;
    for (const PresetEntry& p : lists.presets)
        names.push_back (p.name.toStdString());
    EXPECT_EQ (names, (std::vector<std::string> { "b", "c", "f", "g" }));
    ASSERT_EQ (lists.sections.size(), 3u);
    // Listed sections are numbered without the ones passed over, so Two is 1 here but 2 in
    // skipped, which counts positions in the file. Its presets c and f have the indexes 1 and 2,
    // and endIndex is one past them.
    EXPECT_EQ (lists.sections[1].name, "Two");
    EXPECT_EQ (lists.sections[1].firstIndex, 1);
    EXPECT_EQ (lists.sections[1].endIndex, 3);
    EXPECT_EQ (lists.presets[2].sectionIndex, 1);

    struct Expected
    {
        // Positions in the file, from 0; preset is -1 when the section itself was passed over.
        int section, preset;
        const char* why;
    };
    const Expected expected[] = {
        { 0, 0, "its \"uuid\" is not a text" }, { 1, -1, "its \"section\" is missing" }, { 2, 1, "its \"name\" is missing" },
        { 2, 2, "it is not an object" }, { 2, 3, "its \"note\" is not a text" },
        { 2, 4, "its \"channels\" hold a pair that is not two numbers" }, { 3, -1, "its \"presets\" are not a list" },
        { 4, -1, "it is not an object" },
    };
    ASSERT_EQ (lists.skipped.size(), std::size (expected));
    for (std::size_t i = 0; i < lists.skipped.size(); ++i)
    {
        EXPECT_EQ (lists.skipped[i].section, expected[i].section) << i;
        EXPECT_EQ (lists.skipped[i].preset, expected[i].preset) << i;
        EXPECT_EQ (lists.skipped[i].why, expected[i].why) << i;
    }
    EXPECT_EQ (lists.skipped[0].sectionName, "One");
}

TEST (PresetFileFormat, AFavouriteOfTheWrongTypeIsPassedOverAndTheSectionsAreRead)
{
    // A wrong type costs only the favourite. It is reported once, with section -1, as it lies in
    // no section.
    for (const char* favourite : { "1", "true", "[1]", "{\"a\": 1}" })
    {
        const auto lists = readDocument (std::string (R"({"LF3X": {"favorite": )") + favourite
                                         + R"(, "sections": [{"section": "S", "presets": [{"name": "a"}]}]}})");
        EXPECT_EQ (lists.presets.size(), 1u) << favourite;
        EXPECT_TRUE (lists.favourites.empty()) << favourite;
        ASSERT_EQ (lists.skipped.size(), 1u) << favourite;
        EXPECT_EQ (lists.skipped[0].section, -1);
    }
    // Null and empty containers count as no favourite at all, so nothing is reported.
    for (const char* absent : { "null", "[]", "{}" })
    {
        const auto lists = readDocument (std::string (R"({"LF3X": {"favorite": )") + absent
                                         + R"(, "sections": [{"section": "S", "presets": [{"name": "a"}]}]}})");
        EXPECT_EQ (lists.presets.size(), 1u) << absent;
        EXPECT_TRUE (lists.favourites.empty()) << absent;
        EXPECT_TRUE (lists.skipped.empty()) << absent;
    }
}

TEST (PresetFileFormat, OnlyTheOlderKeyAloneAsksForMigration)
{
    // The value under LF3X does not matter: even a number there means that the newer key exists. A
    // list at the root has no keys, whatever its elements hold.
    EXPECT_TRUE (PresetFileFormat::hasOnlyOlderEntry (json::parse (R"({"0047": {}})")));
    EXPECT_FALSE (PresetFileFormat::hasOnlyOlderEntry (json::parse (R"({"0047": {}, "LF3X": 1})")));
    EXPECT_FALSE (PresetFileFormat::hasOnlyOlderEntry (json::parse (R"([{"0047": {}}])")));
}
