#pragma once

#include <juce_core/juce_core.h>

/** A value's text as the controls and the host show it, and whether it is a
    special value's word ("-Inf", "Off", "Mono"), which takes no unit. */
struct FormattedValue
{
    juce::String text;
    bool isSpecialValue = false;
};

/** The text of a plain value without unit, in the editor's language index;
    the rules are those of ParameterValueText::format. Throws
    std::out_of_range for an index above 32 and for a label value outside the
    labels. Any thread but the audio thread (allocates). */
FormattedValue formatParameterValue (unsigned index, float value, bool keepSingleLabel, int language, bool fullText);

/** The unit after a value's text (possibly empty); the rules are those of
    ParameterValueText::unit. Throws std::out_of_range for an index above 32. */
juce::String parameterUnitText (unsigned index, float value, bool fullText);
