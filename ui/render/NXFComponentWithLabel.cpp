/*
 * Paints a field's caption and its optional marker on opposite sides of one box, the interface
 * language deciding which side each takes. The marker is handled first because its width
 * determines the room left for the caption, which is then drawn once, at its normal size or a
 * smaller one.
 */
#include "ui/render/NXFComponentWithLabel.h"

#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/NXFTextRun.h"
#include "ui/render/NXFTextStyle.h"

namespace juce
{
void paintFieldLabel (SkCanvas* canvas, const std::string& label, bool optional, const std::array<std::int32_t, 4>& labelBounds)
{
    // Between the caption and the marker when both are there.
    constexpr float markerGap = 6.0f;
    const bool rightToLeft = NXFInterfaceText::isRightToLeft (NXFInterfaceText::interfaceLanguage());
    const std::int32_t captionAlignment = rightToLeft ? 2 : 0;
    const std::int32_t markerAlignment = rightToLeft ? 0 : 2;
    const NXFTextStyle markerStyle (1, 0x88FFFFFFu, markerAlignment, 0xFF111111u, 0, 10.0f);
    const NXFTextStyle labelStyle (0, 0xFFFFFFFFu, captionAlignment, 0xFF111111u, 0, 14.0f);

    const auto left = static_cast<float> (labelBounds[0]);
    const auto top = static_cast<float> (labelBounds[1]);
    const auto right = left + static_cast<float> (labelBounds[2]);
    const auto bottom = top + static_cast<float> (labelBounds[3]);
    // A box 96 wide gives 95; a marker 40 wide then takes 40 + 6 and leaves 49.
    float room = right - left - 1.0f;
    if (optional)
    {
        const std::string marker = NXFInterfaceText::translate ("Optional");
        drawTextLine (canvas, marker.c_str(), markerStyle, 1, left, top, right, bottom);
        // This run is only measured, never drawn.
        NXFTextRun markerRun;
        shapeTextBlob (markerRun, marker, markerStyle, { 0.0f, 0.0f });
        room -= markerRun.bounds.width() + markerGap;
    }

    // A caption longer than its room (as some languages write them) is set
    // smaller rather than run under the marker or the control beside it.
    NXFTextRun run;
    shapeTextBlob (run, label, labelStyle, { 0.0f, 0.0f });
    // The test for positive room keeps the computed font size above zero.
    if (run.bounds.width() > room && room > 0.0f)
    {
        // Takes width as proportional to font size: a caption 70 wide at size 14 with room for 49
        // is set at 14 * 49 / 70 = 9.8.
        const float size = labelStyle.size * room / run.bounds.width();
        drawTextLine (canvas, label.c_str(), NXFTextStyle (labelStyle.fontId, labelStyle.colour, captionAlignment, labelStyle.outlineColour, 0, size),
                      1, left, top, right, bottom);
        return;
    }
    drawTextLine (canvas, label.c_str(), labelStyle, 1, left, top, right, bottom);
}
} // namespace juce
