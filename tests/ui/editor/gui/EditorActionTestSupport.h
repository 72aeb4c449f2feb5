#pragma once

#include "tests/support/FakeClipboard.h"
#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <cstdlib>
#include <memory>
#include <vector>

/** An editor whose processor has the product's factory presets, with the
    system's browser and clipboard replaced: the pages it opens are listed in
    `opened`, and its copies and pastes go to an in-memory clipboard. */
class EditorActionTest : public EditorTest
{
protected:
    void SetUp() override
    {
        setenv ("LUMENFOLD_RESOURCES_DIR", LUMENFOLD_FACTORY_PRESETS_DIR, 1);
        EditorTest::SetUp();
    }

    void TearDown() override
    {
        EditorTest::TearDown();
        unsetenv ("LUMENFOLD_RESOURCES_DIR");
    }

    juce::NXFAudioProcessorEditor& openWithSeams()
    {
        auto& e = openEditor();
        juce::NXFEditorTestAccess::openInBrowser (e) = [this] (const juce::URL& address) {
            opened.push_back (address.toString (true));
            return true;
        };
        juce::NXFEditorTestAccess::clipboard (e) = clipboard;
        return e;
    }

    std::vector<juce::String> opened;
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();
};
