#pragma once

/** Positioned glyphs, in runs that each have one font, with the UTF-8 text
    and clusters they came from when the maker gave them. Immutable and shared
    once made; drawn with SkCanvas::drawTextBlob. */

#include "SkFont.h"
#include "SkPoint.h"
#include "SkRect.h"
#include "SkRefCnt.h"

#include <cstdint>
#include <vector>

class SkPath;

class SkTextBlob : public SkRefCnt
{
public:
    struct Run
    {
        SkFont font;
        std::vector<SkGlyphID> glyphs;
        std::vector<SkPoint> positions;  // of each glyph's origin, relative to the blob's origin
        std::vector<char> utf8;          // the run's text, when given
        std::vector<std::uint32_t> clusters; // per glyph: the byte of utf8 where its character starts
    };

    /** The characters of the text on their nominal glyphs, side by side
        (no shaping), as one run; null for empty text. */
    static sk_sp<SkTextBlob> MakeFromText (const void* text, std::size_t byteLength, const SkFont& font,
                                           SkTextEncoding encoding = SkTextEncoding::kUTF8);

    const std::vector<Run>& runs() const noexcept { return runList; }
    /** A box that holds every glyph (from the fonts' extents, not the outlines). */
    const SkRect& bounds() const noexcept { return box; }

    /** Appends the outlines of every glyph, placed at its position plus (x, y). */
    void appendOutlines (SkPath& path, SkScalar x = 0.0f, SkScalar y = 0.0f) const;

private:
    friend class SkTextBlobBuilder;
    explicit SkTextBlob (std::vector<Run> runs);

    std::vector<Run> runList;
    SkRect box;
};

/** Collects runs for a blob. The buffers a call hands out are the caller's to
    fill until the next alloc call or make. */
class SkTextBlobBuilder
{
public:
    struct RunBuffer
    {
        SkGlyphID* glyphs = nullptr;
        SkScalar* pos = nullptr; // x, y per glyph
        char* utf8text = nullptr;
        std::uint32_t* clusters = nullptr;

        SkPoint* points() const noexcept { return reinterpret_cast<SkPoint*> (pos); }
    };

    SkTextBlobBuilder() = default;
    SkTextBlobBuilder (const SkTextBlobBuilder&) = delete;
    SkTextBlobBuilder& operator= (const SkTextBlobBuilder&) = delete;

    /** A run of `count` glyphs at their own positions with `textByteCount`
        bytes of text and a cluster per glyph. Negative counts count as 0.
        The bounds are computed whatever is passed. The glyphs start as 0 and
        the positions at the origin. */
    const RunBuffer& allocRunTextPos (const SkFont& font, int count, int textByteCount, const SkRect* bounds = nullptr);
    const RunBuffer& allocRunPos (const SkFont& font, int count, const SkRect* bounds = nullptr)
    {
        return allocRunTextPos (font, count, 0, bounds);
    }

    /** The blob of the runs so far (null when they hold no glyph); the
        builder starts empty again. */
    sk_sp<SkTextBlob> make();

private:
    std::vector<SkTextBlob::Run> runs;
    RunBuffer current;
};
