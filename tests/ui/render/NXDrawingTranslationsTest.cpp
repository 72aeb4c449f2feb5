#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include "product/NXFLanguage.h"
#include "product/ProductIdentity.h"
#include "product/ProductLanguages.h"
#include "tests/support/WatchedPipe.h"
#include "tests/ui/render/DrawingTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("lumenfold-" + juce::String (name));
    folder.deleteRecursively();
    folder.createDirectory();
    return folder.getFullPathName().toStdString();
}

void writeFile (const std::string& path, const std::string& bytes)
{
    juce::File (path).getParentDirectory().createDirectory();
    std::ofstream (path, std::ios::binary) << bytes;
}

const std::string base = R"({"bg":[{"default":{"fill":["f",1]}}],"clump-labels":{"en":[{"default":{"fill":["f",2]}}]},"md5":"abc"})";

TEST (NXDrawingTranslationsTest, ArraysAreReplacedObjectsMergedAndAnObjectIntoANonObjectRefused)
{
    struct Case
    {
        const char* overlay;
        bool merges;
        const char* expected; // the target after a merge
    };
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
    const json overlay = readGzipJson (bytes.data(), bytes.size());
    ASSERT_TRUE (overlay.is_object());

    const auto description = std::make_shared<NXDrawingJSON>();
    const auto document = description->snapshot();
    json merged = *document;
    ASSERT_TRUE (mergeDrawingOverlay (merged, overlay));

    for (const NXFLanguage::Language menuLanguage : productLanguages)
    {
        if (menuLanguage == NXFLanguage::English)
            continue;
        const std::string language = NXFLanguage::languageCode (menuLanguage);
        for (const char* pane : { "clump-labels", "clump-labels-adv" })
        {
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
                // The labels sit on their panel's edge: a translated label's
                // letters end where the English capitals do, never under the edge.
                const auto english = NXDrawingData::parseLayer (languages.at ("en"), "default", {});
                EXPECT_LE (label.elements.front().path.getBounds().bottom(), english.elements.front().bounds.getBottom() + 0.6f)
                    << index << " " << language;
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
} // namespace
