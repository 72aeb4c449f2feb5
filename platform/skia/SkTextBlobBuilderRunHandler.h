#pragma once

#include "platform/skia/SkShaper.h"
#include "platform/skia/SkTextBlob.h"

/** The plain run handler: each shaped run becomes a run of one text blob,
    placed where the previous run ended, lines ignored. Tools, benchmarks and
    fuzz targets shape with it; the editor's own handler also tracks clusters
    and cap heights. */
class SkTextBlobBuilderRunHandler : public SkShaper::RunHandler
{
public:
    void beginLine() override { pen = {}; }
    void runInfo (const RunInfo&) override {}
    void commitRunInfo() override {}
    Buffer runBuffer (const RunInfo& info) override
    {
        const auto& run = builder.allocRunTextPos (info.fFont, static_cast<int> (info.glyphCount), static_cast<int> (info.utf8Range.size()));
        return { run.glyphs, run.points(), nullptr, run.clusters, pen };
    }
    void commitRunBuffer (const RunInfo& info) override { pen = pen + info.fAdvance; }
    void commitLine() override {}

    /** The blob of the runs so far; the builder starts empty again. */
    sk_sp<SkTextBlob> makeBlob() { return builder.make(); }

private:
    SkTextBlobBuilder builder;
    SkPoint pen {};
};
