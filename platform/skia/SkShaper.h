#pragma once

/** Shapes UTF-8 text into positioned glyphs with HarfBuzz, split into runs
    by four iterators (bidi level, script, language and font with fallback)
    and handed to a RunHandler run by run, in visual order (left to right).

    All positions are in the text's byte offsets. The shaper lays out one
    line: wrapping is the paragraph layer's job, so `width` is not used to
    break lines. A shaper keeps no state between calls; each call makes its
    own HarfBuzz objects, so shaping may run on several threads at once. */

#include "SkFont.h"
#include "SkFontMgr.h"
#include "SkFontStyle.h"
#include "SkPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class SkShaper
{
public:
    class RunIterator
    {
    public:
        virtual ~RunIterator() = default;
        /** Moves to the next run (the first call moves to the first run). */
        virtual void consume() = 0;
        /** The byte offset after the current run. */
        virtual std::size_t endOfCurrentRun() const = 0;
        /** True when no run is left to consume. */
        virtual bool atEnd() const = 0;
    };

    class FontRunIterator : public RunIterator
    {
    public:
        virtual const SkFont& currentFont() const = 0;
    };

    class BiDiRunIterator : public RunIterator
    {
    public:
        /** Even left to right, odd right to left. */
        virtual std::uint8_t currentLevel() const = 0;
    };

    class ScriptRunIterator : public RunIterator
    {
    public:
        virtual SkFourByteTag currentScript() const = 0;
    };

    class LanguageRunIterator : public RunIterator
    {
    public:
        virtual const char* currentLanguage() const = 0;
    };

    /** An OpenType feature set to `value` for the glyphs of the bytes [start, end). */
    struct Feature
    {
        SkFourByteTag tag;
        std::uint32_t value;
        std::size_t start;
        std::size_t end;
    };

    class RunHandler
    {
    public:
        virtual ~RunHandler() = default;

        struct Range
        {
            std::size_t fBegin = 0, fSize = 0;
            std::size_t begin() const noexcept { return fBegin; }
            std::size_t size() const noexcept { return fSize; }
            std::size_t end() const noexcept { return fBegin + fSize; }
        };

        struct RunInfo
        {
            const SkFont& fFont;
            std::uint8_t fBidiLevel;
            SkVector fAdvance;
            std::size_t glyphCount;
            Range utf8Range;
        };

        /** Where the shaper writes a run. `positions`, `offsets` and
            `clusters` may be null; positions include `point`. */
        struct Buffer
        {
            SkGlyphID* glyphs = nullptr;
            SkPoint* positions = nullptr;
            SkPoint* offsets = nullptr;
            std::uint32_t* clusters = nullptr; // byte offsets in the whole text
            SkPoint point;
        };

        /** Per line: beginLine, runInfo for every run, commitRunInfo, then
            runBuffer and commitRunBuffer for every run, and commitLine. */
        virtual void beginLine() = 0;
        virtual void runInfo (const RunInfo& info) = 0;
        virtual void commitRunInfo() = 0;
        virtual Buffer runBuffer (const RunInfo& info) = 0;
        virtual void commitRunBuffer (const RunInfo& info) = 0;
        virtual void commitLine() = 0;
    };

    /** A HarfBuzz shaper; the font manager is not needed (fallback comes from
        the font iterator). */
    static std::unique_ptr<SkShaper> Make (sk_sp<SkFontMgr> fontManager = nullptr);
    /** The shaper keeps no caches of its own; nothing to clear. */
    static void PurgeCaches() {}

    /** Bidi runs of the text at a paragraph level: 0 left to right, 1 right
        to left, 0xFE (0xFF) from the first strong character, else left to
        right (right to left). Null when ICU fails. */
    static std::unique_ptr<BiDiRunIterator> MakeBiDiRunIterator (const char* utf8, std::size_t bytes, std::uint8_t bidiLevel);
    /** Script runs; characters of no script of their own join their
        neighbours, and text without any script gets `script`. */
    static std::unique_ptr<ScriptRunIterator> MakeScriptRunIterator (const char* utf8, std::size_t bytes, SkFourByteTag script);
    /** One run in the language of the process's C++ locale ("und" for the C locale). */
    static std::unique_ptr<LanguageRunIterator> MakeStdLanguageRunIterator (const char* utf8, std::size_t bytes);
    /** Runs of the font, and of fallback faces for characters it lacks:
        faces already used are tried first, then the manager's face for the
        requested family, style and the language (at most 16 such look-ups
        per text, as each may search every system font). A character no face
        has stays in the font. */
    static std::unique_ptr<FontRunIterator> MakeFontMgrRunIterator (const char* utf8, std::size_t bytes, const SkFont& font,
                                                                    sk_sp<SkFontMgr> fallback, const char* requestName,
                                                                    SkFontStyle requestStyle, const LanguageRunIterator* language);

    void shape (const char* utf8, std::size_t bytes, FontRunIterator& font, BiDiRunIterator& bidi, ScriptRunIterator& script,
                LanguageRunIterator& language, const Feature* features, std::size_t featureCount, SkScalar width,
                RunHandler* handler) const;
    /** The text in one font (with system fallback) and one direction. */
    void shape (const char* utf8, std::size_t bytes, const SkFont& font, bool leftToRight, SkScalar width, RunHandler* handler) const;
};
