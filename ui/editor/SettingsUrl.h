#pragma once

#include "product/ParameterArray.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace juce
{
class NXFAudioProcessor;

/** The whole parameter state as one web address, and back: the product page,
    the version, and a query naming every parameter whose value differs from
    its table default by its short identifier, for example
    "https://www.tarnwick.com/lumenfold/3.15.0?mg=-3&sw=150". The user keeps,
    shares or opens it; pasting it back sets every parameter as one undo
    step.

    Numbers are written and read in the "C" locale whatever the process's
    locale is, so an address copied on one machine reads the same on any
    other.

    Threading: message thread. The snapshot only reads the parameters' atomic
    values (and refreshes their cached display values atomically), so the
    audio thread may run meanwhile. Everything allocates. */

/** Plain values by parameter index, each at its parameter's display resolution. */
using ParameterSnapshot = std::array<float, numParameters>;

/** Every parameter's current value at its display resolution. */
ParameterSnapshot snapshotParameterValues (NXFAudioProcessor& processor);

/** The settings address of a snapshot. Master On/Off is never written, nor a
    follower while its link switch is on; values equal to the table default
    (exactly) are left out, and with none left the address has no "?". */
String stateToUrl (const ParameterSnapshot& values);

/** The settings address of the processor's current values. */
String copyStateUrl (NXFAudioProcessor& processor);

/** Applies any text as settings, as one undo step that also brings the preset
    current before it back. The query is what follows the first "?" up to the
    next one; it is read as "key=value" pairs joined by "&" and then as
    "key:value" pairs joined by "/", with a double quote protecting what
    follows it up to the next. Keys are short identifiers, matched exactly;
    the last value read for a parameter wins. Every parameter the text does
    not name goes back to its table default, so a text that is no settings
    address at all resets everything, except Master On/Off: no address
    carries it, so it stays as it is unless the text names it ("power").

    The text comes from outside: a value that is not a finite number counts
    as absent, and a finite one is limited to its parameter's range (a
    frequency range end's narrower bounds included), so hosts only ever see
    normalised values in 0..1. Link switches are applied before the
    parameters that follow them, so that a follower's value is not refused
    by a switch the same text turns off. */
void parseStateUrl (NXFAudioProcessor& processor, const String& text);

/** A value as the address writes it: the float widened to double, in
    printf's general form with six significant digits ("-3", "0.5",
    "1.23457e+06"). */
String formatSettingsUrlValue (float value);

/** The number a value text starts with: white space skipped, then an optional
    sign and the longest decimal number with an optional exponent; 0 when the
    text starts with no number. The words for not-a-number and infinity after
    the sign give nothing, as does a number too large for a double. */
std::optional<double> readSettingsUrlValue (const String& valueText);
} // namespace juce
