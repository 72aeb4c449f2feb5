/*
 * Lays out one row per font id and draws each as a thin rule, a grey caption and the sample text.
 * sampleLines works out the text and box of every row; drawStyleSheet draws from those records and
 * returns them, so a caller can measure the very boxes that were used. The id serves as row
 * number, table index and font choice at once, so these have to stay in step.
 */
#include "tools/style-sheet/StyleSheet.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "ui/render/NXFFonts.h"
#include "ui/render/NXFShapedText.h"

namespace style_sheet
{
namespace
{
constexpr float sampleLeft = 250.0f;
constexpr float sampleRight = sheetWidth - 16.0f;
constexpr float sampleSize = 24.0f;

// Indexed by font id, so the order matters and the table needs an entry for every id below
// juce::numFontIds.
const char* const sampleTexts[] = {
    "Mid gain +3.5 dB, width 120 %",                   // 0 regular
    "Side tilt towards the highs",                      // 1 italic
    "Mono Below 180 Hz",                                // 2 bold
    "\xEE\xA4\x87 \xEE\x84\x93 \xEE\x84\x94 \xEE\x84\x90 \xEE\x84\x91 \xEE\x84\x9E", // 3 symbols
    "-12.5 DB  440 HZ  0:58",                           // 4 numbers
    "-12.5 DB  440 HZ  0:58",                           // 5 numbers, narrow figures
    "\xEE\x80\x80 \xEE\x80\x81 \xEE\x80\x82 \xEE\x80\x83 \xEE\x80\x84 \xEE\x80\x85", // 6 plug-in symbols
    "OUTPUT GAIN  -6.0 dB",                             // 7 bold narrow
    "0123456789 +100%",                                 // 8 bold numbers
    "Shuffler A, Shuffler B",                           // 9 narrowest
    "20  200  2000  20000",                             // 10 table numbers
    "1.25  -0.75  33",                                  // 11 swiss numbers
    "WIDE +50% 0.5",                                    // 12 custom embedded
    "Variable text style",                              // 13 second installed file
};
} // namespace

std::vector<SampleLine> sampleLines()
{
    std::vector<SampleLine> lines;
    for (std::int32_t id = 0; id < juce::numFontIds; ++id)
    {
        // Row 13 starts at 8 + 13 * 46 = 606 and ends at 652, which leaves 8 pixels free in a
        // sheet 660 high.
        const float top = 8.0f + static_cast<float> (id) * rowHeight;
        lines.push_back ({ id, sampleTexts[id], SkRect::MakeLTRB (sampleLeft, top, sampleRight, top + rowHeight) });
    }
    return lines;
}

std::vector<SampleLine> drawStyleSheet (SkCanvas& canvas)
{
    canvas.clear (background);
    const auto lines = sampleLines();

    SkPaint rule;
    rule.setColor (0xFFE4E4E4u);
    const juce::NXFTextStyle caption (0, 0xFF707070u, 0, 0xFF111111u, 0, 13.0f);
    for (const auto& line : lines)
    {
        const auto& box = line.box;
        // The rule takes the lowest pixel of the box and is drawn before the texts, so a deep
        // descender lies over it.
        canvas.drawRect (SkRect::MakeLTRB (16.0f, box.fBottom - 1.0f, sampleRight, box.fBottom), rule);
        const std::string label = std::to_string (line.fontId) + "  " + juce::fontFamilyName (line.fontId);
        // Captions use font 0 whatever the row shows, and their box ends at 242, 8 pixels short of
        // the sample.
        juce::drawTextLine (&canvas, label.c_str(), caption, 1, 16.0f, box.fTop, sampleLeft - 8.0f, box.fBottom);

        const juce::NXFTextStyle style (line.fontId, 0xFF1D2B45u, 0, 0xFF111111u, 0, sampleSize);
        juce::drawTextLine (&canvas, line.text.c_str(), style, 1, box.fLeft, box.fTop, box.fRight, box.fBottom);
    }
    return lines;
}
} // namespace style_sheet
