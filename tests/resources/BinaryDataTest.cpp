/*
 * Checks the resources embedded in the program against a local table of their names, original
 * filenames, data pointers and sizes. The tests compare that table with the generated lists, with
 * the built files on disk and with the look-up by name, for hits as well as misses. A separately
 * written copy of the name hash builds colliding names for the look-up to refuse. The last tests
 * read the content itself: the leading signature bytes, then the drawing description, unzipped in
 * memory and parsed as JSON.
 */
#include "resources/BinaryData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct Resource
{
    const char* name;
    const char* originalFilename;
    const char* symbol;
    int size;
};

// The order matters: the first test compares entry i here with entry i of the generated lists.
const Resource resources[] = {
    { "NXDrawing_json_gz", "NXDrawing.json.gz", BinaryData::NXDrawing_json_gz, BinaryData::NXDrawing_json_gzSize },
    { "TwkNumbersCompressed_ttf", "TwkNumbersCompressed.ttf", BinaryData::TwkNumbersCompressed_ttf, BinaryData::TwkNumbersCompressed_ttfSize },
    { "PluginSymbols_otf", "PluginSymbols.otf", BinaryData::PluginSymbols_otf, BinaryData::PluginSymbols_otfSize },
    { "CustomEmbedFont_ttf", "CustomEmbedFont.ttf", BinaryData::CustomEmbedFont_ttf, BinaryData::CustomEmbedFont_ttfSize },
};

/** The look-up's hash, written out independently: h = 31 h + c over the
    name's bytes taken as signed, wrapping in 32 bits. */
int32_t nameHash (const std::string& name)
{
    // Unsigned arithmetic makes the wrap well defined, where overflow in a signed int would be
    // undefined. For "ab" the steps give 97, then 31 * 97 + 98 = 3105.
    uint32_t h = 0;
    for (char c : name)
        h = 31u * h + static_cast<uint32_t> (static_cast<int32_t> (static_cast<signed char> (c)));
    return static_cast<int32_t> (h);
}

// A file that can't be opened gives an empty vector, not an error, so the caller has to check for
// that.
std::vector<char> readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

std::string gunzip (const char* bytes, int size)
{
    z_stream stream {};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    EXPECT_EQ (inflateInit2 (&stream, 16 + MAX_WBITS), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*> (const_cast<char*> (bytes));
    stream.avail_in = static_cast<uInt> (size);
    std::string out;
    char buffer[16384];
    int result = Z_OK;
    // Z_OK means there is more to do. The end of the stream leaves the loop, and so does any
    // error, including input that stops short.
    while (result == Z_OK)
    {
        stream.next_out = reinterpret_cast<Bytef*> (buffer);
        stream.avail_out = sizeof (buffer);
        result = inflate (&stream, Z_NO_FLUSH);
        // avail_out is the space left over, so the difference is what this round wrote: 20000
        // bytes of text arrive as 16384 and then 3616.
        out.append (buffer, sizeof (buffer) - stream.avail_out);
    }
    EXPECT_EQ (result, Z_STREAM_END);
    inflateEnd (&stream);
    return out;
}
} // namespace

TEST (BinaryData, ListsTheFourResourcesInOrderWithTheirOriginalFilenames)
{
    ASSERT_EQ (BinaryData::namedResourceListSize, 4);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (resources[i].name);
        EXPECT_STREQ (BinaryData::namedResourceList[i], resources[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], resources[i].originalFilename);

        // The resource name is the file name with every dot made an underscore.
        std::string derived = resources[i].originalFilename;
        for (auto& c : derived)
            if (c == '.')
                c = '_';
        EXPECT_EQ (derived, resources[i].name);
    }
}

TEST (BinaryData, EmbedsTheBuiltFilesByteForByte)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.name);
        const auto file = readFile (std::string (LUMENFOLD_RESOURCE_FILES_DIR) + "/" + resource.originalFilename);
        ASSERT_FALSE (file.empty());
        // Must stop the test on a mismatch, because the comparison below reads file.size() bytes
        // from the embedded data.
        ASSERT_EQ (resource.size, static_cast<int> (file.size()));
        EXPECT_EQ (std::memcmp (resource.symbol, file.data(), file.size()), 0);
    }
}

TEST (BinaryData, NamedLookUpFindsEachResourceByItsName)
{
    for (const auto& resource : resources)
    {
        SCOPED_TRACE (resource.name);
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (resource.name, size), resource.symbol);
        EXPECT_EQ (size, resource.size);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (resource.name), resource.originalFilename);
    }
}

TEST (BinaryData, NamedLookUpGivesNullAndZeroForAnythingElse)
{
    const char* const misses[] = { nullptr, "", "PluginSymbols.otf", "NXDrawing", "pluginsymbols_otf", "PluginSymbols_otf ",
                                   "NXDrawing_json_gzX" };
    for (const char* name : misses)
    {
        SCOPED_TRACE (name != nullptr ? name : "(null)");
        // A starting value no miss should leave behind, which proves that the look-up itself
        // writes the zero.
        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (name), nullptr);
    }
}

TEST (BinaryData, NameHashRuleMatchesTheKnownValues)
{
    EXPECT_EQ (nameHash ("PluginSymbols_otf"), -1022836374);
    EXPECT_EQ (nameHash ("CustomEmbedFont_ttf"), 857560030);

    // The four names keep distinct hashes, so the hash alone narrows a
    // look-up to one candidate.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE (nameHash (resources[i].name), nameHash (resources[j].name));
}

TEST (BinaryData, AnotherNameWithTheSameHashFindsNothing)
{
    for (const auto& resource : resources)
    {
        // Raising one byte by one and lowering the next by 31 keeps 31 h + c.
        std::string twin = resource.name;
        // For "PluginSymbols_otf", P (80) becomes Q (81) and l (108) becomes M (77): 31 * 80 + 108
        // and 31 * 81 + 77 are both 2588. Only comparing the full name can then tell the two
        // apart.
        twin[0] = static_cast<char> (twin[0] + 1);
        twin[1] = static_cast<char> (twin[1] - 31);
        SCOPED_TRACE (twin);
        ASSERT_EQ (nameHash (twin), nameHash (resource.name));

        int size = 12345;
        EXPECT_EQ (BinaryData::getNamedResource (twin.c_str(), size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (BinaryData, ResourcesBeginWithTheirFormatSignatures)
{
    // Read as unsigned, since 0x8b would be negative in a signed char and never equal the
    // constant.
    const auto* drawing = reinterpret_cast<const unsigned char*> (BinaryData::NXDrawing_json_gz);
    EXPECT_EQ (drawing[0], 0x1f);
    EXPECT_EQ (drawing[1], 0x8b);
    EXPECT_EQ (drawing[2], 8);
    EXPECT_NE (drawing[3] & 0x08, 0) << "the gzip header carries the original file name";
    // The fixed part of a gzip header takes 10 bytes; the zero-terminated name follows when no
    // extra field comes first.
    EXPECT_STREQ (reinterpret_cast<const char*> (drawing + 10), "NXDrawing.json");

    EXPECT_EQ (std::memcmp (BinaryData::PluginSymbols_otf, "OTTO", 4), 0);
    const char trueType[] = { 0, 1, 0, 0 };
    EXPECT_EQ (std::memcmp (BinaryData::TwkNumbersCompressed_ttf, trueType, 4), 0);
    EXPECT_EQ (std::memcmp (BinaryData::CustomEmbedFont_ttf, trueType, 4), 0);
}

TEST (BinaryData, DrawingDescriptionInflatesToADocumentWithEveryTopLevelKey)
{
    const auto text = gunzip (BinaryData::NXDrawing_json_gz, BinaryData::NXDrawing_json_gzSize);
    const auto document = nlohmann::json::parse (text);
    ASSERT_TRUE (document.is_object());
    for (const char* key : { "bg", "bg-adv", "clump-labels", "clump-labels-adv", "param-labels", "param-bgs",
                             "param-string-translations", "hud-controls", "flags", "md5" })
        EXPECT_TRUE (document.contains (key)) << key;
    // Together with the ten keys found above, this count rules out any further key.
    EXPECT_EQ (document.size(), 10u);
    EXPECT_TRUE (document["bg"].is_array());
    EXPECT_TRUE (document["md5"].is_string());
}
