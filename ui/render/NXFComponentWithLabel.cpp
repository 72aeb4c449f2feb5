#include "ui/render/NXFComponentWithLabel.h"

#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/NXFTextStyle.h"

namespace juce
{
void paintFieldLabel (SkCanvas* canvas, const std::string& label, bool optional, const std::array<std::int32_t, 4>& labelBounds)
{
    static const NXFTextStyle markerStyle (1, 0x88FFFFFFu, 2, 0xFF111111u, 0, 10.0f);
    static const NXFTextStyle labelStyle (0, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 14.0f);

    const auto left = static_cast<float> (labelBounds[0]);
    const auto top = static_cast<float> (labelBounds[1]);
    const auto right = left + static_cast<float> (labelBounds[2]);
    const auto bottom = top + static_cast<float> (labelBounds[3]);
    if (optional)
        drawTextLine (canvas, NXFInterfaceText::translate ("Optional").c_str(), markerStyle, 1, left, top, right, bottom);
    drawTextLine (canvas, label.c_str(), labelStyle, 1, left, top, right, bottom);
}
} // namespace juce
