#include "framework/NXFPresetController.h"

#include "framework/PresetFileFormat.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ProductIdentity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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
void NXFPresetController::loadAllPresets()
{
    const std::vector<PresetSection> previousSections = std::move (sections);
    PresetFileFormat::PresetLists lists;
    const PresetFileFormat::BusChannelCounts channels { processor.getMainBusNumInputChannels(),
                                                        processor.getMainBusNumOutputChannels() };

    for (const PresetFile& file : presetFiles)
    {
        if (file.fileKind != PresetFileKind::User && file.fileKind != PresetFileKind::Factory)
            continue;
        const std::string path = resolve (file);
        const auto read = FileBytes::readWholeFile (path, maximumFileBytes);
        if (read.status != FileBytes::ReadResult::Status::read || read.bytes.empty())
            continue;
        auto document = PresetFileText::parse (read.bytes);
        if (! document)
            continue;

        // Only the user file can hold the older key: the factory file ships
        // with the product and is never written. When the write fails, this
        // load still lists the entry; the next one tries again.
        if (file.fileKind == PresetFileKind::User && PresetFileFormat::hasOnlyOlderEntry (*document))
        {
            PresetFileFormat::copyOlderEntry (*document);
            try
            {
                writeFile (path, PresetFileText::write (*document, read.bytes));
            }
            catch (const json::exception&)
            {
            }
        }
        PresetFileFormat::read (*document, file.fileKind, channels, lists);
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

    // A favourite naming a user preset is final; one naming a factory preset
    // gives way to a later favourite that is found.
    bool foundFavourite = false;
    for (const String& favourite : lists.favourites)
    {
        const auto index = findPresetIndex (favourite);
        if (! index.isValid())
            continue;
        defaultPresetIndex = index.get();
        foundFavourite = true;
        if (presets[(std::size_t) index.get()].fileKind == PresetFileKind::User)
            break;
    }
    if (! foundFavourite)
    {
        const auto firstFactory = std::find_if (presets.begin(), presets.end(),
                                                [] (const PresetEntry& p) { return p.fileKind == PresetFileKind::Factory; });
        defaultPresetIndex = firstFactory != presets.end() ? (int) (firstFactory - presets.begin()) : 0;
    }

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
        if (const Outcome outcome = change (document); outcome != Outcome::done)
            return { outcome };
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

    if (! writeFile (path, text))
        return { Outcome::writeFailed };
    if (beforeReload)
        beforeReload();
    loadAllPresets();
    return { Outcome::done };
}

PresetEditResult NXFPresetController::setDefaultPreset (unsigned int index)
{
    if (presets.empty() || (int) index == defaultPresetIndex)
        return { Outcome::unchanged };
    if (index >= presets.size())
        return { Outcome::presetNotFound };

    const std::string uuid = utf8 (presets[index].uuid);
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            productEntry (document)["favorite"] = uuid;
            return Outcome::done;
        },
        true);
    if (result.outcome == Outcome::done)
        defaultPresetChanged();
    return result;
}

PresetEditResult NXFPresetController::changeSectionsHolding (unsigned int index, const PresetListChange& change)
{
    if (presets.empty())
        return { Outcome::unchanged };
    if (index >= presets.size())
        return { Outcome::presetNotFound };

    const std::string uuid = utf8 (presets[index].uuid);
    return rewriteUserPresetsFile (
        [&] (json& document) {
            for (json* list : sectionsWithPresets (document))
            {
                const auto found = std::find_if (list->begin(), list->end(), [&] (const json& p) { return hasUuid (p, uuid); });
                if (found != list->end())
                    change (*list, (std::size_t) (found - list->begin()), uuid);
            }
            return Outcome::done;
        },
        false);
}

PresetEditResult NXFPresetController::deleteUserPreset (unsigned int index)
{
    return changeSectionsHolding (index, [] (json& list, std::size_t first, const std::string& uuid) {
        for (std::size_t i = list.size(); i-- > first;)
            if (hasUuid (list[i], uuid))
                list.erase (i);
    });
}

PresetEditResult NXFPresetController::moveUserPreset (unsigned int index, int position)
{
    return changeSectionsHolding (index, [position] (json& list, std::size_t first, const std::string&) {
        json moved = std::move (list[first]);
        list.erase (first);
        const auto place = (std::size_t) std::clamp (position, 0, (int) list.size());
        list.insert (list.begin() + (std::ptrdiff_t) place, std::move (moved));
    });
}

PresetEditResult NXFPresetController::changePresetWithUuid (const String& uuid, const std::function<void (json&)>& change,
                                                            const std::function<void()>& beforeReload)
{
    const std::string key = utf8 (uuid);
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            for (json* list : sectionsWithPresets (document))
                for (json& stored : *list)
                    if (hasUuid (stored, key))
                    {
                        change (stored);
                        return Outcome::done;
                    }
            return Outcome::presetNotFound;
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
    if (presetNameForUuid (uuid) == name && preset.note == note)
        return { Outcome::unchanged };

    return changePresetWithUuid (
        uuid,
        [&] (json& stored) {
            stored["name"] = utf8 (name);
            stored["note"] = utf8 (note);
        },
        [&] {
            if (uuid == lastPresetRecorded())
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
    return saveUserPreset (name, note, url, Uuid().toDashedString(), values);
}

PresetEditResult NXFPresetController::updateUserPreset (const String& uuid, const String& url, const PlainValues& values)
{
    const auto index = findPresetIndex (uuid);
    if (! index.isValid() || presets[(std::size_t) index.get()].fileKind != PresetFileKind::User)
        return { Outcome::presetNotFound };

    // Copies: the reload inside the replacement rebuilds the list.
    const String name = presets[(std::size_t) index.get()].name;
    const String note = presets[(std::size_t) index.get()].note;
    return replaceUserPreset (uuid, name, note, url, values);
}

PresetEditResult NXFPresetController::replaceUserPreset (const String& uuid, const String& name, const String& note,
                                                         const String& url, const PlainValues& values)
{
    const json replacement = presetObject (name, note, url, uuid, values);
    auto result = changePresetWithUuid (uuid, [&] (json& stored) { stored = replacement; });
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
