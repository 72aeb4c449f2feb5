#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFComponent.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace juce
{
/** A scroll bar drawn by its own painter. This is its structure: ranges,
    drag state, thumb geometry and the thumb record its painter reads; the
    scrolling itself (thumb layout, mouse, wheel, visibility, drawing) comes
    with the preset list that scrolls.

    Threading: message thread; the painter reads the thumb record on the
    render thread. */
class NXFScrollBar : public NXFComponent
{
public:
    /** The thumb geometry as the painter reads it: one 16-byte record,
        always written and read whole. */
    struct alignas (16) ThumbRecord
    {
        std::int32_t thumbAreaSize = 0;
        std::int32_t thumbStart = 0;
        std::int32_t thumbSize = 0;
        std::int32_t minimumThumb = 0;
    };

    class Painter : public PainterBase
    {
    public:
        Painter (NXFScrollBar& owner, std::uint8_t orientation);

        void paint (SkCanvas*) override {}

        const bool vertical;
        std::atomic<bool> hover { false };
        std::atomic<ThumbRecord> thumb { ThumbRecord {} };
    };

    enum Orientation : std::uint8_t
    {
        horizontal = 0, // the bar's length runs along its width
        vertical = 1    // along its height
    };

    explicit NXFScrollBar (std::uint8_t orientation);
    ~NXFScrollBar() override;

    /** Hands the current thumb geometry to the painter as one record. */
    void pushThumbRecord();

    NXFSignals::Signal<void (NXFScrollBar*, double)> scrolled;
    std::shared_ptr<Painter> painter;

    Range<double> totalRange { 0.0, 1.0 };
    Range<double> visibleRange { 0.0, 1.0 };
    double wheelStep = 0.1;

    double dragStartRange = 0.0;
    std::int32_t dragStartMousePos = 0, lastMousePos = 0;
    std::int32_t thumbAreaStart = 0, thumbAreaSize = 0, thumbStart = 0, thumbSize = 0, minimumThumb = 0;

    const std::uint8_t orientation;
    bool isDraggingThumb = false;
    bool userVisible = false;
};
} // namespace juce
