// The editor's side of the diagnostics report: what it knows of its host,
// its audio configuration, its presets and its preferences.
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/NXFPresetController.h"
#include "ui/editor/NXFDiagnostic.h"
#include "ui/editor/SettingsUrl.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

namespace juce
{
// Both the Diagnostics menu and the clipboard report start here. Audio fields and presets are
// filled in only when they exist, and presets and preferences are passed as pointers to the
// editor's own data, not copies.
std::map<std::string, String> NXFAudioProcessorEditor::collectDiagnostics (bool shortCollection)
{
    DiagnosticInputs inputs;
    inputs.wrapperType = static_cast<int> (processor.wrapperType);
    if (audioParams.valid)
        inputs.audio = audioParams.fields;
    inputs.hostScaleFactor = hostScaleFactor;
    if (presetController != nullptr)
        inputs.presets = &presetController->presets;
    inputs.preferences = &prefs.registry;
    if (! shortCollection)
    {
        // The URL goes in as a callable, so the state is serialised only if the collector calls
        // it. The short collection leaves out all three of these inputs.
        inputs.settingsUrl = [this] { return copyStateUrl (processor); };
        inputs.hostDescription = PluginHostType().getHostDescription();
        inputs.hostExecutable = File::getSpecialLocation (File::hostApplicationPath);
    }
    return collectDiagnosticFacts (inputs, shortCollection);
}

PopupMenu NXFAudioProcessorEditor::getDiagnosticsMenu()
{
    return NXFDiagnostic::getPopupMenu (collectDiagnostics (true), audioCpuUsage, renderCpuUsage, lookAndFeel->lookAndFeel,
                                        [this] { copyDiagnosticsToClipboard(); }, resolvedLanguage());
}

void NXFAudioProcessorEditor::copyDiagnosticsToClipboard()
{
    // Collects afresh in the long form, since the menu that offers this item was built from the
    // short one.
    const auto facts = collectDiagnostics (false);
    const auto text = concatenateItems (formatDiagnosticsText (facts, audioCpuUsage, renderCpuUsage, false));
    if (clipboard != nullptr)
        clipboard->copyTextToClipboard (text);
}
} // namespace juce
