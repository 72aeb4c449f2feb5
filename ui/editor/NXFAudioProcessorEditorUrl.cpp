/*
 * Hands a state text and the editor's processor on for parsing.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/SettingsUrl.h"

namespace juce
{
void NXFAudioProcessorEditor::parseStateUrl (const String& text)
{
    // Qualified because the bare name would find this member.
    juce::parseStateUrl (processor, text);
}
} // namespace juce
