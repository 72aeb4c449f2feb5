#pragma once

#include "ui/render/NXFComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace juce
{
/** Draws a field's caption left-aligned in `labelBounds` (x, y, width,
    height) and, when `optional`, the marker "Optional" right-aligned in the
    same box, each with its cap-height box centred vertically. In a
    right-to-left interface language both sides swap: the caption ends at the
    box's right edge, beside the control, and the marker starts at its left.
    A caption set smaller to leave room for the marker (and a gap) never runs
    into it or past the box. */
void paintFieldLabel (SkCanvas* canvas, const std::string& label, bool optional, const std::array<std::int32_t, 4>& labelBounds);

/** A control with a caption on its left, as the dialogs lay their fields
    out: the control (192 x 26) sits 4 from the top at `controlX`, the caption
    box is (0, 4, 96, 26), and the field is as wide as the control's right
    edge and 34 high. The caption never changes after construction; the
    control paints itself in its own texture.

    T is a widget (an NXFComponent). Threading: message thread; the painter
    runs on the render thread. */
template <class T>
class NXFComponentWithLabel : public NXFComponent
{
public:
    static constexpr int editorX = 104;   // where a text editor sits
    static constexpr int buttonX = 108;   // where a text button sits
    static constexpr int controlY = 4, controlWidth = 192, controlHeight = 26, fieldHeight = 34;

    class Painter : public PainterBase
    {
    public:
        Painter (NXFComponentWithLabel& owner, std::string caption, bool isOptional)
            : PainterBase (owner, 0), label (std::move (caption)), optional (isOptional)
        {
        }

        void paint (SkCanvas* canvas) override { paintFieldLabel (canvas, label, optional, labelBounds); }

        const std::string label;
        const bool optional;
        const std::array<std::int32_t, 4> labelBounds { 0, 4, 96, 26 };
    };

    NXFComponentWithLabel (std::shared_ptr<T> control, std::string label, bool optional, int controlX)
        : component (std::move (control))
    {
        if (component != nullptr)
        {
            component->setBounds (controlX, controlY, controlWidth, controlHeight);
            addAndMakeVisible (*component);
        }
        setSize (controlX + controlWidth, fieldHeight);
        painter = std::make_shared<Painter> (*this, std::move (label), optional);
        setPainter (painter);
    }

    /** The control may outlive the field: it leaves it first. */
    ~NXFComponentWithLabel() override
    {
        if (component != nullptr)
            removeChildComponent (component.get());
    }

    /** The caption never changes: only the control has anything to publish. */
    bool updatePainter (bool force) override { return component != nullptr && component->updatePainter (force); }

    std::shared_ptr<T> component;
    std::shared_ptr<Painter> painter;
};
} // namespace juce
