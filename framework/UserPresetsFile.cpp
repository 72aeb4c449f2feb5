#include "framework/UserPresetsFile.h"

#include "framework/PresetFileText.h"
#include "platform/files/FileLock.h"
#include "product/ProductIdentity.h"

#include <juce_core/juce_core.h>

#include <unistd.h>
#include <utility>

namespace
{
using json = nlohmann::json;
using Damage = UserPresetsFile::Damage;

/** The file's text as the changes see it. */
struct Prepared
{
    Damage damage = Damage::none;
    bool readFailed = false; // nothing is known of the file: problem says why
    std::string problem;
    std::string bytes;  // the file's text, when it could be read
    json document;      // null without a file; bad sections and presets stand in as kept bytes
    json original;      // the document as parsed
    PresetFileText::KeptBytes kept;
    std::vector<PresetFileFormat::Skipped> passedOver; // this product's sections and presets that stand in as kept bytes
    std::string entryRefusal;                       // why it refuses this product's entry as a whole, when it does
};

/** Where a value that the JSON reader refuses (a number beyond the range of
    a double, half of a surrogate pair, nesting too deep) is kept as bytes:
    any entry of the root (another product's is opaque to this one), a
    section of this product, or a preset of one. Deeper in this product's
    entry, the section or preset that holds it is passed over; elsewhere in
    this product's entry, the entry is damaged. */
bool keepsRefusedValues (const std::vector<PresetFileText::PathStep>& path)
{
    const auto isName = [&path] (std::size_t step, const char* name) {
        const auto* text = std::get_if<std::string> (&path[step]);
        return text != nullptr && *text == name;
    };
    if (path.size() == 1)
        return std::holds_alternative<std::string> (path[0]);
    return (path.size() == 3 || path.size() == 5) && isName (0, productFourCharCode) && isName (1, "sections")
           && (path.size() == 3 || isName (3, "presets"));
}

/** Parses the file's text, keeping what the JSON reader refuses where it
    can be kept; refused parts of this product's entry are listed. */
std::optional<json> parseFile (Prepared& file)
{
    std::vector<PresetFileText::Refused> refused;
    auto parsed = PresetFileText::parseKeeping (file.bytes, file.kept, keepsRefusedValues, refused);
    for (const auto& part : refused)
    {
        if (part.path.size() == 1 && std::get<std::string> (part.path[0]) == productFourCharCode)
            file.entryRefusal = part.why;
        if (part.path.size() < 3)
            continue;
        PresetFileFormat::Skipped skipped;
        skipped.section = (int) std::get<std::size_t> (part.path[2]);
        skipped.preset = part.path.size() == 5 ? (int) std::get<std::size_t> (part.path[4]) : -1;
        skipped.why = part.why;
        file.passedOver.push_back (std::move (skipped));
    }
    return parsed;
}

/** Puts kept bytes in place of every section and preset of this product's
    entry that reading passes over, so that no change reaches them and they
    are written back byte for byte. */
void keepUnreadableParts (Prepared& file, PresetFileFormat::BusChannelCounts channels)
{
    const auto entry = file.document.find (productFourCharCode);
    if (entry == file.document.end() || ! entry->is_object())
        return;
    const auto sectionList = entry->find ("sections");
    if (sectionList == entry->end() || ! sectionList->is_array())
        return;
    PresetFileFormat::PresetLists lists;
    PresetFileFormat::readEntry (*entry, 0, channels, lists);
    json& sections = *sectionList;
    for (const auto& skipped : lists.skipped)
    {
        if (skipped.section < 0 || (std::size_t) skipped.section >= sections.size())
            continue;
        std::vector<PresetFileText::PathStep> path { std::string (productFourCharCode), std::string ("sections"),
                                                     (std::size_t) skipped.section };
        json* element = &sections[(std::size_t) skipped.section];
        if (file.kept.bytesOf (*element) != nullptr)
            continue; // kept already, as a value the JSON reader refuses
        if (skipped.preset >= 0)
        {
            const auto presets = element->is_object() ? element->find ("presets") : element->end();
            if (! element->is_object() || presets == element->end() || ! presets->is_array()
                || (std::size_t) skipped.preset >= presets->size())
                continue;
            path.emplace_back (std::string ("presets"));
            path.emplace_back ((std::size_t) skipped.preset);
            element = &(*presets)[(std::size_t) skipped.preset];
            if (file.kept.bytesOf (*element) != nullptr)
                continue;
        }
        if (const auto raw = PresetFileText::rawValueAt (file.bytes, path))
        {
            *element = file.kept.keep (std::string (*raw));
            file.passedOver.push_back (skipped);
        }
    }
}

int countOf (const std::vector<std::pair<std::string, std::string_view>>& members, const std::string& name)
{
    int count = 0;
    for (const auto& member : members)
        count += member.first == name ? 1 : 0;
    return count;
}

Prepared prepare (const FileBytes::ReadResult& read, PresetFileFormat::BusChannelCounts channels)
{
    Prepared file;
    if (read.status == FileBytes::ReadResult::Status::failed)
    {
        file.readFailed = true;
        file.problem = read.problem;
        return file;
    }
    if (read.status == FileBytes::ReadResult::Status::unusable)
    {
        file.damage = Damage::notAFile;
        file.problem = read.problem;
        return file;
    }
    if (read.status == FileBytes::ReadResult::Status::missing || read.bytes.empty())
        return file;

    file.bytes = read.bytes;
    auto parsed = parseFile (file);
    if (! parsed)
    {
        file.damage = Damage::notJson;
        file.problem = PresetFileText::parseProblem (file.bytes);
        return file;
    }
    if (! parsed->is_object() && ! parsed->is_null())
    {
        file.damage = Damage::notAnObject;
        file.problem = "it holds no object of presets";
        return file;
    }
    file.original = *parsed;
    file.document = std::move (*parsed);
    if (! file.document.is_object())
        return file;

    const auto entry = file.document.find (productFourCharCode);
    if (countOf (PresetFileText::rootMembers (file.bytes), productFourCharCode) > 1)
    {
        file.damage = Damage::entryTwice;
        file.problem = std::string ("it holds the presets of ") + productName + " (\"" + productFourCharCode + "\") twice";
    }
    else if (! file.entryRefusal.empty())
    {
        file.damage = Damage::entryNotReadable;
        file.problem = std::string ("the presets of ") + productName + " (\"" + productFourCharCode
                       + "\") cannot be read: " + file.entryRefusal;
    }
    else if (entry != file.document.end() && ! entry->is_object() && ! entry->is_null())
    {
        file.damage = Damage::entryNotAnObject;
        file.problem = std::string ("the presets of ") + productName + " (\"" + productFourCharCode + "\") are not an object";
    }
    else if (entry != file.document.end() && entry->is_object() && entry->contains ("sections")
             && ! (*entry)["sections"].is_array() && ! (*entry)["sections"].is_null())
    {
        file.damage = Damage::sectionsNotAList;
        file.problem = std::string ("the sections of ") + productName + "'s presets are not a list";
    }
    else
        keepUnreadableParts (file, channels);
    return file;
}

/** Copies the older entry and gives presets their own uuids; true when that
    changed the document. An older entry that the JSON reader refuses stays
    where it is, uncopied: it would only be refused under the new key too. */
bool mend (json& document, const PresetFileText::KeptBytes& kept)
{
    bool mended = false;
    if (PresetFileFormat::hasOnlyOlderEntry (document) && kept.bytesOf (document[productCode]) == nullptr)
    {
        PresetFileFormat::copyOlderEntry (document);
        mended = true;
    }
    return PresetFileFormat::giveEveryPresetItsOwnUuid (document) > 0 || mended;
}

bool needsMending (const json& document, const PresetFileText::KeptBytes& kept)
{
    json copy = document;
    return mend (copy, kept);
}

std::string folderOf (const std::string& path)
{
    return path.substr (0, path.find_last_of ('/'));
}
} // namespace

UserPresetsFile::UserPresetsFile (std::string path, FileBytes::RenameFunction renameFunction)
    : filePath (std::move (path)), rename (std::move (renameFunction))
{
}

UserPresetsFile::Reading UserPresetsFile::readForLoad (PresetFileFormat::BusChannelCounts channels)
{
    if (FileBytes::hasTemporaryLeftovers (filePath))
    {
        // Saves that were killed half way: their files go, under the lock
        // that every running save holds. A load does not wait for it: they
        // can as well go at the next change.
        FileLock lock (filePath, std::chrono::milliseconds (0));
        if (lock.held())
            FileBytes::removeTemporaryLeftovers (filePath);
    }

    const auto read = FileBytes::readWholeFile (filePath, maximumFileBytes);
    Prepared file = prepare (read, channels);
    Reading reading;
    reading.exists = read.status != FileBytes::ReadResult::Status::missing;
    reading.damage = file.damage;
    reading.problem = file.problem;
    reading.passedOver = file.passedOver;
    if (file.readFailed)
    {
        reading.readError = file.problem;
        return reading;
    }

    if (file.damage == Damage::entryTwice)
    {
        // Every copy is listed; nothing is changed.
        for (const auto& [name, raw] : PresetFileText::rootMembers (file.bytes))
            if (name == productFourCharCode)
                if (auto entry = PresetFileText::parse (raw))
                    reading.entries.push_back (std::move (*entry));
        return reading;
    }
    if (file.damage != Damage::none)
        return reading;

    json document = std::move (file.original);
    if (needsMending (file.document, file.kept))
    {
        // Mended on the file as it is under the lock, unless it changed meanwhile into
        // something that cannot be.
        FileLock lock (filePath);
        reading.heldElsewhere = lock.outcome() == FileLock::Outcome::heldElsewhere;
        const auto now = lock.held() ? FileBytes::readWholeFile (filePath, maximumFileBytes) : read;
        Prepared current = prepare (now, channels);
        if (current.damage == Damage::none && ! current.readFailed)
        {
            file = std::move (current);
            reading.passedOver = file.passedOver;
            mend (file.document, file.kept);
            // Listed as mended whether or not it can be written: the uuids
            // given are the same in every process and at every load.
            document = file.document;
            try
            {
                if (lock.held())
                    FileBytes::replaceFileAtomically (filePath, PresetFileText::write (file.document, file.bytes, file.kept), rename);
            }
            catch (const json::exception&)
            {
            }
        }
    }

    if (document.is_object())
        if (const auto entry = document.find (productFourCharCode); entry != document.end() && ! entry->is_null())
            reading.entries.push_back (*entry);
    return reading;
}

UserPresetsFile::Written UserPresetsFile::rewrite (const Change& change, bool createIfMissing,
                                                   PresetFileFormat::BusChannelCounts channels)
{
    if (! createIfMissing && FileBytes::isMissing (filePath))
        return { Outcome::unchanged, {} };
    if (createIfMissing && ! FileBytes::makeFolders (folderOf (filePath)))
        return { Outcome::writeFailed, {} };

    // Held from the read to the rename: no other writer of the maker changes
    // the file in between, so nothing it wrote is undone here.
    FileLock lock (filePath);
    switch (lock.outcome())
    {
        case FileLock::Outcome::held:
            break;
        case FileLock::Outcome::heldElsewhere:
            return { Outcome::heldElsewhere, {} };
        case FileLock::Outcome::readOnlyFolder:
            return { Outcome::folderReadOnly, {} };
        case FileLock::Outcome::failed:
            return { Outcome::notLocked, {} };
    }
    FileBytes::removeTemporaryLeftovers (filePath);

    const auto read = FileBytes::readWholeFile (filePath, maximumFileBytes);
    if (read.status == FileBytes::ReadResult::Status::missing && ! createIfMissing)
        return { Outcome::unchanged, {} };
    Prepared file = prepare (read, channels);
    // A reading that failed tells nothing of the file: it is not damaged, and
    // no change may replace what it could not see.
    if (file.readFailed)
        return { Outcome::readFailed, {} };

    // A damaged file starts afresh; whatever of it can be kept in place is.
    std::string previousText = file.bytes;
    switch (file.damage)
    {
        case Damage::none:
            break;
        case Damage::entryTwice:
            return { Outcome::entryTwice, {} };
        case Damage::notAFile:
        case Damage::notJson:
        case Damage::notAnObject:
            file.document = json();
            previousText.clear();
            break;
        case Damage::entryNotAnObject:
        case Damage::entryNotReadable:
            file.document.erase (productFourCharCode);
            break;
        case Damage::sectionsNotAList:
            file.document[productFourCharCode].erase ("sections");
            break;
    }

    std::string text;
    try
    {
        const json fresh = file.damage != Damage::none ? file.document : json();
        if (const Outcome outcome = change (file.document); outcome != Outcome::done)
            return { outcome, {} };
        // A damaged file is set aside only for something to save.
        if (file.damage != Damage::none && file.document == fresh)
            return { Outcome::unchanged, {} };
        text = PresetFileText::write (file.document, previousText, file.kept);
    }
    catch (const json::exception&)
    {
        return { Outcome::fileNotValid, {} };
    }

    Written written;
    if (file.damage != Damage::none)
    {
        std::string problem;
        const auto kept = file.damage == Damage::notAFile ? FileBytes::moveAside (filePath, "damaged", problem)
                                                          : FileBytes::keepCopyAside (filePath, "damaged", problem);
        if (! kept && FileBytes::isInReadOnlyFolder (filePath))
            return { Outcome::folderReadOnly, {} };
        if (! kept)
            return { file.damage == Damage::notAFile ? Outcome::fileUnreadable : Outcome::fileNotValid, {} };
        written.keptAs = *kept;
    }
    if (! FileBytes::replaceFileAtomically (filePath, text, rename))
    {
        // Nothing was saved: the damaged file stays where it was, alone, and
        // no notice tells of a new file.
        if (! written.keptAs.empty())
        {
            const bool undone = file.damage == Damage::notAFile
                                    ? FileBytes::renameFile (written.keptAs, FileBytes::replacedPath (filePath))
                                    : ::unlink (written.keptAs.c_str()) == 0;
            if (undone)
                written.keptAs.clear();
        }
        // A folder that may not be written is said so: it is no passing fault.
        written.outcome = FileBytes::isInReadOnlyFolder (filePath) ? Outcome::folderReadOnly : Outcome::writeFailed;
    }
    return written;
}
