#include "framework/NXFPresetController.h"

#include "framework/PresetFileFormat.h"
#include "framework/PresetFileText.h"
#include "platform/files/FileLock.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ProductIdentity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace juce
{
namespace
{
using json = nlohmann::json;
using Outcome = PresetEditResult::Outcome;

constexpr char userPresetsPath[] = "~/Music/Tarnwick/TwkUserPresets.json";
constexpr char factoryPresetsPath[] = "NXPresets.json";

/** Far beyond any preset file; a larger one counts as unreadable. */
constexpr std::size_t maximumFileBytes = 64 * 1024 * 1024;

/** The first section of a product entry that has none yet. */
constexpr char userSectionTemplate[] = R"({"section":"User","about":"User presets. Hooray!\n","presets":[]})";

/** A document that the change cannot work on: it must not be written. */
struct UnusableDocument
{
};

std::string utf8 (const String& text)
{
    return text.toStdString();
}

/** The product's entry in the document, made an object (with the root) when
    missing or null. */
json& productEntry (json& document)
{
    if (document.is_null())
        document = json::object();
    if (! document.is_object())
        throw UnusableDocument {};
    json& entry = document[productFourCharCode];
    if (entry.is_null())
        entry = json::object();
    if (! entry.is_object())
        throw UnusableDocument {};
    return entry;
}

/** The product entry's section objects that hold a "presets" array; nothing
    when there is no such entry. */
std::vector<json*> sectionsWithPresets (json& document)
{
    std::vector<json*> found;
    if (! document.is_object())
        return found;
    const auto entry = document.find (productFourCharCode);
    if (entry == document.end() || ! entry->is_object())
        return found;
    const auto sectionList = entry->find ("sections");
    if (sectionList == entry->end() || sectionList->is_null())
        return found;
    if (! sectionList->is_array())
        throw UnusableDocument {};
    for (json& section : *sectionList)
    {
        if (! section.is_object() || ! section.contains ("presets"))
            continue;
        json& presets = section["presets"];
        if (! presets.is_array())
            throw UnusableDocument {};
        found.push_back (&presets);
    }
    return found;
}

bool hasUuid (const json& preset, const std::string& uuid)
{
    if (! preset.is_object())
        return false;
    const auto stored = preset.find ("uuid");
    return stored != preset.end() && stored->is_string() && stored->get_ref<const std::string&>() == uuid;
}

/** A text member of a preset object, or fallback when it has none. */
std::string textMember (const json& preset, const char* name, const std::string& fallback)
{
    const auto found = preset.find (name);
    return found != preset.end() && found->is_string() ? found->get<std::string>() : fallback;
}

/** One preset object of the product entry: its section's "presets" list and
    its place there. */
struct PresetPlace
{
    json* list = nullptr;
    std::size_t index = 0;

    json& preset() const { return (*list)[index]; }
};

/** The first preset object of the product entry with the uuid, in file order. */
std::optional<PresetPlace> firstWithUuid (json& document, const std::string& uuid)
{
    for (json* list : sectionsWithPresets (document))
        for (std::size_t i = 0; i < list->size(); ++i)
            if (hasUuid ((*list)[i], uuid))
                return PresetPlace { list, i };
    return std::nullopt;
}

/** The first preset object of the product entry named `name`, in file order. */
std::optional<PresetPlace> firstNamed (json& document, const std::string& name)
{
    for (json* list : sectionsWithPresets (document))
        for (std::size_t i = 0; i < list->size(); ++i)
        {
            const json& preset = (*list)[i];
            if (! preset.is_object())
                continue;
            const auto stored = preset.find ("name");
            if (stored != preset.end() && stored->is_string() && stored->get_ref<const std::string&>() == name)
                return PresetPlace { list, i };
        }
    return std::nullopt;
}

json presetObject (const String& name, const String& note, const String& url, const String& uuid,
                   const NXFPresetController::PlainValues& values)
{
    json stored = json::object();
    for (std::size_t i = 0; i < values.size(); ++i)
        stored[std::to_string (i)] = static_cast<double> (values[i]);
    return json { { "name", utf8 (name) }, { "note", utf8 (note) }, { "url", utf8 (url) },
                  { "uuid", utf8 (uuid) }, { "values", std::move (stored) } };
}

/** The "presets" list of the product entry's first section, made from the
    template where the entry has no usable sections yet. */
json& firstSectionPresets (json& document)
{
    json& entry = productEntry (document);
    json& sectionList = entry["sections"];
    if (sectionList.is_null() || (sectionList.is_array() && sectionList.empty()))
        sectionList = json::array ({ json::parse (userSectionTemplate) });
    if (! sectionList.is_array() || ! sectionList[0].is_object())
        throw UnusableDocument {};
    json& presets = sectionList[0]["presets"];
    if (presets.is_null())
        presets = json::array();
    if (! presets.is_array())
        throw UnusableDocument {};
    return presets;
}

float limitedToRange (unsigned int index, float normalised)
{
    const ParameterRangeSpec& spec = kParameterRangeSpecs[index];
    const float a = toNormalised (index, spec.minValue);
    const float b = toNormalised (index, spec.maxValue);
    return std::clamp (normalised, std::min (a, b), std::max (a, b));
}
} // namespace

String PresetEditResult::describe() const
{
    switch (outcome)
    {
        case Outcome::done:
        case Outcome::unchanged:
            return {};
        case Outcome::presetNotFound:
            return "The preset is no longer in the user presets file.";
        case Outcome::fileUnreadable:
            return "The user presets file could not be read, so it was left as it is.";
        case Outcome::fileNotValid:
            return "The user presets file is damaged, so it was left as it is.";
        case Outcome::writeFailed:
            return "The user presets file could not be written; it still holds the presets it held before.";
        case Outcome::notLocked:
            return "The user presets file could not be locked against other programs' changes, so it was left as it is.";
        case Outcome::nameTaken:
            return "A preset of this name is already in the user presets file.";
    }
    return {};
}

NXFPresetController::NXFPresetController (AudioProcessor& owner, NXFPluginState& state, PresetLocations where)
    : processor (owner), pluginState (state), locations (std::move (where))
{
}

NXFPresetController::~NXFPresetController() = default;

void NXFPresetController::init()
{
    presetFiles.push_back ({ PresetFileKind::User, userPresetsPath });
    presetFiles.push_back ({ PresetFileKind::Factory, factoryPresetsPath });
    loadAllPresets();
}

std::string NXFPresetController::resolve (const PresetFile& file) const
{
    const std::string path = file.path.toStdString();
    if (file.fileKind == PresetFileKind::User)
        return path.rfind ("~", 0) == 0 ? locations.homeFolder + path.substr (1) : path;
    return locations.resourcesFolder + "/" + path;
}

std::string NXFPresetController::userPresetsFilePath() const
{
    return resolve ({ PresetFileKind::User, userPresetsPath });
}

std::string NXFPresetController::factoryPresetsFilePath() const
{
    return resolve ({ PresetFileKind::Factory, factoryPresetsPath });
}

bool NXFPresetController::writeFile (const std::string& path, const std::string& text) const
{
    const std::string folder = path.substr (0, path.find_last_of ('/'));
    return FileBytes::makeFolders (folder) && FileBytes::replaceFileAtomically (path, text, locations.rename);
}

//==============================================================================
std::optional<json> NXFPresetController::readUserFileForLoad (const std::string& path)
{
    if (FileBytes::hasTemporaryLeftovers (path))
    {
        // Saves that were killed half way: their files go, under the lock
        // that every running save holds.
        FileLock lock (path);
        if (lock.held())
            FileBytes::removeTemporaryLeftovers (path);
    }

    const auto read = FileBytes::readWholeFile (path, maximumFileBytes);
    if (read.status != FileBytes::ReadResult::Status::read || read.bytes.empty())
        return std::nullopt;
    auto document = PresetFileText::parse (read.bytes);
    if (! document)
        return std::nullopt;

    // The older key and presets without a uuid of their own are mended in
    // the file, under its lock, on the file as it is then. When the write
    // fails, this load still lists what the mended document holds; the next
    // one tries again.
    const auto mend = [] (json& candidate) {
        bool mended = false;
        if (PresetFileFormat::hasOnlyOlderEntry (candidate))
        {
            PresetFileFormat::copyOlderEntry (candidate);
            mended = true;
        }
        const auto makeUuid = [] { return Uuid().toDashedString().toStdString(); };
        return PresetFileFormat::giveEveryPresetItsOwnUuid (candidate, makeUuid) > 0 || mended;
    };
    json mended = *document;
    if (! mend (mended))
        return document;

    FileLock lock (path);
    if (! lock.held())
        return mended;
    const auto now = FileBytes::readWholeFile (path, maximumFileBytes);
    auto current = now.status == FileBytes::ReadResult::Status::read ? PresetFileText::parse (now.bytes) : std::nullopt;
    if (! current)
        return mended;
    if (mend (*current))
    {
        try
        {
            writeFile (path, PresetFileText::write (*current, now.bytes));
        }
        catch (const json::exception&)
        {
        }
    }
    return current;
}

void NXFPresetController::loadAllPresets()
{
    const std::vector<PresetSection> previousSections = std::move (sections);
    PresetFileFormat::PresetLists lists;
    const PresetFileFormat::BusChannelCounts channels { processor.getMainBusNumInputChannels(),
                                                        processor.getMainBusNumOutputChannels() };

    std::vector<int> favouriteKinds;
    for (const PresetFile& file : presetFiles)
    {
        if (file.fileKind != PresetFileKind::User && file.fileKind != PresetFileKind::Factory)
            continue;
        const std::string path = resolve (file);
        std::optional<json> document;
        if (file.fileKind == PresetFileKind::User)
            document = readUserFileForLoad (path);
        else if (const auto read = FileBytes::readWholeFile (path, maximumFileBytes);
                 read.status == FileBytes::ReadResult::Status::read && ! read.bytes.empty())
            document = PresetFileText::parse (read.bytes);
        if (! document)
            continue;
        PresetFileFormat::read (*document, file.fileKind, channels, lists);
        favouriteKinds.resize (lists.favourites.size(), file.fileKind);
    }

    sections = std::move (lists.sections);
    presets = std::move (lists.presets);

    for (PresetSection& section : sections)
    {
        const auto namesake = std::find_if (previousSections.begin(), previousSections.end(),
                                            [&] (const PresetSection& old) { return old.name == section.name; });
        if (namesake != previousSections.end())
            section.expanded = namesake->expanded;
    }

    // The user's choice wins over the factory file's, which applies only
    // while the user file names no preset that exists.
    const auto firstFavourite = [&] (int fileKind) -> TWKChecked<int> {
        for (std::size_t i = 0; i < lists.favourites.size(); ++i)
            if (favouriteKinds[i] == fileKind)
                if (const auto index = findPresetIndex (lists.favourites[i]); index.isValid())
                    return index;
        return {};
    };
    const auto firstFactory = std::find_if (presets.begin(), presets.end(),
                                            [] (const PresetEntry& p) { return p.fileKind == PresetFileKind::Factory; });
    TWKChecked<int> factoryDefault = firstFavourite (PresetFileKind::Factory);
    if (! factoryDefault.isValid() && firstFactory != presets.end())
        factoryDefault = (int) (firstFactory - presets.begin());
    factoryDefaultUuid = factoryDefault.isValid() ? presets[(std::size_t) factoryDefault.get()].uuid : String();
    const auto userDefault = firstFavourite (PresetFileKind::User);
    defaultPresetIndex = userDefault.isValid() ? userDefault.get() : (factoryDefault.isValid() ? factoryDefault.get() : 0);

    hasCurrentPreset = false;
    const String recordedUuid = pluginState.getLastPresetRecorded();
    const auto recorded = recordedUuid.isNotEmpty() ? findPresetIndex (recordedUuid) : TWKChecked<int>();
    const int chosen = recorded.isValid() ? recorded.get() : defaultPresetIndex;
    if (! presets.empty() && chosen >= 0 && chosen < (int) presets.size()
        && presets[(std::size_t) chosen].sectionIndex < (int) sections.size())
    {
        loadPreset ((unsigned int) chosen, 0, false);
        sections[(std::size_t) presets[(std::size_t) chosen].sectionIndex].expanded = true;
        if (! recorded.isValid())
            updateModifiedFlag ({}, {});
    }

    presetsReloaded();
}

//==============================================================================
TWKChecked<int> NXFPresetController::findPresetIndex (const String& uuid) const
{
    for (std::size_t i = 0; i < presets.size(); ++i)
        if (presets[i].uuid == uuid)
            return (int) i;
    return {};
}

String NXFPresetController::presetNameForUuid (const String& uuid) const
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid() || presets[(std::size_t) index.get()].name.isEmpty())
        return "None";
    return presets[(std::size_t) index.get()].name;
}

TWKChecked<String> NXFPresetController::presetNote (const String& uuid) const
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid())
        return {};
    return presets[(std::size_t) index.get()].note;
}

String NXFPresetController::lastPresetRecorded() const
{
    const String recorded = pluginState.getLastPresetRecorded();
    return recorded.isNotEmpty() ? recorded : String (productUuid);
}

String NXFPresetController::lastRecordedPresetName() const
{
    const auto index = findPresetIndex (pluginState.getLastPresetRecorded());
    return index.isValid() ? presets[(std::size_t) index.get()].name : String();
}

//==============================================================================
bool NXFPresetController::loadPreset (unsigned int index, int recordUndo, bool apply)
{
    if (presets.empty() || index >= presets.size())
        return false;
    if (hasCurrentPreset && (int) index == currentPresetIndex && ! presetModified)
        return false;

    const bool hadCurrentPreset = hasCurrentPreset;
    const int previousIndex = currentPresetIndex;
    currentPresetIndex = (int) index;
    hasCurrentPreset = true;

    const PresetEntry preset = presets[index];
    if (preset.sectionIndex >= 0 && preset.sectionIndex < (int) sections.size()
        && ! sections[(std::size_t) preset.sectionIndex].expanded)
    {
        sections[(std::size_t) preset.sectionIndex].expanded = true;
        sectionExpanded ((unsigned int) preset.sectionIndex);
    }

    const bool recordsUndo = recordUndo == 1 && hadCurrentPreset;
    if (recordsUndo)
        beforePresetChange (previousIndex < (int) presets.size() ? presets[(std::size_t) previousIndex].uuid : String());

    if (apply)
    {
        const auto locks = pluginState.readParameterLockStates();
        const auto& parameters = processor.getParameters();
        for (unsigned int i = 0; i < (unsigned int) numParameters; ++i)
        {
            if (locks[i] || ! preset.values[i].has || (int) i >= parameters.size())
                continue;
            const float value = limitedToRange (i, preset.values[i].value);
            parameters[(int) i]->setValue (value);
            parameters[(int) i]->sendValueChangedMessageToListeners (value);
        }
        presetModified = false;
        modifiedChanged (false);
    }

    currentPresetChanged (preset.name, true);
    currentPresetUuidChanged (preset.uuid);
    currentIndexChanged (index);

    if (recordsUndo)
        afterPresetChange (preset.uuid);
    return true;
}

void NXFPresetController::selectPresetByUuid (const String& uuid, bool modified)
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid())
        return;
    loadPreset ((unsigned int) index.get(), 0, false);
    presetModified = modified;
    modifiedChanged (modified);
    const PresetEntry& preset = presets[(std::size_t) index.get()];
    currentPresetChanged (preset.name, false);
    currentPresetUuidChanged (preset.uuid);
}

bool NXFPresetController::loadPresetByUuid (const std::string& uuid)
{
    const auto index = findPresetIndex (String (uuid));
    return index.isValid() && loadPreset ((unsigned int) index.get(), 1, true);
}

//==============================================================================
float NXFPresetController::quantisedPlainValue (unsigned int index, float normalisedValue) const
{
    return quantiseParameterValue (index, fromNormalised (index, normalisedValue));
}

bool NXFPresetController::isParameterModified (unsigned int index, float normalisedValue) const
{
    if (index == 0 || index >= (unsigned int) numParameters || presets.empty() || ! hasCurrentPreset
        || currentPresetIndex < 0 || currentPresetIndex >= (int) presets.size())
        return false;
    const PresetValue& stored = presets[(std::size_t) currentPresetIndex].values[index];
    if (! stored.has)
        return false;
    return quantisedPlainValue (index, normalisedValue) != quantisedPlainValue (index, stored.value);
}

void NXFPresetController::restorePresetModified (bool modified)
{
    if (modified == presetModified)
        return;
    presetModified = modified;
    modifiedChanged (modified);
}

void NXFPresetController::updateModifiedFlag (TWKChecked<int> changedIndex, TWKChecked<float> changedValue)
{
    bool modified = changedIndex.isValid() && changedValue.isValid() && changedIndex.get() >= 0
                    && isParameterModified ((unsigned int) changedIndex.get(), changedValue.get());
    if (! modified)
    {
        const auto& parameters = processor.getParameters();
        for (int position = 0; position < std::min (parameters.size(), numParameters); ++position)
        {
            if (changedIndex.isValid() && changedIndex.get() == position)
                continue;
            if (isParameterModified ((unsigned int) position, parameters[position]->getValue()))
            {
                modified = true;
                break;
            }
        }
    }
    restorePresetModified (modified);
}

//==============================================================================
PresetEditResult NXFPresetController::rewriteUserPresetsFile (const DocumentChange& change, bool createIfMissing,
                                                              const std::function<void()>& beforeReload)
{
    const std::string path = userPresetsFilePath();
    if (! createIfMissing && FileBytes::isMissing (path))
        return { Outcome::unchanged };
    if (createIfMissing && ! FileBytes::makeFolders (path.substr (0, path.find_last_of ('/'))))
        return { Outcome::writeFailed };

    Outcome outcome = Outcome::done;
    {
        // Held from the read to the rename: no other writer of the maker
        // changes the file in between, so nothing it wrote is undone here.
        FileLock lock (path);
        if (! lock.held())
            return { Outcome::notLocked };
        FileBytes::removeTemporaryLeftovers (path);

        const auto read = FileBytes::readWholeFile (path, maximumFileBytes);
        if (read.status == FileBytes::ReadResult::Status::unreadable)
            return { Outcome::fileUnreadable };
        if (read.status == FileBytes::ReadResult::Status::missing && ! createIfMissing)
            return { Outcome::unchanged };

        json document;
        if (! read.bytes.empty())
        {
            auto parsed = PresetFileText::parse (read.bytes);
            if (! parsed || ! (parsed->is_object() || parsed->is_null()))
                return { Outcome::fileNotValid };
            document = std::move (*parsed);
        }

        std::string text;
        try
        {
            outcome = change (document);
            if (outcome == Outcome::done)
                text = PresetFileText::write (document, read.bytes);
        }
        catch (const UnusableDocument&)
        {
            return { Outcome::fileNotValid };
        }
        catch (const json::exception&)
        {
            return { Outcome::fileNotValid };
        }

        if (outcome == Outcome::done && ! writeFile (path, text))
            return { Outcome::writeFailed };
    }

    if (outcome == Outcome::done && beforeReload)
        beforeReload();
    // The list is older than the file when the preset or the name the caller
    // went by turned out otherwise there.
    if (outcome == Outcome::done || outcome == Outcome::presetNotFound || outcome == Outcome::nameTaken)
        loadAllPresets();
    return { outcome };
}

PresetEditResult NXFPresetController::setDefaultPreset (unsigned int index)
{
    if (presets.empty())
        return { Outcome::unchanged };
    if (index >= presets.size())
        return { Outcome::presetNotFound };

    const String chosen = presets[index].uuid;
    // Without a user file the factory file's choice is the default.
    if (chosen == factoryDefaultUuid && FileBytes::isMissing (userPresetsFilePath()))
        return { Outcome::unchanged };

    const std::string uuid = utf8 (chosen);
    const std::string factoryChoice = utf8 (factoryDefaultUuid);
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            json& entry = productEntry (document);
            const auto favourite = entry.find ("favorite");
            const bool namesOne = favourite != entry.end() && favourite->is_string() && ! favourite->get_ref<const std::string&>().empty();
            if (namesOne ? favourite->get_ref<const std::string&>() == uuid : uuid == factoryChoice)
                return Outcome::unchanged;
            entry["favorite"] = uuid;
            return Outcome::done;
        },
        true);
    if (result.outcome == Outcome::done)
        defaultPresetChanged();
    return result;
}

PresetEditResult NXFPresetController::deleteUserPreset (unsigned int index)
{
    if (presets.empty())
        return { Outcome::unchanged };
    if (index >= presets.size())
        return { Outcome::presetNotFound };

    // A factory preset is never in the user file, whatever uuid it shares.
    if (presets[index].fileKind != PresetFileKind::User)
        return rewriteUserPresetsFile ([] (json&) { return Outcome::done; }, false);
    return changePresetWithUuid (presets[index].uuid, [] (json& list, std::size_t place) { list.erase (place); });
}

PresetEditResult NXFPresetController::moveUserPreset (unsigned int index, int position)
{
    if (presets.empty())
        return { Outcome::unchanged };
    if (index >= presets.size())
        return { Outcome::presetNotFound };
    const PresetEntry& moved = presets[index];
    if (moved.fileKind != PresetFileKind::User || moved.sectionIndex < 0 || moved.sectionIndex >= (int) sections.size())
        return { Outcome::unchanged };

    // The preset that follows the moved one at its new place, if any.
    const PresetSection& section = sections[(std::size_t) moved.sectionIndex];
    std::vector<std::string> others;
    for (int i = section.firstIndex; i < section.endIndex; ++i)
        if (i != (int) index)
            others.push_back (utf8 (presets[(std::size_t) i].uuid));
    const std::string follower = position >= 0 && (std::size_t) position < others.size() ? others[(std::size_t) position] : std::string();

    return changePresetWithUuid (moved.uuid, [&follower] (json& list, std::size_t place) {
        json taken = std::move (list[place]);
        list.erase (place);
        auto before = list.end();
        if (! follower.empty())
            before = std::find_if (list.begin(), list.end(), [&] (const json& p) { return hasUuid (p, follower); });
        list.insert (before, std::move (taken));
    });
}

PresetEditResult NXFPresetController::changePresetWithUuid (const String& uuid, const PresetChange& change,
                                                            const std::function<void()>& beforeReload)
{
    const std::string key = utf8 (uuid);
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            const auto place = firstWithUuid (document, key);
            if (! place)
                return Outcome::presetNotFound;
            change (*place->list, place->index);
            return Outcome::done;
        },
        false, beforeReload);
    if (result.outcome == Outcome::unchanged) // the file is gone
        result.outcome = Outcome::presetNotFound;
    return result;
}

PresetEditResult NXFPresetController::editUserPreset (const String& uuid, const String& name, const String& note)
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid())
        return { Outcome::presetNotFound };
    const PresetEntry& preset = presets[(std::size_t) index.get()];
    const bool renamed = presetNameForUuid (uuid) != name;
    const bool renoted = preset.note != note;
    if (! renamed && ! renoted)
        return { Outcome::unchanged };

    // Only what the caller changed: another instance may have changed the
    // other field since this one's list was read.
    return changePresetWithUuid (
        uuid,
        [&] (json& list, std::size_t place) {
            if (renamed)
                list[place]["name"] = utf8 (name);
            if (renoted)
                list[place]["note"] = utf8 (note);
        },
        [&] {
            if (renamed && uuid == lastPresetRecorded())
                currentPresetChanged (name, false);
        });
}

PresetEditResult NXFPresetController::saveUserPreset (const String& name, const String& note, const String& url,
                                                      const String& uuid, const PlainValues& values)
{
    const json preset = presetObject (name, note, url, uuid, values);
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            json& list = firstSectionPresets (document);
            for (json& stored : list)
            {
                if (! stored.is_object())
                    throw UnusableDocument {};
                const auto storedName = stored.find ("name");
                if (storedName != stored.end() && storedName->is_string() && *storedName == preset.at ("name"))
                {
                    stored = preset;
                    return Outcome::done;
                }
            }
            list.push_back (preset);
            return Outcome::done;
        },
        true);
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    result.uuid = uuid;
    return result;
}

PresetEditResult NXFPresetController::saveUserPresetWithUuid (const String& uuid, const String& name, const String& note,
                                                              const String& url, const PlainValues& values)
{
    return saveUserPreset (name, note, url, uuid, values);
}

PresetEditResult NXFPresetController::saveNewUserPreset (const String& name, const String& note, const String& url,
                                                         const PlainValues& values)
{
    const String uuid = Uuid().toDashedString();
    const json preset = presetObject (name, note, url, uuid, values);
    String namesake;
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            // Checked on the file as it is now: the caller's list may be
            // older than a save of another instance.
            if (const auto taken = firstNamed (document, preset.at ("name").get<std::string>()))
            {
                namesake = String::fromUTF8 (textMember (taken->preset(), "uuid", {}).c_str());
                return Outcome::nameTaken;
            }
            firstSectionPresets (document).push_back (preset);
            return Outcome::done;
        },
        true);
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    result.uuid = result.outcome == Outcome::nameTaken ? namesake : uuid;
    return result;
}

PresetEditResult NXFPresetController::updateUserPreset (const String& uuid, const String& url, const PlainValues& values)
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid() || presets[(std::size_t) index.get()].fileKind != PresetFileKind::User)
        return { Outcome::presetNotFound };

    // Name and note as the file holds them now: another instance may have
    // renamed the preset since this one's list was read.
    const std::string listedName = utf8 (presets[(std::size_t) index.get()].name);
    const std::string listedNote = utf8 (presets[(std::size_t) index.get()].note);
    auto result = changePresetWithUuid (uuid, [&] (json& list, std::size_t place) {
        json& stored = list[place];
        stored = presetObject (String::fromUTF8 (textMember (stored, "name", listedName).c_str()),
                               String::fromUTF8 (textMember (stored, "note", listedNote).c_str()), url, uuid, values);
    });
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    result.uuid = uuid;
    return result;
}

PresetEditResult NXFPresetController::replaceUserPreset (const String& uuid, const String& name, const String& note,
                                                         const String& url, const PlainValues& values)
{
    const json replacement = presetObject (name, note, url, uuid, values);
    auto result = changePresetWithUuid (uuid, [&] (json& list, std::size_t place) { list[place] = replacement; });
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    result.uuid = uuid;
    return result;
}

void NXFPresetController::selectSavedPreset (const String& uuid)
{
    if (const auto index = findPresetIndex (uuid); index.isValid())
        loadPreset ((unsigned int) index.get(), 1, true);
    modifiedChanged (false);
}
} // namespace juce
