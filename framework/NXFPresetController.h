#pragma once

#include "framework/NXFPluginState.h"
#include "framework/NXFPresetSelection.h"
#include "framework/NXFSignals.h"
#include "framework/PresetEntry.h"
#include "framework/PresetLocations.h"
#include "framework/TWKChecked.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace juce
{
/** How a change of the user presets file ended. The store reports, it never
    throws at the preset dialogs: they show describe() to the person. */
struct PresetEditResult
{
    enum class Outcome
    {
        done,           // the file was rewritten and the presets reloaded
        unchanged,      // nothing was to be done; the file was not touched
        presetNotFound, // no preset of the file has the uuid (or index)
        fileUnreadable, // the file exists but could not be read: it is left alone
        fileNotValid,   // the file is not a preset file this product can change: it is left alone
        writeFailed     // the new file could not be written: the old one is still there
    };

    PresetEditResult (Outcome how = Outcome::done) : outcome (how) {}

    Outcome outcome;
    String uuid; // the saved preset's uuid, after a save

    bool succeeded() const noexcept { return outcome == Outcome::done || outcome == Outcome::unchanged; }
    String describe() const;
};

/** The processor's preset store: the factory presets of the product's
    bundle and the user presets of the file that all of the maker's products
    share, read into one list of sections and presets; the current preset, its
    application to the parameters and whether the parameters still match it;
    and every change of the user presets file.

    The user presets file holds one entry per product, keyed by the
    four-character plug-in code; this product reads and changes its own entry
    only, and every other entry is written back with its very bytes. Each
    change reads the whole file, changes the parsed document, replaces the
    file through a temporary file and a rename, and reloads every preset. A
    file that exists but cannot be read or is not a preset file is never
    overwritten: the change fails and says so. The file is not locked against
    other instances: the last writer wins.

    Look-ups go by uuid, the first match in list order (user presets come
    before factory presets).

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
    static constexpr int numParameters = PresetEntry::numValues;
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
        without applying it, then emits presetsReloaded. A user file that
        holds this product's entry only under the older product code gets the
        entry under the four-character code as well, written back. */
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
    /** Changes one section's "presets" array, given the place of the first
        preset object there with the uuid, and the uuid. */
    using PresetListChange = std::function<void (nlohmann::json& list, std::size_t first, const std::string& uuid)>;

    std::string resolve (const PresetFile& file) const;
    /** Replaces the file through a temporary file, making its folders first. */
    bool writeFile (const std::string& path, const std::string& text) const;
    /** Read, change, replace, reload. The change answers done to have the
        document written, anything else to stop there. */
    PresetEditResult rewriteUserPresetsFile (const DocumentChange& change, bool createIfMissing,
                                             const std::function<void()>& beforeReload = {});
    /** Applies change to every section of the user file's product entry
        that holds the uuid of presets[index]; the file is left alone when it
        is missing. */
    PresetEditResult changeSectionsHolding (unsigned int index, const PresetListChange& change);
    /** Applies change to the first preset object of the user file's product
        entry with the uuid, in any section; presetNotFound when there is none
        or no file. */
    PresetEditResult changePresetWithUuid (const String& uuid, const std::function<void (nlohmann::json&)>& change,
                                           const std::function<void()>& beforeReload = {});
    /** The last step of a save: the saved preset becomes current, applied. */
    void selectSavedPreset (const String& uuid);

    PresetLocations locations;
};
} // namespace juce
