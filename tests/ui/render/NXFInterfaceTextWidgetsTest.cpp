// The widgets' own texts follow the interface language: tooltips given in
// English are shown translated, and translated menu items keep their icons.
#include "product/NXFLanguage.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeel.h"
#include "ui/render/NXFTextButton.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace
{
using namespace juce;

/** Publishes a few translations into the shared description and shows the
    interface in `language` until destroyed. */
struct InterfaceIn
{
    explicit InterfaceIn (std::int32_t language) : shared (NXDrawingJSON::getShared())
    {
        auto document = std::make_shared<nlohmann::json> (*shared->snapshot());
        (*document)["texts"] = nlohmann::json::parse (R"({
            "Undo": {"es": "Deshacer", "ar": "تراجع"},
            "Language": {"es": "Idioma"},
            "Show in Plugin Manual": {"es": "Mostrar en el manual del plugin"},
            "Read {} Manual": {"es": "Leer el manual de {}"},
            "Copy as URL to Clipboard": {"es": "Copiar como URL al portapapeles"}})");
        shared->publish (document);
        NXFInterfaceText::setInterfaceLanguage (language);
    }
    ~InterfaceIn() { NXFInterfaceText::setInterfaceLanguage (NXFLanguage::English); }

    std::shared_ptr<NXDrawingJSON> shared;
};

TEST (NXFInterfaceTextWidgets, ATextButtonShowsItsEnglishTipInTheInterfaceLanguage)
{
    ensureJuceGui();
    NXFTextButton button (1u, 1u);
    button.updateTooltip ("Undo");
    button.setTooltip (button.pendingTooltip); // as on mouse-enter

    const struct
    {
        std::int32_t language;
        const char* tip;
    } cases[] = {
        { NXFLanguage::English, "Undo" },
        { NXFLanguage::Spanish, "Deshacer" },
        { NXFLanguage::Arabic, "تراجع" },
        { NXFLanguage::French, "Undo" }, // not translated: English, never empty
    };
    for (const auto& c : cases)
    {
        InterfaceIn interface (c.language);
        EXPECT_EQ (button.getTooltip(), String::fromUTF8 (c.tip)) << c.language;
    }

    // A tip that is no English text of the file is shown as it is.
    InterfaceIn spanish (NXFLanguage::Spanish);
    button.setTooltip ("Zoom: 120%");
    EXPECT_EQ (button.getTooltip(), "Zoom: 120%");
    button.setTooltip ({});
    EXPECT_TRUE (button.getTooltip().isEmpty());
}

TEST (NXFInterfaceTextWidgets, TranslatedMenuItemsKeepTheirIcons)
{
    InterfaceIn spanish (NXFLanguage::Spanish);
    const struct
    {
        const char* text;
        const char* glyph;
    } cases[] = {
        { "Idioma", "\uE11C" },
        { "Language", "\uE11C" },
        { "Mostrar en el manual del plugin", "\uE11B" },
        { "Leer el manual de Lumenfold", "\uE11B" },
        { "Copiar como URL al portapapeles", "\uE11D" },
        { "Deshacer", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NXFLookAndFeel::getMenuItemGlyph (c.text, false), c.glyph) << c.text;
}
} // namespace
