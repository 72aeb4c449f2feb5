/*
 * Shapes a line of text into a Skia text blob and draws it, with an optional outline beneath the
 * fill. shapeTextBlob fills an NXFTextRun whose bounds span the advance horizontally and the cap
 * height above the baseline vertically. drawShapedTextLine uses those bounds to align the blob in
 * a box, while drawTextLine shapes and draws in one call. A run that could not be shaped has no
 * blob and zero-size bounds, and draws nothing.
 */
#include "ui/render/NXFShapedText.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkShaper.h"
#include "ui/render/NXFSkTextBlobBuilderRunHandler.h"

#include <cstdio>
#include <cstring>

namespace juce
{
namespace
{
constexpr std::int32_t stylisticSetFontId = 5;

void report (const char* message)
{
    std::fputs (message, stdout);
    std::fputs ("\n", stdout);
    std::fflush (stdout);
}

void drawBlob (const NXFTextRun& run, SkCanvas* canvas, SkScalar x, SkScalar y)
{
    if (run.blob == nullptr || canvas == nullptr)
        return;

    // The stroke is centred on the glyph edge and drawn first, so the fill covers its inner half:
    // an opaque fill over an outline of width 4 leaves about 2 visible outside the letters.
    if (run.style.outlineWidth > 0)
    {
        SkPaint outline;
        outline.setAntiAlias (true);
        outline.setStyle (SkPaint::kStroke_Style);
        outline.setStrokeWidth (static_cast<SkScalar> (run.style.outlineWidth));
        outline.setColor (run.style.outlineColour);
        canvas->drawTextBlob (run.blob, x, y, outline);
    }

    SkPaint fill;
    fill.setAntiAlias (true);
    fill.setColor (run.style.colour);
    canvas->drawTextBlob (run.blob, x, y, fill);
}
} // namespace

// The last two numbers of a feature are the range of UTF-8 bytes it applies to, so tabular figures
// cover bytes 0 to 99 and kerning bytes 0 to 999.
std::vector<SkShaper::Feature> shapingFeatures (std::int32_t fontId)
{
    if (fontId == stylisticSetFontId)
        return { { SkSetFourByteTag ('s', 's', '0', '1'), 1, 0, 100 } };
    return { { SkSetFourByteTag ('t', 'n', 'u', 'm'), 1, 0, 100 }, { SkSetFourByteTag ('k', 'e', 'r', 'n'), 1, 0, 1000 } };
}

void shapeTextBlob (NXFTextRun& run, const std::string& text, const NXFTextStyle& style, SkPoint origin)
{
    run.text = text;
    run.style = style;
    run.font = style.font;
    run.blob = nullptr;
    // Empty bounds at the origin are set before shaping, so an early return still leaves a run
    // that can be measured and drawn as nothing.
    run.bounds = SkRect::MakeLTRB (origin.fX, origin.fY, origin.fX, origin.fY);

    SkShaper::PurgeCaches();
    const auto shaper = SkShaper::Make();

    // The iterators and the handler work on these bytes, so they point into the run's own copy,
    // which must not change until shaping is done.
    const char* utf8 = run.text.c_str();
    const auto bytes = run.text.size();
    auto bidi = SkShaper::MakeBiDiRunIterator (utf8, bytes, 0xFE);
    if (bidi == nullptr)
        report ("no bidi");
    auto language = SkShaper::MakeStdLanguageRunIterator (utf8, bytes);
    if (language == nullptr)
        report ("no lang");
    auto script = SkShaper::MakeScriptRunIterator (utf8, bytes, SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    if (script == nullptr)
        report ("no script");
    auto font = SkShaper::MakeFontMgrRunIterator (utf8, bytes, run.font, SkFontMgr::RefDefault(), "Times",
                                                  SkFontStyle (SkFontStyle::kBold_Weight, SkFontStyle::kNormal_Width,
                                                               SkFontStyle::kUpright_Slant),
                                                  language.get());
    if (font == nullptr)
        report ("no font");

    // The shaper needs all four iterators: without one the run stays unshaped.
    if (shaper == nullptr || bidi == nullptr || language == nullptr || script == nullptr || font == nullptr)
        return;

    const auto features = shapingFeatures (style.fontId);
    NXFSkTextBlobBuilderRunHandler handler (utf8, bytes);
    shaper->shape (utf8, bytes, *font, *bidi, *script, *language, features.data(), features.size(), 5000.0f, &handler);

    run.blob = handler.makeBlob();
    // The height is the cap height alone, so centring goes by the capitals and ignores descenders.
    // From origin (0, 0), a cap height of 14 and an advance of 80 give the bounds (0, -14, 80, 0).
    run.bounds = SkRect::MakeLTRB (origin.fX, origin.fY - handler.largestCapHeight(), origin.fX + handler.endPoint().fX, origin.fY);
}

SkRect drawShapedTextLine (const NXFTextRun& run, SkCanvas* canvas, SkPoint position, SkPoint boxMin, SkPoint boxMax)
{
    const auto l = run.bounds.fLeft, t = run.bounds.fTop, r = run.bounds.fRight, b = run.bounds.fBottom;
    auto x = position.fX, y = position.fY;

    // Without a box of positive width and height, position is a plain offset and the alignment is
    // ignored.
    if (boxMax.fX > boxMin.fX && boxMax.fY > boxMin.fY)
    {
        // For a box from 100 to 300 and bounds from 0 to 80, x grows by 100 at the left, by 220 at
        // the right and by 160 when centred. Subtracting l cancels the origin the run was shaped
        // at.
        const auto boxWidth = boxMax.fX - boxMin.fX;
        if (run.style.alignment == 0)
            x += boxMin.fX - l;
        else if (run.style.alignment == 2)
            x += (boxMin.fX - l) + boxWidth - (r - l);
        else
            x += boxWidth * 0.5f + (boxMin.fX - l) - (r - l) * 0.5f;
        // For a box from 0 to 40 and bounds from -14 to 0, y grows by 27, which puts the capitals
        // between 13 and 27, centred on 20.
        y += (boxMax.fY - boxMin.fY) * 0.5f + (boxMin.fY - t) - (b - t) * 0.5f;
    }

    drawBlob (run, canvas, x + l, y + b);
    return SkRect::MakeLTRB (x + l, y + t, x + r, y + b);
}

void drawTextLine (SkCanvas* canvas, const char* text, const NXFTextStyle& style, int verticalAlignment, float left, float top,
                   float right, float bottom)
{
    // Building a std::string from a null pointer is undefined, so null has to be caught before
    // shaping.
    if (text == nullptr)
        return;

    NXFTextRun run;
    shapeTextBlob (run, text, style, { 0.0f, 0.0f });
    const auto advance = run.bounds.width();
    const auto capHeight = run.bounds.height();

    float x = left + (right - left - advance) / 2.0f;
    if (style.alignment == 0)
        x = left;
    else if (style.alignment == 2)
        x = right - advance;

    // This y is the baseline: alignment 2 puts it on the bottom edge, with descenders below, and
    // every other value centres the capitals, 0 included. With top 10, bottom 50 and a cap height
    // of 14 it is 37.
    const float y = verticalAlignment == 2 ? bottom : top + (bottom - top) / 2.0f + capHeight / 2.0f;

    // Bounds from the origin (0, 0) end on the baseline at x 0, so the empty
    // box draws the blob exactly at (x, y).
    drawShapedTextLine (run, canvas, { x, y }, {}, {});
}
} // namespace juce
