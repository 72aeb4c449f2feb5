/*
 * Checks that translations are merged into the drawing description and that the shipped ones fit
 * the artwork. The first tests use a small base document: mergeDrawingOverlay changes a JSON value
 * in place, mergeTranslationsFile publishes a new snapshot or leaves the old one, and
 * mergeTranslations does so for the installed file. The later tests merge the shipped file into a
 * copy of the embedded document and measure the labels against their anchors and panels. Tests
 * that use the installed path must set TARNWICK_SUPPORT_DIR before asking for it.
 */
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include "product/NXFLanguage.h"
#include "product/ParameterTable.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"
#include "tests/support/WatchedPipe.h"
#include "tests/ui/render/DrawingTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace
{
using json = nlohmann::json;

std::shared_ptr<NXDrawingJSON> describe (const std::string& text)
{
    return std::make_shared<NXDrawingJSON> (std::make_shared<const json> (json::parse (text)));
}

/** A folder of its own under the test's home, emptied first. */
std::string freshFolder (const std::string& name)
{
    // The folder name is fixed, so leftovers of an earlier run are found and deleted here; tests
    // need different names to keep out of each other's files.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumenfold-" + juce::String (name));
    folder.deleteRecursively();
    folder.createDirectory();
    return folder.getFullPathName().toStdString();
}

void writeFile (const std::string& path, const std::string& bytes)
{
    juce::File (path).getParentDirectory().createDirectory();
    // Replaces an existing file, and the temporary stream closes it at the end of the statement,
    // so the bytes can be read back as soon as this returns.
    std::ofstream (path, std::ios::binary) << bytes;
}

// Holds an array, an object and a text at the top level, one for each way an overlay member can
// meet its target.
const std::string base = R"({"bg":[{"default":{"fill":["f",1]}}],"clump-labels":{"en":[{"default":{"fill":["f",2]}}]},"md5":"abc"})";

TEST (NXDrawingTranslationsTest, ArraysAreReplacedObjectsMergedAndAnObjectIntoANonObjectRefused)
{
    struct Case
    {
        const char* overlay;
        bool merges;
        const char* expected; // the target after a merge
    };
    // Where expected is nullptr only the return value is checked. An overlay object is merged key
    // by key and may create missing keys, while an array takes the place of what was there:
    // "en":[] empties the English labels, but "ko":[] leaves them alone.
    const Case cases[] = {
        { R"({"clump-labels":{"ko":[]}})", true, R"({"bg":[{"default":{"fill":["f",1]}}],"clump-labels":{"en":[{"default":{"fill":["f",2]}}],"ko":[]},"md5":"abc"})" },
        { R"({"clump-labels":{"en":[]}})", true, R"({"bg":[{"default":{"fill":["f",1]}}],"clump-labels":{"en":[]},"md5":"abc"})" },
        { R"({"bg":[7]})", true, R"({"bg":[7],"clump-labels":{"en":[{"default":{"fill":["f",2]}}]},"md5":"abc"})" },
        { R"({"new":{"a":{"b":[]}}})", true, nullptr },
        { R"({"param-labels":{"3":{"es":[]}}})", true, nullptr }, // into a missing key
        { R"({"md5":{"x":1}})", false, nullptr },               // an object into a text
        { R"({"bg":{"x":[]}})", false, nullptr },               // an object into an array
        { R"([{"bg":[]}])", false, nullptr },
        { "null", false, nullptr },
        { "{}", true, base.c_str() },
    };
    for (const Case& c : cases)
    {
        // Parsed anew for the row, because the merge works in place and would carry over into the
        // next one.
        json target = json::parse (base);
        EXPECT_EQ (mergeDrawingOverlay (target, json::parse (c.overlay)), c.merges) << c.overlay;
        if (c.expected != nullptr)
        {
            EXPECT_EQ (target, json::parse (c.expected)) << c.overlay;
        }
    }

    // A null member takes an offered object.
    json withNull = json::parse (R"({"hud-controls":null})");
    EXPECT_TRUE (mergeDrawingOverlay (withNull, json::parse (R"({"hud-controls":{"0":{}}})")));
    EXPECT_EQ (withNull, json::parse (R"({"hud-controls":{"0":{}}})"));
}

TEST (NXDrawingTranslationsTest, AFileThatCannotBeMergedLeavesTheDescriptionAsItWas)
{
    const std::string folder = freshFolder ("bad-translations");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The 20 bytes of the cut file go past gzip's fixed ten-byte header, so that file starts out
    // as proper gzip and breaks off in its data.
    const Case cases[] = {
        { "not gzip", R"({"clump-labels":{"ko":[]}})" },
        { "array at the top", gzipText (R"([{"clump-labels":{"ko":[]}}])") },
        { "not JSON", gzipText (R"({"clump-labels":)") },
        { "cut short", gzipText (R"({"clump-labels":{"ko":[]}})").substr (0, 20) },
        // The good member is not applied either: the whole copy is discarded.
        { "object into a text", gzipText (R"({"clump-labels":{"ko":[]},"md5":{"x":1}})") },
        { "empty file", "" },
    };
    for (const Case& c : cases)
    {
        const auto description = describe (base);
        const auto before = description->snapshot();
        const std::string path = folder + "/i18n.gz";
        writeFile (path, c.bytes);
        EXPECT_FALSE (mergeTranslationsFile (*description, path)) << c.name;
        // Compares pointers: a failed merge must leave the same document published, not an equal
        // copy. The next check covers its content.
        EXPECT_EQ (description->snapshot(), before) << c.name;
        EXPECT_EQ (*before, json::parse (base)) << c.name;
        EXPECT_TRUE (NXDrawingJSON::find (*description->snapshot(), { "clump-labels", "ko" }).is_null()) << c.name;
    }

    const auto description = describe (base);
    EXPECT_FALSE (mergeTranslationsFile (*description, folder + "/missing.gz"));
    EXPECT_FALSE (mergeTranslationsFile (*description, ""));
    // A named pipe in the file's place is not waited on.
    const WatchedPipe pipe (folder + "/pipe.gz");
    EXPECT_FALSE (mergeTranslationsFile (*description, folder + "/pipe.gz"));
    EXPECT_FALSE (pipe.watchdogOpened()) << "the merge waited on the pipe";
    EXPECT_EQ (*description->snapshot(), json::parse (base));
}

TEST (NXDrawingTranslationsTest, AMergePublishesANewDocumentAndKeepsOldSnapshotsIntact)
{
    const std::string path = freshFolder ("good-translations") + "/i18n.gz";
    writeFile (path, gzipText (R"({"clump-labels":{"ko":[{"default":{"fill":["f",9]}}]}})"));

    const auto description = describe (base);
    const auto before = description->snapshot();
    ASSERT_TRUE (mergeTranslationsFile (*description, path));
    const auto after = description->snapshot();
    // The pointers differ because the merge published another document; the one in before stays as
    // it was for readers that still hold it.
    EXPECT_NE (after, before);
    EXPECT_EQ (*before, json::parse (base));
    EXPECT_EQ (NXDrawingData::parseLayer (NXDrawingJSON::find (*after, { "clump-labels", "ko" }), "default", {}).elements.at (0).fillColour, 9u);
    EXPECT_EQ (NXDrawingData::parseLayer (NXDrawingJSON::find (*after, { "clump-labels", "en" }), "default", {}).elements.at (0).fillColour, 2u);
}

TEST (NXDrawingTranslationsTest, TheInstalledFileIsMergedOncePerDescription)
{
    const std::string support = freshFolder ("support-once");
    ASSERT_EQ (setenv ("TARNWICK_SUPPORT_DIR", support.c_str(), 1), 0);
    writeFile (productTranslationsPath(), gzipText (R"({"clump-labels":{"ja":[{"default":{"fill":["f",5]}}]}})"));

    const auto description = describe (base);
    mergeTranslations (*description);
    EXPECT_FALSE (NXDrawingJSON::find (*description->snapshot(), { "clump-labels", "ja" }).is_null());

    // Once merged, the file is not read again by this description; a new one reads it.
    writeFile (productTranslationsPath(), gzipText (R"({"clump-labels":{"ja":[], "ko":[]}})"));
    // The second file empties "ja" and adds "ko", so reading it again would publish a different
    // document. The same pointer afterwards shows that nothing was published.
    const auto merged = description->snapshot();
    mergeTranslations (*description);
    EXPECT_EQ (description->snapshot(), merged);

    const auto fresh = describe (base);
    mergeTranslations (*fresh);
    EXPECT_FALSE (NXDrawingJSON::find (*fresh->snapshot(), { "clump-labels", "ko" }).is_null());
    unsetenv ("TARNWICK_SUPPORT_DIR");
}

TEST (NXDrawingTranslationsTest, TheShippedTranslationsGiveEveryLanguageKeyedLayerInEveryLanguageOfTheMenu)
{
    std::ifstream in (LUMENFOLD_TRANSLATIONS_FILE, std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    // A file that cannot be read gives no bytes and so a null value, which the assertion below
    // catches.
    const json overlay = readGzipJson (bytes.data(), bytes.size());
    ASSERT_TRUE (overlay.is_object());

    const auto description = std::make_shared<NXDrawingJSON>();
    const auto document = description->snapshot();
    // A copy, so that document keeps the embedded content for the comparison at the end.
    json merged = *document;
    ASSERT_TRUE (mergeDrawingOverlay (merged, overlay));

    for (const NXFLanguage::Language menuLanguage : productLanguages)
    {
        if (menuLanguage == NXFLanguage::English)
            continue;
        const std::string language = NXFLanguage::languageCode (menuLanguage);
        for (const char* pane : { "clump-labels", "clump-labels-adv" })
        {
            // English sets the expected number of elements. The translated layer is parsed for
            // another theme, which has no bearing on the count.
            const auto english = NXDrawingData::parseLayer (NXDrawingJSON::find (merged, { pane, "en" }), "default", {});
            const auto translated = NXDrawingData::parseLayer (NXDrawingJSON::find (merged, { pane, language }), "dark", {});
            EXPECT_EQ (translated.elements.size(), english.elements.size()) << pane << " " << language;
            EXPECT_FALSE (translated.empty()) << pane << " " << language;
        }
        for (const auto& [index, languages] : merged.at ("param-labels").items())
            if (! languages.at ("en").empty())
            {
                const auto label = NXDrawingData::parseLayer (NXDrawingJSON::find (languages, { language }), "default", {});
                ASSERT_FALSE (label.empty()) << index << " " << language;
                // The labels sit on a line (their panel's edge or a
                // separator): a translated label's letters end where the
                // English capitals do, never under the line.
                const float anchorY = kParameterDescriptors.at (static_cast<std::size_t> (std::stoi (index))).labelAnchor[1];
                // Y grows downwards, so a larger bottom is lower. The allowance is about half a
                // unit: with the anchor at 20, a bottom of 20.5 passes and 20.6 does not.
                EXPECT_LE (label.elements.front().path.getBounds().bottom(), anchorY + 0.51f) << index << " " << language;
            }
        for (const auto& [index, values] : merged.at ("param-string-translations").items())
            for (const auto& [value, languages] : values.items())
                EXPECT_EQ (NXDrawingData::parseLayer (NXDrawingJSON::find (languages, { language }), "default", {}).elements.size(), 1u)
                    << index << "/" << value << " " << language;
        EXPECT_FALSE (NXDrawingJSON::find (merged, { "hud-controls", "1", "1", language }).is_null());
    }
    // English stays as embedded.
    EXPECT_EQ (NXDrawingJSON::find (merged, { "clump-labels", "en" }), NXDrawingJSON::find (*document, { "clump-labels", "en" }));
}

/** A panel of the artwork: its box and the radius of its rounded corners
    (the path starts where the top edge leaves the top-left corner). */
struct Panel
{
    float x, y, width, height, radius;
};

std::vector<Panel> panelsOf (const json& document)
{
    std::vector<Panel> panels;
    for (const char* layer : { "bg", "bg-adv" })
        for (const json& element : document.at (layer))
            if (element.value ("tag", "") == "panel")
            {
                const json& box = element.at ("bounds");
                const float x = box[0], y = box[1];
                // The radius is how far the path's first point lies to the right of the box: a box
                // at x = 10 whose path starts at x = 18 has a radius of 8.
                panels.push_back ({ x, y, box[2], box[3], element.at ("sk_pts")[0][0].get<float>() - x });
            }
    return panels;
}

/** How far the point lies outside the inner side of the panel's outline (a
    hairline on its edge) with a unit and a half of clearance along the sides, following
    the rounded corners: 0 inside, else the distance to move it in. */
float outsideInnerSide (const Panel& p, float x, float y)
{
    const float top = p.y + 0.5f, bottom = p.y + p.height - 0.5f;
    // Above or below the inner side only the vertical distance counts, and x is not looked at.
    if (y < top || y > bottom)
        return std::max (top - y, y - bottom);
    const float inner = p.radius - 0.5f;
    // How far y reaches into the band of the top or bottom corners, 0 between them. Take a panel
    // at 0,0 of 100 by 50 with radius 8: y = 2 gives a depth of 6, y = 25 gives 0.
    const float depth = std::max ({ p.y + p.radius - y, y - (p.y + p.height - p.radius), 0.0f });
    // How far the arc has moved in from the straight side at this height. In the same panel inner
    // is 7.5, so depth 6 gives 7.5 - sqrt(56.25 - 36) = 3. The inner max keeps rounding from
    // putting a negative number under the root.
    const float cut = inner - std::sqrt (std::max (0.0f, inner * inner - depth * depth));
    // For that panel, y = 2 allows x from 5 to 95 and y = 25 allows 2 to 98, so a point at 4,2 is
    // 1 unit outside.
    const float left = p.x + 0.5f + cut + 1.5f, right = p.x + p.width - 0.5f - cut - 1.5f;
    return std::max ({ left - x, x - right, 0.0f });
}

TEST (NXDrawingTranslationsTest, EveryLanguagesLabelsKeepClearOfTheirPanelsOutline)
{
    std::ifstream in (LUMENFOLD_TRANSLATIONS_FILE, std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    // The document is copied, since the description and its snapshot are temporaries that end with
    // this statement.
    json merged = *std::make_shared<NXDrawingJSON>()->snapshot();
    ASSERT_TRUE (mergeDrawingOverlay (merged, readGzipJson (bytes.data(), bytes.size())));
    const std::vector<Panel> panels = panelsOf (merged);
    // Labels outside the panels are skipped below, so losing a panel would quietly reduce what is
    // checked; the fixed count stops that.
    ASSERT_EQ (panels.size(), 7u);

    // Each label's outline, on the canvas, against the panel it starts in.
    const auto check = [&] (const json& layer, float originX, float originY, const std::string& what) {
        for (const json& element : layer)
        {
            const auto& points = element.at ("sk_pts");
            // Inside the lambda this ends only the current call, and the loops below carry on with
            // the next layer.
            ASSERT_FALSE (points.empty()) << what;
            // The first point alone picks the panel, and the label's other points are then
            // measured against that one, even if they run out of it.
            const float x0 = originX + points[0][0].get<float>(), y0 = originY + points[0][1].get<float>();
            const auto panel = std::find_if (panels.begin(), panels.end(), [&] (const Panel& p) {
                return x0 >= p.x && x0 <= p.x + p.width && y0 >= p.y && y0 <= p.y + p.height;
            });
            if (panel == panels.end())
                continue; // a label beside the panels (the trim controls')
            float worst = 0.0f;
            // Skia keeps the control points of curves among a path's points, so they are measured
            // as well.
            for (const json& point : points)
                worst = std::max (worst, outsideInnerSide (*panel, originX + point[0].get<float>(), originY + point[1].get<float>()));
            EXPECT_LE (worst, 0.02f) << what << ": its letters run into the panel's outline";
        }
    };

    for (const NXFLanguage::Language menuLanguage : productLanguages)
    {
        const std::string language = NXFLanguage::languageCode (menuLanguage);
        // These layers are already in canvas coordinates, hence the zero origin. A missing layer
        // is null and adds no checks here; the earlier test asks for the translations to be
        // present.
        for (const char* pane : { "clump-labels", "clump-labels-adv" })
            check (NXDrawingJSON::find (merged, { pane, language }), 0.0f, 0.0f, std::string (pane) + " " + language);
        for (const auto& [index, languages] : merged.at ("param-labels").items())
        {
            // Parameter labels are placed relative to their control, so its bounds are added: with
            // bounds.x at 100, a point at 5 is measured at 105.
            const ParameterDescriptor& d = kParameterDescriptors.at (static_cast<std::size_t> (std::stoi (index)));
            check (NXDrawingJSON::find (languages, { language }), d.bounds.x, d.bounds.y, "label " + index + " " + language);
        }
    }
}
} // namespace
