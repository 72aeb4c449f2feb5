#pragma once

#include "ui/render/NXFClipboard.h"

/** A clipboard that keeps its text in memory and counts the copies, for tests
    that run without a display or must not disturb the user's clipboard. */
class FakeClipboard final : public juce::NXFClipboard
{
public:
    void copyTextToClipboard (const juce::String& newText) override
    {
        text = newText;
        ++copies;
    }

    juce::String getTextFromClipboard() override { return text; }

    juce::String text;
    int copies = 0;
};
