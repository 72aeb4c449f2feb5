#pragma once

#include "framework/PresetEntry.h"

#include <nlohmann/json.hpp>

#include <functional>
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

/** The lists a load builds, file after file. */
struct PresetLists
{
    std::vector<PresetSection> sections;
    std::vector<PresetEntry> presets;
    std::vector<juce::String> favourites;  // "favorite" uuids in file order
};

/** Appends what one preset file contributes: its "favorite" to the
    favourites, its sections and presets to the lists, each preset's values
    normalised with the value laws and the link-follow rule applied, presets
    whose "channels" pairs name other bus layouts left out. Reading stops
    silently at the first member that is missing or of the wrong type;
    whatever came before stays, and the section being read is closed over the
    presets it already gave. A root or entry that is not an object contributes
    nothing. Never throws but for allocation failure. */
void read (const nlohmann::json& document, int fileKind, BusChannelCounts channels, PresetLists& lists);

/** Gives every preset object of this product's entry that has no identity
    of its own a new uuid made by makeUuid: one without a "uuid" member or
    with an empty one, and every later one (in file order, sections first)
    whose uuid an earlier one of the entry has. Everything is looked at, the
    presets a bus layout hides too; a "uuid" that is no text is left as it
    is. Several presets under one uuid (a hand edit, two files merged) would
    otherwise all be deleted by one Delete, and only the first could be
    edited. How many presets got a new uuid; the document is unchanged when
    none did. */
int giveEveryPresetItsOwnUuid (nlohmann::json& document, const std::function<std::string()>& makeUuid);

/** True when the document is an object holding this product's entry under
    the older product code only. Then copyOlderEntry adds the same entry
    under the four-character code (the older member stays). */
bool hasOnlyOlderEntry (const nlohmann::json& document);
void copyOlderEntry (nlohmann::json& document);
} // namespace PresetFileFormat
