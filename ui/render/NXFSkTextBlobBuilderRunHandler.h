#pragma once

#include "platform/skia/SkShaper.h"
#include "platform/skia/SkTextBlob.h"

#include <cstddef>
#include <cstdint>

namespace juce
{
/** Collects what the shaper produces for one line into a text blob: every run
    with its glyphs, positions, UTF-8 text and clusters relative to the run.
    Keeps the pen position (the line's advance once shaped) and the largest
    cap height of the line's fonts.

    Threading: one shaping call at a time. Allocates. */
class NXFSkTextBlobBuilderRunHandler : public SkShaper::RunHandler
{
public:
    /** `utf8` (of `bytes` bytes) is the text being shaped; it must outlive the handler. */
    NXFSkTextBlobBuilderRunHandler (const char* utf8, std::size_t bytes) : text (utf8), textBytes (bytes) {}

    void beginLine() override;
    void runInfo (const RunInfo& info) override;
    void commitRunInfo() override {}
    Buffer runBuffer (const RunInfo& info) override;
    void commitRunBuffer (const RunInfo& info) override;
    void commitLine() override {}

    /** The blob of the runs so far; the builder starts empty again. */
    sk_sp<SkTextBlob> makeBlob() { return builder.make(); }
    SkPoint endPoint() const noexcept { return pen; }
    float largestCapHeight() const noexcept { return capHeight; }

private:
    SkTextBlobBuilder builder;
    const char* text;
    std::size_t textBytes;
    SkPoint pen { 0.0f, 0.0f };
    float capHeight = 0.0f;
    std::uint32_t* runClusters = nullptr;
    std::size_t runFirstByte = 0;
    std::size_t runGlyphCount = 0;
};
} // namespace juce
