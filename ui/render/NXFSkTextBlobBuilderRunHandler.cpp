/*
 * Passes the shaper's output for one line straight into a text blob builder. For each run the
 * shaper asks for a buffer, writes glyphs into the builder's own memory through it and then
 * commits, which moves the pen on so that the next run starts where this one ended.
 */
#include "ui/render/NXFSkTextBlobBuilderRunHandler.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace juce
{
namespace
{
int clampedCount (std::size_t count) noexcept
{
    return static_cast<int> (std::min<std::size_t> (count, static_cast<std::size_t> (std::numeric_limits<int>::max())));
}
} // namespace

void NXFSkTextBlobBuilderRunHandler::beginLine()
{
    pen = { 0.0f, 0.0f };
    capHeight = 0.0f;
}

void NXFSkTextBlobBuilderRunHandler::runInfo (const RunInfo& info)
{
    SkFontMetrics metrics;
    info.fFont.getMetrics (&metrics);
    capHeight = std::max (capHeight, metrics.fCapHeight);
}

SkShaper::RunHandler::Buffer NXFSkTextBlobBuilderRunHandler::runBuffer (const RunInfo& info)
{
    // The shaper's ranges lie inside the text; clamp anyway, so a bad range
    // can never read past it.
    const auto first = std::min (info.utf8Range.begin(), textBytes);
    const auto bytes = std::min (info.utf8Range.size(), textBytes - first);
    const auto& run = builder.allocRunTextPos (info.fFont, clampedCount (info.glyphCount), clampedCount (bytes));
    if (bytes > 0)
        std::memcpy (run.utf8text, text + first, bytes);

    runClusters = run.clusters;
    runFirstByte = first;
    // Kept for the commit, and clamped like the allocation, so the loop there stays inside the
    // clusters the builder made.
    runGlyphCount = static_cast<std::size_t> (clampedCount (info.glyphCount));

    Buffer buffer;
    buffer.glyphs = run.glyphs;
    buffer.positions = run.points();
    buffer.offsets = nullptr;
    buffer.clusters = run.clusters;
    buffer.point = pen;
    return buffer;
}

void NXFSkTextBlobBuilderRunHandler::commitRunBuffer (const RunInfo& info)
{
    // Clusters arrive as byte offsets into the whole text, but the blob stores each run's own
    // bytes: in a run that starts at byte 6, cluster 8 becomes 2.
    if (runClusters != nullptr)
        for (std::size_t i = 0; i < runGlyphCount; ++i)
            runClusters[i] -= static_cast<std::uint32_t> (runFirstByte);
    pen.fX += info.fAdvance.fX;
    pen.fY += info.fAdvance.fY;
}
} // namespace juce
