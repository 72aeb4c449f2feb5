#pragma once

#include "ui/render/NXDrawingElement.h"

#include <vector>

class SkCanvas;

/** What one list of the artwork's elements becomes: the elements in document
    order and an opacity for the whole layer. Copies share the elements' paint
    objects.

    Threading: built and drawn by one thread at a time; a built layer is never
    changed while another thread draws it. */
struct NXDrawingLayer
{
    /** Draws every element in order, through a layer of the opacity's alpha
        when the opacity is not exactly 1. Leaves the canvas's save count as it
        found it. Draws nothing for an empty layer. */
    void draw (SkCanvas& canvas) const;

    bool empty() const noexcept { return elements.empty(); }

    std::vector<NXDrawingElement> elements;
    float opacity = 1.0f;
};
