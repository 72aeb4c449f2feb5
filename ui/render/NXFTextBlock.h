#pragma once

#include "ui/render/NXFComponent.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFTextStyle.h"

#include <atomic>
#include <memory>
#include <string>

namespace juce
{
/** A paragraph of static text. It never lays itself out: the owner sets the
    text, lays the paragraph out at the width the block will have, sizes the
    block, hands the paragraph to the painter and marks the block dirty.

    Threading: message thread; the painter runs on the render thread. */
class NXFTextBlock : public NXFComponent
{
public:
    /** Paints the laid-out paragraph at the block's top left (lowered by
        `roomAbove`), aligned within its laid-out width; nothing else (no
        background, no clip). */
    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFTextBlock& owner);

        /** Any thread: replaces the paragraph to paint. A paint in progress
            keeps the old one alive until it ends. */
        void setParagraph (std::shared_ptr<NXFParagraph> newParagraph);

        /** Draws nothing without a paragraph, while it is empty, or before
            it was laid out. */
        void paint (SkCanvas* canvas) override;

        /** How far below the block's top edge the first line starts: room
            for marks that rise above the line's ascent (as the hamza over an
            Arabic alef does in the fallback faces), which the block's texture
            would otherwise cut. 0 (the paragraph at the very top) unless the
            owner gives room. */
        std::atomic<float> roomAbove { 0.0f };

    private:
        std::shared_ptr<NXFParagraph> paragraph; // atomic shared-pointer access only
    };

    NXFTextBlock();
    ~NXFTextBlock() override;

    /** Adds `text` as one run in `textStyle`, making the paragraph first when
        there is none (or starting it afresh while it is empty). A paragraph
        that holds runs keeps them: to replace the text, build it anew first.
        The painter may be drawing a paragraph it was handed, so text changed
        after the hand-over goes into a new paragraph (reset `paragraph`
        first). Allocates. */
    void setText (const std::string& text);

    std::shared_ptr<Painter> painter;
    std::shared_ptr<NXFParagraph> paragraph; // null until text is first set
    NXFTextStyle textStyle { 1, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 14.0f };
};
} // namespace juce
