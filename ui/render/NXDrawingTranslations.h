#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

class NXDrawingJSON;

/** The translations overlay: the text layers of the languages other than
    English live in a gzip JSON file of the drawing description's own schema
    (the product's translations path, in the maker's application-support
    folder), merged into the shared description the first time anything needs
    such a language.

    Threading: any thread. The merge runs once per NXDrawingJSON; every other
    caller waits until it has finished. Readers never see a half-merged
    document: the merge works on a copy and publishes it. */

/** Merges the installed translations file into `json`, once per instance.
    No file, or a file that cannot be read, inflated, parsed or merged, leaves
    the description as it was (and is not tried again on this instance).
    Never throws. Reads the file; allocates. */
void mergeTranslations (NXDrawingJSON& json);

/** The merge step itself, without the once flag: reads `path` and merges it
    into a copy of the current document, which is then published. True when
    the copy was published; false (document unchanged) when there is no file
    or it cannot be read, inflated, parsed or merged. Never throws. */
bool mergeTranslationsFile (NXDrawingJSON& json, const std::string& path);

/** The merge rule: every member of `overlay` (an object) in key order; an
    object offered for a key that already holds one is merged into it by the
    same rule; anything else (arrays, so whole layers, included) replaces or
    adds the member. False, with `target` in an unspecified state, when the
    overlay is not an object or an object is offered for a member that is
    neither an object nor null. */
bool mergeDrawingOverlay (nlohmann::json& target, const nlohmann::json& overlay);
