#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXFLayoutComponent.h"

#include "tests/ui/render/DrawingTestSupport.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace
{
using json = nlohmann::json;
using juce::NXFLayoutComponent;

/** A one-element layer whose fill colour tells which document, theme and
    language it was built from: light colours are the number, dark ones the
    number + 100. */
json colouredLayer (std::uint32_t light)
{
    return json::array ({ { { "default", { { "fill", { "f", light } } } }, { "dark", { { "fill", { "f", light + 100 } } } } } });
}

/** A description in which every layer's colours carry `version` (x 1000). */
json describeVersion (std::uint32_t version)
{
    const std::uint32_t v = version * 1000;
    json document = { { "bg", colouredLayer (v + 1) },
                      { "bg-adv", colouredLayer (v + 2) },
                      { "clump-labels", { { "en", colouredLayer (v + 3) }, { "ko", colouredLayer (v + 4) } } },
                      { "clump-labels-adv", { { "en", colouredLayer (v + 5) } } },
                      { "flags", { { "arm", colouredLayer (v + 6) } } },
                      { "md5", "" } };
    // Shown only while parameter 7 is hidden.
    document["bg"].push_back ({ { "default", { { "fill", { "f", v + 9 } } } }, { "hideIfParametersVisible", { 7 } } });
    return document;
}

/** The layout components read the process-wide description: each test puts
    its own document into it and holds it while the test runs. */
class NXFLayoutComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ensureJuceGui();
        publish (1);
    }

    void publish (std::uint32_t version) { shared->publish (std::make_shared<const json> (describeVersion (version))); }

    static std::uint32_t colourOf (const NXDrawingLayer& layer, std::size_t i = 0)
    {
        return layer.elements.size() > i ? layer.elements[i].fillColour : 0u;
    }

    static void drawOnce (NXFLayoutComponent& layout)
    {
        RasterCanvas raster (8, 8);
        layout.draw (raster.canvas());
    }

    std::shared_ptr<NXDrawingJSON> shared = NXDrawingJSON::getShared();
};

TEST_F (NXFLayoutComponentTest, ThePanesDrawTheirOwnLayersAndTheFlagsLayerIsBuiltAtConstruction)
{
    NXFLayoutComponent normal (0, 0, false), advanced (0, 1, true);
    EXPECT_EQ (colourOf (normal.getFlagsLayer()), 1006u);
    bool clicks = true, childClicks = true;
    normal.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_FALSE (normal.getWantsKeyboardFocus());

    drawOnce (normal);
    drawOnce (advanced);
    EXPECT_EQ (colourOf (normal.getBackgroundLayer()), 1001u);
    EXPECT_EQ (colourOf (normal.getLabelLayer()), 1003u);
    EXPECT_EQ (colourOf (advanced.getBackgroundLayer()), 1102u);
    EXPECT_EQ (colourOf (advanced.getLabelLayer()), 1105u);
}

TEST_F (NXFLayoutComponentTest, ALanguageChangeRebuildsTheLabelsOnlyAndAThemeOrHiddenSetChangeRebuildsBoth)
{
    NXFLayoutComponent layout (0, 0, false);
    drawOnce (layout);

    // Each step publishes a new document; only the layers rebuilt show it.
    publish (2);
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 1001u) << "unchanged inputs rebuild nothing";
    EXPECT_EQ (colourOf (layout.getLabelLayer()), 1003u);

    layout.setLanguage (1);
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 1001u) << "the background does not depend on the language";
    EXPECT_EQ (colourOf (layout.getLabelLayer()), 2004u);

    publish (3);
    layout.setTheme (1);
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 3101u);
    EXPECT_EQ (colourOf (layout.getLabelLayer()), 3104u);

    publish (4);
    layout.setData ({ 7 });
    drawOnce (layout);
    EXPECT_EQ (layout.getBackgroundLayer().elements.size(), 2u);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer(), 1), 4009u);
    EXPECT_EQ (colourOf (layout.getLabelLayer()), 4104u);

    // The same set again is no change.
    publish (5);
    layout.setData ({ 7 });
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 4101u);
}

TEST_F (NXFLayoutComponentTest, ALanguageTheDescriptionLacksDrawsTheBackgroundWithoutLabels)
{
    NXFLayoutComponent layout (2, 0, false); // Japanese: no layer for it
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 1001u);
    EXPECT_TRUE (layout.getLabelLayer().empty());

    // An empty label layer is looked up again on every draw.
    auto withJapanese = describeVersion (6);
    withJapanese["clump-labels"]["ja"] = colouredLayer (6007);
    shared->publish (std::make_shared<const json> (withJapanese));
    drawOnce (layout);
    EXPECT_EQ (colourOf (layout.getLabelLayer()), 6007u);
    EXPECT_EQ (colourOf (layout.getBackgroundLayer()), 1001u);
}

/** Reaches the image the base class keeps. */
struct ProbedLayout : NXFLayoutComponent
{
    ProbedLayout() : NXFLayoutComponent (0, 0, false) {}
    using NXFLayoutComponent::getSurfaceImage;
    using NXFLayoutComponent::getSurfaceScale;
};

TEST_F (NXFLayoutComponentTest, ThePaintedImageFollowsTheSizeAndThePixelScale)
{
    auto document = describeVersion (1);
    document["bg"] = json::parse (R"([{"default":{"fill":["f",4294901760]},"sk_pts":[[0,0],[10,0],[10,10],[0,10]],"sk_verbs":[0,1,1,1,5]}])");
    shared->publish (std::make_shared<const json> (document));

    ProbedLayout layout;
    const auto paintAtScale = [&] (float scale)
    {
        juce::Image target (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        layout.paintEntireComponent (g, false);
        return target;
    };

    layout.setBounds (0, 0, 0, 10);
    paintAtScale (1.0f);
    EXPECT_FALSE (layout.getSurfaceImage().isValid());
    EXPECT_EQ (layout.getSurfaceScale(), 1.0f);

    layout.setBounds (0, 0, 15, 10);
    const juce::Image once = paintAtScale (2.0f);
    EXPECT_EQ (layout.getSurfaceImage().getWidth(), 30);
    EXPECT_EQ (layout.getSurfaceImage().getHeight(), 20);
    EXPECT_EQ (once.getPixelAt (15, 15).getARGB(), 0xFFFF0000u); // the square, scaled to 20 x 20 pixels
    EXPECT_EQ (once.getPixelAt (25, 5).getAlpha(), 0);

    const juce::Image atOne = paintAtScale (1.0f);
    EXPECT_EQ (layout.getSurfaceImage().getWidth(), 15);
    EXPECT_EQ (atOne.getPixelAt (5, 5).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (atOne.getPixelAt (12, 5).getAlpha(), 0);

    // Released between paints (the editor's artwork layers), the image goes
    // and the next paint draws the same picture into a new one.
    layout.releaseSurface();
    EXPECT_FALSE (layout.getSurfaceImage().isValid());
    const juce::Image again = paintAtScale (1.0f);
    EXPECT_EQ (layout.getSurfaceImage().getWidth(), 15);
    EXPECT_EQ (again.getPixelAt (5, 5).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (again.getPixelAt (12, 5).getAlpha(), 0);
}
} // namespace
