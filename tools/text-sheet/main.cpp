// Draws sample text through the text side of the drawing layer and writes it
// as a PNG, for a person to look at: the installed variable text font at the
// weights, widths and slants the editor's faces use, paragraphs in several
// languages and scripts wrapped in boxes (Arabic and Hebrew right to left),
// alignment, an ellipsis, a selection with its caret, and a shaped line drawn
// outline first. Every text on the sheet, captions included, is our own.
//
//   lumenfold-text-sheet <out.png> [variable text font]
//
// The font defaults to the installed one (the maker's support folder, or
// $TARNWICK_SUPPORT_DIR); without it the system's default face stands in.
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkShaper.h"
#include "platform/skia/SkSurface.h"
#include "platform/skia/SkTextBlob.h"
#include "platform/skia/SkTextBlobBuilderRunHandler.h"
#include "platform/skia/textlayout/ParagraphBuilder.h"
#include "platform/skia/textlayout/TypefaceFontProvider.h"
#include "product/ProductIdentity.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace skia::textlayout;

namespace
{
// The image takes its size from here, but draw places its blocks without checking it: whatever
// runs past 780 down is clipped, so a new sample may need a taller sheet.
constexpr int sheetWidth = 960, sheetHeight = 780;

SkPaint solid (SkColor colour)
{
    SkPaint paint;
    paint.setColor (colour);
    paint.setAntiAlias (true);
    return paint;
}

// Bundles the canvas with the fonts, so that every paragraph on the page is built, laid out and
// painted the same way. It only refers to the canvas, which has to outlive it.
class Sheet
{
public:
    // The face is registered under the alias "Text", whatever its own family name, and style asks
    // for that alias. With a null face the provider stays empty and lookups go on to the system's
    // font manager.
    Sheet (SkCanvas& c, sk_sp<SkTypeface> variable) : canvas (c), textFace (std::move (variable))
    {
        auto provider = sk_make_sp<TypefaceFontProvider>();
        if (textFace != nullptr)
            provider->registerTypeface (textFace, SkString ("Text"));
        fonts = sk_make_sp<FontCollection>();
        fonts->setAssetFontManager (provider);
        fonts->setDefaultFontManager (SkFontMgr::RefDefault());
    }

    // The second family is the fallback for characters the first one lacks, and for everything
    // when no "Text" face was registered.
    TextStyle style (SkScalar size, SkColor colour = 0xFF202020, const char* family = "Text") const
    {
        TextStyle s;
        s.setFontFamilies ({ SkString (family), SkString ("DejaVu Sans") });
        s.setFontSize (size);
        s.setColor (colour);
        return s;
    }

    // Returns the paragraph already laid out, because its height, its boxes and painting all
    // depend on layout having run. The text is handed over as a C string, so it would end at an
    // embedded zero byte.
    std::unique_ptr<Paragraph> paragraph (const std::string& text, const TextStyle& s, SkScalar width, ParagraphStyle ps = {}) const
    {
        auto builder = ParagraphBuilder::make (ps, fonts);
        builder->pushStyle (s);
        builder->addText (text.c_str());
        auto p = builder->Build();
        p->layout (width);
        return p;
    }

    /** A caption in small grey text; returns its height. */
    SkScalar caption (const std::string& text, SkScalar x, SkScalar y, SkScalar width = 420.0f)
    {
        // Text wider than the given width wraps, and the returned height covers all its lines, so
        // callers that add it to their position stay clear of the caption.
        auto p = paragraph (text, style (11.0f, 0xFF707070), width);
        p->paint (&canvas, x, y);
        return p->getHeight();
    }

    /** A sample paragraph in a box of the given width, with its caption above. */
    SkScalar sample (const std::string& title, const std::string& text, SkScalar x, SkScalar y, SkScalar width,
                     ParagraphStyle ps = {}, SkScalar size = 15.0f)
    {
        y += caption (title, x, y);
        auto p = paragraph (text, style (size), width, ps);
        // The frame follows the width asked for, not the width of the text, so wrapping and
        // alignment can be judged against it. It sits 3 pixels outside at the sides and 2 above
        // and below.
        canvas.drawRect (SkRect::MakeXYWH (x - 3, y - 2, width + 6, p->getHeight() + 4), strokePaint());
        p->paint (&canvas, x, y);
        // The caption's height is not part of the result: the 30 has to cover both it and the gap.
        // With a caption 13 high and a paragraph 40 high the result is 70, so the next caption
        // starts 17 below this paragraph. A caption of two lines would eat into that gap.
        return p->getHeight() + 30.0f;
    }

    SkPaint strokePaint() const
    {
        SkPaint paint = solid (0xFFC0C8D0);
        paint.setStyle (SkPaint::kStroke_Style);
        paint.setStrokeWidth (1.0f);
        return paint;
    }

    SkCanvas& canvas;
    // May be null when no font file loaded; code that clones it has to check first.
    sk_sp<SkTypeface> textFace;
    sk_sp<FontCollection> fonts;
};

/** A line of text shaped with all four run iterators into a blob. */
sk_sp<SkTextBlob> shapeLine (const std::string& text, const SkFont& font)
{
    SkTextBlobBuilderRunHandler handler;
    auto bidi = SkShaper::MakeBiDiRunIterator (text.data(), text.size(), 0xFE);
    auto language = SkShaper::MakeStdLanguageRunIterator (text.data(), text.size());
    auto script = SkShaper::MakeScriptRunIterator (text.data(), text.size(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    // Splits the text where the font lacks a character and looks for a substitute, with the
    // family, style and language as hints. It gets the language iterator as a bare pointer, so
    // that one is made first and must stay alive until shaping is done.
    auto fonts = SkShaper::MakeFontMgrRunIterator (text.data(), text.size(), font, SkFontMgr::RefDefault(), "Times", SkFontStyle::Bold(),
                                                   language.get());
    if (! bidi || ! language || ! script || ! fonts)
        return nullptr;
    // Each feature has a tag, a value and the range of text it covers. Tabular figures stop at 100
    // and kerning at 1000, well past the 22 bytes of "Mid/Side 0123456789 dB"; a much longer line
    // would lose the even digit widths after 100.
    const SkShaper::Feature features[] = { { SkSetFourByteTag ('t', 'n', 'u', 'm'), 1, 0, 100 },
                                           { SkSetFourByteTag ('k', 'e', 'r', 'n'), 1, 0, 1000 } };
    // The 2 is the number of features and has to match the array. The width of 5000 is far more
    // than the sheet's 960, so the text stays on one line. The handler collects the runs, and the
    // blob is made from it only afterwards.
    SkShaper::Make()->shape (text.data(), text.size(), *fonts, *bidi, *script, *language, features, 2, 5000.0f, &handler);
    return handler.makeBlob();
}

void draw (Sheet& sheet)
{
    SkCanvas& canvas = sheet.canvas;
    // The image starts out transparent; this makes the whole page opaque white.
    canvas.clear (0xFFFFFFFF);
    auto title = sheet.paragraph ("Text layer sample sheet", sheet.style (26.0f, 0xFF102040), 900.0f);
    title->paint (&canvas, 30.0f, 20.0f);

    // Left column: the variable font at the editor's face settings.
    SkScalar y = 70.0f;
    // From here on y is a running position: each block adds its own height and a gap, so inserting
    // or removing one shifts everything below it in this column.
    y += sheet.caption ("Variable text font: weight, width, slant (shaped lines, tabular figures)", 30.0f, y) + 4.0f;
    // Values on the font's own axes. A negative slant leans the letters forward, to the right.
    const struct { float weight, width, slant; } faces[] = {
        { 600, 90, 0 }, { 500, 90, -10 }, { 800, 100, 0 }, { 800, 60, 0 }, { 800, 50, 0 }, { 500, 50, -10 }, { 550, 80, 0 }, { 700, 50, 0 },
    };
    for (const auto& f : faces)
    {
        // Each row starts again from the shared face and clones it, so no setting carries over to
        // the next row or to the paragraphs. Without a font the rows differ only in their labels.
        sk_sp<SkTypeface> face = sheet.textFace;
        if (face != nullptr)
        {
            const SkFontArguments::VariationPosition::Coordinate c[] = { { SkSetFourByteTag ('w', 'g', 'h', 't'), f.weight },
                                                                         { SkSetFourByteTag ('w', 'd', 't', 'h'), f.width },
                                                                         { SkSetFourByteTag ('s', 'l', 'n', 't'), f.slant } };
            SkFontArguments args;
            // The position only points at the coordinates, so c has to live until makeClone
            // returns, and the 3 has to match its length.
            args.setVariationDesignPosition ({ c, 3 });
            face = face->makeClone (args);
        }
        SkFont font (face, 22.0f);
        font.setEdging (SkFont::Edging::kSubpixelAntiAlias);
        // Lets glyphs sit at fractions of a pixel; otherwise their spacing would snap to whole
        // pixels and hide small differences in width.
        font.setSubpixel (true);
        // Blobs are placed by their baseline, paragraphs by their top edge. Adding the font size
        // of 22 puts the top of this line near y.
        canvas.drawTextBlob (shapeLine ("Mid/Side 0123456789 dB", font), 30.0f, y + 22.0f, solid (0xFF202020));
        // The casts keep the label short, as in "600 / 90 / 0": to_string on a float would print
        // six decimals. A fractional setting would lose its fraction here.
        const std::string label = std::to_string (static_cast<int> (f.weight)) + " / " + std::to_string (static_cast<int> (f.width)) + " / "
                                + std::to_string (static_cast<int> (f.slant));
        // The caption's height is ignored because the rows have a fixed pitch of 30. Its box ends
        // at 460, before the right column at 500.
        sheet.caption (label, 340.0f, y + 8.0f, 120.0f);
        y += 30.0f;
    }

    // An outlined line: the stroke first, then the fill.
    y += 10.0f;
    y += sheet.caption ("Shaped line drawn outline first (stroke 3), then filled", 30.0f, y) + 4.0f;
    {
        const auto blob = shapeLine ("Lumenfold \xE2\x80\x94 Outline", SkFont (sheet.textFace, 34.0f));
        SkPaint outline = solid (0xFF111111);
        outline.setStyle (SkPaint::kStroke_Style);
        outline.setStrokeWidth (3.0f);
        // A stroke is centred on the letter's edge, so 1.5 of its 3 pixels lie outside and 1.5
        // inside. The fill, drawn second at the same baseline, covers the inner half and leaves
        // the letters at full weight; the other order would thin them by 1.5 at each edge.
        canvas.drawTextBlob (blob, 30.0f, y + 36.0f, outline);
        canvas.drawTextBlob (blob, 30.0f, y + 36.0f, solid (0xFFF0C040));
        // The baseline is 36 down, so this leaves 20 for descenders and the gap.
        y += 56.0f;
    }

    // Alignment in a 400-wide box.
    y += 6.0f;
    // std::pair deduces const char* for the names, which gives all three elements one type
    // although the strings differ in length; the braced list needs that.
    for (auto [align, name] : { std::pair { TextAlign::kLeft, "Left aligned" }, std::pair { TextAlign::kCenter, "Centred" },
                                std::pair { TextAlign::kRight, "Right aligned" } })
    {
        ParagraphStyle ps;
        ps.setTextAlign (align);
        y += sheet.sample (std::string ("Alignment: ") + name, "The quick brown fox jumps over the lazy dog, twice over the lazy dog.",
                           30.0f, y, 400.0f, ps, 14.0f);
    }

    // Ellipsis, one line, in two widths.
    ParagraphStyle ellipsis;
    // No line limit is set: the ellipsis alone makes the layout cut the text at the first line
    // that overflows instead of wrapping it.
    ellipsis.setEllipsis (u"\u2026");
    for (float width : { 300.0f, 150.0f })
        y += sheet.sample ("Ellipsis at width " + std::to_string (static_cast<int> (width)),
                           "A preset name far too long to fit on one line of the button", 30.0f, y, width, ellipsis, 14.0f);

    // A selection with its caret, as the text editor draws them.
    y += sheet.caption ("Selection of characters 4..9 and the caret at the point x = 150", 30.0f, y) + 4.0f;
    {
        // The clef takes four bytes in UTF-8 but two UTF-16 units, and paragraph positions count
        // UTF-16 units. "Preset " fills 0 to 6 and the clef 7 and 8, so the range 4..9 covers "et
        // ", and the whole clef.
        auto p = sheet.paragraph ("Preset \xF0\x9D\x84\x9E name with notes", sheet.style (18.0f), 400.0f);
        // The boxes are relative to the paragraph, hence the offset to where it is painted. They
        // go down before the text, so the translucent blue tints the background and not the
        // letters.
        for (const auto& box : p->getRectsForRange (4, 9, RectHeightStyle::kTight, RectWidthStyle::kTight))
            canvas.drawRect (box.rect.makeOffset (30.0f, y), solid (0x6040A0FF));
        // The point is relative to the paragraph too, so x = 150 is 180 on the sheet; 5 down falls
        // in the first line. The result is a position between characters.
        const auto caret = p->getGlyphPositionAtCoordinate (150.0f, 5.0f).position;
        // The caret goes at the right edge of the unit just before it, so its position has to be
        // at least 1, which holds for a point this far into the text.
        const auto caretBoxes = p->getRectsForRange (static_cast<unsigned> (caret - 1), static_cast<unsigned> (caret), RectHeightStyle::kTight,
                                                     RectWidthStyle::kTight);
        p->paint (&canvas, 30.0f, y);
        // No box means no place to draw, and the caret is left out. It is painted last so that it
        // lies over the text.
        if (! caretBoxes.empty())
            canvas.drawRect (SkRect::MakeXYWH (30.0f + caretBoxes[0].rect.fRight, y, 2.0f, p->getHeight()), solid (0xFFD02020));
        y += p->getHeight() + 20.0f;
    }

    // Right column: languages.
    const SkScalar x = 500.0f;
    // The right column has its own running position, so its length does not depend on the left
    // one.
    SkScalar yr = 70.0f;
    ParagraphStyle rtl;
    // The base direction decides where lines start and where neutral characters go: a closing full
    // stop ends up on the left. Without it, right-to-left text would be laid out as a quotation
    // inside a left-to-right line.
    rtl.setTextDirection (TextDirection::kRtl);
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // in "\xBC" "ber" the b and e would otherwise become part of the escape. Keep the splits when
    // editing, and add one wherever a letter from a to f follows an escape.
    const struct { const char* title; const char* text; bool rightToLeft; } samples[] = {
        { "English", "Mid and side each get a gain, a tilt equaliser and a pan. The stereo image is widened or narrowed.", false },
        { "Deutsch", "Mitte und Seite bekommen je eine Verst\xC3\xA4rkung; \xC3\xBC" "ber gr\xC3\xB6\xC3\x9F" "ere B\xC3\xA4nder hinweg.", false },
        { "Fran\xC3\xA7" "ais", "L'image st\xC3\xA9r\xC3\xA9o est \xC3\xA9largie ou r\xC3\xA9tr\xC3\xA9" "cie ; \xC5\x93uvre \xC3\xA0 c\xC5\x93ur ouvert.", false },
        { "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC (Greek)", "\xCE\x9C\xCE\xAD\xCF\x83\xCE\xBF \xCE\xBA\xCE\xB1\xCE\xB9 \xCF\x80\xCE\xBB\xCE\xB5\xCF\x85\xCF\x81\xCE\xAC \xCE\xBC\xCE\xB5 \xCE\xBE\xCE\xB5\xCF\x87\xCF\x89\xCF\x81\xCE\xB9\xCF\x83\xCF\x84\xCF\x8C \xCE\xBA\xCE\xAD\xCF\x81\xCE\xB4\xCE\xBF\xCF\x82.", false },
        { "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 (Russian)", "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB8\xD0\xBD\xD0\xB0 \xD0\xB8 \xD0\xB1\xD0\xBE\xD0\xBA\xD0\xB0 \xD0\xBF\xD0\xBE\xD0\xBB\xD1\x83\xD1\x87\xD0\xB0\xD1\x8E\xD1\x82 \xD1\x81\xD0\xB2\xD0\xBE\xD1\x8E \xD0\xB3\xD1\x80\xD0\xBE\xD0\xBC\xD0\xBA\xD0\xBE\xD1\x81\xD1\x82\xD1\x8C \xD0\xB8 \xD0\xBF\xD0\xB0\xD0\xBD\xD0\xBE\xD1\x80\xD0\xB0\xD0\xBC\xD1\x83.", false },
        { "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA (Hebrew, right to left)", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D! \xD7\x96\xD7\x94\xD7\x95 \xD7\x98\xD7\xA7\xD7\xA1\xD7\x98 \xD7\x91\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA \xD7\xA2\xD7\x9D \xD7\x94\xD7\x9E\xD7\xA1\xD7\xA4\xD7\xA8 12.5 dB \xD7\x91\xD7\xAA\xD7\x95\xD7\x9B\xD7\x95.", true },
        { "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9 (Arabic, right to left)", "\xD8\xA7\xD9\x84\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD8\xB9\xD9\x84\xD9\x8A\xD9\x83\xD9\x85. \xD9\x87\xD8\xB0\xD8\xA7 \xD9\x86\xD8\xB5 \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A \xD9\x85\xD8\xB9 \xD8\xA7\xD9\x84\xD8\xB1\xD9\x82\xD9\x85 440 Hz \xD9\x81\xD9\x8A \xD9\x88\xD8\xB3\xD8\xB7\xD9\x87.", true },
        { "Mixed directions in a left-to-right paragraph", "Preset \xE2\x80\x9C\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xE2\x80\x9D and \xE2\x80\x9C\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\xE2\x80\x9D in one line of Latin text.", false },
        { "Vietnamese and combining marks", "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t c\xC3\xB3 d\xE1\xBA\xA5u: e\xCC\x81 a\xCC\x80 o\xCC\x82\xCC\x81 (combining)", false },
    };
    // Only the flagged samples get the right-to-left style; the mixed one keeps the default, to
    // show single words turning round within a left-to-right line. The frames end at 500 + 420 + 3
    // = 923.
    for (const auto& s : samples)
        yr += sheet.sample (s.title, s.text, x, yr, 420.0f, s.rightToLeft ? rtl : ParagraphStyle(), 16.0f);
}
} // namespace

// Returns 2 for wrong usage, 1 when the surface or the file fails, and 0 otherwise. A font that
// does not load is only reported, and the sheet is still written.
int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: lumenfold-text-sheet <out.png> [variable text font]\n");
        return 2;
    }
    const std::string fontPath = argc == 3 ? argv[2] : textFontPath();
    auto face = SkTypeface::MakeFromFile (fontPath.c_str());
    if (face == nullptr)
        std::fprintf (stderr, "lumenfold-text-sheet: %s did not load; the system's default face stands in\n", fontPath.c_str());

    juce::Image sheet (juce::Image::ARGB, sheetWidth, sheetHeight, true);
    {
        // The surface draws straight into the image's own memory, with no copy afterwards. The
        // inner scope ends this access before the image is encoded.
        juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readWrite);
        // JUCE's ARGB pixels are premultiplied and lie in memory as blue, green, red, alpha on
        // little-endian machines, so the surface has to be described as BGRA. The row length comes
        // from the image because rows may be padded beyond 960 * 4 = 3840 bytes.
        const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
            SkImageInfo::Make (sheet.getWidth(), sheet.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
            static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr)
        {
            std::fprintf (stderr, "lumenfold-text-sheet: no surface over the image\n");
            return 1;
        }
        // The surface owns the canvas, so the page is made and used inside the surface's scope.
        Sheet page (*surface->getCanvas(), face);
        draw (page);
    }

    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // A FileOutputStream on an existing file appends to it. Without the deletion a second run
    // would put the new PNG behind the old one, and viewers would go on showing the old picture.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // The stream is checked first, so nothing is encoded when the file could not be opened.
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
    {
        std::fprintf (stderr, "lumenfold-text-sheet: could not write %s\n", argv[1]);
        return 1;
    }
    // Only the finished file's full path goes to standard output; messages go to standard error,
    // so a script can read the path directly.
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return 0;
}
