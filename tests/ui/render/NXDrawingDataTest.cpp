/*
 * Checks how drawing JSON becomes NXDrawingLayer elements and how those elements paint. The
 * helpers parse and only feed JSON text to NXDrawingData::parseLayer, and the first tests compare
 * the resulting fields. Later tests cover look-ups by key, gzip reading and the lifetime of the
 * shared description. The last group draws parsed elements on a RasterCanvas and reads pixels
 * back. The JUCE logger and the shared description are process-wide state, so a test has to let go
 * of them before it ends.
 */
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"

#include "tests/ui/render/DrawingTestSupport.h"

#include "platform/skia/SkCanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace
{
using json = nlohmann::json;

NXDrawingLayer parse (const std::string& text, const std::string& theme = "default", const std::set<int>& hidden = {})
{
    return NXDrawingData::parseLayer (json::parse (text), theme, hidden);
}

// Wraps the element in an array so that it is parsed as part of a layer. An empty result fails the
// expectation and returns a default element, because front() on an empty vector is undefined.
NXDrawingElement only (const std::string& elementText, const std::string& theme = "default")
{
    const NXDrawingLayer layer = parse ("[" + elementText + "]", theme);
    EXPECT_EQ (layer.elements.size(), 1u) << elementText;
    return layer.elements.empty() ? NXDrawingElement {} : layer.elements.front();
}

// Members without braces, to be spliced into an element. The verbs are Skia's: 0 moves, 1 draws a
// line and 5 closes, so the four points serve one move and three lines, and the close takes none.
const std::string square = R"("sk_pts":[[4,4],[16,4],[16,16],[4,16]],"sk_verbs":[0,1,1,1,5])";

TEST (NXDrawingDataTest, ShadowOpacityBecomesAlphaRoundedToEven)
{
    struct Case
    {
        const char* opacity;
        std::uint8_t alpha;
    };
    // Opacity is clamped to 0..1, scaled by 255 and rounded with ties to even: 0.5 gives 127.5 and
    // so 128, 0.3 gives 76.5 and so 76, 0.25 gives 63.75 and so 64.
    for (const Case c : { Case { "0.5", 128 }, Case { "0.3", 76 }, Case { "0", 0 }, Case { "-0.2", 0 }, Case { "1", 255 },
                          Case { "1.7", 255 }, Case { "0.25", 64 } })
    {
        const NXDrawingElement e = only (std::string (R"({"default":{"shadow":[4,)") + c.opacity + R"(,[1,2,30,40],4278255360]}})");
        ASSERT_TRUE (e.shadow.isValid()) << c.opacity;
        EXPECT_EQ (e.shadow.get().colour.getAlpha(), c.alpha) << c.opacity;
        EXPECT_EQ (e.shadow.get().colour.getARGB() & 0xFFFFFFu, 0x00FF00u) << c.opacity;
    }
}

TEST (NXDrawingDataTest, ShadowReadsItsNumbersAsIntegersAndClearsTheColourFill)
{
    // A shadow lists radius, opacity, rectangle and colour. Radius and rectangle are cut towards
    // zero, so 1.5 becomes 1 and -2.9 becomes -2, where a floor would give -3.
    const NXDrawingElement e = only (R"({"default":{"fill":["f",4294901760],"shadow":[1.5,0.5,[1.9,-2.9,30,40],4278190080]}})");
    ASSERT_TRUE (e.shadow.isValid());
    EXPECT_EQ (e.shadow.get().radius, 1);
    EXPECT_EQ (e.shadow.get().offset, juce::Point<int>());
    EXPECT_EQ (e.shadowClip, juce::Rectangle<int> (1, -2, 30, 40));
    EXPECT_EQ (e.fillColour, 0u);

    // The shadow clears only the colour: a gradient fill stays.
    const NXDrawingElement g = only (R"({"default":{"fill":["g",[[4294901760,[0,0]],[4278190335,[10,0]]]],"shadow":[4,0.3,[0,0,9,9],0]}})");
    EXPECT_NE (g.shader, nullptr);
    EXPECT_TRUE (g.shadow.isValid());
}

TEST (NXDrawingDataTest, StylesFollowTheThemeKeyAndFallBackToDefault)
{
    const std::string both = R"({"default":{"fill":["f",4294440951]},"dark":{"fill":["f",4279900698]}})";
    EXPECT_EQ (only (both, "default").fillColour, 4294440951u);
    EXPECT_EQ (only (both, "dark").fillColour, 4279900698u);
    EXPECT_EQ (only (R"({"default":{"fill":["f",4294440951]}})", "dark").fillColour, 4294440951u);

    // Colours are 32-bit values; a float is truncated.
    EXPECT_EQ (only (R"({"default":{"fill":["f",4278190335.9]}})").fillColour, 4278190335u);
    // Any fill kind but "f" and "g" leaves the fill empty.
    const NXDrawingElement other = only (R"({"default":{"fill":["ff",4278190335]}})");
    EXPECT_EQ (other.fillColour, 0u);
    EXPECT_EQ (other.shader, nullptr);

    const NXDrawingElement stroked = only (R"({"default":{"fill":["f",0],"stroke":[4278190335,2.5]},"bounds":[1,2,3.5,4]})");
    EXPECT_EQ (stroked.fillColour, 0u);
    ASSERT_TRUE (stroked.stroke.isValid());
    EXPECT_EQ (stroked.stroke.get().colour, 4278190335u);
    EXPECT_FLOAT_EQ (stroked.stroke.get().width, 2.5f);
    EXPECT_EQ (stroked.bounds, juce::Rectangle<float> (1.0f, 2.0f, 3.5f, 4.0f));
    EXPECT_FALSE (stroked.shadow.isValid());
    EXPECT_TRUE (stroked.outline.isEmpty());
}

TEST (NXDrawingDataTest, PathsComeFromPointsAndVerbs)
{
    const NXDrawingElement e = only (R"({"default":{},)" + square + "}");
    EXPECT_EQ (e.path.countVerbs(), 5);
    EXPECT_EQ (e.path.getBounds(), SkRect::MakeLTRB (4, 4, 16, 16));

    // Verbs that need more points than given, a conic (no weights) or a verb
    // outside a byte give an empty path, not a malformed element.
    for (const char* verbs : { "[0,1,1,1,1,1,5]", "[0,3,5]", "[0,1,300]" })
        EXPECT_TRUE (only (std::string (R"({"default":{},"sk_pts":[[0,0],[1,1],[2,2],[3,3]],"sk_verbs":)") + verbs + "}").path.isEmpty())
            << verbs;
}

TEST (NXDrawingDataTest, HideIfParametersVisibleKeepsAnElementOnlyWhileAllListedAreHidden)
{
    struct Case
    {
        const char* list;
        std::set<int> hidden;
        bool kept;
    };
    // The whole list must be in the hidden set: [3,5] with only 3 hidden is dropped because 5 is
    // still visible. Extra hidden numbers such as 7 do not matter, and 3.0 counts as 3.
    const Case cases[] = {
        { "[]", {}, true },       { "[3]", {}, false },         { "[3,5]", { 3 }, false },
        { "[3,5]", { 3, 5, 7 }, true }, { "[3]", { 3 }, true }, { "[3.0]", { 3 }, true },
    };
    for (const Case& c : cases)
    {
        const NXDrawingLayer layer = parse (std::string (R"([{"default":{},"hideIfParametersVisible":)") + c.list + "}]", "default", c.hidden);
        EXPECT_EQ (layer.elements.size(), c.kept ? 1u : 0u) << c.list << " with " << c.hidden.size() << " hidden";
    }
}

TEST (NXDrawingDataTest, TheValueIsWalkedAsJsonIterationWalksIt)
{
    // Null is an empty layer, not an error, which lets the result of a failed look-up go straight
    // into parseLayer.
    EXPECT_TRUE (parse ("null").empty());
    EXPECT_TRUE (parse ("[]").empty());
    EXPECT_EQ (parse ("[]").opacity, 1.0f);

    // An object gives its member values in key order; a lone object is one element.
    const NXDrawingLayer object = parse (R"({"b":{"default":{"fill":["f",2]}},"a":{"default":{"fill":["f",1]}}})");
    // The text gives b before a, yet a comes first, because nlohmann's default object type keeps
    // its keys sorted.
    ASSERT_EQ (object.elements.size(), 2u);
    EXPECT_EQ (object.elements[0].fillColour, 1u);
    EXPECT_EQ (object.elements[1].fillColour, 2u);
}

/** Collects what the log is given while it lives. */
struct CapturedLog : juce::Logger
{
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    // JUCE keeps a plain pointer to the logger, so it must be cleared before this object dies. It
    // is set to none rather than to the previous logger, so instances are not to be nested.
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

TEST (NXDrawingDataTest, AMalformedElementIsLeftOutWithOneLogLineAndTheRestKept)
{
    // The rows cover wrong types, lists that are too short, points without verbs and numbers
    // outside the target integer's range, such as 1e12 for a radius. A gradient with a single stop
    // counts as malformed too.
    const char* malformed[] = {
        R"("not an element")",
        R"({"default":"not a style"})",
        R"({"dark":{"fill":["f",1]}})",                       // no style for the theme nor "default"
        R"({"default":{"fill":["f","red"]}})",
        R"({"default":{"fill":[7,1]}})",
        R"({"default":{"fill":["f"]}})",
        R"({"default":{"fill":["g",[[1,[0,0]]]]}})",
        R"({"default":{"stroke":[1]}})",
        R"({"default":{"dash":[[1,"x"],0]}})",
        R"({"default":{"shadow":[4,0.5,[0,0,1],0]}})",
        R"({"default":{"shadow":[1e12,0.5,[0,0,1,1],0]}})",
        R"({"default":{},"shake":[4]})",
        R"({"default":{},"blur":[]})",
        R"({"default":{},"sk_pts":[[0,0],[1]],"sk_verbs":[0,1]})",
        R"({"default":{},"sk_pts":[[0,0],[1,1]]})",
        R"({"default":{},"bounds":[0,0,1]})",
        R"({"default":{},"hideIfParametersVisible":3})",
        R"({"default":{"fill":["f",-1e30]}})",
    };
    for (const char* bad : malformed)
    {
        CapturedLog log;
        // The bad element sits between fills 1 and 2, so the checks show that parsing goes on
        // after it and keeps the order.
        const NXDrawingLayer layer = parse (std::string (R"([{"default":{"fill":["f",1]}},)") + bad + R"(,{"default":{"fill":["f",2]}}])");
        ASSERT_EQ (layer.elements.size(), 2u) << bad;
        EXPECT_EQ (layer.elements[0].fillColour, 1u);
        EXPECT_EQ (layer.elements[1].fillColour, 2u);
        ASSERT_EQ (log.lines.size(), 1) << bad;
        EXPECT_TRUE (log.lines[0].contains ("1 malformed")) << log.lines[0];
    }

    CapturedLog log;
    EXPECT_TRUE (parse (R"([1, "two", {"default":[]}])").empty());
    ASSERT_EQ (log.lines.size(), 1);
    EXPECT_TRUE (log.lines[0].contains ("3 malformed")) << log.lines[0];
}

TEST (NXDrawingDataTest, LookUpsNeverChangeTheSharedDocument)
{
    const json document = json::parse (R"({"param-bgs":{"3":[{"default":{"fill":["f",1]}}]},"param-labels":{"3":{"en":[]}},"md5":"x"})");
    // A look-up that created missing keys on its way, as operator[] on a mutable nlohmann object
    // does, would make the document differ from this copy.
    const json before = document;

    // The four misses happen at different places: at the second key, at the third, on stepping
    // into a text, and at the very first key.
    EXPECT_TRUE (NXDrawingJSON::find (document, { "param-bgs", "7" }).is_null());
    EXPECT_TRUE (NXDrawingJSON::find (document, { "param-labels", "3", "ko" }).is_null());
    EXPECT_TRUE (NXDrawingJSON::find (document, { "md5", "deeper" }).is_null());
    EXPECT_TRUE (NXDrawingJSON::find (document, { "hud-controls", "0", "1", "en" }).is_null());
    EXPECT_TRUE (NXDrawingData::parseLayer (NXDrawingJSON::find (document, { "param-bgs", "7" }), "dark", {}).empty());
    EXPECT_EQ (NXDrawingData::parseLayer (NXDrawingJSON::find (document, { "param-bgs", "3" }), "dark", {}).elements.size(), 1u);

    EXPECT_EQ (document, before);
}

TEST (NXDrawingDataTest, GzipJsonReadsOnlyWholeGzipJson)
{
    const std::string text = R"({"bg":[],"md5":"0123"})";
    const std::string packed = gzipText (text);
    EXPECT_EQ (readGzipJson (packed.data(), packed.size()), json::parse (text));

    EXPECT_TRUE (readGzipJson (text.data(), text.size()).is_null());                  // not gzip
    EXPECT_TRUE (readGzipJson (packed.data(), packed.size() / 2).is_null());          // cut short
    EXPECT_TRUE (readGzipJson (nullptr, 0).is_null());
    const std::string notJson = gzipText ("{\"bg\": [1, 2");
    EXPECT_TRUE (readGzipJson (notJson.data(), notJson.size()).is_null());
    const std::string comment = gzipText ("{/* no */ \"bg\": []}");
    EXPECT_TRUE (readGzipJson (comment.data(), comment.size()).is_null());
    // The brackets balance, so it is the depth of 100000 that gets this text refused.
    const std::string deep = gzipText (std::string (100000, '[') + std::string (100000, ']'));
    EXPECT_TRUE (readGzipJson (deep.data(), deep.size()).is_null());
}

TEST (NXDrawingDataTest, TheSharedDescriptionLivesWhileHeldAndIsTheEmbeddedArtwork)
{
    auto first = NXDrawingData::getShared();
    auto second = NXDrawingData::getShared();
    EXPECT_EQ (first, second);
    EXPECT_EQ (first->getJSON(), NXDrawingJSON::getShared());

    const auto document = first->getJSON()->snapshot();
    ASSERT_TRUE (document->is_object());
    for (const char* key : { "bg", "bg-adv", "clump-labels", "clump-labels-adv", "param-labels", "param-bgs", "param-string-translations",
                             "hud-controls", "flags", "md5" })
        EXPECT_TRUE (document->contains (key)) << key;
    EXPECT_FALSE (NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { "bg" }), "dark", {}).empty());

    // A weak pointer, since a shared one would itself keep the description alive. The snapshot in
    // document is still held, so the expiry below also shows that a snapshot does not keep its
    // NXDrawingJSON alive.
    const std::weak_ptr<NXDrawingJSON> old = first->getJSON();
    first.reset();
    second.reset();
    EXPECT_TRUE (old.expired());
    EXPECT_NE (NXDrawingJSON::getShared(), nullptr);
}

// ---- drawing -------------------------------------------------------------

TEST (NXDrawingDataTest, AFillAndAStrokeDrawWhereThePathIs)
{
    RasterCanvas raster (24, 24);
    only (R"({"default":{"fill":["f",4294901760],"stroke":[4278190335,2]},)" + square + "}").draw (raster.canvas());
    // The stroke of width 2 is centred on the edge at x = 4 and covers 3 to 5, so pixel 4 is
    // wholly blue while pixel 10 shows the red fill alone.
    EXPECT_EQ (raster.argb (10, 10), 0xFFFF0000u);  // inside: the fill
    EXPECT_EQ (raster.argb (4, 10), 0xFF0000FFu);   // on the edge: the stroke
    EXPECT_EQ (raster.argb (1, 1), 0u);
    // A fresh Skia canvas has a save count of 1, so 1 here means that draw restored whatever it
    // saved.
    EXPECT_EQ (raster.canvas().getSaveCount(), 1);

    // Colour 0 draws no fill but the stroke still draws.
    RasterCanvas hollow (24, 24);
    only (R"({"default":{"fill":["f",0],"stroke":[4278190335,2]},)" + square + "}").draw (hollow.canvas());
    EXPECT_EQ (hollow.argb (10, 10), 0u);
    EXPECT_EQ (hollow.argb (4, 10), 0xFF0000FFu);
}

TEST (NXDrawingDataTest, AShadowDrawsOnlyInsideItsRectangleAndTheStrokeOutsideIt)
{
    RasterCanvas raster (24, 24);
    // The path spans x 4 to 16 but the shadow's rectangle ends at x = 10. Pixel 7 lies in both and
    // pixel 13 only in the path; the stroke around x = 16 is past the rectangle and still drawn.
    // Fill colour 0 leaves the shadow visible by itself.
    only (R"({"default":{"fill":["f",0],"stroke":[4278190335,2],"shadow":[4,0.5,[0,0,10,24],4278190080]},)" + square + "}")
        .draw (raster.canvas());
    EXPECT_GT (raster.alpha (7, 10), 0u);      // shadow inside its rectangle
    EXPECT_LT (raster.alpha (7, 10), 255u);
    EXPECT_EQ (raster.argb (13, 10), 0u);      // cut off outside it
    EXPECT_EQ (raster.argb (16, 10), 0xFF0000FFu); // the stroke is not clipped
}

TEST (NXDrawingDataTest, ShakeReplacesDashAndAGradientFillTakesNeitherEffect)
{
    const std::string line = R"("sk_pts":[[2,12],[46,12]],"sk_verbs":[0,1])";
    const auto draw = [&] (const std::string& element)
    {
        RasterCanvas raster (48, 24);
        only (element).draw (raster.canvas());
        return raster.pixels();
    };
    const auto shaken = draw (R"({"default":{"stroke":[4278190080,2]},"shake":[4,3],)" + line + "}");
    const auto dashedAndShaken = draw (R"({"default":{"stroke":[4278190080,2],"dash":[[4,4],0]},"shake":[4,3],)" + line + "}");
    const auto dashed = draw (R"({"default":{"stroke":[4278190080,2],"dash":[[4,4],0]},)" + line + "}");
    // Equal pixels mean that the dash was dropped, and that the shake comes out the same on
    // repeated draws. The next check would fail if neither effect did anything.
    EXPECT_EQ (dashedAndShaken, shaken);
    EXPECT_NE (dashed, shaken);

    const std::string gradient = R"({"default":{"fill":["g",[[4294901760,[4,0]],[4278190335,[16,0]]]]},)" + square;
    EXPECT_EQ (draw (gradient + R"(,"shake":[2,3],"blur":[6]})"), draw (gradient + "}"));
}

TEST (NXDrawingDataTest, ALayerDrawsInOrderAndThroughItsOpacity)
{
    NXDrawingLayer layer = parse (R"([{"default":{"fill":["f",4294901760]},)" + square + R"(},{"default":{"fill":["f",4278255360]},)"
                                  + R"("sk_pts":[[10,10],[20,10],[20,20],[10,20]],"sk_verbs":[0,1,1,1,5]}])");
    RasterCanvas opaque (24, 24);
    layer.draw (opaque.canvas());
    EXPECT_EQ (opaque.argb (6, 6), 0xFFFF0000u);
    EXPECT_EQ (opaque.argb (12, 12), 0xFF00FF00u); // the later element on top

    // Opacity applies to the layer as a whole. Both squares cover pixel 12, so the group fades to
    // about 128; fading the elements one by one would leave 0.75 of 255, about 191.
    layer.opacity = 0.5f;
    RasterCanvas faded (24, 24);
    // The caller's own save raises the count to 2, and draw must come back to that level without
    // undoing it.
    faded.canvas().save();
    layer.draw (faded.canvas());
    EXPECT_NEAR (static_cast<int> (faded.alpha (12, 12)), 128, 1);
    EXPECT_EQ (faded.canvas().getSaveCount(), 2);
}
} // namespace
