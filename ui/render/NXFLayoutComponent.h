#pragma once

#include "ui/render/NXDrawingLayer.h"
#include "ui/render/NXFTempJuceSkiaComponent.h"
#include "ui/render/TWKDataMover.h"

#include <cstdint>
#include <memory>
#include <set>

class NXDrawingData;

namespace juce
{
/** The static artwork behind the controls of one pane: the pane's background
    layer and its group labels in the interface language, drawn from the
    shared drawing description in the light or dark style. The normal pane
    draws "bg" and "clump-labels", the advanced pane "bg-adv" and
    "clump-labels-adv".

    Layers are built when first drawn and again only when their inputs change:
    the labels on a change of language, theme or hidden-parameter set, the
    background on a change of theme or hidden-parameter set. A language other
    than English merges the translations file first; a language the
    description lacks draws no labels.

    Threading: construction and the setters on the message thread; paint and
    draw on the thread that paints it (the editor's render thread). They share
    only the data mover and the description's atomic snapshots. */
class NXFLayoutComponent : public NXFTempJuceSkiaComponent
{
public:
    struct Data
    {
        std::int32_t language = 0;          // NXFLanguage::Language: 0 "en" .. 12 "none"
        std::int32_t theme = 0;             // 1 dark, anything else light
        std::set<std::int32_t> hiddenParameters; // parameters whose elements with "hideIfParametersVisible" may show
    };

    NXFLayoutComponent (std::int32_t language, std::int32_t theme, bool advanced);
    ~NXFLayoutComponent() override;

    /** Message thread: each publishes the changed staging data and repaints. */
    void setLanguage (std::int32_t language);
    void setTheme (std::int32_t theme);
    void setData (const std::set<std::int32_t>& hiddenParameters);

    /** Render thread: takes the newest data, rebuilds what changed, draws the
        background and then the labels. */
    void draw (SkCanvas& canvas) override;

    bool isAdvanced() const noexcept { return advanced; }
    /** Message thread: the data the setters last published. */
    const Data& getData() const noexcept { return mover.staging; }

    /** Render side: what the last draw drew. */
    const NXDrawingLayer& getBackgroundLayer() const noexcept { return backgroundLayer; }
    const NXDrawingLayer& getLabelLayer() const noexcept { return labelLayer; }
    /** The description's "flags" "arm" layer, built once at construction; not drawn. */
    const NXDrawingLayer& getFlagsLayer() const noexcept { return flagsLayer; }

private:
    void publish();

    const bool advanced;
    TWKDataMover<Data> mover;
    std::int32_t drawnLanguage = 0, drawnTheme = 0;
    std::set<std::int32_t> drawnHiddenParameters;
    NXDrawingLayer backgroundLayer, labelLayer, flagsLayer;
    std::shared_ptr<NXDrawingData> drawingData;
};
} // namespace juce
