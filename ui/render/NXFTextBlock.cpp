/*
 * Builds a paragraph on the message thread and lets a painter draw it on the render thread. The
 * two sides meet in the painter's atomic shared pointer: setText() changes the block's own
 * paragraph, which reaches the painter when the owner calls setParagraph().
 */
#include "ui/render/NXFTextBlock.h"

namespace juce
{
NXFTextBlock::Painter::Painter (NXFTextBlock& owner) : PainterBase (owner, 0) {}

void NXFTextBlock::Painter::setParagraph (std::shared_ptr<NXFParagraph> newParagraph)
{
    // The old paragraph is released here, after the exchange, never under it.
    auto previous = std::atomic_exchange (&paragraph, std::move (newParagraph));
    previous.reset();
}

void NXFTextBlock::Painter::paint (SkCanvas* canvas)
{
    const auto current = std::atomic_load (&paragraph);
    if (current == nullptr || current->empty || current->paragraph == nullptr)
        return;
    current->paragraph->paint (canvas, 0.0f, roomAbove.load());
}

NXFTextBlock::NXFTextBlock()
{
    // Kept under its own type as well, so the owner can reach setParagraph() and roomAbove.
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFTextBlock::~NXFTextBlock() = default;

void NXFTextBlock::setText (const std::string& text)
{
    if (paragraph == nullptr)
    {
        paragraph = std::make_shared<NXFParagraph>();
        buildParagraph (*paragraph, false);
    }
    else if (paragraph->empty)
    {
        buildParagraph (*paragraph, false);
    }
    paragraph->addText (text, textStyle);
}
} // namespace juce
