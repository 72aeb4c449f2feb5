/*
 * Draws one pane's static artwork from two parsed layers, background first and labels on top. The
 * setters change the mover's staging copy and publish it; the next draw reads the newest copy,
 * compares it with what the previous draw used and parses again only the layers whose inputs
 * differ. The drawn values are stored at the end of draw, so both layers are tested against the
 * same previous state.
 */
#include "ui/render/NXFLayoutComponent.h"

#include "product/NXFLanguage.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include <nlohmann/json.hpp>

#include <string>

namespace juce
{
NXFLayoutComponent::NXFLayoutComponent (std::int32_t language, std::int32_t theme, bool isAdvancedPane)
    : advanced (isAdvancedPane), drawnLanguage (language), drawnTheme (theme), drawingData (NXDrawingData::getShared())
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);

    mover.staging.language = language;
    mover.staging.theme = theme;
    // Publishes the starting values, so that a draw before any setter call reads the requested
    // language and theme, not the zeros of Data.
    mover.push();

    const auto document = drawingData->getJSON()->snapshot();
    flagsLayer = NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { "flags", "arm" }), "default", {});
}

NXFLayoutComponent::~NXFLayoutComponent() = default;

void NXFLayoutComponent::publish()
{
    mover.push();
    repaint();
}

void NXFLayoutComponent::setLanguage (std::int32_t language)
{
    mover.staging.language = language;
    publish();
}

void NXFLayoutComponent::setTheme (std::int32_t theme)
{
    mover.staging.theme = theme;
    publish();
}

void NXFLayoutComponent::setData (const std::set<std::int32_t>& hiddenParameters)
{
    mover.staging.hiddenParameters = hiddenParameters;
    publish();
}

void NXFLayoutComponent::draw (SkCanvas& canvas)
{
    const Data& data = mover.read();
    const std::string themeKey = data.theme == 1 ? "dark" : "default";
    const bool sameTheme = data.theme == drawnTheme;
    const bool sameHidden = data.hiddenParameters == drawnHiddenParameters;

    // An empty layer counts as out of date: that makes the first draw build it, although the
    // constructor already stored the requested language and theme as drawn.
    if (! (sameTheme && sameHidden && data.language == drawnLanguage && ! labelLayer.empty()))
    {
        // Merging comes before the snapshot is taken, so that the snapshot holds the translated
        // labels.
        if (data.language != NXFLanguage::English)
            mergeTranslations (*drawingData->getJSON());
        const std::string code = NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (data.language));
        const auto document = drawingData->getJSON()->snapshot();
        labelLayer = NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { advanced ? "clump-labels-adv" : "clump-labels", code }),
                                                themeKey, data.hiddenParameters);
    }

    if (! (sameTheme && sameHidden && ! backgroundLayer.empty()))
    {
        const auto document = drawingData->getJSON()->snapshot();
        backgroundLayer = NXDrawingData::parseLayer (NXDrawingJSON::find (*document, { advanced ? "bg-adv" : "bg" }), themeKey,
                                                     data.hiddenParameters);
    }

    backgroundLayer.draw (canvas);
    labelLayer.draw (canvas);

    drawnLanguage = data.language;
    drawnTheme = data.theme;
    drawnHiddenParameters = data.hiddenParameters;
}
} // namespace juce
