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
#include "ui/render/PaintPixelPool.h"
#include "ui/render/OpenGL.h"
#include "ui/render/SavedScissor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

        auto newTexture = std::make_shared<NXFTexture> (textureWidth, textureHeight, NXFTexture::Storage::atFirstUpload);
        if (texture != nullptr)
            texture->pendingRelease.exchange (true);
        scaffold.texture = newTexture;
        context.gpuObjects.push_back (newTexture);
        texture = std::move (newTexture);
        scaffold.textureBlank = true;

        if (target != nullptr)
        {
            target->area.width = static_cast<float> (textureWidth);
            target->area.height = static_cast<float> (textureHeight);
            target->createColourTexture();
        }

        // A painter's pixels and their surface are lent for each paint.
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
        paintIntoTexture (scaffold, *texture, target.get(), *context.pixelPool);

    // 4. Translucency is applied when the target is drawn; the component's
    // own texture is always drawn opaque into it.
    if (target != nullptr && target->colourTexture != nullptr)
        target->colourTexture->opacity = scaffold.cachedOpacity;
}

namespace
{
/** True when every byte is 0: the pixels show nothing. */
bool allTransparent (const char* bytes, std::size_t count)
{
    std::uint64_t word = 0;
    std::size_t i = 0;
    for (; i + sizeof (word) <= count; i += sizeof (word))
    {
        std::memcpy (&word, bytes + i, sizeof (word));
        if (word != 0)
            return false;
    }
    for (; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}
} // namespace

void Scaffold::paintIntoTexture (Scaffold& scaffold, NXFTexture& texture, NXFRenderTarget* target, PaintPixelPool& pool)
{
    scaffold.changed = true;
    const auto position = scaffold.scaledPosition.get();
    const Point<float> whole (std::trunc (position.x), std::trunc (position.y));
    const auto fraction = position - whole;

    if (! scaffold.subpixelOffset.isValid() || scaffold.subpixelOffset.get() != fraction)
        scaffold.subpixelOffset = fraction;
    scaffold.settleFrames = 0;

    // Without a painter the texture would be cleared and uploaded empty:
    // it stays blank, and is placed as an upload would place it.
    const auto painter = std::atomic_load (&scaffold.painter);
    if (painter == nullptr)
    {
        scaffold.textureBlank = true;
        texture.x = whole.x;
        texture.y = whole.y;
        if (target != nullptr)
            placeTarget (*target, whole.x, whole.y);
        return;
    }

    // The pixels are needed only until they are uploaded: they are lent for
    // this paint by the process's pool, with a surface over them, rather than
    // kept beside the texture by every component of every editor.
    const auto byteCount = static_cast<unsigned int> (texture.width) * static_cast<unsigned int> (texture.height) * 4u;
    const auto pixels = pool.borrow (byteCount);
    const auto info = SkImageInfo::Make (texture.width, texture.height, kRGBA_8888_SkColorType, kPremul_SkAlphaType);
    const auto surface = SkSurface::MakeRasterDirect (info, pixels->data(), static_cast<std::size_t> (texture.width) * 4u);
    auto* surfaceCanvas = surface != nullptr ? surface->getCanvas() : nullptr;
    if (surfaceCanvas == nullptr)
        return;
    SkCanvas& canvas = *surfaceCanvas;

    // A fresh surface every paint: the matrix a kept surface would carry.
    canvas.translate (fraction.x, fraction.y);
    canvas.scale (scaffold.cachedScale, scaffold.cachedScale);

    canvas.save();
    canvas.drawColor (SK_ColorTRANSPARENT, SkBlendMode::kSrc);
    const auto& clip = scaffold.clip;
    canvas.clipRect (SkRect::MakeLTRB (clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]), SkClipOp::kIntersect, true);

    // A painter that throws must not take the render thread (and the host)
    // down: its component stays out of this frame and is tried again next.
    bool painted = true;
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
        scaffold.textureBlank = allTransparent (pixels->data(), byteCount);
        if (scaffold.textureBlank)
        {
            texture.x = whole.x;
            texture.y = whole.y;
        }
        else
            texture.upload (pixels->data(), whole.x, whole.y);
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

namespace
{
/** The pixels a texture's quad can reach. */
PixelArea areaOf (const NXFTexture& texture)
{
    return { std::floor (texture.x), std::floor (texture.y), std::ceil (texture.x + texture.displayWidth),
             std::ceil (texture.y + texture.displayHeight) };
}

bool isEmptyArea (const PixelArea& a)
{
    return ! (a[2] > a[0] && a[3] > a[1]);
}

/** The pixels of a group's target that must be drawn again. */
class DamageBox
{
public:
    void add (const PixelArea& a)
    {
        if (isEmptyArea (a))
            return;
        if (isEmptyArea (box))
            box = a;
        else
            box = { std::min (box[0], a[0]), std::min (box[1], a[1]), std::max (box[2], a[2]), std::max (box[3], a[3]) };
    }

    bool isEmpty() const { return isEmptyArea (box); }

    bool meets (const PixelArea& a) const
    {
        return ! isEmpty() && ! isEmptyArea (a) && a[0] < box[2] + margin && box[0] - margin < a[2] && a[1] < box[3] + margin
               && box[1] - margin < a[3];
    }

    bool coversLessThanHalfOf (const PixelArea& whole) const
    {
        const auto size = [] (const PixelArea& a) { return isEmptyArea (a) ? 0.0f : (a[2] - a[0]) * (a[3] - a[1]); };
        return size (box) < 0.5f * size (whole);
    }

    // Linear filtering at a fractional position reaches one pixel further.
    static constexpr float margin = 1.0f;
    PixelArea box {};
};

/** The damage as the scissor of the current target while it lives;
    `Pause` lets a nested target be drawn unscissored. */
class DamageScissor
{
public:
    DamageScissor (const DamageBox& damageBox, const NXFRenderTarget& target)
    {
        // The target's rows run bottom to top; its area starts at the group's place.
        const float m = DamageBox::margin;
        const auto& b = damageBox.box;
        x = static_cast<GLint> (std::floor (b[0] - m - target.area.x));
        y = static_cast<GLint> (std::floor (target.area.y + target.area.height - (b[3] + m)));
        width = static_cast<GLsizei> (std::ceil (b[2] + m - target.area.x)) - x;
        height = static_cast<GLsizei> (std::ceil (target.area.y + target.area.height - (b[1] - m))) - y;
        if (damageBox.isEmpty())
            width = height = 0;
        apply();
    }

    DamageScissor (const DamageScissor&) = delete;
    DamageScissor& operator= (const DamageScissor&) = delete;

    class Pause
    {
    public:
        explicit Pause (const DamageScissor& s) : scissor (s) { glDisable (GL_SCISSOR_TEST); }
        ~Pause() { scissor.apply(); }

        Pause (const Pause&) = delete;
        Pause& operator= (const Pause&) = delete;

    private:
        const DamageScissor& scissor;
    };

private:
    void apply() const
    {
        glEnable (GL_SCISSOR_TEST);
        glScissor (x, y, std::max (width, 0), std::max (height, 0));
    }

    const SavedScissor saved; // first, so the caller's scissor is read before apply()
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
};

void drawOwnAndChildren (Scaffold& scaffold, NXFGLRenderContext& context);
void redrawTarget (Scaffold& scaffold, NXFRenderTarget& target, NXFGLRenderContext& context);
bool collectDamage (const Scaffold& scaffold, DamageBox& damage);
void drawDamaged (Scaffold& scaffold, NXFGLRenderContext& context, const DamageBox& damage, const DamageScissor& scissor);

/** Draws the scaffold's own quad, only where it meets `damage` when one is
    given, and records what the target now holds of it. */
void drawOwnQuad (Scaffold& scaffold, NXFGLRenderContext& context, const DamageBox* damage)
{
    const auto texture = scaffold.texture.lock();
    if (texture != nullptr && ! scaffold.paintFailedThisFrame && ! scaffold.textureBlank)
    {
        const auto area = areaOf (*texture);
        if (damage == nullptr || damage->meets (area))
            context.quad->draw (*texture);
        scaffold.drawnArea = area;
    }
    else
        scaffold.drawnArea = {};
    scaffold.drawnThroughTarget = false;
    scaffold.changed = false;
    scaffold.childrenReplaced = false;
}

void drawOwnAndChildren (Scaffold& scaffold, NXFGLRenderContext& context)
{
    drawOwnQuad (scaffold, context, nullptr);
    for (const auto& child : scaffold.children)
        if (child.scaffold != nullptr)
            Scaffold::compositeTree (*child.scaffold, &context);
}

void redrawTarget (Scaffold& scaffold, NXFRenderTarget& target, NXFGLRenderContext& context)
{
    // When only some children changed, the target keeps what it holds and
    // only the pixels they covered or cover now are cleared and drawn again,
    // by everything that reaches them, in the same order: the same pixels as
    // a whole redraw, for a fraction of the fill (a dragged slider would
    // otherwise have the whole editor composited again in every frame).
    DamageBox damage;
    const bool partial = ! scaffold.changed && target.colourTexture != nullptr && collectDamage (scaffold, damage)
                         && damage.coversLessThanHalfOf (areaOf (*target.colourTexture));

    context.pushRenderTarget (&target);
    glClearColor (0.0f, 0.0f, 0.0f, 0.0f);
    if (! partial)
    {
        // A scissor of whoever draws around this target is not this target's.
        const bool scissored = glIsEnabled (GL_SCISSOR_TEST) == GL_TRUE;
        if (scissored)
            glDisable (GL_SCISSOR_TEST);
        glClear (GL_COLOR_BUFFER_BIT);
        drawOwnAndChildren (scaffold, context);
        if (scissored)
            glEnable (GL_SCISSOR_TEST);
    }
    else
    {
        const DamageScissor scissor (damage, target);
        if (! damage.isEmpty())
            glClear (GL_COLOR_BUFFER_BIT);
        drawDamaged (scaffold, context, damage, scissor);
    }
    context.popRenderTarget();
}

bool collectDamage (const Scaffold& scaffold, DamageBox& damage)
{
    for (const auto& child : scaffold.children)
    {
        if (child.scaffold == nullptr)
            continue;
        const auto& c = *child.scaffold;
        if (c.childrenReplaced)
            return false;

        const auto target = c.renderTarget.lock();
        if ((target != nullptr) != c.drawnThroughTarget && (c.drawnArea[2] > c.drawnArea[0]))
            return false; // drawn through a target before and not now, or the other way: its children moved between targets

        if (target != nullptr)
        {
            // Its descendants draw into its own target: only that target's place counts here.
            if (Scaffold::isTreeDirty (c))
            {
                damage.add (c.drawnArea);
                if (target->colourTexture != nullptr)
                    damage.add (areaOf (*target->colourTexture));
            }
            continue;
        }

        if (c.changed)
        {
            damage.add (c.drawnArea);
            if (const auto texture = c.texture.lock(); texture != nullptr && ! c.paintFailedThisFrame && ! c.textureBlank)
                damage.add (areaOf (*texture));
        }
        if (! collectDamage (c, damage))
            return false;
    }
    return true;
}

void drawDamaged (Scaffold& scaffold, NXFGLRenderContext& context, const DamageBox& damage, const DamageScissor& scissor)
{
    drawOwnQuad (scaffold, context, &damage);

    for (const auto& child : scaffold.children)
    {
        if (child.scaffold == nullptr)
            continue;
        auto& c = *child.scaffold;
        if (c.renderTarget.lock() == nullptr)
        {
            drawDamaged (c, context, damage, scissor);
            continue;
        }
        if (! Scaffold::isTreeDirty (c) && ! damage.meets (c.drawnArea))
            continue;
        {
            // Its own target is redrawn whole or by its own damage, not by ours.
            const DamageScissor::Pause pause (scissor);
            if (Scaffold::isTreeDirty (c))
                if (const auto target = c.renderTarget.lock())
                    redrawTarget (c, *target, context);
        }
        if (const auto target = c.renderTarget.lock(); target != nullptr && target->colourTexture != nullptr)
        {
            context.quad->draw (*target->colourTexture);
            c.drawnArea = areaOf (*target->colourTexture);
        }
        else
            c.drawnArea = {};
        c.drawnThroughTarget = true;
    }
}
} // namespace

void Scaffold::refreshTargets (Scaffold& scaffold, NXFGLRenderContext* context)
{
    if (context == nullptr)
        return;

    if (const auto target = scaffold.renderTarget.lock())
    {
        if (isTreeDirty (scaffold))
            redrawTarget (scaffold, *target, *context);
        return;
    }
    for (const auto& child : scaffold.children)
        if (child.scaffold != nullptr)
            refreshTargets (*child.scaffold, context);
}

bool Scaffold::collectCompositeDamage (const std::vector<RenderNode>& roots, std::vector<PixelArea>& areas)
{
    for (const auto& root : roots)
    {
        if (root.scaffold == nullptr)
            continue;
        const Scaffold& r = *root.scaffold;
        const auto target = r.renderTarget.lock();
        if (target == nullptr)
        {
            // Drawn straight into the frame: its own quad, then what changed below it.
            if (r.childrenReplaced || (r.drawnThroughTarget && ! isEmptyArea (r.drawnArea)))
                return false; // what its old children drew is not known
            if (r.changed)
            {
                areas.push_back (r.drawnArea);
                if (const auto texture = r.texture.lock(); texture != nullptr && ! r.paintFailedThisFrame && ! r.textureBlank)
                    areas.push_back (areaOf (*texture));
            }
            DamageBox box;
            if (! collectDamage (r, box))
                return false;
            areas.push_back (box.box);
            continue;
        }

        if (! isTreeDirty (r))
            continue;
        // Through its target: only what changes inside it, unless the target
        // itself is drawn anew, elsewhere or differently.
        const PixelArea now = target->colourTexture != nullptr ? areaOf (*target->colourTexture) : PixelArea {};
        DamageBox box;
        if (r.changed || r.childrenReplaced || ! r.drawnThroughTarget || now != r.drawnArea || ! collectDamage (r, box))
        {
            areas.push_back (r.drawnArea);
            areas.push_back (now);
        }
        else
            areas.push_back (box.box);
    }
    return true;
}

void Scaffold::compositeTree (Scaffold& scaffold, NXFGLRenderContext* context)
{
    if (context == nullptr)
        return;

    const auto target = scaffold.renderTarget.lock();
    if (target == nullptr)
    {
        drawOwnAndChildren (scaffold, *context);
        return;
    }

    // An unchanged group is drawn from its cached target without visiting
    // its children.
    if (isTreeDirty (scaffold))
        redrawTarget (scaffold, *target, *context);

    if (target->colourTexture != nullptr)
    {
        context->quad->draw (*target->colourTexture);
        scaffold.drawnArea = areaOf (*target->colourTexture);
    }
    else
        scaffold.drawnArea = {};
    scaffold.drawnThroughTarget = true;
}

} // namespace juce
