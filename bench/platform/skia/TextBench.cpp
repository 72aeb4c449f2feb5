// The text paths the painters take each frame: shaping one line with the
// four run iterators, building and laying out a paragraph, and drawing shaped
// text (outlines through the canvas). On the system's DejaVu Sans, which
// every machine has.

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkFontMgr.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkShaper.h"
#include "platform/skia/SkSurface.h"
#include "platform/skia/SkTextBlob.h"
#include "platform/skia/SkTextBlobBuilderRunHandler.h"
#include "platform/skia/textlayout/ParagraphBuilder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Times text work in separate stages, so that shaping, layout and drawing can be told apart.
// shapeLine() and buildParagraph() are the shared builders: ShapeLine and BuildAndLayOutParagraph
// call them inside the timed loop, whereas the two drawing benchmarks call them once beforehand
// and time only painting into a small raster surface.
const std::string line = "Mid Gain 12.5 dB";
const std::string paragraphText = "Mid and side each get a gain, a tilt equaliser with a low and a high range limit, solo, mute and a pan.";

SkFont benchFont()
{
    // The 14-unit size matches the paragraph's style; with hinting off and subpixel positioning
    // on, glyphs need not snap to whole pixels.
    SkFont font (SkFontMgr::RefDefault()->legacyMakeTypeface ("DejaVu Sans", SkFontStyle()), 14.0f);
    font.setEdging (SkFont::Edging::kSubpixelAntiAlias);
    font.setHinting (SkFontHinting::kNone);
    font.setSubpixel (true);
    return font;
}

sk_sp<SkTextBlob> shapeLine (const SkFont& font)
{
    SkTextBlobBuilderRunHandler handler;
    // The iterators walk the same bytes and are used up by shaping, so each call makes a fresh
    // set. The font iterator is also given the language iterator, which therefore has to exist
    // first.
    auto bidi = SkShaper::MakeBiDiRunIterator (line.data(), line.size(), 0xFE);
    auto language = SkShaper::MakeStdLanguageRunIterator (line.data(), line.size());
    auto script = SkShaper::MakeScriptRunIterator (line.data(), line.size(), SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    auto fonts = SkShaper::MakeFontMgrRunIterator (line.data(), line.size(), font, SkFontMgr::RefDefault(), "Times", SkFontStyle::Bold(),
                                                   language.get());
    // Both ranges reach past the 16 bytes of the line, so tabular figures and kerning apply to the
    // whole of it.
    const SkShaper::Feature features[] = { { SkSetFourByteTag ('t', 'n', 'u', 'm'), 1, 0, 100 },
                                           { SkSetFourByteTag ('k', 'e', 'r', 'n'), 1, 0, 1000 } };
    // The width of 5000 is far more than the line needs, so it does not wrap. The handler collects
    // the glyph runs during this call, which is why the blob is taken from it afterwards.
    SkShaper::Make()->shape (line.data(), line.size(), *fonts, *bidi, *script, *language, features, 2, 5000.0f, &handler);
    return handler.makeBlob();
}

std::unique_ptr<skia::textlayout::Paragraph> buildParagraph()
{
    using namespace skia::textlayout;
    // Created on the first call and shared by later ones, so repeated builds do not pay for a new
    // collection.
    static const auto fonts = [] {
        auto c = sk_make_sp<FontCollection>();
        c->setDefaultFontManager (SkFontMgr::RefDefault());
        return c;
    }();
    TextStyle style;
    style.setFontFamilies ({ SkString ("DejaVu Sans") });
    style.setFontSize (14.0f);
    style.addFontFeature (SkString ("tnum"), 1);
    auto builder = ParagraphBuilder::make (ParagraphStyle(), fonts);
    builder->pushStyle (style);
    builder->addText (paragraphText.c_str());
    builder->pop();
    return builder->Build();
}

void ShapeLine (benchmark::State& state)
{
    const SkFont font = benchFont();
    for (auto _ : state)
        benchmark::DoNotOptimize (shapeLine (font));
}
BENCHMARK (ShapeLine);

void BuildAndLayOutParagraph (benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new paragraph each time, because laying out the same one again at an unchanged width
        // could reuse the earlier result. The height is only meaningful after layout.
        auto paragraph = buildParagraph();
        paragraph->layout (300.0f);
        benchmark::DoNotOptimize (paragraph->getHeight());
    }
}
BENCHMARK (BuildAndLayOutParagraph);

void DrawLaidOutParagraph (benchmark::State& state)
{
    std::vector<std::uint32_t> pixels (320 * 80);
    auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (320, 80, kRGBA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), 320 * 4);
    auto paragraph = buildParagraph();
    // Painting needs a finished layout. Starting at x = 4, the 300-wide text area ends at 304,
    // within the 320-pixel surface.
    paragraph->layout (300.0f);
    for (auto _ : state)
        paragraph->paint (surface->getCanvas(), 4.0f, 4.0f);
}
BENCHMARK (DrawLaidOutParagraph);

void DrawShapedLine (benchmark::State& state)
{
    std::vector<std::uint32_t> pixels (200 * 30);
    auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (200, 30, kRGBA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), 200 * 4);
    // Shaped before the loop, so the timing covers drawing the finished glyph runs alone.
    const auto blob = shapeLine (benchFont());
    SkPaint paint;
    for (auto _ : state)
        surface->getCanvas()->drawTextBlob (blob, 4.0f, 20.0f, paint);
}
BENCHMARK (DrawShapedLine);
} // namespace
