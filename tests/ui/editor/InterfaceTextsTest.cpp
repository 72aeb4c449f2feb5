// Every text the editor shows at run time is in the shipped translations file
// in every language of the language menu; look-ups fall back to English.
#include "product/HudLayout.h"
#include "product/NXFLanguage.h"
#include "product/ParameterTable.h"
#include "product/ProductLanguages.h"
#include "ui/editor/NXFUserPrefs.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFInterfaceText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace
{
using nlohmann::json;

// Lays the translations file over a copy of the NXDrawingJSON snapshot, so the tests look texts up
// in the merged result. The merge is checked with EXPECT_TRUE because a GoogleTest ASSERT needs a
// function that returns void; after a failed merge the caller still gets a description and goes on
// with it.
json shippedDescription()
{
    std::ifstream in (LUMENFOLD_TRANSLATIONS_FILE, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that did
    // not open gives an empty string here, not an exception.
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    json merged = *NXDrawingJSON().snapshot();
    EXPECT_TRUE (mergeDrawingOverlay (merged, readGzipJson (bytes.data(), bytes.size())));
    return merged;
}

// Counts the gaps that fillIn would fill. The search resumes two characters on, past the pair just
// found: in "{}: {}" it finds 0, then 4, then nothing from 6, which makes 2.
std::size_t placeholders (const std::string& text)
{
    std::size_t count = 0;
    for (auto at = text.find ("{}"); at != std::string::npos; at = text.find ("{}", at + 2))
        ++count;
    return count;
}

// The texts the editor draws, gathered where the code keeps them, plus those
// its menus and dialogs write out in place.
std::set<std::string> editorTexts()
{
    std::set<std::string> texts;
    // A std::string is built from each name and label, so none may be null. An empty label would
    // go in as an empty text and then need translations of its own.
    for (const auto& descriptor : kParameterDescriptors)
    {
        texts.insert (descriptor.name);
        for (const char* label : descriptor.valueLabels)
            texts.insert (label);
    }
    // Choices without a label are left out, as an empty key would fail the look-up for a text
    // nobody sees.
    for (const auto& item : hudLayout.items)
        for (const auto& choice : item.choices)
            if (! choice.label.empty())
                texts.insert (choice.label);

    using namespace juce::NXFUserPrefs;
    const AlwaysOpenAdvPanePref advancedPane;
    const DarkModePref darkMode;
    const LanguagePref language;
    const MeteringPref metering;
    const DoubleClickKeyEntryPref keyboardFocus;
    const GPUAccelerationPref gpu;
    const ScrollingPref scrolling;
    const TooltipsPref tooltips;
    const GranularityPref granularity;
    const UIScalePref uiScale;
    const HoverMarkersPref hoverMarkers;
    for (const PrefBase* pref : std::initializer_list<const PrefBase*> { &advancedPane, &darkMode, &language, &metering, &keyboardFocus,
                                                                         &gpu, &scrolling, &tooltips, &granularity, &uiScale, &hoverMarkers })
        texts.insert (pref->displayName());
    // All five are asked for 0 to 2, however many values they define. A number outside the range
    // still gives a text, as GranularityPref gives "Standard" for 7, and the set absorbs repeats.
    for (const PrefBase* pref : std::initializer_list<const PrefBase*> { &advancedPane, &darkMode, &keyboardFocus, &gpu, &granularity })
        for (const int value : { 0, 1, 2 })
            texts.insert (pref->valueText (value));
    // Five sizes with names, then 110, which has none and so brings in the word for a custom size.
    for (const int percent : { 80, 100, 120, 140, 200, 110 })
    {
        // The menu shows the size's name with its factor after it.
        const std::string text = uiScale.valueText (percent);
        // "Small (0.8x)" has its " (" at 5 and is cut to "Small". Without a match, find gives npos
        // and substr keeps the whole text.
        texts.insert (text.substr (0, text.find (" (")));
    }
    // These strings are look-up keys, so trailing spaces, line breaks and {} count: "Build: " and
    // "Build:" would be two entries. A text changed where the editor writes it has to be changed
    // here by hand as well.
    for (const char* text : {
             // toolbar tooltips
             "Undo", "Redo", "Prev Preset", "Presets", "Next Preset", "Toggle A/B", "Copy A to B", "Copy B to A", "Preferences",
             "Diagnostics", "Manual", "Language", "Settings URL", "Zoom", "MIDI Learn", "Dismiss",
             // task button tooltips
             "Advanced Controls", "Show Plugin Options", "Get Current Settings", "Prerelease Version",
             // the editor menu
             "Show in Plugin Manual", "Reset to Factory Default Value", "Lock When Switching Presets", "Plugin Settings",
             "Copy as URL to Clipboard", "Paste From Clipboard", "Reset All to Defaults", "Reset to {} Preset", "Update {} Preset",
             "Create New Preset", "General", "Read {} Manual", "Enable Dark Mode", "{} (Reopen to Update)",
             // the MIDI learn menu
             "Pitch Bend", "Note {}", "Clear All", "Mapped ({}) ", "MIDI Learn\xE2\x80\xA6",
             // the diagnostics popup
             "{} Info", "Architecture: ", "Build: ", "Channels: ", "DSP Usage: ", "GPU Usage: ", "Format: ", "HiDPI: ", "Latency: ",
             "Max Buffer Size: ", "Version: ", "Click to Copy to Clipboard", "Diagnostics copied to clipboard", "Loading...",
             // the preset browser and its dialogs
             "New Preset", "Make Default", "Save", "Cancel", "Preset name is required", "Update {}", "Edit {}", "Delete {}?",
             "Replace {}?", "Edit", "Update", "Delete", "Replace", "None", "Only user presets can be updated.",
             "Only user presets can be edited.", "Only user presets can be deleted.", "The presets could not be changed.",
             "Preset Name", "Notes", "Preset URL", "Optional",
             "Copy and paste this URL into any\n{} to instantly set all controls to this preset. ",
             // the text fields' menu
             "Cut", "Copy", "Paste", "Select All" })
        texts.insert (text);
    return texts;
}

TEST (InterfaceTexts, EveryLanguageOfTheMenuHasEveryTextOfTheEditor)
{
    const json description = shippedDescription();
    const std::set<std::string> texts = editorTexts();
    // Guards against a gathering step that finds nothing: with an empty set the loops below would
    // pass without a single check.
    ASSERT_GT (texts.size(), 100u);
    for (const NXFLanguage::Language language : productLanguages)
    {
        // English has no entry of its own under a text, because the English wording is the key.
        if (language == NXFLanguage::English)
            continue;
        const std::string code = NXFLanguage::languageCode (language);
        for (const std::string& english : texts)
        {
            const json& entry = NXDrawingJSON::find (description, { "texts", english, code });
            // Ends the test at the first entry that is not a string, because get_ref below would
            // throw on it.
            ASSERT_TRUE (entry.is_string()) << code << ": no text for \"" << english << "\"";
            const auto& translated = entry.get_ref<const std::string&>();
            EXPECT_FALSE (translated.empty()) << code << ": \"" << english << "\"";
            // fillIn leaves a gap without a part as it is and drops spare parts, so a translation
            // with another count would show a bare {} or lose a name. The order of the gaps is not
            // compared.
            EXPECT_EQ (placeholders (translated), placeholders (english)) << code << ": \"" << translated << "\"";
            // Goes through the look-up itself, so a silent fallback to English fails here wherever
            // the translation differs from the English text.
            EXPECT_EQ (NXFInterfaceText::translateIn (description, language, english), translated);
        }
    }
}

TEST (InterfaceTexts, TheFileHoldsNoLanguageOutsideTheMenuAndNoTextWithAGap)
{
    const json description = shippedDescription();
    std::set<std::string> menuCodes;
    for (const NXFLanguage::Language language : productLanguages)
        if (language != NXFLanguage::English)
            menuCodes.insert (NXFLanguage::languageCode (language));
    // Walks the whole file, not editorTexts(), so a text that the list above does not hold is
    // bound by the same rule.
    for (const auto& [english, languages] : description.at ("texts").items())
    {
        std::set<std::string> codes;
        for (const auto& [code, text] : languages.items())
            codes.insert (code);
        // Equal sets rule out both a language the menu lacks and one the entry lacks. The codes
        // alone are compared here; the words are checked in the test above.
        EXPECT_EQ (codes, menuCodes) << english;
    }
}

TEST (InterfaceTexts, MissingTextsAndLanguagesWithoutTextsFallBackToEnglish)
{
    const json description = json::parse (R"({"texts": {"Save": {"es": "Guardar", "fr": ""}, "Broken": {"es": 3}}})");
    const struct
    {
        // An integer and not the enumeration, so the cases can hold 13 and -1 without a cast.
        std::int32_t language;
        const char* english;
        const char* expected;
    } cases[] = {
        { NXFLanguage::Spanish, "Save", "Guardar" },
        { NXFLanguage::English, "Save", "Save" },
        { NXFLanguage::French, "Save", "Save" },        // an empty translation
        { NXFLanguage::Italian, "Save", "Save" },       // a language the entry lacks
        { NXFLanguage::Spanish, "Cancel", "Cancel" },   // a text the file lacks
        { NXFLanguage::Spanish, "Broken", "Broken" },   // not a text
        { NXFLanguage::Hebrew, "Save", "Save" },        // not offered by this product
        { NXFLanguage::Asemic, "Save", "Save" },
        { 13, "Save", "Save" },                         // no such language
        { -1, "Save", "Save" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NXFInterfaceText::translateIn (description, c.language, c.english), c.expected) << c.language << " " << c.english;
    // A description that is not even an object gives the English text back as well.
    EXPECT_EQ (NXFInterfaceText::translateIn (json::array(), NXFLanguage::Spanish, "Save"), "Save");
}

// The gap is part of the key, so a text has to be looked up as "Read {} Manual" and filled in
// afterwards; with the name already in it, it would match no entry.
TEST (InterfaceTexts, PartsAreFilledInInOrderAfterTheLookUp)
{
    EXPECT_EQ (NXFInterfaceText::fillIn ("Reset to {} Preset", { "\xE2\x80\x9CWide\xE2\x80\x9D" }),
               "Reset to \xE2\x80\x9CWide\xE2\x80\x9D Preset");
    EXPECT_EQ (NXFInterfaceText::fillIn ("{}: {}", { "a", "b" }), "a: b");
    // One part for two gaps: the first gap takes it and the second stays visible. The next two
    // cases show a spare part ignored and a lone brace left alone.
    EXPECT_EQ (NXFInterfaceText::fillIn ("{} and {}", { "one" }), "one and {}");
    EXPECT_EQ (NXFInterfaceText::fillIn ("no parts", { "x" }), "no parts");
    EXPECT_EQ (NXFInterfaceText::fillIn ("{", { "x" }), "{");
    EXPECT_EQ (NXFInterfaceText::format (NXFLanguage::English, "Read {} Manual", { "Lumenfold" }), "Read Lumenfold Manual");
}

TEST (InterfaceTexts, ArabicAloneOfTheMenuReadsRightToLeft)
{
    // Comparing with the equality itself checks both sides at once: true for Arabic and false for
    // the other languages on offer.
    for (const NXFLanguage::Language language : productLanguages)
        EXPECT_EQ (NXFInterfaceText::isRightToLeft (language), language == NXFLanguage::Arabic) << language;
    // Hebrew is not in productLanguages, so the loop above does not reach it.
    EXPECT_TRUE (NXFInterfaceText::isRightToLeft (NXFLanguage::Hebrew));

    // Right-to-left texts open every line with an embedding, so that a Latin
    // name inside one ("Lumenfold") takes its right-to-left place.
    const std::string embedding = "\xE2\x80\xAB";
    const struct
    {
        std::int32_t language;
        std::string text, expected;
    } cases[] = {
        { NXFLanguage::Arabic, "Lumenfold", embedding + "Lumenfold" },
        { NXFLanguage::Hebrew, "a\nb\n", embedding + "a\n" + embedding + "b\n" + embedding },
        { NXFLanguage::Arabic, "", embedding },
        { NXFLanguage::English, "a\nb", "a\nb" },
        { NXFLanguage::Japanese, "a", "a" },
        { -1, "a", "a" },
    };
    // An embedding lasts to the end of its paragraph, and a line break ends one, so a single mark
    // at the start would not cover later lines. "a\nb\n" therefore gets three marks, the last for
    // the empty line after the final break, and an empty Arabic text becomes the mark alone.
    for (const auto& c : cases)
        EXPECT_EQ (NXFInterfaceText::inReadingOrder (c.language, c.text), c.expected) << c.language << " " << c.text;
}
} // namespace
