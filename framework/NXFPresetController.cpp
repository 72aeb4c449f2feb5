/*
 * Keeps the preset list of an audio processor in step with two JSON files, one for the user's
 * presets and one for the factory's. Loading reads both files, builds sections and presets, then
 * works out the default and the current preset. Edits go to the user file: each public method
 * passes a change function down to rewriteUserPresetsFile, which runs it on the document as the
 * file holds it now and reloads the list afterwards. Indices are therefore good only until the
 * next reload, while uuids carry a preset across it. init() fills the list of files and must run
 * before presets can appear.
 */
#include "framework/NXFPresetController.h"

#include "framework/PresetFileFormat.h"
#include "framework/PresetFileText.h"
#include "product/ParameterConversions.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ProductIdentity.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace juce
{
namespace
{
using json = nlohmann::json;
using Outcome = PresetEditResult::Outcome;

// resolve() turns these into real paths: the user path has its leading "~" replaced by the home
// folder, and the factory path is taken relative to the resources folder.
constexpr char userPresetsPath[] = "~/Music/Tarnwick/TwkUserPresets.json";
constexpr char factoryPresetsPath[] = "NXPresets.json";


/** The first section of a product entry that has none yet. */
constexpr char userSectionTemplate[] = R"({"section":"User","about":"User presets. Hooray!\n","presets":[]})";

/** A document that the change cannot work on: it must not be written. */
struct UnusableDocument
{
};

// Text goes into the JSON document as UTF-8, which nlohmann::json expects of its strings and
// checks when it writes them out.
std::string utf8 (const String& text)
{
    return text.toStdString();
}

/** The product's entry in the document, made an object (with the root) when
    missing or null. */
json& productEntry (json& document)
{
    // Only null is filled in. A root or entry of another type holds data this code does not
    // understand, so it throws instead of overwriting it.
    if (document.is_null())
        document = json::object();
    if (! document.is_object())
        throw UnusableDocument {};
    // operator[] adds a null member when the key is missing, so a missing entry and a null one
    // take the same path below.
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
    // The pointers lead into the caller's document. They stay good only as long as no section is
    // added, removed or replaced in it.
    std::vector<json*> found;
    if (! document.is_object())
        return found;
    const auto entry = document.find (productFourCharCode);
    if (entry == document.end() || ! entry->is_object())
        return found;
    const auto sectionList = entry->find ("sections");
    if (sectionList == entry->end() || sectionList->is_null())
        return found;
    // A null or missing list just means there is nothing to search, but a value of another type
    // makes the whole change fail. The exception is turned into Outcome::fileNotValid in
    // rewriteUserPresetsFile, so these helpers have to run inside a change function.
    if (! sectionList->is_array())
        throw UnusableDocument {};
    for (json& section : *sectionList)
    {
        // Something that is not an object, or has no "presets", is stepped over and stays in the
        // document untouched.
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
    // The type is checked before get_ref, which throws for a value that is not a string. A preset
    // with a numeric or missing uuid therefore simply does not match.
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
    // The list is kept along with the index, rather than a pointer to the preset, because erasing
    // and moving need the position in the array.
    json* list = nullptr;
    std::size_t index = 0;

    json& preset() const { return (*list)[index]; }
};

/** The first preset object of the product entry with the uuid, in file order. */
std::optional<PresetPlace> firstWithUuid (json& document, const std::string& uuid)
{
    // Where a uuid occurs twice, the earlier one wins, and an edit touches that one alone.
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
    // Started as an object so that an empty set of values is written as {} and not as null.
    json stored = json::object();
    // Values are keyed by parameter index written as text, so three values give the keys "0", "1"
    // and "2". The order of the parameters is thus part of the file format: inserting one in the
    // middle would shift the meaning of stored values.
    for (std::size_t i = 0; i < values.size(); ++i)
        stored[std::to_string (i)] = static_cast<double> (values[i]);
    return json { { "name", utf8 (name) }, { "note", utf8 (note) }, { "url", utf8 (url) },
                  { "uuid", utf8 (uuid) }, { "values", std::move (stored) } };
}

/** Whether a section can take a new preset: an object with a name whose
    "presets" are a list or not there yet. Sections that reading passes over
    stand in the document as kept bytes and never can. */
bool takesPresets (const json& section)
{
    if (! section.is_object())
        return false;
    // For a non-object find() would return end() as well, but the name is required here so that a
    // new preset lands in a section that has one.
    const auto name = section.find ("section");
    const auto presets = section.find ("presets");
    return name != section.end() && name->is_string()
           && (presets == section.end() || presets->is_null() || presets->is_array());
}

/** The "presets" list of the product entry's first section, made from the
    template where the entry has no usable sections yet. A first section that
    cannot take presets keeps its place after a new one made from the
    template. */
json& firstSectionPresets (json& document)
{
    json& entry = productEntry (document);
    json& sectionList = entry["sections"];
    // A missing, null or empty list all end as one section made from the template, so element 0
    // exists from here on.
    if (sectionList.is_null() || (sectionList.is_array() && sectionList.empty()))
        sectionList = json::array ({ json::parse (userSectionTemplate) });
    if (! sectionList.is_array())
        throw UnusableDocument {};
    // With a first section that has no name, for example, the list [X, Y] becomes [User, X, Y]. X
    // is kept unchanged and the new preset goes into User.
    if (! takesPresets (sectionList[0]))
        sectionList.insert (sectionList.begin(), json::parse (userSectionTemplate));
    // operator[] adds "presets" as null when the section lacks it, and the next step makes it an
    // empty array. The returned reference points into the document and is meant to be used
    // straight away.
    json& presets = sectionList[0]["presets"];
    if (presets.is_null())
        presets = json::array();
    return presets;
}

/** "the 2nd preset of section “User”: ...", for a notice. */
std::string describeSkipped (const PresetFileFormat::Skipped& skipped)
{
    // A negative section index marks a problem that belongs to no section, so the reason stands
    // alone.
    if (skipped.section < 0)
        return skipped.why;
    // Indices count from 0 and the text from 1. An unnamed section with index 2 and a negative
    // preset index reads "section 3: ..."; with preset index 0 it reads "preset 1 of section 3:
    // ...".
    const std::string section = skipped.sectionName.isNotEmpty()
                                    ? "section \u201C" + skipped.sectionName.toStdString() + "\u201D"
                                    : "section " + std::to_string (skipped.section + 1);
    if (skipped.preset < 0)
        return section + ": " + skipped.why;
    return "preset " + std::to_string (skipped.preset + 1) + " of " + section + ": " + skipped.why;
}

float limitedToRange (unsigned int index, float normalised)
{
    // The index must be below the number of parameters, as the table is read without a check;
    // loadPreset keeps to that in its loop.
    const ParameterRangeSpec& spec = kParameterRangeSpecs[index];
    const float a = toNormalised (index, spec.minValue);
    const float b = toNormalised (index, spec.maxValue);
    // The two ends are sorted first because a conversion may run downwards, giving for example a =
    // 1 and b = 0. std::clamp requires the lower bound not to exceed the upper.
    return std::clamp (normalised, std::min (a, b), std::max (a, b));
}
} // namespace

// userFile is built from resolve() and locations.rename, so locations has to be initialised first.
// Members are initialised in the order the class declares them, not in the order written here.
NXFPresetController::NXFPresetController (AudioProcessor& owner, NXFPluginState& state, PresetLocations where)
    : processor (owner), pluginState (state), locations (std::move (where)),
      userFile (resolve ({ PresetFileKind::User, userPresetsPath }), locations.rename)
{
}

NXFPresetController::~NXFPresetController() = default;

void NXFPresetController::init()
{
    // The user file comes first, so it is read before the factory file. Each call appends both
    // entries, so init() is to be called once; a second call would make every later load read each
    // file twice.
    presetFiles.push_back ({ PresetFileKind::User, userPresetsPath });
    presetFiles.push_back ({ PresetFileKind::Factory, factoryPresetsPath });
    loadAllPresets();
}

std::string NXFPresetController::resolve (const PresetFile& file) const
{
    const std::string path = file.path.toStdString();
    // rfind with position 0 tests for a leading "~". With the home folder "/Users/x",
    // "~/Music/a.json" becomes "/Users/x/Music/a.json"; a path without "~" is used as it is.
    if (file.fileKind == PresetFileKind::User)
        return path.rfind ("~", 0) == 0 ? locations.homeFolder + path.substr (1) : path;
    return locations.resourcesFolder + "/" + path;
}

PresetFileFormat::BusChannelCounts NXFPresetController::busChannels() const
{
    // Asked of the processor on each load and each rewrite instead of being stored, since a bus
    // layout can change during the processor's life.
    return { processor.getMainBusNumInputChannels(), processor.getMainBusNumOutputChannels() };
}

std::vector<PresetNotice> NXFPresetController::notices() const
{
    using Damage = UserPresetsFile::Damage;
    // Each notice is a text with {} places and a list of arguments in the same order. When a text
    // changes, the number of places and arguments must still agree.
    const std::string path = userPresetsFilePath();
    const std::string product = productName;
    std::vector<PresetNotice> found;
    // The checks from here to the end are independent, so one call can return several notices: a
    // file held by another program can also contain entries that were skipped.
    if (! userFileReading.readError.empty())
        found.push_back ({ "The user presets file {} could not be read just now ({}). None of its presets are listed, and nothing "
                           "in it has been changed; it is read again when the presets panel opens.",
                           { path, userFileReading.readError } });
    if (userFileReading.heldElsewhere)
        found.push_back ({ "Another program holds the user presets file {} and did not let go of it within two seconds, so "
                           "nothing in it has been changed; its presets are listed as they are.",
                           { path } });
    switch (userFileReading.damage)
    {
        case Damage::none:
            break;
        case Damage::notAFile:
            found.push_back ({ "The user presets file {} cannot be read ({}). None of its presets are listed, and nothing in it "
                               "has been changed. The next save moves it aside, under a name ending in \u201C.damaged\u201D "
                               "and the date, and starts a new file.",
                               { path, userFileReading.problem } });
            break;
        case Damage::notJson:
        case Damage::notAnObject:
            found.push_back ({ "The user presets file {} is damaged: {}. None of its presets are listed, and nothing in it has "
                               "been changed. The next save keeps it as it is, under a name ending in \u201C.damaged\u201D "
                               "and the date, and starts a new file.",
                               { path, userFileReading.problem } });
            break;
        case Damage::entryNotAnObject:
        case Damage::entryNotReadable:
        case Damage::sectionsNotAList:
            found.push_back ({ "The user presets file {} is damaged: {}. None of its {} presets are listed, and nothing in it "
                               "has been changed. The next save keeps a copy of it, under a name ending in "
                               "\u201C.damaged\u201D and the date, and starts the {} presets afresh.",
                               { path, userFileReading.problem, product, product } });
            break;
        case Damage::entryTwice:
            found.push_back ({ "The user presets file {} holds the {} presets twice. All of them are listed, but nothing in "
                               "the file is changed until the two \u201C{}\u201D entries are joined into one.",
                               { path, product, productFourCharCode } });
            break;
    }

    if (! userFileSkipped.empty())
    {
        // Keeps the notice short when a file has many bad entries. With 7 skipped, five are
        // described and the text ends in "; and 2 more", while the count in the sentence still
        // says 7.
        constexpr std::size_t shownAtMost = 5;
        std::string list;
        for (std::size_t i = 0; i < userFileSkipped.size() && i < shownAtMost; ++i)
            list += (i == 0 ? "" : "; ") + describeSkipped (userFileSkipped[i]);
        if (userFileSkipped.size() > shownAtMost)
            list += "; and " + std::to_string (userFileSkipped.size() - shownAtMost) + " more";
        if (userFileSkipped.size() == 1)
            found.push_back ({ "An entry of the user presets file {} cannot be read, so it is not listed; it stays in the file "
                               "as it is: {}.",
                               { path, list } });
        else
            found.push_back ({ "{} entries of the user presets file {} cannot be read, so they are not listed; they stay in "
                               "the file as they are: {}.",
                               { std::to_string (userFileSkipped.size()), path, list } });
    }

    // Describes an earlier rewrite rather than the last reading, so it can appear while the
    // current file has no damage.
    if (! damagedFileKeptAs.empty())
        found.push_back ({ "The damaged user presets file was kept as {}, as it was; the presets saved since are in the new one.",
                           { damagedFileKeptAs } });
    return found;
}

std::string NXFPresetController::userPresetsFilePath() const
{
    return resolve ({ PresetFileKind::User, userPresetsPath });
}

std::string NXFPresetController::factoryPresetsFilePath() const
{
    return resolve ({ PresetFileKind::Factory, factoryPresetsPath });
}

//==============================================================================
void NXFPresetController::loadAllPresets()
{
    // The old sections are set aside first because their expanded state has to be carried over by
    // name once the new ones are in place.
    const std::vector<PresetSection> previousSections = std::move (sections);
    PresetFileFormat::PresetLists lists;
    const PresetFileFormat::BusChannelCounts channels = busChannels();

    std::vector<int> favouriteKinds;
    userFileReading = {};
    userFileSkipped.clear();
    for (const PresetFile& file : presetFiles)
    {
        if (file.fileKind != PresetFileKind::User && file.fileKind != PresetFileKind::Factory)
            continue;
        // lists gathers the results of all files, so the entries skipped by this file are those
        // added after this mark.
        const std::size_t skippedBefore = lists.skipped.size();
        if (file.fileKind == PresetFileKind::User)
        {
            userFileReading = userFile.readForLoad (channels);
            for (const json& entry : userFileReading.entries)
                PresetFileFormat::readEntry (entry, file.fileKind, channels, lists);
            userFileSkipped.assign (lists.skipped.begin() + (std::ptrdiff_t) skippedBefore, lists.skipped.end());
            // What stands in the entry as kept bytes is passed over for its own reason, not for being a text.
            std::map<std::pair<int, int>, const PresetFileFormat::Skipped*> why;
            // Indexed by section and preset position, the only thing that ties a skipped entry to
            // the record of why its bytes were kept.
            for (const auto& kept : userFileReading.passedOver)
                why[{ kept.section, kept.preset }] = &kept;
            for (auto& skipped : userFileSkipped)
                if (const auto found = why.find ({ skipped.section, skipped.preset }); found != why.end())
                {
                    skipped.why = found->second->why;
                    // A section name found by the reader is kept; the other record only fills a
                    // gap, so that describeSkipped can name the section instead of numbering it.
                    if (skipped.sectionName.isEmpty())
                        skipped.sectionName = found->second->sectionName;
                }
        }
        else if (const auto read = FileBytes::readWholeFile (resolve (file), UserPresetsFile::maximumFileBytes);
                 read.status == FileBytes::ReadResult::Status::read && ! read.bytes.empty())
        {
            // A factory file that is missing, empty or not parseable adds no presets and produces
            // no notice; notices() speaks of the user file alone.
            if (const auto document = PresetFileText::parse (read.bytes))
                PresetFileFormat::read (*document, file.fileKind, channels, lists);
        }
        // Only the newly added places get this file's kind, as resize leaves existing elements
        // alone. If the user file adds one favourite and the factory file another, the list goes
        // from [User] to [User, Factory].
        favouriteKinds.resize (lists.favourites.size(), file.fileKind);
    }

    // Both members must be in place before the favourites are looked up below, because
    // findPresetIndex searches the presets member and not lists.
    sections = std::move (lists.sections);
    presets = std::move (lists.presets);

    for (PresetSection& section : sections)
    {
        // Matched by name because positions may have shifted in the file. A renamed or new section
        // finds no namesake and keeps the state it was read with.
        const auto namesake = std::find_if (previousSections.begin(), previousSections.end(),
                                            [&] (const PresetSection& old) { return old.name == section.name; });
        if (namesake != previousSections.end())
            section.expanded = namesake->expanded;
    }

    // The user's choice wins over the factory file's, which applies only
    // while the user file names no preset that exists.
    const auto firstFavourite = [&] (int fileKind) -> TWKChecked<int> {
        // A favourite whose preset no longer exists is passed over, so the next one of the same
        // kind gets its chance.
        for (std::size_t i = 0; i < lists.favourites.size(); ++i)
            if (favouriteKinds[i] == fileKind)
                if (const auto index = findPresetIndex (lists.favourites[i]); index.isValid())
                    return index;
        return {};
    };
    const auto firstFactory = std::find_if (presets.begin(), presets.end(),
                                            [] (const PresetEntry& p) { return p.fileKind == PresetFileKind::Factory; });
    TWKChecked<int> factoryDefault = firstFavourite (PresetFileKind::Factory);
    // Without a usable factory favourite the first factory preset stands in. If there is none
    // either, factoryDefaultUuid becomes empty and the default index falls back to 0.
    if (! factoryDefault.isValid() && firstFactory != presets.end())
        factoryDefault = (int) (firstFactory - presets.begin());
    factoryDefaultUuid = factoryDefault.isValid() ? presets[(std::size_t) factoryDefault.get()].uuid : String();
    const auto userDefault = firstFavourite (PresetFileKind::User);
    defaultPresetIndex = userDefault.isValid() ? userDefault.get() : (factoryDefault.isValid() ? factoryDefault.get() : 0);

    // The old index refers to the replaced list. Clearing this also keeps loadPreset from
    // returning early when the chosen index happens to equal the old one.
    hasCurrentPreset = false;
    const String recordedUuid = pluginState.getLastPresetRecorded();
    const auto recorded = recordedUuid.isNotEmpty() ? findPresetIndex (recordedUuid) : TWKChecked<int>();
    // The preset recorded in the plug-in state comes before the default, so a reload after an edit
    // stays on the user's preset even if its index has changed.
    const int chosen = recorded.isValid() ? recorded.get() : defaultPresetIndex;
    if (! presets.empty() && chosen >= 0 && chosen < (int) presets.size()
        && presets[(std::size_t) chosen].sectionIndex < (int) sections.size())
    {
        // Selects without applying: a reload must not overwrite the parameter values the user is
        // working with. No undo step is recorded either.
        loadPreset ((unsigned int) chosen, 0, false);
        sections[(std::size_t) presets[(std::size_t) chosen].sectionIndex].expanded = true;
        // With no recorded preset the default was merely assumed, so the parameters are compared
        // with it. For a recorded preset the modified flag is left as it was.
        if (! recorded.isValid())
            updateModifiedFlag ({}, {});
    }

    // Sent last, when sections, presets, default and current preset all agree with each other.
    presetsReloaded();
}

//==============================================================================
TWKChecked<int> NXFPresetController::findPresetIndex (const String& uuid) const
{
    // The first match wins, so a uuid shared by two presets always leads to the one listed
    // earlier. An empty result means not found.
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
    // An invalid result means there is no such preset, which is different from a valid but empty
    // note.
    const auto index = findPresetIndex (uuid);
    if (! index.isValid())
        return {};
    return presets[(std::size_t) index.get()].note;
}

String NXFPresetController::lastPresetRecorded() const
{
    const String recorded = pluginState.getLastPresetRecorded();
    // With nothing recorded the product's own uuid is returned, so callers get that instead of an
    // empty text. lastRecordedPresetName has no such fallback and gives an empty name.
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
    // Selecting the current, unmodified preset again does nothing and returns false, so false does
    // not by itself mean an error. A modified preset can be loaded again to restore its stored
    // values.
    if (hasCurrentPreset && (int) index == currentPresetIndex && ! presetModified)
        return false;

    const bool hadCurrentPreset = hasCurrentPreset;
    const int previousIndex = currentPresetIndex;
    // Set before any callback runs, so that whatever a callback asks about the current preset
    // already concerns the new one.
    currentPresetIndex = (int) index;
    hasCurrentPreset = true;

    // Taken as a copy, so its name, uuid and values stay good even if the list is replaced while
    // the callbacks below run.
    const PresetEntry preset = presets[index];
    if (preset.sectionIndex >= 0 && preset.sectionIndex < (int) sections.size()
        && ! sections[(std::size_t) preset.sectionIndex].expanded)
    {
        sections[(std::size_t) preset.sectionIndex].expanded = true;
        sectionExpanded ((unsigned int) preset.sectionIndex);
    }

    // An undo step needs a preset to go back to, so the first selection after a reset records
    // none. The same flag guards both calls, which keeps the before and after notifications
    // paired.
    const bool recordsUndo = recordUndo == 1 && hadCurrentPreset;
    // Has to come before the parameters are written, while they still hold the state to be
    // restored.
    if (recordsUndo)
        beforePresetChange (previousIndex < (int) presets.size() ? presets[(std::size_t) previousIndex].uuid : String());

    if (apply)
    {
        const auto locks = pluginState.readParameterLockStates();
        const auto& parameters = processor.getParameters();
        for (unsigned int i = 0; i < (unsigned int) numParameters; ++i)
        {
            // Locked parameters keep their value, and so do those for which the preset stores
            // none. The last test covers a processor with fewer parameters than numParameters.
            if (locks[i] || ! preset.values[i].has || (int) i >= parameters.size())
                continue;
            // A stored value can lie outside the parameter's range, since the file can be edited
            // by hand; it is brought to the nearest end.
            const float value = limitedToRange (i, preset.values[i].value);
            // In JUCE setValue alone tells no listeners, so the message is sent separately with
            // the same limited value.
            parameters[(int) i]->setValue (value);
            parameters[(int) i]->sendValueChangedMessageToListeners (value);
        }
        // Cleared after the loop, so that the end result holds even if a listener works the flag
        // out again while only some of the parameters are set.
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
    // Makes the preset current without touching the parameters. The result is ignored because the
    // call also returns false when the preset is already current; the flag and the callbacks below
    // are needed in that case too.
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
    // Goes from the normalised value to the plain one and then to the parameter's nearest allowed
    // step, so that comparisons work on the values a parameter can really take.
    return quantiseParameterValue (index, fromNormalised (index, normalisedValue));
}

bool NXFPresetController::isParameterModified (unsigned int index, float normalisedValue) const
{
    // Parameter 0 never counts as a change, and without a valid current preset there is nothing to
    // compare with.
    if (index == 0 || index >= (unsigned int) numParameters || presets.empty() || ! hasCurrentPreset
        || currentPresetIndex < 0 || currentPresetIndex >= (int) presets.size())
        return false;
    const PresetValue& stored = presets[(std::size_t) currentPresetIndex].values[index];
    if (! stored.has)
        return false;
    // Both sides are quantised, so a rounding difference within the same step does not mark the
    // preset as modified. That also makes the exact comparison of floats workable.
    return quantisedPlainValue (index, normalisedValue) != quantisedPlainValue (index, stored.value);
}

void NXFPresetController::restorePresetModified (bool modified)
{
    // Listeners hear only of real changes, so this can be called for every parameter movement.
    if (modified == presetModified)
        return;
    presetModified = modified;
    modifiedChanged (modified);
}

void NXFPresetController::updateModifiedFlag (TWKChecked<int> changedIndex, TWKChecked<float> changedValue)
{
    // The changed parameter is judged by the value passed in. The sign is tested before the cast,
    // since -1 would turn into a very large unsigned index.
    bool modified = changedIndex.isValid() && changedValue.isValid() && changedIndex.get() >= 0
                    && isParameterModified ((unsigned int) changedIndex.get(), changedValue.get());
    if (! modified)
    {
        const auto& parameters = processor.getParameters();
        for (int position = 0; position < std::min (parameters.size(), numParameters); ++position)
        {
            // Already judged above by its new value; the parameter object may still report the old
            // one. With index 3 passed in, the loop looks at 0, 1, 2, 4 and so on. With empty
            // arguments it looks at all of them.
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
    const auto written = userFile.rewrite (
        [&change] (json& document) {
            // The exception stops here and becomes an ordinary outcome, so it never passes through
            // the file code that called the function.
            try
            {
                return change (document);
            }
            catch (const UnusableDocument&)
            {
                return Outcome::fileNotValid;
            }
        },
        createIfMissing, busChannels());
    // Only a new path replaces the remembered one, so the notice about a kept file is not lost at
    // the next ordinary rewrite.
    if (! written.keptAs.empty())
        damagedFileKeptAs = written.keptAs;

    const Outcome outcome = written.outcome;
    // Runs after a successful write but while the old list is still in place, for callers that
    // must announce a change before the reload sends its own callbacks.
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

    // Copied, because a successful rewrite reloads the list and replaces the element it came from.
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
            // An empty favourite counts as naming none, just like a missing one or one that is not
            // a string.
            const bool namesOne = favourite != entry.end() && favourite->is_string() && ! favourite->get_ref<const std::string&>().empty();
            // Without a favourite in the user file the factory choice already applies, so picking
            // it writes nothing. Once the file names another preset, picking the factory choice
            // has to be written to take its place.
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
    // The uuid and not the list index goes to the file, where the preset may by now stand at
    // another place.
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
    // The uuids of the section without the moved preset, so position counts places after it has
    // been taken out. In [A, B, C, D], moving A to 2 leaves [B, C, D] with follower D and gives
    // [B, C, A, D].
    std::vector<std::string> others;
    for (int i = section.firstIndex; i < section.endIndex; ++i)
        if (i != (int) index)
            others.push_back (utf8 (presets[(std::size_t) i].uuid));
    // A position below 0 or past the last preset gives no follower, which means the end of the
    // section.
    const std::string follower = position >= 0 && (std::size_t) position < others.size() ? others[(std::size_t) position] : std::string();

    return changePresetWithUuid (moved.uuid, [&follower] (json& list, std::size_t place) {
        json taken = std::move (list[place]);
        list.erase (place);
        // Fetched after the erase, which invalidates earlier iterators. It stays at the end when
        // there is no follower, and find_if also returns the end when the follower has left this
        // list in the file.
        auto before = list.end();
        if (! follower.empty())
            before = std::find_if (list.begin(), list.end(), [&] (const json& p) { return hasUuid (p, follower); });
        list.insert (before, std::move (taken));
    });
}

PresetEditResult NXFPresetController::changePresetWithUuid (const String& uuid, const PresetChange& change,
                                                            const std::function<void()>& beforeReload)
{
    // Copied first, because callers pass a uuid that lives inside presets and the reload replaces
    // that list.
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
    // The change function itself never reports unchanged, so this outcome can only come from the
    // rewrite finding no file to work on.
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
    // Compared with the name as shown, which is "None" for an unnamed preset. Passing that "None"
    // back therefore does not write it into the file as a real name.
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
            // A new name of the preset in use is announced here, since the reload that follows
            // only selects by uuid and index.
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
            // Only the first section is searched for the name. A preset of the same name in a
            // later section stays as it is, and the new one is added here.
            json& list = firstSectionPresets (document);
            for (json& stored : list)
            {
                if (! stored.is_object()) // a preset reading passes over: left as it is
                    continue;
                const auto storedName = stored.find ("name");
                if (storedName != stored.end() && storedName->is_string() && *storedName == preset.at ("name"))
                {
                    // The whole object is replaced, uuid included, so the old uuid is no longer in
                    // this place. Position in the list is kept.
                    stored = preset;
                    return Outcome::done;
                }
            }
            list.push_back (preset);
            return Outcome::done;
        },
        true);
    // The rewrite has already reloaded the list, so the saved preset can be found by its uuid.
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
    // A fresh uuid for each call; it ends up in the file only if the name is still free.
    const String uuid = Uuid().toDashedString();
    const json preset = presetObject (name, note, url, uuid, values);
    String namesake;
    auto result = rewriteUserPresetsFile (
        [&] (json& document) {
            // Checked on the file as it is now: the caller's list may be
            // older than a save of another instance.
            if (const auto taken = firstNamed (document, preset.at ("name").get<std::string>()))
            {
                // Stays empty when the preset holding the name stores no uuid. fromUTF8 is needed
                // because JUCE does not take a plain char pointer as UTF-8.
                namesake = String::fromUTF8 (textMember (taken->preset(), "uuid", {}).c_str());
                return Outcome::nameTaken;
            }
            firstSectionPresets (document).push_back (preset);
            return Outcome::done;
        },
        true);
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    // When the name is taken, the caller gets the uuid of the preset that holds it, as the new one
    // was never stored.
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
    // These listed texts are only fallbacks for a stored preset that lacks a name or note of its
    // own.
    const std::string listedNote = utf8 (presets[(std::size_t) index.get()].note);
    auto result = changePresetWithUuid (uuid, [&] (json& list, std::size_t place) {
        // The new object is built completely from the stored name and note before it is assigned
        // over them. Members that presetObject does not write are not carried over.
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
    // There is no check against the list beforehand: the file decides, and a uuid it does not hold
    // gives presetNotFound.
    auto result = changePresetWithUuid (uuid, [&] (json& list, std::size_t place) { list[place] = replacement; });
    if (result.outcome == Outcome::done)
        selectSavedPreset (uuid);
    result.uuid = uuid;
    return result;
}

void NXFPresetController::selectSavedPreset (const String& uuid)
{
    // Loaded with an undo step and applied, so the parameters take on the values as they read back
    // from the file, apart from locked ones.
    if (const auto index = findPresetIndex (uuid); index.isValid())
        loadPreset ((unsigned int) index.get(), 1, true);
    // Sent in any case, because loadPreset returns without a word when the saved preset is already
    // current and unmodified.
    modifiedChanged (false);
}
} // namespace juce
