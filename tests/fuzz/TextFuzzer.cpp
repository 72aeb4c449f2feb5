// Font files and pasted text are outside input: arbitrary bytes go to
// SkTypeface::MakeFromData as a font, and the rest as UTF-8 text to the
// shaper and to a paragraph, which is laid out, queried and painted.
//
// Input: one byte of switches, two bytes (little-endian) of font length, the
// font bytes, then a few bytes of numbers and the text.

#include "FuzzByteReader.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkData.h"
#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkShaper.h"
#include "platform/skia/SkSurface.h"
#include "platform/skia/SkTextBlob.h"
#include "platform/skia/SkTextBlobBuilderRunHandler.h"
#include "platform/skia/textlayout/ParagraphBuilder.h"
#include "platform/skia/textlayout/TypefaceFontProvider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
/** Asks each run's font for its metrics as well. */
struct Handler final : SkTextBlobBuilderRunHandler
{
    void runInfo (const RunInfo& info) override
    {
        SkFontMetrics m;
        info.fFont.getMetrics (&m);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // This reader serves only the three header bytes. Everything after the font is read through a
    // second reader, so the two never share a position.
    FuzzByteReader reader (data, size);
    const std::uint8_t switches = reader.byte();
    std::size_t fontLength = reader.byte();
    fontLength |= static_cast<std::size_t> (reader.byte()) << 8;
    // An input shorter than the header leaves no font bytes, and the cap keeps size - fontStart
    // from wrapping below zero.
    const std::size_t fontStart = std::min<std::size_t> (3, size);
    // The stated length may exceed what is there. With 100 input bytes and length bytes 0x10 0x02
    // (528), the font gets the remaining 97 and the second reader starts out empty.
    fontLength = std::min (fontLength, size - fontStart);
    FuzzByteReader rest (data + fontStart + fontLength, size - fontStart - fontLength);

    // The low two bits choose the face index, 0 to 3, within a font collection.
    auto face = SkTypeface::MakeFromData (SkData::MakeWithCopy (data + fontStart, fontLength), switches & 3);
    if (face != nullptr && (switches & 4) != 0)
    {
        SkTypeface::Axis axes[4];
        // A font may report more axes than the array holds, so the cap keeps the loop inside both
        // arrays.
        const int count = std::min (face->getVariationDesignParameters (axes, 4), 4);
        SkFontArguments::VariationPosition::Coordinate coordinates[4];
        for (int i = 0; i < count; ++i)
            coordinates[i] = { axes[i].tag, rest.floatValue() };
        SkFontArguments args;
        args.setVariationDesignPosition ({ coordinates, count });
        // When no clone can be made, the face stays as it was loaded.
        if (auto clone = face->makeClone (args))
            face = clone;
    }
    // The size is made finite, positive and at most 200 before use: -350 becomes 200 and NaN
    // becomes 12. The width goes to the paragraph's layout unchanged.
    const float size1 = rest.floatValue();
    const float width = rest.floatValue();
    const std::uint8_t queries[4] = { rest.byte(), rest.byte(), rest.byte(), rest.byte() };

    std::string text;
    while (! rest.empty() && text.size() < 2000)
        text.push_back (static_cast<char> (rest.byte()));

    // Fonts: metrics, measuring, outlines, drawing.
    SkFont font (face, std::isfinite (size1) ? std::clamp (std::abs (size1), 0.0f, 200.0f) : 12.0f);
    SkFontMetrics metrics;
    font.getMetrics (&metrics);
    SkRect bounds;
    font.measureText (text.data(), text.size(), SkTextEncoding::kUTF8, &bounds);
    // The same bytes are measured as UTF-16, so an odd count ends in half a unit.
    font.measureText (text.data(), text.size(), SkTextEncoding::kUTF16, nullptr);

    // The surface draws straight into this vector without copying it, so the vector must outlive
    // the surface.
    std::vector<std::uint32_t> pixels (64 * 32);
    auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (64, 32, kRGBA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), 64 * 4);
    SkCanvas* canvas = surface->getCanvas();
    SkPaint paint;
    paint.setStyle ((switches & 8) != 0 ? SkPaint::kStroke_Style : SkPaint::kFill_Style);
    canvas->drawSimpleText (text.data(), text.size(), SkTextEncoding::kUTF8, 0.0f, 24.0f, font, paint);

    // The shaper, with all four iterators; the system's fallback only when asked (it is slow).
    Handler handler;
    // Both values are ICU's request to take the level from the text; they differ in the fallback,
    // right-to-left for 0xFF and left-to-right for 0xFE.
    auto bidi = SkShaper::MakeBiDiRunIterator (text.data(), text.size(), (switches & 16) != 0 ? 0xFF : 0xFE);
    auto language = SkShaper::MakeStdLanguageRunIterator (text.data(), text.size());
    auto script = SkShaper::MakeScriptRunIterator (text.data(), text.size(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    auto fonts = SkShaper::MakeFontMgrRunIterator (text.data(), text.size(), font,
                                                   (switches & 32) != 0 ? SkFontMgr::RefDefault() : nullptr, "Times",
                                                   SkFontStyle::Bold(), language.get());
    // A factory may return null, and shape takes the iterators by reference, so all four are
    // tested before being dereferenced.
    if (bidi && language && script && fonts)
    {
        // The second feature's range may be reversed: queries of 30 and 10 give a start after its
        // end.
        const SkShaper::Feature features[] = { { SkSetFourByteTag ('t', 'n', 'u', 'm'), 1, 0, 100 },
                                               { SkSetFourByteTag ('s', 's', '0', '1'), queries[0], queries[1], queries[2] } };
        SkShaper::Make()->shape (text.data(), text.size(), *fonts, *bidi, *script, *language, features, 2, 5000.0f, &handler);
        canvas->drawTextBlob (handler.makeBlob(), 0.0f, 20.0f, paint);
    }

    // A paragraph in the face, without the system's fallback.
    using namespace skia::textlayout;
    auto provider = sk_make_sp<TypefaceFontProvider>();
    provider->registerTypeface (face, SkString ("Fuzz"));
    auto collection = sk_make_sp<FontCollection>();
    collection->setAssetFontManager (provider);
    collection->disableFontFallback();
    ParagraphStyle style;
    if ((switches & 64) != 0)
        style.setEllipsis (u"\u2026");
    if ((switches & 128) != 0)
        style.setTextDirection (TextDirection::kRtl);
    style.setMaxLines (queries[3] % 4);
    TextStyle textStyle;
    // This must match the name the face was registered under, since fallback is off.
    textStyle.setFontFamilies ({ SkString ("Fuzz") });
    textStyle.setFontSize (font.getSize());
    textStyle.addFontFeature (SkString ("tnum"), 1);
    auto builder = ParagraphBuilder::make (style, collection);
    builder->pushStyle (textStyle);
    // The split counts bytes, not characters, so it can cut a multi-byte sequence in two. The
    // second half follows the pop and so takes the paragraph's default style.
    builder->addText (text.data(), text.size() / 2);
    builder->pop();
    builder->addText (text.data() + text.size() / 2, text.size() - text.size() / 2);
    auto paragraph = builder->Build();
    paragraph->layout (width);
    // Alignment changes after layout and before painting, without another layout.
    paragraph->updateTextAlign (static_cast<TextAlign> (queries[0] % 6));
    paragraph->paint (canvas, 0.0f, 0.0f);
    // The sum is computed as int, so 200 + 100 gives 300 and the end never precedes the start,
    // though both may lie past the text.
    paragraph->getRectsForRange (queries[1], queries[1] + queries[2], RectHeightStyle::kTight, RectWidthStyle::kTight);
    // Subtracting 20 gives coordinates from -20 to 235, so points left of and above the paragraph
    // are queried too.
    paragraph->getGlyphPositionAtCoordinate (static_cast<float> (queries[2]) - 20.0f, static_cast<float> (queries[3]) - 20.0f);
    paragraph->getWordBoundary (queries[1]);
    return 0;
}
