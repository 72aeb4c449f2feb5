#pragma once

#include "framework/NXFPluginState.h"
#include "framework/NXFPresetSelection.h"
#include "framework/NXFSignals.h"
#include "framework/PresetEditResult.h"
#include "framework/PresetEntry.h"
#include "framework/PresetLocations.h"
#include "framework/TWKChecked.h"
#include "framework/UserPresetsFile.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace juce
{
/** Something the person should know about the user presets file: an English
    text whose "{}" stand for the parts, in order, so that the interface can
    show it in its language. */
struct PresetNotice
{
    std::string pattern;
    std::vector<std::string> parts;
};

/** The processor's preset store: the factory presets of the product's
    bundle and the user presets of the file that all of the maker's products
    share, read into one list of sections and presets; the current preset, its
    application to the parameters and whether the parameters still match it;
    and every change of the user presets file.

    The user presets file holds one entry per product, keyed by the
    four-character plug-in code; this product reads and changes its own entry
    only, and every other entry is written back with its very bytes. Each
    change takes the file's lock (shared with every instance and product of
    the maker, in any process), reads the whole file as it is then, changes
    the parsed document, replaces the file through a temporary file and a
    rename, lets the lock go and reloads every preset: no change is made to
    an instance's older copy, so no instance's change undoes another's.
    Nothing a user stored is lost (UserPresetsFile): a preset or section
    that cannot be read is passed over, listed in notices() and written back
    byte for byte; a file damaged as a whole lists no presets and is left as
    it is until a change keeps it aside under a name that says so and starts
    afresh; a file holding this product's entry twice is never changed.

    Look-ups go by uuid, the first match in list order (user presets come
    before factory presets). Every user preset has a uuid of its own: a load
    that finds user presets without one, or sharing one, gives them new ones
    and writes them back, so that a change of one preset never reaches
    another.

    The processor owns one store (shared), made after its buses and its
    plug-in state and before its parameters; the processor's parameter list
    position i is parameter index i. The store reads the main bus channel
    counts, the parameters and, from the plug-in state, the lock states and
    the last recorded preset; the processor connects currentPresetUuidChanged
    to the state's setLastPresetRecorded.

    Threading: message thread only (init on the thread that constructs the
    processor). No locks. Everything allocates. */
class NXFPresetController : public NXFSignals::Trackable, public NXFPresetSelection
{
public:
    using PlainValues = std::array<float, numParameters>; // plain values in each parameter's unit, by index

    NXFSignals::Signal<void()> defaultPresetChanged;
    NXFSignals::Signal<void (bool)> modifiedChanged;
    NXFSignals::Signal<void (const String&, bool)> currentPresetChanged; // name, whether it was applied
    NXFSignals::Signal<void (const String&)> currentPresetUuidChanged;
    NXFSignals::Signal<void (String)> beforePresetChange;                // uuid of the preset current until now
    NXFSignals::Signal<void (unsigned int)> currentIndexChanged;
    NXFSignals::Signal<void (unsigned int)> sectionExpanded;
    NXFSignals::Signal<void (String)> afterPresetChange;                 // uuid of the new current preset
    NXFSignals::Signal<void()> presetsReloaded;

    NXFPresetController (AudioProcessor& owner, NXFPluginState& state, PresetLocations where = PresetLocations::standard());
    ~NXFPresetController() override;

    /** Registers the user file and then the factory file, and loads. */
    void init();

    /** Rebuilds the sections and presets from the files, picks the default
        preset and makes the last recorded preset (else the default) current
        without applying it, then emits presetsReloaded. The default is the
        preset the user file's "favorite" names; while it names none that
        exists, the factory file's, else the first factory preset. A user
        file that holds this product's entry only under the older product
        code gets the entry under the four-character code as well, and user
        presets without a uuid of their own get one; both are written back
        under the file's lock. Temporary files that saves killed half way
        left beside the user file are removed. */
    void loadAllPresets();

    // Look-ups.
    TWKChecked<int> findPresetIndex (const String& uuid) const;
    String presetNameForUuid (const String& uuid) const;   // "None" when unknown or unnamed
    TWKChecked<String> presetNote (const String& uuid) const; // not valid when unknown
    String lastPresetRecorded() const;                      // productUuid while the state holds none
    String lastRecordedPresetName() const;

    // Selection.
    /** Makes presets[index] current; applying sets every unlocked parameter
        the preset stores, limited to its range, and clears the modified
        flag. recordUndo 1 frames the change as one undo step when a preset
        was current before. False when nothing happened. */
    bool loadPreset (unsigned int index, int recordUndo, bool apply);
    /** Makes the preset current without applying it and sets the modified
        flag, announcing it; an unknown uuid changes nothing. Used when an
        undo step or an A/B side is applied. */
    void selectPresetByUuid (const String& uuid, bool modified) override;
    /** loadPreset with an undo step, applying. False when no preset has the uuid. */
    bool loadPresetByUuid (const std::string& uuid);

    // Modified state.
    bool isPresetModified() const override { return presetModified; }
    /** Sets the flag, announcing it only when it changed. */
    void restorePresetModified (bool modified) override;
    bool isParameterModified (unsigned int index, float normalisedValue) const;
    void updateModifiedFlag (TWKChecked<int> changedIndex, TWKChecked<float> changedValue);
    float quantisedPlainValue (unsigned int index, float normalisedValue) const;

    // Changes of the user presets file.
    PresetEditResult setDefaultPreset (unsigned int index);
    PresetEditResult deleteUserPreset (unsigned int index);
    /** position: the preset's new place in its section's list after it was
        taken out; beyond the end means the end. */
    PresetEditResult moveUserPreset (unsigned int index, int position);
    PresetEditResult editUserPreset (const String& uuid, const String& name, const String& note);
    /** Adds a preset to the first section of the product's entry, or replaces
        the one there of the same name; reloads and makes it current as one
        undo step, applied. */
    PresetEditResult saveUserPreset (const String& name, const String& note, const String& url, const String& uuid,
                                     const PlainValues& values);
    PresetEditResult saveUserPresetWithUuid (const String& uuid, const String& name, const String& note,
                                             const String& url, const PlainValues& values);
    /** saveUserPreset under a fresh random uuid, returned in the result. */
    PresetEditResult saveNewUserPreset (const String& name, const String& note, const String& url,
                                        const PlainValues& values);
    /** Replaces the user preset with this uuid by one with the given URL text
        and values, keeping its name, note and place; then as saveUserPreset. */
    PresetEditResult updateUserPreset (const String& uuid, const String& url, const PlainValues& values);
    /** Rewrites the user preset with this uuid, in whichever section of the
        user file it lies, with the given fields, keeping its uuid and place;
        then as saveUserPreset. presetNotFound when the user file holds no
        preset with the uuid (a factory preset among them): nothing is added. */
    PresetEditResult replaceUserPreset (const String& uuid, const String& name, const String& note, const String& url,
                                        const PlainValues& values);

    std::string userPresetsFilePath() const;
    std::string factoryPresetsFilePath() const;

    /** What the last load found wrong with the user presets file (which
        file, what, that nothing in it was changed), and where a change of
        this store kept a damaged one; empty when all is well. */
    std::vector<PresetNotice> notices() const;

    AudioProcessor& processor;
    NXFPluginState& pluginState;
    int defaultPresetIndex = 0;
    int currentPresetIndex = 0;
    bool hasCurrentPreset = false;
    bool presetModified = false;
    std::vector<PresetSection> sections;
    std::vector<PresetEntry> presets;
    std::vector<PresetFile> presetFiles;

private:
    using DocumentChange = std::function<PresetEditResult::Outcome (nlohmann::json&)>;
    /** Changes one preset object of the file, given its section's "presets"
        array and its place there. */
    using PresetChange = std::function<void (nlohmann::json& list, std::size_t index)>;

    std::string resolve (const PresetFile& file) const;
    PresetFileFormat::BusChannelCounts busChannels() const;
    /** Lock, read, change, replace, unlock, reload. The change answers done
        to have the document written, anything else to stop there (after a
        presetNotFound or nameTaken it still reloads: the list is older than
        the file). */
    PresetEditResult rewriteUserPresetsFile (const DocumentChange& change, bool createIfMissing,
                                             const std::function<void()>& beforeReload = {});
    /** Applies change to the first preset object of the user file's product
        entry with the uuid, in any section; presetNotFound when there is none
        or no file. */
    PresetEditResult changePresetWithUuid (const String& uuid, const PresetChange& change,
                                           const std::function<void()>& beforeReload = {});

    /** The last step of a save: the saved preset becomes current, applied. */
    void selectSavedPreset (const String& uuid);

    PresetLocations locations;
    UserPresetsFile userFile;
    String factoryDefaultUuid; // the default while the user file names none
    UserPresetsFile::Reading userFileReading;              // of the last load
    std::vector<PresetFileFormat::Skipped> userFileSkipped; // of the last load
    std::string damagedFileKeptAs; // where a change of this store kept a damaged file
};
} // namespace juce
