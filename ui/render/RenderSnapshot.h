#pragma once

#include "ui/render/NXFSkiaComponent.h"

#include <vector>

class NXFGLRenderContext;

namespace juce
{
/** Message thread: appends a node for every visible Skia component in the
    subtree of `component` whose visible part (inside `clip`, in the
    component's coordinates; unset: all of it) is not empty. Skia components
    inside plain JUCE components become siblings in the same list. */
void collectSkiaComponentRects (std::vector<RenderNode>& nodes, Component& component, TWKChecked<Rectangle<float>> clip);

/** Render thread: copies `node` into `scaffold` (record and children),
    recursively, setting `changed` when the list of child Scaffolds differs. */
void applyRenderSnapshot (NXFSkiaComponent::Scaffold& scaffold, const RenderNode& node);

/** Render thread, inside a frame (a target pushed on `context`): applies the
    snapshot `roots`, renders every Scaffold that needs it and composites all
    of them into the current target with premultiplied blending; blending is
    left enabled with GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA. */
void drawRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context);

/** The two halves of drawRenderSnapshot, for a frame that draws other things
    in between. prepareRenderSnapshot applies the snapshot, renders every
    Scaffold that needs it and redraws the render targets whose content
    changed, drawing nothing into the current target; compositeRenderSnapshot
    then composites the prepared roots into the current target. Run it first,
    before anything else is drawn in the frame: on a software renderer, a
    texture upload waits until everything drawn before it in the frame has
    been rasterised. Blending as drawRenderSnapshot leaves it, after each.
    With `damage`, prepareRenderSnapshot also adds the pixels of the current
    target that the composite will change since the roots were last
    composited there, and returns false when they cannot be told (the whole
    target changes); without, it returns true. */
bool prepareRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context, std::vector<PixelArea>* damage = nullptr);
void compositeRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context);
} // namespace juce
