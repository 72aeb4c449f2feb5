/*
 * Draws a popup menu item in two passes on one Skia canvas: the look-and-feel paints the standard
 * item, then one of two stored layers goes on top of it. Both passes use the same highlight state,
 * read once per paint. The size reported to the menu comes from the first layer alone, so it stays
 * the same whichever layer is showing.
 */
#include "ui/render/NXFDrawableCustomComponent.h"

#include "ui/render/DrawSkiaIntoGraphics.h"
#include "ui/render/NXFLookAndFeel.h"

#include "platform/skia/SkCanvas.h"

#include <cmath>
#include <optional>

namespace juce
{
namespace
{
constexpr float layerIndent = 16.0f;
}

NXFDrawableCustomComponent::NXFDrawableCustomComponent (const PopupMenu::Item& itemToDraw, const NXDrawingLayer& layer)
    : NXFDrawableCustomComponent (itemToDraw, layer, layer)
{
}

NXFDrawableCustomComponent::NXFDrawableCustomComponent (const PopupMenu::Item& itemToDraw, const NXDrawingLayer& normalLayer,
                                                        const NXDrawingLayer& highlightedLayer)
    : item (itemToDraw), layers { normalLayer, highlightedLayer }
{
    // The copy is only drawn from; were it to keep the menu's reference to
    // this very component, the two would keep each other alive.
    item.customComponent = nullptr;
    item.customCallback = nullptr;
}

NXFDrawableCustomComponent::~NXFDrawableCustomComponent() = default;

void NXFDrawableCustomComponent::paint (Graphics& g)
{
    auto* lookAndFeel = dynamic_cast<NXFLookAndFeel*> (&getLookAndFeel());
    if (lookAndFeel == nullptr)
        return;

    const bool highlighted = isItemHighlighted();
    drawSkiaIntoGraphics (
        g,
        [&] (SkCanvas* canvas) {
            // The standard item goes first because its highlight would otherwise cover the layer.
            // The indent is applied after it, between save and restore, so it moves the layer
            // alone.
            lookAndFeel->drawPopupItem (canvas, getLocalBounds(), highlighted, item, PopupMenu::Options(), false);
            canvas->save();
            canvas->translate (layerIndent, 0.0f);
            layers[highlighted ? 1 : 0].draw (*canvas);
            canvas->restore();
        },
        getLocalBounds().toFloat());
}

void NXFDrawableCustomComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    std::optional<Rectangle<float>> box;
    for (const auto& element : layers[0].elements)
    {
        // The negated test also sends NaN sizes to the outline, and an element with no usable
        // outline either is left out of the union.
        auto elementBox = element.bounds;
        if (! (elementBox.getWidth() > 0.0f && elementBox.getHeight() > 0.0f))
            elementBox = element.outline.getBounds();
        if (! (elementBox.getWidth() > 0.0f && elementBox.getHeight() > 0.0f))
            continue;
        box = box.has_value() ? box->getUnion (elementBox) : elementBox;
    }

    // The right and bottom edges are used, not the width and height, because the layer is drawn
    // from its own origin and any gap before the artwork takes space too. A box ending at 20.3 ×
    // 11.2 gives 21 + 16 = 37 by 12.
    idealWidth = box.has_value() ? static_cast<int> (std::ceil (box->getRight())) + static_cast<int> (layerIndent) : 16;
    idealHeight = box.has_value() ? static_cast<int> (std::ceil (box->getBottom())) : 0;
}
} // namespace juce
