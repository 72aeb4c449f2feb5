#include "ui/render/NXFComponentWithLabel.h"

#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/NXFTextRun.h"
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

    // A caption longer than its box (as some languages write them) is set
    // smaller rather than run under the control beside it.
    NXFTextRun run;
    shapeTextBlob (run, label, labelStyle, { 0.0f, 0.0f });
    const float room = right - left - 1.0f;
    if (run.bounds.width() > room)
    {
        const float size = labelStyle.size * room / run.bounds.width();
        drawTextLine (canvas, label.c_str(), NXFTextStyle (labelStyle.fontId, labelStyle.colour, 0, labelStyle.outlineColour, 0, size), 1, left,
                      top, right, bottom);
        return;
    }
    drawTextLine (canvas, label.c_str(), labelStyle, 1, left, top, right, bottom);
}
} // namespace juce
