// The drawing description as an edited artwork file or translations file
// would give it: the first byte chooses gzip data (as the plug-in reads both
// files) or plain JSON text (so mutations reach the element reader without
// having to keep a checksum right). Every list up to three levels down is
// built into a layer in both themes and drawn, and the document is merged as
// a translations overlay into a small description, whose run-time texts are
// then looked up: a text comes back translated or in English, never empty.

#include "tests/fuzz/FuzzCheck.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFInterfaceText.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace
{
/** Malformed elements are the point here: their log lines would only slow the run. */
struct QuietLog : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

void buildAndDraw (const nlohmann::json& value, int depth, SkCanvas& canvas)
{
    for (const char* theme : { "default", "dark" })
    {
        const int saved = canvas.getSaveCount();
        NXDrawingData::parseLayer (value, theme, { 1, 3 }).draw (canvas);
        check (canvas.getSaveCount() == saved);
    }
    if (depth < 3 && value.is_object())
        for (const auto& member : value)
            buildAndDraw (member, depth + 1, canvas);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static QuietLog quiet;
    juce::Logger::setCurrentLogger (&quiet);
    if (size == 0)
        return 0;

    nlohmann::json document;
    if (data[0] % 2 == 0)
    {
        document = readGzipJson (data + 1, size - 1);
    }
    else
    {
        document = nlohmann::json::parse (data + 1, data + size, nullptr, false);
        if (document.is_discarded())
            return 0;
    }

    std::vector<std::uint32_t> pixels (32 * 32, 0u);
    const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (32, 32, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                                      pixels.data(), 32 * 4);
    const nlohmann::json before = document;
    buildAndDraw (document, 0, *surface->getCanvas());
    check (document == before);

    // A refused merge may leave its target half done (the callers merge into
    // a copy): only an accepted one is checked.
    nlohmann::json description = nlohmann::json::parse (R"({"bg":[],"clump-labels":{"en":[]},"md5":"x"})");
    if (mergeDrawingOverlay (description, document))
    {
        check (description.is_object());
        for (const auto& [key, value] : document.items())
            check (description.contains (key) && (! value.is_object() || description.at (key).is_object()));

        std::vector<std::string> texts { "Save", "" };
        if (const auto& section = NXDrawingJSON::find (description, { "texts" }); section.is_object())
            for (const auto& [english, languages] : section.items())
                texts.push_back (english);
        for (const auto& english : texts)
            for (const std::int32_t language : { 0, 1, 6, 7, 9, 12, 13 })
                check (! NXFInterfaceText::translateIn (description, language, english).empty() || english.empty());
    }
    return 0;
}
