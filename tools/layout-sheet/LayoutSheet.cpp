/*
 * Renders both editor views into one image in two passes over the same pixels. For each view,
 * drawPane first lets the JUCE layout components paint the panes, then wraps the image's memory in
 * a Skia surface. drawControls draws the art of the controls on top, looking it up in a snapshot
 * of the shared drawing document by parameter index, value and language code. Positions are in
 * canvas units throughout; only drawPane deals with scale and with the offset of the lower view.
 */
#include "tools/layout-sheet/LayoutSheet.h"

#include "product/HudLayout.h"
#include "product/NXFLanguage.h"
#include "product/ParameterTable.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFLayoutComponent.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkSurface.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace juce
{
namespace
{
constexpr int canvasWidth = 789, canvasHeight = 432;

/** The union of the elements' boxes (their bounds, or their path's bounds). */
SkRect artBox (const NXDrawingLayer& layer)
{
    SkRect box = SkRect::MakeEmpty();
    // The first element replaces the box instead of joining it; otherwise the empty rectangle at
    // the origin would stretch every union to (0, 0). A layer without elements gives an empty box.
    bool any = false;
    for (const auto& e : layer.elements)
    {
        const SkRect r = e.bounds.getWidth() > 0 && e.bounds.getHeight() > 0
                             ? SkRect::MakeXYWH (e.bounds.getX(), e.bounds.getY(), e.bounds.getWidth(), e.bounds.getHeight())
                             : e.path.getBounds();
        box = any ? SkRect::MakeLTRB (std::min (box.fLeft, r.fLeft), std::min (box.fTop, r.fTop), std::max (box.fRight, r.fRight),
                                      std::max (box.fBottom, r.fBottom))
                  : r;
        any = true;
    }
    return box;
}

/** Value art centred in a rectangle of the canvas, as the choice controls show it. */
void drawCentred (SkCanvas& canvas, const NXDrawingLayer& art, float x, float y, float w, float h)
{
    const SkRect box = artBox (art);
    const int saved = canvas.save();
    // Subtracting the box's own left and top cancels the art's offset. With x = 100, w = 60 and
    // art from 5 to 25, the shift is 100 + 20 - 5 = 115, so the art covers 120 to 140, centred on
    // 130.
    canvas.translate (x + (w - box.width()) / 2 - box.fLeft, y + (h - box.height()) / 2 - box.fTop);
    art.draw (canvas);
    canvas.restoreToCount (saved);
}

void drawControls (SkCanvas& canvas, const nlohmann::json& document, bool advanced, const std::string& code, const std::string& themeKey)
{
    for (int index = 0; index < static_cast<int> (kParameterDescriptors.size()); ++index)
    {
        const ParameterDescriptor& d = kParameterDescriptors[static_cast<std::size_t> (index)];
        if (d.panel >= 2 && ! advanced)
            continue;
        // The document keys its art by position in kParameterDescriptors, so reordering that table
        // would pair controls with the wrong art.
        const std::string key = std::to_string (index);
        // Background and label are drawn relative to the control's corner. The shift is undone
        // before the value art, because drawCentred takes canvas coordinates.
        const int saved = canvas.save();
        canvas.translate (d.bounds.x, d.bounds.y);
        NXDrawingData::parseLayer (NXDrawingJSON::find (document, { "param-bgs", key }), themeKey, {}).draw (canvas);
        NXDrawingData::parseLayer (NXDrawingJSON::find (document, { "param-labels", key, code }), themeKey, {}).draw (canvas);
        canvas.restoreToCount (saved);

        // Choice controls show their value's art in the face; the list falls back to English.
        const auto& values = NXDrawingJSON::find (document, { "param-string-translations", key });
        if (values.is_null())
            continue;
        // Values are keyed by steps above the minimum: a default of 3 with a minimum of 1 looks up
        // "2".
        const std::string value = std::to_string (static_cast<int> (std::lround (d.defaultValue - d.minValue)));
        auto art = NXDrawingJSON::find (values, { value, code });
        if (art.is_null())
            art = NXDrawingJSON::find (values, { value, "en" });
        drawCentred (canvas, NXDrawingData::parseLayer (art, themeKey, {}), d.bounds.x + d.faceBounds.x, d.bounds.y + d.faceBounds.y,
                     d.faceBounds.width, d.faceBounds.height);
    }

    if (advanced)
        return;
    for (std::size_t cell = 0; cell < hudLayout.items.size(); ++cell)
    {
        // HUD art is parsed with the "default" theme key in the dark theme too.
        const Rect& r = hudLayout.items[cell].bounds;
        drawCentred (canvas, NXDrawingData::parseLayer (NXDrawingJSON::find (document, { "hud-controls", std::to_string (cell), "0", code }),
                                                        "default", {}),
                     r.x, r.y, r.width, r.height);
    }
}

/** One view of the editor at `top`: the normal pane, and over it the
    advanced pane when `advanced`, as the editor stacks them. */
void drawPane (Image& sheet, int top, bool advanced, std::int32_t language, std::int32_t theme, float scale)
{
    NXFLayoutComponent normalLayout (language, theme, false), advancedLayout (language, theme, true);
    for (auto* layout : { &normalLayout, &advancedLayout })
    {
        if (layout == &advancedLayout && ! advanced)
            break;
        layout->setBounds (0, 0, canvasWidth, canvasHeight);
        Graphics g (sheet);
        // top is in sheet pixels, so it is added after scaling: at scale 2, y = 100 in the lower
        // view lands at 200 + 864 = 1064. The Skia canvas gets the same mapping from translate
        // followed by scale, since Skia applies the latest call to the coordinates first.
        g.addTransform (AffineTransform::scale (scale).translated (0.0f, static_cast<float> (top)));
        layout->paintEntireComponent (g, false);
    }

    // Skia draws straight into this mapping, so it has to outlive the surface. The Graphics
    // objects above are gone by now, each ending with its loop pass.
    const Image::BitmapData pixels (sheet, Image::BitmapData::readWrite);
    const auto surface = SkSurface::MakeRasterDirect (
        SkImageInfo::Make (sheet.getWidth(), sheet.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
        static_cast<std::size_t> (pixels.lineStride));
    SkCanvas& canvas = *surface->getCanvas();
    canvas.translate (0, static_cast<float> (top));
    canvas.scale (scale, scale);
    // Merging comes before the snapshot, so that the art looked up below can include the
    // translated entries.
    if (language != NXFLanguage::English)
        mergeTranslations (*NXDrawingJSON::getShared());
    const auto document = NXDrawingJSON::getShared()->snapshot();
    drawControls (canvas, *document, advanced, NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language)),
                  theme == 1 ? "dark" : "default");
}
} // namespace

Image drawLayoutSheet (std::int32_t language, std::int32_t theme, float scale)
{
    // Rounding up keeps a partly covered last row and starts the lower view on a whole pixel: at
    // scale 1.3, 561.6 becomes 562.
    const int paneHeight = static_cast<int> (std::ceil (canvasHeight * scale));
    Image sheet (Image::ARGB, static_cast<int> (std::ceil (canvasWidth * scale)), 2 * paneHeight, true);
    drawPane (sheet, 0, false, language, theme, scale);
    drawPane (sheet, paneHeight, true, language, theme, scale);
    return sheet;
}
} // namespace juce
