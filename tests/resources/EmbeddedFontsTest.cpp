/*
 * Opens three fonts embedded in the binary with FreeType, straight from memory, and checks what
 * they contain: tables, names, drawable glyphs and variation axes. Each test builds its own
 * EmbeddedFace and asserts that its face is not null before using the helpers, which pass the face
 * on unchecked. The helpers turn FreeType's error codes into an empty string, a zero length or
 * false, so a failed lookup shows up as a failed expectation. The lists of code points come from
 * range and go through drawsCodePoint one by one.
 */
#include "resources/BinaryData.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_TRUETYPE_IDS_H

#include <string>
#include <vector>

namespace
{
/** One FreeType library and one face over embedded bytes, released together. */
class EmbeddedFace
{
public:
    // FreeType reads the memory in place and does not copy it, so the bytes must outlive this
    // object. If either step fails, face stays null, which is how a test learns of the failure.
    EmbeddedFace (const char* bytes, int size)
    {
        if (FT_Init_FreeType (&library) == 0)
            FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (bytes), size, 0, &face);
    }

    ~EmbeddedFace()
    {
        // The face goes first: FT_Done_FreeType also destroys the faces its library still holds,
        // so releasing a face after it would touch freed memory.
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    EmbeddedFace (const EmbeddedFace&) = delete;
    EmbeddedFace& operator= (const EmbeddedFace&) = delete;

    /** The first name-table entry with this name id, read as ASCII. */
    std::string name (FT_UShort nameId) const
    {
        for (FT_UInt i = 0, n = FT_Get_Sfnt_Name_Count (face); i < n; ++i)
        {
            FT_SfntName entry;
            // Entries that cannot be read are skipped like those with another id, so one bad entry
            // does not end the search.
            if (FT_Get_Sfnt_Name (face, i, &entry) != 0 || entry.name_id != nameId)
                continue;
            std::string text;
            // Microsoft and Apple Unicode entries hold big-endian two-byte characters, so the loop
            // starts at byte 1 and steps by 2 to keep the low bytes: 00 54 00 77 gives "Tw". Other
            // platforms are read byte by byte. The string has no terminating zero, so string_len
            // is the bound.
            const bool wide = entry.platform_id == TT_PLATFORM_MICROSOFT || entry.platform_id == TT_PLATFORM_APPLE_UNICODE;
            for (FT_UInt b = wide ? 1 : 0; b < entry.string_len; b += wide ? 2 : 1)
                text += static_cast<char> (entry.string[b]);
            return text;
        }
        return {};
    }

    // With a null buffer and a length of 0, FreeType only reports the table's size. A missing
    // table is an error and gives 0, so 0 stands for "not there".
    FT_ULong tableLength (FT_ULong tag) const
    {
        FT_ULong length = 0;
        return FT_Load_Sfnt_Table (face, tag, 0, nullptr, &length) == 0 ? length : 0;
    }

    /** True when the code point maps to a glyph with an outline of its own. */
    bool drawsCodePoint (FT_ULong codePoint) const
    {
        // Index 0 is the font's missing-glyph entry, so it counts as not drawn. FT_LOAD_NO_SCALE
        // loads in font units, which is why no character size has to be set first.
        const auto index = FT_Get_Char_Index (face, codePoint);
        if (index == 0 || FT_Load_Glyph (face, index, FT_LOAD_NO_SCALE) != 0)
            return false;
        // An outline needs at least three points to enclose an area. A space has an advance but no
        // points, so it fails here.
        return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 2
               && face->glyph->advance.x > 0;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Both ends are included: '0' to '9' gives ten code points. A first above last gives an empty
// list.
std::vector<FT_ULong> range (FT_ULong first, FT_ULong last)
{
    std::vector<FT_ULong> codePoints;
    for (auto c = first; c <= last; ++c)
        codePoints.push_back (c);
    return codePoints;
}
} // namespace

TEST (EmbeddedFonts, NumbersFaceIsTrueTypeWithItsNamesAndSubstitutions)
{
    EmbeddedFace numbers (BinaryData::TwkNumbersCompressed_ttf, BinaryData::TwkNumbersCompressed_ttfSize);
    ASSERT_NE (numbers.face, nullptr);
    EXPECT_TRUE (FT_IS_SFNT (numbers.face));
    // FT_IS_SFNT also holds for fonts with CFF outlines; a glyf table with content is what shows
    // TrueType outlines.
    EXPECT_GT (numbers.tableLength (TTAG_glyf), 0u);
    EXPECT_GT (numbers.tableLength (TTAG_GSUB), 0u);
    EXPECT_EQ (numbers.name (TT_NAME_ID_FONT_FAMILY), "Twk Symbols");
    EXPECT_EQ (numbers.name (TT_NAME_ID_TYPOGRAPHIC_FAMILY), "Twk Numbers");
    EXPECT_EQ (numbers.name (TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY), "Compressed Regular");
    EXPECT_STREQ (FT_Get_Postscript_Name (numbers.face), "TwkNumbersCompressed");
}

TEST (EmbeddedFonts, NumbersFaceDrawsEveryGlyphThePaintersAskFor)
{
    std::vector<FT_ULong> wanted = range ('0', '9');
    for (FT_ULong c : { '+', '-', '.', ',', '%', ':', '/', '#', '|' })
        wanted.push_back (c);
    for (FT_ULong c : range ('A', 'Z'))
        wanted.push_back (c);
    for (FT_ULong c : range ('a', 'z'))
        wanted.push_back (c);
    // Minus sign, infinity, sharp and flat, check mark.
    for (FT_ULong c : { 0x2212u, 0x221Eu, 0x266Fu, 0x266Du, 0x2714u })
        wanted.push_back (c);
    // Unit symbols in their three sets (U+E807 is not used), BPM and "x".
    for (FT_ULong base : { 0xE800u, 0xEB00u, 0xEC00u })
        for (FT_ULong c : range (base, base + 6))
            wanted.push_back (c);
    for (FT_ULong c : { 0xE808u, 0xE809u })
        wanted.push_back (c);
    // Toolbar, menu, dialog and preset-browser glyphs.
    for (FT_ULong c : { 0xE104u, 0xE110u, 0xE111u, 0xE113u, 0xE114u, 0xE118u, 0xE11Bu, 0xE11Cu, 0xE11Du, 0xE11Eu,
                        0xE11Fu, 0xE120u, 0xE1A4u, 0xE207u, 0xE208u, 0xE238u, 0xE23Au, 0xE23Bu, 0xE80Au, 0xE80Bu,
                        0xE80Cu, 0xE80Du, 0xE906u, 0xE907u })
        wanted.push_back (c);

    EmbeddedFace numbers (BinaryData::TwkNumbersCompressed_ttf, BinaryData::TwkNumbersCompressed_ttfSize);
    ASSERT_NE (numbers.face, nullptr);
    for (auto c : wanted)
        EXPECT_TRUE (numbers.drawsCodePoint (c)) << "U+" << std::hex << std::uppercase << c;

    // The space has no outline and would fail drawsCodePoint, so only its mapping is checked.
    EXPECT_NE (FT_Get_Char_Index (numbers.face, ' '), 0u);
    // The first unit range ends at 0xE800 + 6 = 0xE806 and the list resumes at 0xE808; the gap
    // between them must stay unmapped.
    EXPECT_EQ (FT_Get_Char_Index (numbers.face, 0xE807), 0u);
}

TEST (EmbeddedFonts, SymbolsFaceHasCffOutlinesAndItsNames)
{
    EmbeddedFace symbols (BinaryData::PluginSymbols_otf, BinaryData::PluginSymbols_otfSize);
    ASSERT_NE (symbols.face, nullptr);
    EXPECT_GT (symbols.tableLength (TTAG_CFF), 0u);
    EXPECT_EQ (symbols.tableLength (TTAG_glyf), 0u);
    EXPECT_STREQ (symbols.face->family_name, "Lumenfold Symbols");
    EXPECT_STREQ (FT_Get_Postscript_Name (symbols.face), "LumenfoldSymbols-Regular");
    for (FT_ULong c : range (0xE000, 0xE005))
        EXPECT_TRUE (symbols.drawsCodePoint (c)) << "U+" << std::hex << std::uppercase << c;
    // The task buttons' glyphs sit under plain letters.
    for (FT_ULong c : { 'A', 'D', 'G' })
        EXPECT_TRUE (symbols.drawsCodePoint (c)) << char (c);
}

TEST (EmbeddedFonts, CustomFaceVariesInWidthAndWeightWithSixNamedInstances)
{
    EmbeddedFace custom (BinaryData::CustomEmbedFont_ttf, BinaryData::CustomEmbedFont_ttfSize);
    ASSERT_NE (custom.face, nullptr);
    EXPECT_STREQ (custom.face->family_name, "MutatorMathTest");
    ASSERT_TRUE (FT_HAS_MULTIPLE_MASTERS (custom.face));

    FT_MM_Var* variations = nullptr;
    ASSERT_EQ (FT_Get_MM_Var (custom.face, &variations), 0);
    // Fatal on a mismatch, because the loop below indexes two axes.
    ASSERT_EQ (variations->num_axis, 2u);
    // The order matters as well as the tags: advanceAt passes its coordinates in this same axis
    // order.
    const FT_ULong tags[] = { FT_MAKE_TAG ('w', 'd', 't', 'h'), FT_MAKE_TAG ('w', 'g', 'h', 't') };
    for (FT_UInt i = 0; i < 2; ++i)
    {
        EXPECT_EQ (variations->axis[i].tag, tags[i]);
        EXPECT_EQ (variations->axis[i].minimum, 0);
        EXPECT_EQ (variations->axis[i].def, 0);
        // Axis values are 16.16 fixed point, so 1000 << 16 means 1000.0.
        EXPECT_EQ (variations->axis[i].maximum, 1000 << 16);
    }
    EXPECT_EQ (variations->num_namedstyles, 6u);
    FT_Done_MM_Var (custom.library, variations);

    // A heavier, wider instance really draws a wider "H".
    const auto hIndex = FT_Get_Char_Index (custom.face, 'H');
    ASSERT_NE (hIndex, 0u);
    // Moves the shared face to another instance, and the face stays there afterwards. The glyph
    // must be loaded after the coordinates are set, or its advance would belong to the previous
    // instance.
    auto advanceAt = [&] (FT_Fixed width, FT_Fixed weight)
    {
        FT_Fixed coordinates[] = { width, weight };
        EXPECT_EQ (FT_Set_Var_Design_Coordinates (custom.face, 2, coordinates), 0);
        EXPECT_EQ (FT_Load_Glyph (custom.face, hIndex, FT_LOAD_NO_SCALE), 0);
        return custom.face->glyph->metrics.horiAdvance;
    };
    // C++ does not fix which argument is evaluated first. The comparison holds either way, since
    // each call sets its own coordinates before loading.
    EXPECT_GT (advanceAt (1000 << 16, 1000 << 16), advanceAt (0, 0));
    for (FT_ULong c : range ('A', 'Z'))
        EXPECT_TRUE (custom.drawsCodePoint (c)) << static_cast<char> (c);
}
