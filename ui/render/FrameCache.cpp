/*
 * Keeps a finished frame in an off-screen texture and redraws only the parts reported as changed.
 * Damage and roots are noted first, then beginFrame turns them into regions, update draws these
 * into the target and present copies the target out. The `whole` flag ties the steps together: it
 * overrides collected damage, and only an update that runs to its end clears it.
 */
#include "ui/render/FrameCache.h"

#include "ui/render/NXFGLRenderContext.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/OpenGL.h"
#include "ui/render/SavedScissor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace juce
{
namespace
{
// A quad at a fractional position, sampled linearly, reaches a pixel further
// than its whole-pixel area.
constexpr float margin = 1.0f;

bool isEmpty (const PixelArea& a) noexcept
{
    // Written as a negation so that a NaN edge, for which comparisons are false, makes the area
    // empty.
    return ! (a[2] > a[0] && a[3] > a[1]);
}

float sizeOf (const PixelArea& a) noexcept
{
    return isEmpty (a) ? 0.0f : (a[2] - a[0]) * (a[3] - a[1]);
}

PixelArea unite (const PixelArea& a, const PixelArea& b) noexcept
{
    return { std::min (a[0], b[0]), std::min (a[1], b[1]), std::max (a[2], b[2]), std::max (a[3], b[3]) };
}

bool touch (const PixelArea& a, const PixelArea& b) noexcept
{
    // Shared edges count: areas spanning x 0 to 10 and 10 to 20 in the same rows touch and are
    // merged.
    return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

/** Regions that do not touch, at most `limit` of them, covering `areas`. */
std::vector<PixelArea> regionsOf (std::vector<PixelArea> areas, std::size_t limit)
{
    for (bool merged = true; merged;)
    {
        merged = false;
        // The search starts over after each merge, because the grown area may now touch one that
        // was already passed. Every merge removes an entry, so the loop ends.
        for (std::size_t i = 0; i < areas.size() && ! merged; ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
                if (touch (areas[i], areas[j]))
                {
                    areas[i] = unite (areas[i], areas[j]);
                    areas.erase (areas.begin() + static_cast<std::ptrdiff_t> (j));
                    merged = true;
                    break;
                }
    }
    while (areas.size() > limit)
    {
        // The pair whose union adds the fewest pixels.
        std::size_t bestI = 0, bestJ = 1;
        float bestGrowth = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j)
            {
                // Counts the pixels that neither area needed. Two 10 by 10 areas with a gap of 10
                // between them side by side have a union of 300 pixels, so the growth is 100.
                const float growth = sizeOf (unite (areas[i], areas[j])) - sizeOf (areas[i]) - sizeOf (areas[j]);
                if (growth < bestGrowth)
                {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        areas[bestI] = unite (areas[bestI], areas[bestJ]);
        // bestJ is always above bestI, so erasing it does not move the united area.
        areas.erase (areas.begin() + static_cast<std::ptrdiff_t> (bestJ));
    }
    return areas;
}

/** A scissor of our own for as long as it lives. */
class OwnScissor
{
public:
    OwnScissor() { glEnable (GL_SCISSOR_TEST); }

private:
    const SavedScissor saved; // constructed before the body enables the test
};

/** The cache's target current for as long as it lives. */
class TargetPushed
{
public:
    // Pairing push and pop in an object restores the previous target even when the drawing
    // callback throws.
    TargetPushed (NXFGLRenderContext& c, NXFRenderTarget& target) : context (c) { context.pushRenderTarget (&target); }
    ~TargetPushed() { context.popRenderTarget(); }

    TargetPushed (const TargetPushed&) = delete;
    TargetPushed& operator= (const TargetPushed&) = delete;

private:
    NXFGLRenderContext& context;
};
} // namespace

FrameCache::FrameCache() = default;
FrameCache::~FrameCache() = default;

void FrameCache::addDamage (const PixelArea& area)
{
    if (isEmpty (area) || whole)
        return;
    // Rounds outward to whole pixels before adding the margin: 10.3 to 20.6 becomes 9 to 22. The
    // result may lie outside the frame; beginFrame clips it.
    damage.push_back ({ std::floor (area[0]) - margin, std::floor (area[1]) - margin, std::ceil (area[2]) + margin,
                        std::ceil (area[3]) + margin });
}

void FrameCache::noteRoots (const std::vector<RenderNode>& roots)
{
    // The comparison is by address and in order, so the same roots in another order also count as
    // a change. The stored pointers are only compared, never dereferenced.
    const bool same = roots.size() == lastRoots.size()
                      && std::equal (roots.begin(), roots.end(), lastRoots.begin(),
                                     [] (const RenderNode& node, const void* root) { return node.scaffold.get() == root; });
    if (same)
        return;
    whole = true;
    lastRoots.clear();
    for (const auto& node : roots)
        lastRoots.push_back (node.scaffold.get());
}

std::vector<PixelArea> FrameCache::beginFrame (int width, int height)
{
    std::vector<PixelArea> regions;
    if (width <= 0 || height <= 0)
    {
        damage.clear();
        return regions;
    }

    const auto w = static_cast<float> (width), h = static_cast<float> (height);
    if (target == nullptr || target->area.width != w || target->area.height != h)
    {
        // Releasing first also sets `whole`, so if creating the new target throws, there is no
        // target and the next frame starts from scratch.
        release();
        target = NXFRenderTarget::createOffscreen ({ 0.0f, 0.0f, w, h });
    }

    if (whole)
        regions.push_back ({ 0.0f, 0.0f, w, h });
    else
    {
        for (auto a : damage)
        {
            // Damage wholly outside the frame turns inside out here and is dropped as empty: in a
            // frame 100 wide, 110 to 120 becomes 110 to 100.
            a = { std::max (a[0], 0.0f), std::max (a[1], 0.0f), std::min (a[2], w), std::min (a[3], h) };
            if (! isEmpty (a))
                regions.push_back (a);
        }
        regions = regionsOf (std::move (regions), maxRegions);
    }
    damage.clear();
    return regions;
}

void FrameCache::update (NXFGLRenderContext& context, const std::vector<PixelArea>& regions, const std::function<void()>& drawFrame)
{
    if (target == nullptr || regions.empty())
        return;
    // Until the drawing has finished, the cache holds no whole frame.
    whole = true;
    {
        const TargetPushed pushed (context, *target);
        drawRegions (regions, target->area.height, drawFrame);
    }
    // Skipped when drawFrame throws, which leaves the flag set and forces a full redraw.
    whole = false;
}

void FrameCache::drawRegions (const std::vector<PixelArea>& regions, float height, const std::function<void()>& drawFrame)
{
    const OwnScissor scissor;
    for (const auto& r : regions)
    {
        // OpenGL measures the scissor from the bottom edge, the regions from the top. In a target
        // 100 high, rows 10 to 30 give a scissor y of 70 and a height of 20.
        glScissor (static_cast<GLint> (r[0]), static_cast<GLint> (height - r[3]), static_cast<GLsizei> (r[2] - r[0]),
                   static_cast<GLsizei> (r[3] - r[1]));
        drawFrame();
    }
}

void FrameCache::present (NXFGLRenderContext& context)
{
    if (target == nullptr || target->colourTexture == nullptr)
        return;
    glDisable (GL_BLEND);
    context.quad->draw (*target->colourTexture);
}

void FrameCache::release()
{
    if (target != nullptr)
        target->release();
    target.reset();
    whole = true;
}
} // namespace juce
