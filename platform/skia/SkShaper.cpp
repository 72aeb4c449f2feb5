/*
 * Splits UTF-8 text into stretches of constant font, bidi level, script and language, shapes each
 * one and hands the glyphs to a RunHandler. The run iterators are worked out in advance: the text
 * is decoded, each character gets a value (language has one for the whole text), and equal
 * neighbours merge into runs that end at byte offsets. The long shape cuts the text wherever one
 * of the four iterators ends a run, while the short one builds the iterators and passes them on.
 * Shaping consumes the iterators, so each call needs fresh ones.
 */
#include "SkShaper.h"

#include "ShapingInternals.h"
#include "TextUnits.h"
#include "TypefaceInternals.h"

#include <algorithm>
#include <locale>
#include <string>
#include <vector>

namespace
{
/** A run iterator over precomputed runs: (end byte, value) in order. */
template <typename Base, typename Value>
class ListIterator : public Base
{
public:
    // A run starts where the previous one ends, so only the end is stored.
    struct Run
    {
        std::size_t end;
        Value value;
    };

    explicit ListIterator (std::vector<Run> list) : runs (std::move (list)) {}

    // Both indices start at 0, so the first call selects run 0 and later calls step on. After the
    // last run a call changes nothing and that run stays current.
    void consume() override
    {
        if (next < runs.size())
            current = next++;
    }
    std::size_t endOfCurrentRun() const override { return runs.empty() ? 0 : runs[current].end; }
    bool atEnd() const override { return next >= runs.size(); }

protected:
    // Needs at least one run in the list; runsOf sees to that even for empty text.
    const Value& value() const { return runs[current].value; }

private:
    std::vector<Run> runs;
    std::size_t current = 0, next = 0;
};

/** Runs of equal per-character values, ending at byte offsets. */
template <typename Value, typename Run>
std::vector<Run> runsOf (const sk_text::DecodedText& text, const std::vector<Value>& values, Value whenEmpty)
{
    // Character i ends where character i + 1 starts, so starts must hold one entry more than
    // values. With starts 0, 1, 3 two equal values give one run ending at 3, and two different
    // ones give runs ending at 1 and 3.
    std::vector<Run> runs;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (! runs.empty() && runs.back().value == values[i])
            runs.back().end = text.starts[i + 1];
        else
            runs.push_back ({ text.starts[i + 1], values[i] });
    }
    if (runs.empty())
        runs.push_back ({ 0, whenEmpty });
    return runs;
}

class BiDiIterator final : public ListIterator<SkShaper::BiDiRunIterator, std::uint8_t>
{
public:
    using ListIterator::ListIterator;
    std::uint8_t currentLevel() const override { return value(); }
};

class ScriptIterator final : public ListIterator<SkShaper::ScriptRunIterator, SkFourByteTag>
{
public:
    using ListIterator::ListIterator;
    SkFourByteTag currentScript() const override { return value(); }
};

class LanguageIterator final : public ListIterator<SkShaper::LanguageRunIterator, std::string>
{
public:
    using ListIterator::ListIterator;
    // The pointer refers to the string in the run list, so it is valid no longer than the
    // iterator.
    const char* currentLanguage() const override { return value().c_str(); }
};

// The runs carry indices into the font list, so neighbouring characters merge by comparing
// numbers, not fonts. Each index must lie within that list.
class FontIterator final : public ListIterator<SkShaper::FontRunIterator, std::size_t>
{
public:
    FontIterator (std::vector<Run> runs, std::vector<SkFont> fontList) : ListIterator (std::move (runs)), fonts (std::move (fontList)) {}
    const SkFont& currentFont() const override { return fonts[value()]; }

private:
    std::vector<SkFont> fonts;
};

// Turns the locale's name into a language tag: "en_US.UTF-8" is cut at the dot and becomes
// "en-US". If reading the name throws, it stays empty and the result is "und".
std::string localeLanguage()
{
    std::string name;
    try
    {
        name = std::locale().name();
    }
    catch (...)
    {
    }
    const auto cut = name.find_first_of (".@");
    name = name.substr (0, cut);
    if (name.empty() || name == "C" || name == "POSIX" || name == "*")
        return "und";
    std::replace (name.begin(), name.end(), '_', '-');
    return name;
}
} // namespace

std::unique_ptr<SkShaper> SkShaper::Make (sk_sp<SkFontMgr>)
{
    return std::make_unique<SkShaper>();
}

std::unique_ptr<SkShaper::BiDiRunIterator> SkShaper::MakeBiDiRunIterator (const char* utf8, std::size_t bytes, std::uint8_t bidiLevel)
{
    const auto text = sk_text::decodeUtf8 (utf8, bytes);
    std::vector<std::uint8_t> levels;
    if (! sk_text::bidiLevels (text.characters, bidiLevel, levels))
        return nullptr;
    // The low bit matters for empty text only: 0xFE becomes level 0 and 0xFF level 1, a real
    // direction in place of the request to detect one.
    return std::make_unique<BiDiIterator> (runsOf<std::uint8_t, BiDiIterator::Run> (text, levels, static_cast<std::uint8_t> (bidiLevel & 1)));
}

std::unique_ptr<SkShaper::ScriptRunIterator> SkShaper::MakeScriptRunIterator (const char* utf8, std::size_t bytes, SkFourByteTag script)
{
    const auto text = sk_text::decodeUtf8 (utf8, bytes);
    const auto tags = sk_text::scriptsOf (text.characters, script);
    return std::make_unique<ScriptIterator> (runsOf<SkFourByteTag, ScriptIterator::Run> (text, tags, script));
}

std::unique_ptr<SkShaper::LanguageRunIterator> SkShaper::MakeStdLanguageRunIterator (const char* utf8, std::size_t bytes)
{
    const auto text = sk_text::decodeUtf8 (utf8, bytes);
    return std::make_unique<LanguageIterator> (std::vector<LanguageIterator::Run> { { text.starts.back(), localeLanguage() } });
}

std::unique_ptr<SkShaper::FontRunIterator> SkShaper::MakeFontMgrRunIterator (const char* utf8, std::size_t bytes, const SkFont& font,
                                                                             sk_sp<SkFontMgr> fallback, const char* requestName,
                                                                             SkFontStyle requestStyle, const LanguageRunIterator* language)
{
    const auto text = sk_text::decodeUtf8 (utf8, bytes);
    // fonts and faces grow in step, so an index found in faces also picks the matching font. Entry
    // 0 is the caller's font.
    std::vector<SkFont> fonts { font };
    std::vector<sk_sp<SkTypeface>> faces { font.refTypefaceOrDefault() };
    const std::string lang = language != nullptr && language->currentLanguage() != nullptr ? language->currentLanguage() : "";
    const char* bcp47[] = { lang.c_str() };

    // Each look-up may search every system font: pasted text with many
    // characters no font has must not stall the caller.
    constexpr int mostLookUps = 16;
    int lookUps = 0;
    std::vector<std::size_t> choice (text.characters.size(), 0);
    for (std::size_t i = 0; i < text.characters.size(); ++i)
    {
        const char32_t c = text.characters[i];
        // Characters that continue a cluster, line spaces and control characters take the choice
        // of the character before them, so they do not break a run. The first character has
        // nothing to inherit and goes through the search.
        if (i > 0 && (sk_text::continuesCluster (c) || sk_text::isLineSpace (c) || c < 0x20))
        {
            choice[i] = choice[i - 1];
            continue;
        }
        const auto has = [c] (const sk_sp<SkTypeface>& face) { return face != nullptr && face->internals().hasGlyph (static_cast<SkUnichar> (c)); };
        auto known = std::find_if (faces.begin(), faces.end(), has);
        // Failed look-ups count towards the limit too. Once it is reached, characters can still
        // use the faces found so far.
        if (known == faces.end() && fallback != nullptr && c >= 0x20 && lookUps < mostLookUps)
        {
            ++lookUps;
            if (auto face = fallback->matchFamilyStyleCharacter (requestName, requestStyle, bcp47, lang.empty() ? 0 : 1,
                                                                 static_cast<SkUnichar> (c)); has (face))
            {
                // Copied here, because face is moved into the font two lines further on.
                faces.push_back (face);
                SkFont other (font);
                other.setTypeface (std::move (face));
                fonts.push_back (other);
                // push_back may have invalidated the old iterators, so known is taken afresh from
                // the end.
                known = faces.end() - 1;
            }
        }
        choice[i] = known == faces.end() ? 0 : static_cast<std::size_t> (known - faces.begin());
    }
    return std::make_unique<FontIterator> (runsOf<std::size_t, FontIterator::Run> (text, choice, std::size_t { 0 }), std::move (fonts));
}

void SkShaper::shape (const char* utf8, std::size_t bytes, FontRunIterator& font, BiDiRunIterator& bidi, ScriptRunIterator& script,
                      LanguageRunIterator& language, const Feature* features, std::size_t featureCount, SkScalar,
                      RunHandler* handler) const
{
    if (handler == nullptr)
        return;
    // Null text is treated as empty: the handler still sees a line begun and committed, with no
    // runs in it.
    if (utf8 == nullptr)
        bytes = 0;

    // A stretch of text shaped in one go. It keeps its own copy of the font, since the iterators
    // move on before the handler is told of the run.
    struct Piece
    {
        std::size_t start, end;
        SkFont font;
        std::uint8_t level;
        sk_text::ShapedRun shaped;
    };
    std::vector<Piece> pieces;

    std::vector<hb_feature_t> hbFeatures;
    for (std::size_t i = 0; i < featureCount && features != nullptr; ++i)
        hbFeatures.push_back (sk_text::makeFeature (features[i].tag, features[i].value, features[i].start, features[i].end));

    RunIterator* iterators[] = { &font, &bidi, &script, &language };
    // Puts each iterator on its first run before a current value is read.
    for (auto* it : iterators)
        if (! it->atEnd())
            it->consume();
    std::size_t position = 0;
    while (position < bytes)
    {
        std::size_t end = bytes;
        // A run that ends at or before position belongs to a used-up iterator; letting it set the
        // end would give an empty piece and stall the loop. With font runs ending at 4 and 10 and
        // script runs at 6 and 10, the pieces are 0..4, 4..6 and 6..10.
        for (auto* it : iterators)
            if (it->endOfCurrentRun() > position)
                end = std::min (end, it->endOfCurrentRun());
        const bool rightToLeft = (bidi.currentLevel() & 1) != 0;
        Piece piece { position, end, font.currentFont(), bidi.currentLevel(), {} };
        piece.shaped = sk_text::shapeRun (utf8, bytes, position, end, piece.font, rightToLeft, script.currentScript(),
                                          language.currentLanguage(), hbFeatures);
        pieces.push_back (std::move (piece));
        position = end;
        // Several runs may end at or before the new position, hence the inner loop; atEnd stops it
        // on the last run.
        for (auto* it : iterators)
            while (it->endOfCurrentRun() <= position && ! it->atEnd())
                it->consume();
    }

    std::vector<std::uint8_t> levels;
    for (const auto& p : pieces)
        levels.push_back (p.level);
    // The pieces stay in text order; order lists their indices as they are to be reported, so
    // infos[k] describes pieces[order[k]].
    const auto order = sk_text::visualOrder (levels);

    handler->beginLine();
    std::vector<RunHandler::RunInfo> infos;
    // Reserving up front keeps each RunInfo in place, and the handler gets the same objects again
    // in the second pass. Their font references point into pieces, which must not change from here
    // on.
    infos.reserve (pieces.size());
    for (int index : order)
    {
        const auto& p = pieces[static_cast<std::size_t> (index)];
        infos.push_back ({ p.font, p.level, p.shaped.advance, p.shaped.glyphs.size(), { p.start, p.end - p.start } });
        handler->runInfo (infos.back());
    }
    handler->commitRunInfo();

    // Starts only after commitRunInfo, so the handler knows the glyph count of every run before it
    // has to supply a buffer.
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        const auto& shaped = pieces[static_cast<std::size_t> (order[k])].shaped;
        const auto& info = infos[k];
        const auto buffer = handler->runBuffer (info);
        for (std::size_t g = 0; g < shaped.glyphs.size(); ++g)
        {
            if (buffer.glyphs != nullptr)
                buffer.glyphs[g] = shaped.glyphs[g];
            // Shaped positions are relative to the run; adding the handler's point places them.
            // The offsets below are zeroed, so positions alone carry the placement.
            if (buffer.positions != nullptr)
                buffer.positions[g] = buffer.point + shaped.positions[g];
            if (buffer.offsets != nullptr)
                buffer.offsets[g] = {};
            if (buffer.clusters != nullptr)
                buffer.clusters[g] = shaped.clusters[g];
        }
        handler->commitRunBuffer (info);
    }
    handler->commitLine();
}

void SkShaper::shape (const char* utf8, std::size_t bytes, const SkFont& font, bool leftToRight, SkScalar width, RunHandler* handler) const
{
    auto bidi = MakeBiDiRunIterator (utf8, bytes, leftToRight ? 0 : 1);
    auto language = MakeStdLanguageRunIterator (utf8, bytes);
    // Zyyy is the standard code for the common script, used here when the text has no script of
    // its own.
    auto script = MakeScriptRunIterator (utf8, bytes, SkSetFourByteTag ('Z', 'y', 'y', 'y'));
    auto fonts = MakeFontMgrRunIterator (utf8, bytes, font, SkFontMgr::RefDefault(), nullptr, font.refTypefaceOrDefault() != nullptr
                                             ? font.refTypefaceOrDefault()->fontStyle() : SkFontStyle(), language.get());
    // If the bidi step fails, the handler gets no calls at all, not even beginLine.
    if (bidi && language && script && fonts)
        shape (utf8, bytes, *fonts, *bidi, *script, *language, nullptr, 0, width, handler);
}
