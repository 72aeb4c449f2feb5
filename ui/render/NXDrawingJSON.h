#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

/** The process-wide parsed drawing description: the editor's vector artwork,
    inflated and parsed once from the embedded resource, with the translations
    file merged in on first need (mergeTranslations).

    The document is never edited in place: a reader takes a snapshot and keeps
    it as long as it likes; a change builds a new document and publishes it.
    Look-ups go through `find`, which never adds keys, so two threads may read
    one snapshot at once.

    Threading: getShared, snapshot and publish from any thread. */
class NXDrawingJSON
{
public:
    /** The shared instance while anything holds it; otherwise a new one, which
        parses the embedded resource again (and has a fresh translations flag).
        Serialised by a spin lock; the parse happens under it. */
    static std::shared_ptr<NXDrawingJSON> getShared();

    /** Parses the embedded resource; a resource that fails to inflate or parse
        gives a null document. Allocates. */
    NXDrawingJSON();

    /** Holds `document` as it is (null for a null pointer). For tools and tests. */
    explicit NXDrawingJSON (std::shared_ptr<const nlohmann::json> document);

    ~NXDrawingJSON();

    NXDrawingJSON (const NXDrawingJSON&) = delete;
    NXDrawingJSON& operator= (const NXDrawingJSON&) = delete;

    /** The current document (atomic load); never null. */
    std::shared_ptr<const nlohmann::json> snapshot() const;

    /** Replaces the document (atomic store); readers keep their snapshots. */
    void publish (std::shared_ptr<const nlohmann::json> newDocument);

    /** The member reached by following `keys` from `value`, or a null value
        when a step is missing or not an object. Never adds a key. */
    static const nlohmann::json& find (const nlohmann::json& value, std::initializer_list<std::string> keys);

    /** Guards the one merge of the translations file into this instance. */
    std::once_flag translationsOnce;

private:
    std::shared_ptr<const nlohmann::json> document;
};

/** Inflates gzip data and parses it as JSON (no comments). Null when the data
    is not gzip, does not inflate, inflates to more than 64 MiB, nests deeper
    than 128 levels or is not JSON. Never throws for bad data. Allocates. */
nlohmann::json readGzipJson (const void* bytes, std::size_t size);
