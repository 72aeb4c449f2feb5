#pragma once

#include "framework/TWKChecked.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPath.h"
#include "platform/skia/SkPathEffect.h"
#include "platform/skia/SkRefCnt.h"
#include "platform/skia/SkShader.h"

#include <juce_graphics/juce_graphics.h>

class SkCanvas;

/** One vector element of the editor's artwork: a path with the fill, stroke,
    shadow and effects of one theme, ready to draw. Built by
    NXDrawingData::parseLayer; the paint objects that cost to make (gradient,
    dash or jitter, blur) are made once there and shared by reference count
    when elements are copied.

    Threading: immutable once built; draw on the thread that owns the canvas. */
struct NXDrawingElement
{
    struct Stroke
    {
        float width = 0.0f;
        SkColor colour = 0;
    };

    /** Draws the shadow (clipped to shadowClip, with the fill under it), the
        fill, then the stroke outside the clip. Leaves the canvas's save count
        as it found it. */
    void draw (SkCanvas& canvas) const;

    juce::Rectangle<float> bounds;          // the element's box; all zero when the document gives none
    juce::Path outline;                     // empty; readers fall back to its bounds when `bounds` is degenerate
    TWKChecked<juce::DropShadow> shadow;    // present once a shadow style was read
    juce::Rectangle<int> shadowClip;        // where the shadow may draw
    SkPath path;
    SkColor fillColour = 0;                 // 0: no colour fill
    TWKChecked<Stroke> stroke;
    sk_sp<SkShader> shader;                 // linear gradient fill, or none
    sk_sp<SkPathEffect> pathEffect;         // dash or jitter, or none
    sk_sp<SkMaskFilter> maskFilter;         // blur, or none
};
