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
} // namespace juce
