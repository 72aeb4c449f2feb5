#pragma once

#include "product/ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>

/** The preset store's plain records: the files it reads, the presets it lists
    and the sections that group them. Value types: a copy copies every field,
    and callers work on copies. */

/** Which of the two preset files a preset, a section or a file entry belongs
    to. Kept as a plain int: the loader skips file entries of any other value. */
struct PresetFileKind
{
    enum : int
    {
        Factory = 0, // the product's own presets, read only
        User = 1     // the maker-wide user presets file: updated, edited and deleted here
    };
};

/** One file the loader reads. User: a full path whose leading "~" is the home
    folder. Factory: a path below the plug-in bundle's resources folder. */
struct PresetFile
{
    int fileKind = PresetFileKind::Factory;
    juce::String path;
};

/** One stored parameter value: normalised 0..1 as the value laws make it, and
    whether the preset stores one at all (a value without it is 0). */
struct PresetValue
{
    float value = 0.0f;
    bool has = false;

    bool operator== (const PresetValue& other) const noexcept { return value == other.value && has == other.has; }
};

struct PresetEntry
{
    int sectionIndex = 0;                          // index in the store's sections
    juce::String name;
    juce::String note;                             // empty when the file has none
    juce::String uuid;                             // the preset's identity; empty when the file has none
    std::array<PresetValue, numParameters> values {};  // one per parameter index
    int fileKind = PresetFileKind::Factory;
};

/** One section of the preset list: presets firstIndex up to endIndex of the
    store's list, at least one. */
struct PresetSection
{
    juce::String name;
    bool expanded = false;  // open in the preset browser
    int firstIndex = 0;
    int count = 0;
    int endIndex = 0;       // firstIndex + count
    int fileKind = PresetFileKind::Factory;
};
