/*
 * Hands the product's value and unit texts to JUCE. They arrive as UTF-8 and go through fromUTF8,
 * since juce::String's plain char constructor is meant for ASCII only.
 */
#include "framework/NXFParameterValueText.h"

#include "product/ParameterValueText.h"

FormattedValue formatParameterValue (unsigned index, float value, bool keepSingleLabel, int language, bool fullText)
{
    const ParameterValueText::Formatted formatted =
        ParameterValueText::format (index, value, keepSingleLabel, language, fullText);
    return { juce::String::fromUTF8 (formatted.text.c_str()), formatted.isSpecialValue };
}

juce::String parameterUnitText (unsigned index, float value, bool fullText)
{
    return juce::String::fromUTF8 (ParameterValueText::unit (index, value, fullText).c_str());
}
