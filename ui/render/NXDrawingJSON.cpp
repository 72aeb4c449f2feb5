/*
 * Inflates the embedded gzip artwork into one JSON document and shares it as an immutable value
 * behind an atomically swapped pointer. readGzipJson turns any failure into a JSON null, so a bad
 * resource gives an empty description instead of an exception. Readers take a snapshot and walk it
 * with find; publish swaps in a whole new document, and older snapshots live on through their own
 * reference counts.
 */
#include "ui/render/NXDrawingJSON.h"

#include "resources/BinaryData.h"
#include "ui/render/ProcessSharedInstance.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace
{
// Bounds for a document that came from outside: the embedded one inflates to
// well under a megabyte and nests five levels deep.
constexpr std::int64_t maximumInflatedBytes = std::int64_t { 64 } << 20;
constexpr int maximumDepth = 128;

// Thrown from the parser's callback, because returning false there would only discard the value
// and let the parse run on.
struct TooDeep : std::runtime_error
{
    TooDeep() : std::runtime_error ("JSON nests too deep") {}
};

// A single static null gives find something to return by reference when a step is missing.
const nlohmann::json& nullJson()
{
    static const nlohmann::json value;
    return value;
}
} // namespace

nlohmann::json readGzipJson (const void* bytes, std::size_t size)
{
    try
    {
        // The stream reads from a private copy, so the caller's bytes may go
        // away while it inflates.
        juce::MemoryInputStream compressed (bytes, size, true);
        // The false leaves ownership with `compressed`, which is declared first and so outlives
        // the stream reading from it.
        juce::GZIPDecompressorInputStream inflating (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);
        if (inflating.isExhausted())
            return nullptr;

        juce::MemoryBlock text;
        char buffer[16384];
        for (;;)
        {
            const int got = inflating.read (buffer, static_cast<int> (sizeof (buffer)));
            // Zero or a negative count ends the loop, and whatever was inflated so far goes to the
            // parser, which rejects incomplete JSON.
            if (got <= 0)
                break;
            // Checked before the append, so the text never grows past the limit; exactly
            // 67,108,864 bytes still pass.
            if (static_cast<std::int64_t> (text.getSize()) + got > maximumInflatedBytes)
                return nullptr;
            text.append (buffer, static_cast<std::size_t> (got));
        }

        const auto* begin = static_cast<const char*> (text.getData());
        return nlohmann::json::parse (begin, begin + text.getSize(),
                                      [] (int depth, nlohmann::json::parse_event_t, nlohmann::json&)
                                      {
                                          // A reported depth of 128 passes and 129 ends the parse
                                          // through the catch below.
                                          if (depth > maximumDepth)
                                              throw TooDeep();
                                          return true;
                                      },
                                      true, false);
    }
    catch (...)
    {
        return nullptr;
    }
}

std::shared_ptr<NXDrawingJSON> NXDrawingJSON::getShared()
{
    return processSharedInstance<NXDrawingJSON>();
}

NXDrawingJSON::NXDrawingJSON()
    : document (std::make_shared<const nlohmann::json> (readGzipJson (BinaryData::NXDrawing_json_gz,
                                                                      static_cast<std::size_t> (BinaryData::NXDrawing_json_gzSize))))
{
}

NXDrawingJSON::NXDrawingJSON (std::shared_ptr<const nlohmann::json> initial)
    : document (initial != nullptr ? std::move (initial) : std::make_shared<const nlohmann::json>())
{
}

NXDrawingJSON::~NXDrawingJSON() = default;

std::shared_ptr<const nlohmann::json> NXDrawingJSON::snapshot() const
{
    // `document` is a plain shared_ptr, so once the object is shared each access must use the
    // atomic functions; a plain read could race with publish.
    return std::atomic_load (&document);
}

void NXDrawingJSON::publish (std::shared_ptr<const nlohmann::json> newDocument)
{
    if (newDocument == nullptr)
        newDocument = std::make_shared<const nlohmann::json>();
    // The last store wins: threads that each copy, change and publish must take turns, or one
    // change is lost.
    std::atomic_store (&document, std::move (newDocument));
}

// The result points into `value` or at the static null, so the caller must keep its snapshot while
// using it. Following "a", "b" through {"a": 5} stops at 5, which is no object, and gives null; no
// keys at all give `value` itself.
const nlohmann::json& NXDrawingJSON::find (const nlohmann::json& value, std::initializer_list<std::string> keys)
{
    const nlohmann::json* at = &value;
    for (const std::string& key : keys)
    {
        if (! at->is_object())
            return nullJson();
        const auto member = at->find (key);
        if (member == at->end())
            return nullJson();
        at = &*member;
    }
    return *at;
}
