#pragma once

#include "framework/MidiMapping.h"
#include "product/ParameterIndex.h"

#include <array>
#include <string>

/** The compact JSON texts that the plug-in state keeps in its XML attributes.

    The readers take outside input (saved states from hosts, possibly from
    older or damaged files): they never throw and fall back to what the rules
    let survive. Numbers are written and read without the process locale.

    Threading: pure functions, any thread; they allocate. */
namespace PluginStateJson
{
using LockStates = std::array<bool, numParameters>;

/** [[[kind,number],parameterIndex],...] in key order; "[]" when empty. */
std::string encodeMidiMap (const MidiMapping& mapping);

/** Decodes a "MidiMap" text. Empty or unparsable text gives an empty mapping.
    The elements of the root (an array's members, an object's member values,
    nothing for null) are read in order; reading stops at the first element
    that is not [[kind, number], parameterIndex] with numbers (or booleans),
    keeping what came before. An element whose kind is not 0, 1 or 2, whose
    number is outside its kind's range (controllers and notes 0..127, pitch
    bend -1) or whose parameter index is outside 0..32 is dropped, and
    reading goes on. A later element with the same key wins. */
MidiMapping decodeMidiMap (const std::string& text);

/** {"0":false,"1":false,"10":false,...}: one member per parameter, ordered by
    name as text. */
std::string encodeParameterLockStates (const LockStates& locks);

/** Reads members "0".."32" in index order into values that start false,
    stopping at the first one that is missing or not a boolean, or at once
    when the text is empty, unparsable or not an object. */
LockStates decodeParameterLockStates (const std::string& text);
} // namespace PluginStateJson
