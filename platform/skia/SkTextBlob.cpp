/*
 * Builds blobs of positioned glyphs and turns them back into outlines. The builder stores runs
 * whose arrays the caller fills through raw pointers; make() then moves them into a blob, which
 * works out its bounds once, in its constructor. The filling must therefore be over before make()
 * is called.
 */
#include "SkTextBlob.h"

#include "SkPath.h"
#include "TypefaceInternals.h"

#include <algorithm>

SkTextBlob::SkTextBlob (std::vector<Run> runs) : runList (std::move (runs))
{
    bool first = true;
    for (const auto& run : runList)
    {
        SkFontMetrics m;
        run.font.getMetrics (&m);
        for (const auto& p : run.positions)
        {
            const SkRect glyph = SkRect::MakeLTRB (p.fX + m.fXMin, p.fY + m.fTop, p.fX + m.fXMax, p.fY + m.fBottom);
            // The first glyph replaces the box instead of joining it, since a union with the
            // initial box could take in an area that holds no glyph.
            box = first ? glyph : SkRect::MakeLTRB (std::min (box.fLeft, glyph.fLeft), std::min (box.fTop, glyph.fTop),
                                                    std::max (box.fRight, glyph.fRight), std::max (box.fBottom, glyph.fBottom));
            first = false;
        }
    }
}

void SkTextBlob::appendOutlines (SkPath& path, SkScalar x, SkScalar y) const
{
    for (const auto& run : runList)
    {
        const auto face = run.font.refTypefaceOrDefault();
        if (face == nullptr)
            continue;
        const auto& impl = face->internals();
        for (std::size_t i = 0; i < run.glyphs.size(); ++i)
        {
            SkPath em;
            // Glyphs without an outline, such as a space, return false and add nothing. The others
            // arrive in em units and are scaled by the font size here.
            if (impl.outline (run.glyphs[i], em))
                sk_text::appendScaledOutline (path, em, run.font.getSize(), { run.positions[i].fX + x, run.positions[i].fY + y });
        }
    }
}

sk_sp<SkTextBlob> SkTextBlob::MakeFromText (const void* text, std::size_t byteLength, const SkFont& font, SkTextEncoding encoding)
{
    const int count = font.textToGlyphs (text, byteLength, encoding, nullptr, 0);
    if (count <= 0)
        return nullptr;
    SkTextBlobBuilder builder;
    const auto& buffer = builder.allocRunPos (font, count);
    font.textToGlyphs (text, byteLength, encoding, buffer.glyphs, count);
    std::vector<SkScalar> widths (static_cast<std::size_t> (count));
    font.getWidths (buffer.glyphs, count, widths.data());
    SkScalar x = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        // Each glyph starts where the widths before it end: widths of 10, 12 and 8 give x = 0, 10
        // and 22.
        buffer.points()[i] = { x, 0.0f };
        x += widths[static_cast<std::size_t> (i)];
    }
    return builder.make();
}

const SkTextBlobBuilder::RunBuffer& SkTextBlobBuilder::allocRunTextPos (const SkFont& font, int count, int textByteCount, const SkRect*)
{
    SkTextBlob::Run run;
    run.font = font;
    run.glyphs.assign (static_cast<std::size_t> (std::max (0, count)), 0);
    run.positions.assign (run.glyphs.size(), SkPoint {});
    run.utf8.assign (static_cast<std::size_t> (std::max (0, textByteCount)), 0);
    if (textByteCount > 0)
        run.clusters.assign (run.glyphs.size(), 0);
    runs.push_back (std::move (run));
    auto& added = runs.back();
    // The pointers are taken from the run as stored in the list, and stay null for the parts that
    // were not asked for.
    current.glyphs = added.glyphs.data();
    current.pos = added.positions.empty() ? nullptr : &added.positions.front().fX;
    current.utf8text = added.utf8.empty() ? nullptr : added.utf8.data();
    current.clusters = added.clusters.empty() ? nullptr : added.clusters.data();
    return current;
}

sk_sp<SkTextBlob> SkTextBlobBuilder::make()
{
    // The builder is emptied before anything can return, so it starts afresh even when the result
    // is null. Clearing `current` also keeps old buffer pointers from reaching into the finished,
    // shared blob.
    std::vector<SkTextBlob::Run> taken;
    taken.swap (runs);
    current = {};
    taken.erase (std::remove_if (taken.begin(), taken.end(), [] (const SkTextBlob::Run& r) { return r.glyphs.empty(); }), taken.end());
    if (taken.empty())
        return nullptr;
    return sk_sp<SkTextBlob> (new SkTextBlob (std::move (taken)));
}
