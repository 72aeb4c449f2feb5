#pragma once

#include "framework/PresetEditResult.h"
#include "framework/PresetFileFormat.h"
#include "platform/files/FileBytes.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/** The maker-wide user presets file as this product reads and changes it.

    Every change runs under the file's lock (FileLock, shared with every
    instance and product of the maker, in any process) on the file as it is
    then, and replaces it atomically. What this product cannot read is never
    lost:
    - a section or preset that reading passes over keeps its very bytes
      through every change (it stands in the changed document as kept bytes,
      so no change reaches it);
    - so does a value that the JSON reader refuses although it is JSON (a
      number beyond the range of a double, half of a surrogate pair, nesting
      deeper than PresetFileText::maxNestingDepth): in another product's
      entry, that whole entry is kept byte for byte; in a section or preset
      of this product's, that section or preset is passed over as above;
      elsewhere in this product's entry, the entry is damaged (below);
    - a file that is damaged as a whole (no regular file is in its place,
      it is too large, it is no JSON, or this product's entry or its list of
      sections is of the wrong type or cannot be read) is left as it is by reading; the first
      change then keeps it beside itself as
      "TwkUserPresets.json.damaged-<date and time>-<process>" (a copy, or
      what is in its place moved) and starts afresh, with the other
      products' entries kept when the file still held them;
    - a file whose reading fails (no permission, an input or output error,
      no descriptor left) is not damaged: nothing is known of it, so a load
      lists none of its presets and a change is refused, the file untouched;
    - a file that holds this product's entry twice (a hand merge) is not
      changed at all: it cannot tell which copy a change is for.
    Temporary files of saves that were killed half way are removed under the
    lock. The lock is waited for a bounded time (FileLock::longestWait): a
    change that does not get it changes nothing and says that another
    program holds the file.

    Threading: any thread; each call stands alone (the lock orders them).
    Allocates. */
class UserPresetsFile
{
public:
    using Outcome = juce::PresetEditResult::Outcome;
    /** Edits the document (null when there is no file yet); done has it written. */
    using Change = std::function<Outcome (nlohmann::json& document)>;

    /** What makes the file unusable as a whole. */
    enum class Damage
    {
        none,
        notAFile,         // a folder, a named pipe or anything but a regular file in its place, or too large
        notJson,          // cut off, random bytes, NUL bytes, invalid UTF-8, nested too deep
        notAnObject,      // the root is no object
        entryNotAnObject, // this product's entry is no object
        entryNotReadable, // this product's entry holds, outside its sections, a value the JSON reader refuses
        sectionsNotAList, // this product's "sections" are no list
        entryTwice        // this product's entry is there twice
    };

    struct Reading
    {
        bool exists = false;
        Damage damage = Damage::none;
        std::string problem;                 // what is wrong, in words, when damaged
        std::string readError;               // why the reading failed, when it did (then nothing is listed)
        bool heldElsewhere = false;          // what the load would have written back waits: another program held the lock
        std::vector<nlohmann::json> entries; // this product's entries to list: none, one, or each copy of a doubled one
        /** The sections and presets of the entries that stand in them as
            kept bytes (texts), so that reading passes over them, and why:
            the JSON reader refuses a value in them, or one is malformed. */
        std::vector<PresetFileFormat::Skipped> passedOver;
    };

    struct Written
    {
        Outcome outcome = Outcome::done;
        std::string keptAs; // where the damaged file was kept, when this change set it aside and wrote the new file
    };

    UserPresetsFile (std::string path, FileBytes::RenameFunction rename);

    /** The file for a load, with temporary files of killed saves removed
        first. The older entry is copied under the four-character code and
        presets without a uuid of their own get one (see PresetFileFormat),
        written back under the lock; when that write fails the load still
        lists what it would have written. Presets that the bus layout hides
        are looked at with `channels`. */
    Reading readForLoad (PresetFileFormat::BusChannelCounts channels);

    /** One change, as described above. createIfMissing: a missing file is
        made (with its folders) rather than left alone (unchanged). */
    Written rewrite (const Change& change, bool createIfMissing, PresetFileFormat::BusChannelCounts channels);

    const std::string& path() const noexcept { return filePath; }

    /** Far beyond any presets file; a larger one counts as unreadable. */
    static constexpr std::size_t maximumFileBytes = 64 * 1024 * 1024;

private:
    std::string filePath;
    FileBytes::RenameFunction rename;
};
