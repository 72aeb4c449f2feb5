#include "tools/style-sheet/StyleSheet.h"

#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

namespace
{
// Every font id draws its sample line: the ink lies inside the line's box,
// starts at the box's left edge (left aligned) and is about as tall as the
// face's capitals. The sheet is the one lumenfold-style-sheet writes.
TEST (StyleSheetTest, EveryFontIdDrawsItsSampleLineInsideItsBox)
{
    ink_test::InkRaster raster (style_sheet::sheetWidth, style_sheet::sheetHeight);
    const auto lines = style_sheet::drawStyleSheet (*raster.canvas);
    ASSERT_EQ (lines.size(), 14u);

    std::vector<int> inkWidths;
    for (const auto& line : lines)
    {
        const auto& box = line.box;
        // The row rule along the box's bottom edge stays out of the measured area.
        const auto ink = raster.inkIn (static_cast<int> (box.fLeft) - 20, static_cast<int> (box.fTop),
                                       static_cast<int> (box.fRight) + 10, static_cast<int> (box.fBottom) - 1);
        ASSERT_FALSE (ink.empty) << "font id " << line.fontId;
        EXPECT_GE (ink.left, box.fLeft) << "font id " << line.fontId;
        EXPECT_LT (ink.left, box.fLeft + 12.0f) << "font id " << line.fontId;
        EXPECT_LE (ink.right, box.fRight) << "font id " << line.fontId;
        EXPECT_GE (ink.top, box.fTop) << "font id " << line.fontId;
        EXPECT_GE (ink.bottom - ink.top, 12) << "font id " << line.fontId;
        EXPECT_GT (ink.right - ink.left, 100) << "font id " << line.fontId;
        inkWidths.push_back (ink.right - ink.left);

        // Captions are drawn left of the samples.
        EXPECT_FALSE (raster.inkIn (16, static_cast<int> (box.fTop), static_cast<int> (box.fLeft) - 8,
                                    static_cast<int> (box.fBottom) - 1)
                          .empty)
            << "caption of font id " << line.fontId;
    }

    // Ids 4 and 5 draw the same text in one typeface: the narrow figures of
    // id 5 make its line shorter.
    EXPECT_LT (inkWidths[5], inkWidths[4]);
}
} // namespace
