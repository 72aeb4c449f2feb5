#include "product/ProductIdentity.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MULTIPLE_MASTERS_H

#include <map>
#include <string>
#include <utility>

// Runs against the fonts the install script put into $TARNWICK_SUPPORT_DIR,
// found through the same paths the font code opens.

namespace
{
using AxisRanges = std::map<FT_ULong, std::pair<double, double>>;

/** The variation axes of face 0 of a font file, by tag: (minimum, maximum). */
AxisRanges axesOfFile (const std::string& path, std::string& familyName)
{
    AxisRanges axes;
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return axes;
    FT_Face face = nullptr;
    if (FT_New_Face (library, path.c_str(), 0, &face) == 0)
    {
        familyName = face->family_name != nullptr ? face->family_name : "";
        FT_MM_Var* variations = nullptr;
        if (FT_HAS_MULTIPLE_MASTERS (face) && FT_Get_MM_Var (face, &variations) == 0)
        {
            for (FT_UInt i = 0; i < variations->num_axis; ++i)
                axes[variations->axis[i].tag] = { variations->axis[i].minimum / 65536.0, variations->axis[i].maximum / 65536.0 };
            FT_Done_MM_Var (library, variations);
        }
        // The text faces draw Latin text: the face must outline it.
        if (FT_Load_Char (face, 'A', FT_LOAD_NO_SCALE) != 0 || face->glyph->outline.n_points == 0)
            axes.clear();
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return axes;
}
} // namespace

TEST (InstalledTextFont, TextFontHasTheWeightWidthAndSlantTheFaceTableAsksFor)
{
    ASSERT_NE (std::getenv ("TARNWICK_SUPPORT_DIR"), nullptr);
    std::string family;
    const auto axes = axesOfFile (textFontPath(), family);
    ASSERT_FALSE (axes.empty()) << textFontPath() << " did not load as a variable font";

    const auto wght = FT_MAKE_TAG ('w', 'g', 'h', 't');
    const auto wdth = FT_MAKE_TAG ('w', 'd', 't', 'h');
    const auto slnt = FT_MAKE_TAG ('s', 'l', 'n', 't');
    ASSERT_TRUE (axes.count (wght) && axes.count (wdth) && axes.count (slnt));

    // The faces' coordinates: weights 500 to 800, widths 50 to 100, slants -10 and 0.
    EXPECT_LE (axes.at (wght).first, 500.0);
    EXPECT_GE (axes.at (wght).second, 800.0);
    EXPECT_LE (axes.at (wdth).first, 50.0);
    EXPECT_GE (axes.at (wdth).second, 100.0);
    EXPECT_LE (axes.at (slnt).first, -10.0);
    EXPECT_GE (axes.at (slnt).second, 0.0);
}

TEST (InstalledTextFont, VariableTextStyleFontLoads)
{
    std::string family;
    const auto axes = axesOfFile (textVariableFontPath(), family);
    EXPECT_FALSE (axes.empty()) << textVariableFontPath();
    EXPECT_FALSE (family.empty());
}
