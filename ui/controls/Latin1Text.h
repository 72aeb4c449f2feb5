#pragma once

#include <juce_core/juce_core.h>

/** The product's parameter names and cell labels are Latin-1 bytes: each
    byte is the code point of its character. Null gives an empty text. */
inline juce::String latin1ToString (const char* text)
{
    juce::String result;
    for (const char* c = text; c != nullptr && *c != 0; ++c)
        result += static_cast<juce::juce_wchar> (static_cast<unsigned char> (*c));
    return result;
}
