// The embedded artwork against the product's layout: what the editor's panes
// and controls look up is there, and each control's art stays inside it.

#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"

#include "product/EditorLayout.h"
#include "product/HudLayout.h"
#include "product/ParameterTable.h"
#include "product/SketchLayerInfo.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Each test looks its layers up in one snapshot of the artwork. The NXDrawingJSON that made it is
// a temporary, so the shared pointer held here is what the tests rely on to keep the document
// alive.
class DrawingArtworkTest : public testing::Test
{
protected:
    std::shared_ptr<const nlohmann::json> document = std::make_shared<NXDrawingJSON>()->snapshot();

    // Follows the keys down the document and parses what it finds there with the colours of the
    // given theme. Tests that leave the theme out check the default one only.
    NXDrawingLayer layer (std::initializer_list<std::string> keys, const char* theme = "default") const
    {
        return NXDrawingData::parseLayer (NXDrawingJSON::find (*document, keys), theme, {});
    }
};

/** The box an element claims: its bounds when they have an area, else its path's. */
juce::Rectangle<float> boxOf (const NXDrawingElement& e)
{
    if (e.bounds.getWidth() > 0 && e.bounds.getHeight() > 0)
        return e.bounds;
    // Skia's getBounds() takes in a curve's control points too, so this box can be larger than the
    // visible shape. The containment checks are then stricter than the drawing needs, not looser.
    const SkRect r = e.path.getBounds();
    return { r.fLeft, r.fTop, r.width(), r.height() };
}

TEST_F (DrawingArtworkTest, ThePanesHaveTheirLayersInBothThemes)
{
    for (const char* theme : { "default", "dark" })
    {
        const NXDrawingLayer bg = layer ({ "bg" }, theme);
        // This has to be an ASSERT: the next lines take front(), which is undefined on an empty
        // list.
        ASSERT_FALSE (bg.empty());
        EXPECT_EQ (boxOf (bg.elements.front()), juce::Rectangle<float> (0, 0, editorCanvasWidth, editorCanvasHeight));
        EXPECT_NE (bg.elements.front().fillColour, 0u);
        EXPECT_FALSE (layer ({ "bg-adv" }, theme).empty());
        EXPECT_FALSE (layer ({ "clump-labels", "en" }, theme).empty());
        EXPECT_FALSE (layer ({ "clump-labels-adv", "en" }, theme).empty());
    }
    // The light and dark backgrounds differ.
    EXPECT_NE (layer ({ "bg" }, "default").elements.front().fillColour, layer ({ "bg" }, "dark").elements.front().fillColour);

    // The advanced pane covers the visualiser pane.
    const juce::Rectangle<float> sketch (sketchArea.x, sketchArea.y, sketchArea.width, sketchArea.height);
    // The first element must match the visualiser area exactly, so that nothing of the pane below
    // shows at its edges. The other elements only have to stay within it.
    EXPECT_EQ (boxOf (layer ({ "bg-adv" }).elements.front()), sketch);
    for (const auto& e : layer ({ "bg-adv" }).elements)
        EXPECT_TRUE (sketch.contains (boxOf (e))) << boxOf (e).toString();
    for (const auto& e : layer ({ "clump-labels-adv", "en" }).elements)
        EXPECT_TRUE (sketch.contains (boxOf (e))) << boxOf (e).toString();
}

TEST_F (DrawingArtworkTest, EveryControlHasItsBackgroundInsideItsBoundsAndItsLabelsAndValuesInEnglish)
{
    // The artwork is keyed by a control's position in the descriptor table, written as a decimal
    // string. Reordering the table without the artwork would pair controls with the wrong art.
    for (std::size_t index = 0; index < kParameterDescriptors.size(); ++index)
    {
        const ParameterDescriptor& d = kParameterDescriptors[index];
        const std::string key = std::to_string (index);
        // Art is laid out in the control's own coordinates, so the box starts at 0, 0 and takes
        // only the size from the descriptor's bounds.
        const juce::Rectangle<float> local (0, 0, d.bounds.width, d.bounds.height);
        const NXDrawingLayer background = layer ({ "param-bgs", key });
        // A range's high end shares its low end's art.
        EXPECT_EQ (background.empty(), d.rangeLow >= 0) << key;
        for (const auto& e : background.elements)
            EXPECT_TRUE (local.contains (boxOf (e))) << key << ": " << boxOf (e).toString();
        for (const auto& e : layer ({ "param-labels", key, "en" }).elements)
            EXPECT_TRUE (local.contains (boxOf (e))) << key << ": " << boxOf (e).toString();

        const auto& values = NXDrawingJSON::find (*document, { "param-string-translations", key });
        if (values.is_null())
            continue;
        // The loop below uses each label's position as its key, so the counts must agree; a
        // surplus drawing would otherwise go unnoticed.
        EXPECT_EQ (values.size(), d.valueLabels.size()) << key;
        for (std::size_t v = 0; v < d.valueLabels.size(); ++v)
        {
            const NXDrawingLayer art = layer ({ "param-string-translations", key, std::to_string (v), "en" });
            ASSERT_EQ (art.elements.size(), 1u) << key << "/" << v;
            // Only the size is compared with the face, not the position, because the two need not
            // share an origin.
            EXPECT_LE (boxOf (art.elements[0]).getWidth(), d.faceBounds.width) << key << "/" << v;
            EXPECT_LE (boxOf (art.elements[0]).getHeight(), d.faceBounds.height) << key << "/" << v;
        }
    }

    for (std::size_t cell = 0; cell < hudLayout.items.size(); ++cell)
        for (std::size_t v = 0; v < hudLayout.items[cell].choices.size(); ++v)
        {
            // Cells and choices are keyed by their positions in hudLayout, so their order there
            // has to match the artwork.
            const NXDrawingLayer art = layer ({ "hud-controls", std::to_string (cell), std::to_string (v), "en" });
            ASSERT_FALSE (art.empty()) << cell << "/" << v;
            EXPECT_LE (boxOf (art.elements[0]).getWidth(), hudLayout.items[cell].bounds.width);
        }
}
TEST_F (DrawingArtworkTest, TheGainSlidersLeaveTheTrackOpenForTheLevelMeters)
{
    // The visualiser panel draws the meters under the controls: two 8-pixel
    // bars 4 pixels either side of the track's centre line, up the track.
    for (const char* theme : { "default", "dark" })
        for (const std::size_t index : { 1u, 5u })
        {
            const ParameterDescriptor& d = kParameterDescriptors[index];
            const int width = static_cast<int> (d.bounds.width), height = static_cast<int> (d.bounds.height);
            // The raster starts fully transparent, so a nonzero alpha further down can only come
            // from the layer itself.
            std::vector<std::uint32_t> pixels (static_cast<std::size_t> (width * height), 0u);
            // The surface draws straight into the vector's memory without a copy. The vector is
            // declared first so that it outlives the surface, and it must not be resized
            // meanwhile.
            const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (width, height, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                                              pixels.data(), static_cast<std::size_t> (width) * 4u);
            layer ({ "param-bgs", std::to_string (index) }, theme).draw (*surface->getCanvas());
            // The bytes lie in the order red, green, blue, alpha, so in a little-endian word the
            // top eight bits are alpha.
            const auto alpha = [&] (int x, int y) { return pixels[static_cast<std::size_t> (y * width + x)] >> 24; };

            const float centre = d.faceBounds.x + d.faceBounds.width / 2.0f;
            const int top = static_cast<int> (d.faceBounds.y), bottom = static_cast<int> (d.faceBounds.y + d.faceBounds.height);
            // The two bars together span 8 pixels to each side of the centre. With the centre at
            // 30, columns 22 to 37 must stay clear over the whole height of the face.
            int covered = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = static_cast<int> (centre - 8.0f); x < static_cast<int> (centre + 8.0f); ++x)
                    covered += alpha (x, y) != 0 ? 1 : 0;
            EXPECT_EQ (covered, 0) << theme << " " << index;
            // The plate still stands either side of the track.
            const int middle = (top + bottom) / 2;
            // These points lie 20 pixels out, beyond the 8 that must be clear. Without them the
            // test would also pass if the layer drew nothing at all.
            EXPECT_EQ (alpha (static_cast<int> (centre - 20.0f), middle), 255u) << theme << " " << index;
            EXPECT_EQ (alpha (static_cast<int> (centre + 20.0f), middle), 255u) << theme << " " << index;
        }
}
// The goniometer draws white over the art: its dots, and its crosshair at
// alpha 0.2. Under it the strip is dark in both themes, so that both read as
// they do on the visualiser pane.
TEST_F (DrawingArtworkTest, TheGoniometerReadsOnTheStripInBothThemes)
{
    // The background is rendered at one pixel per canvas unit, so these bounds index the raster
    // directly.
    const Rect square = sketchLayerTable.at (2).bounds;
    for (const char* theme : { "default", "dark" })
    {
        SCOPED_TRACE (theme);
        constexpr int width = static_cast<int> (editorCanvasWidth), height = static_cast<int> (editorCanvasHeight);
        std::vector<std::uint32_t> pixels (static_cast<std::size_t> (width * height), 0u);
        const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (width, height, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                                          pixels.data(), static_cast<std::size_t> (width) * 4u);
        layer ({ "bg" }, theme).draw (*surface->getCanvas());

        // Inside the square, clear of its rounded corners.
        for (const float fx : { 0.1f, 0.5f, 0.9f })
            for (const float fy : { 0.1f, 0.5f, 0.9f })
            {
                const int x = static_cast<int> (square.x + fx * square.width), y = static_cast<int> (square.y + fy * square.height);
                const std::uint32_t p = pixels[static_cast<std::size_t> (y * width + x)];
                // The brightest of the three colour channels is the worst case for white drawn on
                // top, and taking the maximum makes the channel order irrelevant.
                const int brightest = static_cast<int> (std::max ({ p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu }));
                // White at alpha 0.2 over a channel value c gives 51 + 0.8c. For c = 40 that is
                // 83, which is 43 above the background.
                const int crosshair = static_cast<int> (std::lround (0.2 * 255.0 + 0.8 * brightest));
                // This allows a brightest channel of at most 55. There the crosshair comes to 95,
                // just the 40 above the background that the next check asks for, so this is the
                // tighter limit of the two.
                EXPECT_GE (255 - brightest, 200) << "a dot at " << x << ", " << y;
                EXPECT_GE (crosshair - brightest, 40) << "the crosshair at " << x << ", " << y;
            }
    }
}
} // namespace
