// Text on the canvas: glyph outlines drawn as one path, so that overlapping
// glyphs are covered once and a stroke outlines the text as a whole.

#include "SkCanvas.h"
#include "SkPaint.h"
#include "SkTextBlob.h"

void SkCanvas::drawTextBlob (const SkTextBlob* blob, SkScalar x, SkScalar y, const SkPaint& paint)
{
    if (blob == nullptr || blob->runs().empty())
        return;
    SkPath outlines;
    blob->appendOutlines (outlines, x, y);
    if (outlines.isEmpty())
        return;
    SkPaint textPaint (paint);
    textPaint.setAntiAlias (blob->runs().front().font.getEdging() != SkFont::Edging::kAlias);
    drawPath (outlines, textPaint);
}

void SkCanvas::drawSimpleText (const void* text, std::size_t byteLength, SkTextEncoding encoding, SkScalar x, SkScalar y,
                               const SkFont& font, const SkPaint& paint)
{
    drawTextBlob (SkTextBlob::MakeFromText (text, byteLength, font, encoding), x, y, paint);
}
