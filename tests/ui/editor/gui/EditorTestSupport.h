#pragma once

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "ui/controls/NXFControlPainter.h"
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/NXFUserPrefsTable.h"

// Xlib's macros (None, KeyPress, ...) come last, after every JUCE header.
#include "tests/ui/render/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

/** An editor over a processor built in the test, with a preference folder of
    the test's own (empty: every preference at its default unless the test
    sets one first). Tests that need no frames use the editor off-screen and
    call tick() themselves; the message loop is not needed for that. */
class EditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ensureJuceGuiOnXServer();
        prefsFolder = std::make_unique<juce::TemporaryFile>();
        prefsFolder->getFile().createDirectory();
        setenv ("TARNWICK_PREFS_DIR", prefsFolder->getFile().getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<juce::NXFAudioProcessor>();
        // Whatever the machine's language: tests that want another say so.
        processor->setLanguageText ("en");
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        prefsFolder->getFile().deleteRecursively();
        unsetenv ("TARNWICK_PREFS_DIR");
    }

    /** Sets preferences as a user would have before the editor opens. */
    void setPrefs (const std::function<void (NXFUserPrefsTable&)>& change)
    {
        NXFUserPrefsTable table;
        change (table);
    }

    juce::NXFAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<juce::NXFAudioProcessorEditor> (*processor);
        return *editor;
    }

    juce::NXFAudioParameter& parameter (int index) { return processor->getParameter (index); }

    std::unique_ptr<juce::TemporaryFile> prefsFolder;
    std::unique_ptr<juce::NXFAudioProcessor> processor;
    std::unique_ptr<juce::NXFAudioProcessorEditor> editor;
};
