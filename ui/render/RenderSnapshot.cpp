/*
 * Carries the component tree from the message thread into a GL frame. collectSkiaComponentRects
 * turns visible components into RenderNodes; on the render thread, prepareRenderSnapshot copies
 * these into their Scaffolds, paints textures and redraws changed render targets, and
 * compositeRenderSnapshot draws the result into the current target. Scaffolds keep their state
 * between frames, so a snapshot must be prepared before it is composited.
 */
#include "ui/render/RenderSnapshot.h"

#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/OpenGL.h"

#include <algorithm>

namespace juce
{
void collectSkiaComponentRects (std::vector<RenderNode>& nodes, Component& component, TWKChecked<Rectangle<float>> clip)
{
    if (! clip.isValid())
        clip = Rectangle<float> (0.0f, 0.0f, static_cast<float> (component.getWidth()), static_cast<float> (component.getHeight()));

    for (int i = 0; i < component.getNumChildComponents(); ++i)
    {
        auto* child = component.getChildComponent (i);
        // The clip moves into the child's coordinates and is then cut to its size. A 100 × 40
        // child at (50, 20) under a clip of 120 × 200 from the origin gets k from (-50, -20) to
        // (70, 180), so its visible part is (0, 0, 70, 40).
        const auto k = child->getLocalArea (&component, clip.get());
        const float x0 = std::max (0.0f, k.getX());
        const float y0 = std::max (0.0f, k.getY());
        const float width = std::min (static_cast<float> (child->getWidth()), k.getRight()) - x0;
        const float height = std::min (static_cast<float> (child->getHeight()), k.getBottom()) - y0;

        if (! child->isVisible() || ! (width > 0.0f) || ! (height > 0.0f))
            continue;

        const Rectangle<float> part (x0, y0, width, height);
        // The walk stops at a Skia child, which makes its own node; a plain one adds no node and
        // is searched further.
        if (auto* skiaChild = dynamic_cast<NXFSkiaComponent*> (child))
            nodes.push_back (skiaChild->makeRenderSnapshot (part));
        else
            collectSkiaComponentRects (nodes, *child, TWKChecked<Rectangle<float>> (part));
    }
}

void applyRenderSnapshot (NXFSkiaComponent::Scaffold& scaffold, const RenderNode& node)
{
    // Compared before the list is overwritten below; a mere change of order also counts as
    // different.
    const bool sameChildren = node.children.size() == scaffold.children.size()
                              && std::equal (node.children.begin(), node.children.end(), scaffold.children.begin(),
                                             [] (const RenderNode& a, const RenderNode& b) { return a.scaffold == b.scaffold; });
    if (! sameChildren)
    {
        scaffold.changed = true;
        scaffold.childrenReplaced = true;
    }

    // These values are only stored here: Scaffold::render later compares them with its cached ones
    // to choose between repainting, shifting and keeping.
    const auto& record = node.record;
    scaffold.opacity = record.opacity;
    scaffold.visible = record.visible;
    // Painters draw the focus, which reaches the render thread with the
    // snapshot, while their own data may have reached an earlier frame (the
    // tick pushes the painters before the snapshot): a change of the focus
    // alone repaints, or that frame's picture would stay.
    if (scaffold.focus != record.focus)
        scaffold.dirty.exchange (true);
    scaffold.focus = record.focus;
    scaffold.bounds = record.bounds;
    scaffold.position = record.position;
    scaffold.clip = record.clip;
    scaffold.children = node.children;

    for (const auto& child : node.children)
        if (child.scaffold != nullptr)
            applyRenderSnapshot (*child.scaffold, child);
}

namespace
{
// Textures hold premultiplied pixels. Whatever ends the frame (an
// allocation or a render target that fails throws out of it), whoever
// draws next finds the usual straight-alpha blending again.
struct PremultipliedBlending
{
    PremultipliedBlending()
    {
        glEnable (GL_BLEND);
        // Colour is already multiplied by alpha: half-transparent white, stored as 0.5, gives 0.5
        // over black, where GL_SRC_ALPHA would give 0.25.
        glBlendFunc (GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    ~PremultipliedBlending() { glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); }

    PremultipliedBlending (const PremultipliedBlending&) = delete;
    PremultipliedBlending& operator= (const PremultipliedBlending&) = delete;
};
} // namespace

bool prepareRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context, std::vector<PixelArea>* damage)
{
    const PremultipliedBlending blending;
    for (const auto& root : roots)
        if (root.scaffold != nullptr)
            applyRenderSnapshot (*root.scaffold, root);
    for (const auto& root : roots)
        if (root.scaffold != nullptr)
            NXFSkiaComponent::Scaffold::renderTree (*root.scaffold, &context);
    // Must run after renderTree, which sets `changed` and places the textures, and before
    // refreshTargets, whose redraws clear `changed` and overwrite the areas drawn last.
    const bool damageKnown = damage == nullptr || NXFSkiaComponent::Scaffold::collectCompositeDamage (roots, *damage);
    for (const auto& root : roots)
        if (root.scaffold != nullptr)
            NXFSkiaComponent::Scaffold::refreshTargets (*root.scaffold, &context);
    return damageKnown;
}

void compositeRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context)
{
    const PremultipliedBlending blending;
    for (const auto& root : roots)
        if (root.scaffold != nullptr)
            NXFSkiaComponent::Scaffold::compositeTree (*root.scaffold, &context);
}

void drawRenderSnapshot (const std::vector<RenderNode>& roots, NXFGLRenderContext& context)
{
    prepareRenderSnapshot (roots, context);
    compositeRenderSnapshot (roots, context);
}
} // namespace juce
