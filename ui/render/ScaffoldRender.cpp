// The render thread's side of a Scaffold: painting a component into its own
// texture, shifting it when it only moved, and compositing the textures.

#include "ui/render/NXFSkiaComponent.h"

#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkRect.h"
#include "platform/skia/SkSurface.h"
#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/NXFTexture.h"
#include "ui/render/OpenGL.h"

#include <cmath>

namespace juce
{
namespace
{
using Scaffold = NXFSkiaComponent::Scaffold;

// A move shown by shifting the old texture is repainted at its exact
// sub-pixel position on the third still frame after it.
constexpr std::int32_t settleFramesBeforeRepaint = 3;

void placeTarget (NXFRenderTarget& target, float x, float y)
{
    target.area.x = x;
    target.area.y = y;
    if (target.colourTexture != nullptr)
    {
        target.colourTexture->x = x;
        target.colourTexture->y = y;
    }
}

void dropTarget (Scaffold& scaffold, std::shared_ptr<NXFRenderTarget>& target)
{
    if (target != nullptr)
        target->pendingRelease.exchange (true);
    scaffold.renderTarget.reset();
    target.reset();
}
} // namespace

void Scaffold::renderTree (Scaffold& scaffold, NXFGLRenderContext* context)
{
    if (context == nullptr)
        return;

    render (scaffold, *context);
    for (const auto& child : scaffold.children)
        if (child.scaffold != nullptr)
            renderTree (*child.scaffold, context);
}

void Scaffold::render (Scaffold& scaffold, NXFGLRenderContext& context)
{
    auto texture = scaffold.texture.lock();
    auto target = scaffold.renderTarget.lock();
    const float scale = context.displayScale * context.uiScale;
    const auto width = scaffold.bounds[2];
    const auto height = scaffold.bounds[3];
    scaffold.paintFailedThisFrame = false;

    // 1. Size and scale.
    bool recreated = false;
    if (texture == nullptr || width != scaffold.lastSize[0] || height != scaffold.lastSize[1] || scale != scaffold.cachedScale)
    {
        scaffold.changed = true;
        scaffold.lastSize = { width, height };
        scaffold.cachedScale = scale;
        scaffold.dirty.exchange (true);

        if (width <= 0 || height <= 0)
        {
            scaffold.surface = nullptr;
            if (texture != nullptr)
                texture->pendingRelease.exchange (true);
            scaffold.texture.reset();
            dropTarget (scaffold, target);
            return;
        }

        // One texel more than the physical size, so that content painted at a
        // sub-pixel offset keeps its last column and row.
        const auto textureWidth = static_cast<std::int32_t> (std::ceil (static_cast<float> (width) * scale + 1.0f));
        const auto textureHeight = static_cast<std::int32_t> (std::ceil (static_cast<float> (height) * scale + 1.0f));

        auto newTexture = std::make_shared<NXFTexture> (textureWidth, textureHeight);
        if (texture != nullptr)
            texture->pendingRelease.exchange (true);
        scaffold.texture = newTexture;
        context.gpuObjects.push_back (newTexture);
        texture = std::move (newTexture);

        if (target != nullptr)
        {
            target->area.width = static_cast<float> (textureWidth);
            target->area.height = static_cast<float> (textureHeight);
            target->createColourTexture();
        }

        const auto byteCount = static_cast<unsigned int> (textureWidth) * static_cast<unsigned int> (textureHeight) * 4u;
        if (scaffold.pixels.size() != byteCount)
        {
            scaffold.surface = nullptr;
            scaffold.pixels.allocateArray (byteCount);
        }

        const auto info = SkImageInfo::Make (textureWidth, textureHeight, kRGBA_8888_SkColorType, kPremul_SkAlphaType);
        scaffold.surface = SkSurface::MakeRasterDirect (info, scaffold.pixels.data(), static_cast<std::size_t> (textureWidth) * 4u);
        if (scaffold.surface == nullptr || scaffold.surface->getCanvas() == nullptr)
            return;

        recreated = true;
    }

    // 2. Opacity and grouping.
    if ((recreated && target == nullptr) || scaffold.opacity != scaffold.cachedOpacity)
    {
        scaffold.changed = true;
        scaffold.cachedOpacity = scaffold.opacity;

        if (scaffold.opacity < 1.0f || scaffold.group)
        {
            if (target == nullptr)
            {
                target = NXFRenderTarget::createOffscreen (
                    { texture->x, texture->y, static_cast<float> (texture->width), static_cast<float> (texture->height) });
                scaffold.renderTarget = target;
                context.gpuObjects.push_back (target);
            }
        }
        else
        {
            dropTarget (scaffold, target);
        }
    }

    // 3. Repaint, shift or keep.
    auto* canvas = scaffold.surface != nullptr ? scaffold.surface->getCanvas() : nullptr;
    if (canvas == nullptr)
        return;

    const bool wasDirty = scaffold.dirty.exchange (false);

    const Rectangle<float> clipArea (scaffold.clip[0], scaffold.clip[1], scaffold.clip[2], scaffold.clip[3]);
    const bool clipChanged = ! scaffold.clipCache.isValid() || scaffold.clipCache.get() != clipArea;
    if (clipChanged)
        scaffold.clipCache = clipArea;

    const Point<float> physicalPosition (scaffold.position[0] * context.displayScale, scaffold.position[1] * context.displayScale);
    const bool moved = ! scaffold.scaledPosition.isValid() || scaffold.scaledPosition.get() != physicalPosition;
    if (moved)
        scaffold.scaledPosition = physicalPosition;

    bool repaint = false;
    if (moved)
    {
        if (wasDirty || clipChanged)
            repaint = true;
        else
        {
            // A pure move: the old content, painted at the old sub-pixel
            // offset, is shown at the new place until the component settles.
            scaffold.changed = true;
            const auto offset = scaffold.subpixelOffset.get();
            texture->x = physicalPosition.x - offset.x;
            texture->y = physicalPosition.y - offset.y;
            if (target != nullptr)
                placeTarget (*target, texture->x, texture->y);
            scaffold.settleFrames = 1;
        }
    }
    else if (wasDirty || clipChanged)
        repaint = true;
    else if (scaffold.settleFrames > 0)
    {
        if (scaffold.settleFrames < settleFramesBeforeRepaint)
            ++scaffold.settleFrames;
        else
            repaint = true;
    }

    if (repaint)
        paintIntoTexture (scaffold, *texture, target.get(), *canvas, recreated);

    // 4. Translucency is applied when the target is drawn; the component's
    // own texture is always drawn opaque into it.
    if (target != nullptr && target->colourTexture != nullptr)
        target->colourTexture->opacity = scaffold.cachedOpacity;
}

void Scaffold::paintIntoTexture (Scaffold& scaffold, NXFTexture& texture, NXFRenderTarget* target, SkCanvas& canvas, bool recreated)
{
    scaffold.changed = true;
    const auto position = scaffold.scaledPosition.get();
    const Point<float> whole (std::trunc (position.x), std::trunc (position.y));
    const auto fraction = position - whole;

    if (! scaffold.subpixelOffset.isValid() || scaffold.subpixelOffset.get() != fraction)
    {
        scaffold.subpixelOffset = fraction;
        recreated = true;
    }

    if (recreated)
    {
        canvas.resetMatrix();
        canvas.translate (fraction.x, fraction.y);
        canvas.scale (scaffold.cachedScale, scaffold.cachedScale);
    }

    scaffold.settleFrames = 0;

    canvas.save();
    canvas.drawColor (SK_ColorTRANSPARENT, SkBlendMode::kSrc);
    const auto& clip = scaffold.clip;
    canvas.clipRect (SkRect::MakeLTRB (clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]), SkClipOp::kIntersect, true);

    // A painter that throws must not take the render thread (and the host)
    // down: its component stays out of this frame and is tried again next.
    bool painted = true;
    if (const auto painter = std::atomic_load (&scaffold.painter))
    {
        const int saveCount = canvas.getSaveCount();
        try
        {
            painter->paint (&canvas);
        }
        catch (const std::exception& failure)
        {
            painted = false;
            scaffold.reportPaintFailure (failure.what());
        }
        catch (...)
        {
            painted = false;
            scaffold.reportPaintFailure ("unknown exception");
        }
        canvas.restoreToCount (saveCount);
    }

    if (painted)
    {
        texture.upload (scaffold.pixels.data(), whole.x, whole.y);
        if (target != nullptr)
            placeTarget (*target, whole.x, whole.y);
    }
    else
    {
        scaffold.paintFailedThisFrame = true;
        scaffold.dirty.exchange (true);
    }

    canvas.restore();
}

void Scaffold::reportPaintFailure (const std::string& what)
{
    if (paintFailureReported)
        return;
    paintFailureReported = true;
    Logger::writeToLog ("Painter failed (" + String (what) + "); its component is left out of the frame until it paints");
}

bool Scaffold::isTreeDirty (const Scaffold& scaffold)
{
    if (scaffold.changed)
        return true;
    for (const auto& child : scaffold.children)
        if (child.scaffold != nullptr && isTreeDirty (*child.scaffold))
            return true;
    return false;
}

void Scaffold::compositeTree (Scaffold& scaffold, NXFGLRenderContext* context)
{
    if (context == nullptr)
        return;

    const auto texture = scaffold.texture.lock();
    const auto target = scaffold.renderTarget.lock();

    const auto drawOwnAndChildren = [&] {
        if (texture != nullptr && ! scaffold.paintFailedThisFrame)
            context->quad->draw (*texture);
        scaffold.changed = false;
        for (const auto& child : scaffold.children)
            if (child.scaffold != nullptr)
                compositeTree (*child.scaffold, context);
    };

    if (target == nullptr)
    {
        drawOwnAndChildren();
        return;
    }

    // An unchanged group is drawn from its cached target without visiting
    // its children.
    if (isTreeDirty (scaffold))
    {
        context->pushRenderTarget (target.get());
        glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
        glClear (GL_COLOR_BUFFER_BIT);
        drawOwnAndChildren();
        context->popRenderTarget();
    }

    if (target->colourTexture != nullptr)
        context->quad->draw (*target->colourTexture);
}
} // namespace juce
