// Text on the canvas: glyph outlines drawn as one path, so that overlapping
// glyphs are covered once and a stroke outlines the text as a whole.

#include "SkCanvas.h"
#include "SkPaint.h"
#include "PathGeometry.h"
#include "SkTextBlob.h"
#include "TextDrawProbe.h"

#include <algorithm>
#include <atomic>

namespace
{
std::atomic<TextDrawProbe*> textDrawProbe { nullptr };

/** The bounds of the outlines' ink: the curves followed to within a
    hundredth of a unit, not their control points. */
SkRect inkBounds (const SkPath& outlines)
{
    SkRect ink = SkRect::MakeEmpty();
    bool first = true;
    for (const auto& contour : skia_geometry::flatten (outlines, 0.01f))
        for (const SkPoint& p : contour.points)
        {
            ink = first ? SkRect::MakeLTRB (p.fX, p.fY, p.fX, p.fY)
                        : SkRect::MakeLTRB (std::min (ink.fLeft, p.fX), std::min (ink.fTop, p.fY), std::max (ink.fRight, p.fX),
                                            std::max (ink.fBottom, p.fY));
            first = false;
        }
    return ink;
}
} // namespace

void TextDrawProbe::install (TextDrawProbe* probe) noexcept
{
    textDrawProbe.store (probe);
}

TextDrawProbe* TextDrawProbe::installed() noexcept
{
    return textDrawProbe.load();
}

void SkCanvas::drawTextBlob (const SkTextBlob* blob, SkScalar x, SkScalar y, const SkPaint& paint)
{
    if (blob == nullptr || blob->runs().empty())
        return;
    SkPath outlines;
    blob->appendOutlines (outlines, x, y);
    if (outlines.isEmpty())
        return;
    if (auto* probe = textDrawProbe.load())
        probe->textDrawn ({ blob, inkBounds (outlines), getTotalMatrix(), getDeviceClipBounds() });
    SkPaint textPaint (paint);
    textPaint.setAntiAlias (blob->runs().front().font.getEdging() != SkFont::Edging::kAlias);
    drawPath (outlines, textPaint);
}

void SkCanvas::drawSimpleText (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkScalar x, SkScalar y,
                               const SkFont& font, const SkPaint& paint)
{
    drawTextBlob (SkTextBlob::MakeFromText (text, byteLength, font, encoding), x, y, paint);
}
