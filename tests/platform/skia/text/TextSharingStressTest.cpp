// Typefaces, the system font manager and a font collection are shared by the
// message and render threads: shaping, measuring, outlines, drawing and
// paragraph layout on several threads at once must give what one thread gets.

#include "TextFixture.h"

#include "platform/skia/SkShaper.h"
#include "platform/skia/SkTextBlob.h"
#include "platform/skia/textlayout/ParagraphBuilder.h"
#include "platform/skia/textlayout/TypefaceFontProvider.h"
#include "tests/platform/skia/RasterFixture.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace text_test;

namespace
{
struct Result
{
    float advance = 0, pathWidth = 0, paragraphHeight = 0, longest = 0;
    double coverage = 0;

    bool operator== (const Result& o) const
    {
        return advance == o.advance && pathWidth == o.pathWidth && paragraphHeight == o.paragraphHeight && longest == o.longest
            && coverage == o.coverage;
    }
};

/** One round of everything the threads share, on fresh clones and shared faces alike. */
Result work (const sk_sp<SkTypeface>& face, const sk_sp<skia::textlayout::FontCollection>& fonts, int round)
{
    Result r;
    const std::string text = round % 2 == 0 ? "Lumenfold 0123 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" : "Mid/Side \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
    SkFont font (face, 18.0f);
    r.advance = advanceOf (font, text);
    SkPath path;
    font.getPath (font.unicharToGlyph ('W'), &path);
    r.pathWidth = path.getBounds().width();

    raster_test::Raster raster (200, 30);
    SkPaint paint;
    raster.canvas->drawSimpleText (text.data(), text.size(), SkTextEncoding::kUTF8, 2.0f, 22.0f, font, paint);
    r.coverage = raster.coverage();

    skia::textlayout::TextStyle style;
    style.setFontFamilies ({ SkString ("Shared") });
    style.setFontSize (14.0f);
    auto builder = skia::textlayout::ParagraphBuilder::make ({}, fonts);
    builder->pushStyle (style);
    builder->addText (text.c_str());
    auto paragraph = builder->Build();
    paragraph->layout (60.0f);
    r.paragraphHeight = paragraph->getHeight();
    r.longest = paragraph->getLongestLine();
    return r;
}
} // namespace

TEST (TextSharingStress, ThreadsShareTypefacesFontManagerAndCollection)
{
    const auto shared = at (variableFont(), { { wght, 700.0f } });
    ASSERT_NE (shared, nullptr);
    auto provider = sk_make_sp<skia::textlayout::TypefaceFontProvider>();
    provider->registerTypeface (shared, SkString ("Shared"));
    auto fonts = sk_make_sp<skia::textlayout::FontCollection>();
    fonts->setAssetFontManager (provider);
    fonts->setDefaultFontManager (SkFontMgr::RefDefault());

    const Result expected[2] = { work (shared, fonts, 0), work (shared, fonts, 1) };
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] {
            for (int round = 0; round < 12; ++round)
            {
                // New clones on some rounds: their FreeType faces are made and freed while others draw.
                const auto face = round % 3 == 0 ? at (shared, { { wght, 700.0f } }) : shared;
                if (! (work (face, fonts, round + t) == expected[(round + t) % 2]))
                    ++mismatches;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (mismatches.load(), 0);
}
