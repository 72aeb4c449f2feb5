/*
 * Builds a scroll bar with its own painter and hands that painter the thumb geometry as one atomic
 * record.
 */
#include "ui/render/NXFScrollBar.h"

namespace juce
{
NXFScrollBar::Painter::Painter (NXFScrollBar& owner, std::uint8_t orientation)
    : PainterBase (owner, 0), vertical (orientation == NXFScrollBar::vertical)
{
}

NXFScrollBar::NXFScrollBar (std::uint8_t barOrientation) : orientation (barOrientation)
{
    painter = std::make_shared<Painter> (*this, orientation);
    setPainter (painter);
    // Needs the painter made above; later changes to the thumb fields reach it only through
    // another call.
    pushThumbRecord();
}

NXFScrollBar::~NXFScrollBar() = default;

void NXFScrollBar::pushThumbRecord()
{
    painter->thumb.store ({ thumbAreaSize, thumbStart, thumbSize, minimumThumb });
}
} // namespace juce
