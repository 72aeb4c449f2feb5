#pragma once

#include "framework/PresetEntry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/** What a preset file means: the reading of one parsed preset document into
    the store's lists, and the move of this product's entry from its older key.

    A preset document's root holds one entry per product of the maker, keyed by
    the four-character plug-in code; this product's entry has an optional
    "favorite" uuid and "sections", each with a "section" name and "presets".

    Threading: pure functions, any thread; they allocate. */
namespace PresetFileFormat
{
/** Number of channels of the processor's main input and output buses, 0 for
    a bus that does not exist. */
struct BusChannelCounts
{
    int inputs = 0;
    int outputs = 0;
};

/** A part of a preset file that reading passed over, and why. */
struct Skipped
{
    int fileKind = 0;
    int section = -1;         // its place in "sections"; -1: a member of the product entry itself
    int preset = -1;          // its place in the section's "presets"; -1: the section itself
    juce::String sectionName; // empty when the section has none
    std::string why;          // in words, for the person: "its \"uuid\" is not a text"
};

/** The lists a load builds, file after file. */
struct PresetLists
{
    std::vector<PresetSection> sections;
    std::vector<PresetEntry> presets;
    std::vector<juce::String> favourites;  // "favorite" uuids in file order
    std::vector<Skipped> skipped;          // in file order
};

/** Appends what one preset file contributes: its "favorite" to the
    favourites, its sections and presets to the lists, each preset's values
    normalised with the value laws and the link-follow rule applied, presets
    whose "channels" pairs name other bus layouts left out. A root that is
    not an object, or has no entry of this product, contributes nothing.
    A section or preset that is missing a required member or has one of the
    wrong type is passed over (a section with all its presets) and listed in
    `skipped`; everything else of the file is read. A "favorite" that is no
    text is passed over the same way, and so are "sections" that are no list
    (then the entry gives no presets). Never throws but for allocation
    failure. */
void read (const nlohmann::json& document, int fileKind, BusChannelCounts channels, PresetLists& lists);

/** read, given this product's entry itself (one that is not an object is
    listed in `skipped`). */
void readEntry (const nlohmann::json& entry, int fileKind, BusChannelCounts channels, PresetLists& lists);

/** Gives every preset object of this product's entry that has no identity
    of its own a uuid: one without a "uuid" member or with an empty one, and
    every later one (in file order, sections first) whose uuid an earlier one
    of the entry has. Everything is looked at, the presets a bus layout hides
    too; a "uuid" that is no text is left as it is. Several presets under one
    uuid (a hand edit, two files merged) would otherwise all be deleted by one
    Delete, and only the first could be edited. Only objects count: a preset
    that reading passes over is left alone when it stands in the document as
    something else (a kept text). The uuid given is derivedPresetUuid's, so
    that a file that cannot be written (a read-only folder, a lock another
    program holds) gives the same uuids at every load and in every process,
    and a preset recorded in a saved session is found again. How many
    presets got a uuid; the document is unchanged when none did. */
int giveEveryPresetItsOwnUuid (nlohmann::json& document);

/** The uuid of the `occurrence`-th preset (from 0) named presetName in a
    section named sectionName (empty for a name that is no text) that gets
    one from giveEveryPresetItsOwnUuid: a hash of the three (128-bit
    FNV-1a) in the form of a uuid, lower-case with dashes, marked as version
    8 (made by a rule of its maker's own, RFC 9562). */
std::string derivedPresetUuid (const std::string& sectionName, const std::string& presetName, int occurrence);

/** True when the document is an object holding this product's entry under
    the older product code only. Then copyOlderEntry adds the same entry
    under the four-character code (the older member stays). */
bool hasOnlyOlderEntry (const nlohmann::json& document);
void copyOlderEntry (nlohmann::json& document);
} // namespace PresetFileFormat
