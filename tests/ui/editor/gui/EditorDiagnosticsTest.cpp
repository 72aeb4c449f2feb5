/*
 * Checks what the editor reports about itself at three levels: the map of facts from
 * collectDiagnostics, the text that goes to the clipboard, and the pixels of the menu that shows
 * it. The audio facts take their own path: the processor publishes a configuration, the editor
 * takes it over in tick, and collectDiagnostics then includes it, so the tests publish, tick and
 * collect in that order. The pixel test gets its pictures from EditorShot, and ItemPixels turns
 * them into rows, rules and text bounds that need no reference images.
 */
#include "framework/NXFPresetController.h"
#include "platform/sysinfo/SystemInfo.h"
#include "tests/support/FakeClipboard.h"
#include "ui/editor/SettingsUrl.h"
#include "tools/editor-shot/EditorShot.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
using namespace juce;

std::set<std::string> keysOf (const std::map<std::string, String>& facts)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : facts)
        keys.insert (key);
    return keys;
}

TEST_F (EditorTest, DiagnosticsFollowTheEditorsAudioConfigurationScaleAndPresets)
{
    auto& e = openEditor();
    // No configuration has been published and no tick has run, so sampleRate, bufferSize, channels
    // and latency are missing as keys. With a configuration the seven facts become eleven.
    const auto unprepared = e.collectDiagnostics (true);
    EXPECT_EQ (keysOf (unprepared),
               (std::set<std::string> { "architecture", "version", "format", "scale", "numFactoryPresets", "numUserPresets", "prefsTest" }));
    EXPECT_EQ (unprepared.at ("format"), "Undefined") << "no wrapper made this processor";
    EXPECT_EQ (unprepared.at ("scale"), "1.00");
    EXPECT_EQ (unprepared.at ("prefsTest"), "Passed");
    int factory = 0, user = 0;
    // fileKind 0 counts as a factory preset and any other value as a user preset. Counting from
    // the controller's own list keeps the test independent of which presets are installed.
    for (const auto& preset : NXFEditorTestAccess::presetController (e)->presets)
        (preset.fileKind == 0 ? factory : user)++;
    EXPECT_EQ (unprepared.at ("numFactoryPresets"), String (factory));
    EXPECT_EQ (unprepared.at ("numUserPresets"), String (user));

    NXFAudioProcessor::AudioParamsForUI params;
    params.sampleRate = params.processingRate = 44100.0;
    params.maxBlockSize = params.processingBlockSize = 1024;
    params.latencySamples = 10;
    params.inputLayout = params.outputLayout = 1;
    processor->uiAudioParams.publish (params);
    // The editor takes a published configuration over in its tick; collecting before it would
    // still give the seven facts from above.
    e.tick();
    e.setScaleFactor (2.0f);

    const auto prepared = e.collectDiagnostics (true);
    EXPECT_EQ (prepared.size(), 11u);
    // The rate is given in kHz without trailing zeros, so 44100 becomes 44.1 and the 96000 of the
    // next test becomes 96.
    EXPECT_EQ (prepared.at ("sampleRate"), "44.1");
    EXPECT_EQ (prepared.at ("bufferSize"), "1024");
    EXPECT_EQ (prepared.at ("channels"), "Stereo -> Stereo");
    EXPECT_EQ (prepared.at ("latency"), "10");
    EXPECT_EQ (prepared.at ("scale"), "2.00");

    const auto full = e.collectDiagnostics (false);
    EXPECT_EQ (full.size(), 18u);
    EXPECT_EQ (full.at ("daw"), String (PluginHostType().getHostDescription()));
    EXPECT_EQ (full.at ("setting"), copyStateUrl (*processor));
    EXPECT_TRUE (full.at ("setting").startsWith ("https://"));
    EXPECT_EQ (full.at ("processor"), String (SystemInfo::processorBrand()));
    // fromLines adds an empty string after a closing line break, so trimEnd has to remove it for
    // the count to be 11.
    EXPECT_EQ (StringArray::fromLines (full.at ("preferences").trimEnd()).size(), 11);
}

TEST_F (EditorTest, AnEditorOpenedAgainKnowsTheAudioConfigurationAnEarlierOneTook)
{
    NXFAudioProcessor::AudioParamsForUI params;
    params.sampleRate = 96000.0;
    params.maxBlockSize = 64;
    params.inputLayout = params.outputLayout = 1;
    processor->uiAudioParams.publish (params);
    openEditor().tick();
    ASSERT_TRUE (NXFEditorTestAccess::audioParams (*editor).valid);
    // The processor outlives the editor, and nothing is published between the two editors. The
    // second one therefore can't wait for a new message and has to find the configuration its
    // predecessor already took.
    editor.reset();

    auto& reopened = openEditor();
    reopened.tick();
    ASSERT_TRUE (NXFEditorTestAccess::audioParams (reopened).valid) << "the processor publishes nothing new until the host prepares it again";
    const auto facts = reopened.collectDiagnostics (true);
    EXPECT_EQ (facts.at ("sampleRate"), "96");
    EXPECT_EQ (facts.at ("bufferSize"), "64");

    params.maxBlockSize = 128;
    processor->uiAudioParams.publish (params);
    reopened.tick();
    EXPECT_EQ (reopened.collectDiagnostics (true).at ("bufferSize"), "128") << "a newer configuration still wins";
}

TEST_F (EditorTest, TheDiagnosticsMenuRestartsTheUsageAndTheCopyGoesThroughTheClipboard)
{
    auto& e = openEditor();
    auto clipboard = std::make_shared<FakeClipboard>();
    NXFEditorTestAccess::clipboard (e) = clipboard;
    // A reading left from earlier measuring. Building the menu has to switch the records on and
    // set them back to -1, so the 12 must be gone afterwards.
    processor->audioCpuUsage->value.store (12.0f);
    auto menu = e.getDiagnosticsMenu();
    for (const auto& record : { processor->audioCpuUsage, processor->renderCpuUsage })
    {
        EXPECT_TRUE (record->enabled.load());
        EXPECT_EQ (record->value.load(), -1.0f);
    }
    EXPECT_EQ (menu.getNumItems(), 1);
    EXPECT_EQ (clipboard->copies, 0) << "building the menu copies nothing";

    e.copyDiagnosticsToClipboard();
    EXPECT_EQ (clipboard->copies, 1);
    const auto& text = clipboard->text;
    // No configuration was published, so the audio lines carry question marks where the facts have
    // no value. These checks also pin the blank line before each later heading.
    EXPECT_TRUE (text.startsWith ("# Lumenfold Info\nArchitecture: x86_64\nBuild: 29bde2d\nChannels: ?\n")) << text;
    EXPECT_TRUE (text.contains ("\nSample Rate: ? kHz\n"));
    EXPECT_TRUE (text.contains ("\n\n### System Info\nModel: "));
    EXPECT_TRUE (text.contains ("\n\n### Preferences\nAdvanced Pane: "));
    EXPECT_TRUE (text.contains ("Window Size: Standard (1.0x)\n\n### Tests\n"));
    EXPECT_TRUE (text.endsWith ("\nPrefs Test: Passed\n"));
}

//==============================================================================
/** The text of the report against its background, row by row. */
struct ItemPixels
{
    // The pixel 2 in from the bottom right corner stands for the background, so that corner must
    // be free of text. The area has to lie inside the image, and the image is held by reference
    // and must outlive this object.
    ItemPixels (const Image& image, Rectangle<int> itemArea) : picture (image), area (itemArea)
    {
        background = picture.getPixelAt (area.getRight() - 2, area.getBottom() - 2);
    }

    // The largest difference of the three colour channels: against a background of (250, 250,
    // 250), a pixel of (240, 200, 245) gives max (10, 50, 5) = 50. Alpha isn't looked at.
    int difference (int x, int y) const
    {
        const auto c = picture.getPixelAt (x, y);
        return std::max ({ std::abs (c.getRed() - background.getRed()), std::abs (c.getGreen() - background.getGreen()),
                           std::abs (c.getBlue() - background.getBlue()) });
    }

    bool isInk (int x, int y) const { return difference (x, y) > 90; }

    /** A row that is a faint line across the content: nearly every pixel a
        little off the background, none of them text. */
    bool isRule (int y) const
    {
        int faint = 0, width = 0;
        // The margins of 8 and 12 pixels keep the ends of a rule out of the count. An area 200
        // wide leaves 180 pixels, of which 162 must be faint, as 162 * 10 equals 180 * 9.
        for (int x = area.getX() + 8; x < area.getRight() - 12; ++x, ++width)
        {
            const int d = difference (x, y);
            if (d > 90)
                return false;
            faint += d >= 4 ? 1 : 0;
        }
        // Without width > 0 an area of 20 pixels or less would pass as a rule, since 0 >= 0 holds.
        return width > 0 && faint * 10 >= width * 9;
    }

    /** Runs of consecutive rows that hold ink (or that are rules). */
    template <typename RowTest>
    std::vector<Range<int>> bands (int top, int bottom, RowTest rowTest) const
    {
        std::vector<Range<int>> found;
        for (int y = top; y < bottom; ++y)
        {
            if (! rowTest (y))
                continue;
            // Ranges end one past their last row, so a range that ends at y touches row y and
            // grows. Rows 3, 4 and 7 give [3, 5) and [7, 8).
            if (! found.empty() && found.back().getEnd() == y)
                found.back().setEnd (y + 1);
            else
                found.push_back ({ y, y + 1 });
        }
        return found;
    }

    bool rowHasInk (int y, int fromX = 0, int toX = 1 << 20) const
    {
        for (int x = std::max (area.getX(), fromX); x < std::min (area.getRight(), toX); ++x)
            if (isInk (x, y))
                return true;
        return false;
    }

    Rectangle<int> inkBounds (int top, int bottom) const
    {
        // The bounds start inside out, so the first ink pixel sets all four. right and lastRow are
        // one past the last ink, and without ink right stays no greater than left, which gives the
        // empty rectangle the tests check for.
        int left = area.getRight(), right = area.getX(), firstRow = bottom, lastRow = top;
        for (int y = top; y < bottom; ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isInk (x, y))
                {
                    left = std::min (left, x);
                    right = std::max (right, x + 1);
                    firstRow = std::min (firstRow, y);
                    lastRow = std::max (lastRow, y + 1);
                }
        return right > left ? Rectangle<int> (left, firstRow, right - left, lastRow - firstRow) : Rectangle<int>();
    }

    const Image& picture;
    Rectangle<int> area;
    Colour background;
};

TEST_F (EditorTest, OnScreenTheDiagnosticsMenuShowsTheReportInBothThemesAndTheNoticeAfterAClick)
{
    processor->prepareToPlay (48000.0, 512);
    std::vector<EditorShot::DiagnosticsMenuShot> shots;
    const bool ran = EditorShot::runDiagnosticsMenus (*processor, { 0, 1 }, [&] (const EditorShot::DiagnosticsMenuShot& shot) {
        shots.push_back (shot);
    });
    // Resources are released before the first ASSERT, which would leave the test early on a failed
    // run.
    processor->releaseResources();
    ASSERT_TRUE (ran);
    ASSERT_EQ (shots.size(), 2u);

    for (const auto& shot : shots)
    {
        SCOPED_TRACE (shot.theme == 1 ? "dark" : "light");
        ASSERT_TRUE (shot.menu.isValid());
        ASSERT_FALSE (shot.item.isEmpty());
        EXPECT_TRUE (shot.screen.isValid());
        ItemPixels report (shot.menu, shot.item);
        if (shot.theme == 1)
            EXPECT_LT (report.background.getPerceivedBrightness(), 0.35f);
        else
            EXPECT_GT (report.background.getPerceivedBrightness(), 0.8f);

        // Two rules part the title, the fact lines and the hint.
        const auto rules = report.bands (shot.item.getY(), shot.item.getBottom(), [&] (int y) { return report.isRule (y); });
        ASSERT_EQ (rules.size(), 2u);
        const auto title = report.inkBounds (shot.item.getY(), rules[0].getStart());
        const auto facts = report.inkBounds (rules[0].getEnd(), rules[1].getStart());
        const auto hint = report.inkBounds (rules[1].getEnd(), shot.item.getBottom());
        ASSERT_FALSE (title.isEmpty());
        ASSERT_FALSE (facts.isEmpty());
        ASSERT_FALSE (hint.isEmpty());
        const int middle = shot.item.getCentreX() + 2; // the content is inset by 4 on the left only
        EXPECT_NEAR (title.getCentreX(), middle, 4) << "the title is centred";
        EXPECT_NEAR (hint.getCentreX(), middle, 4) << "the hint is centred";
        EXPECT_NEAR (facts.getX(), shot.item.getX() + 4, 3) << "the fact lines are left-aligned";
        EXPECT_LT (facts.getRight(), shot.item.getRight() - 8);

        // Architecture, Build, Channels, DSP and GPU Usage, Format, HiDPI,
        // Latency, Max Buffer Size and Version, counted by their first
        // letters (capitals: no descenders join two lines).
        const int firstLetters = facts.getX() + 9;
        const auto lines = report.bands (rules[0].getEnd(), rules[1].getStart(),
                                         [&] (int y) { return report.rowHasInk (y, 0, firstLetters); });
        EXPECT_EQ (lines.size(), 10u);

        // After the click: the notice alone, centred, until the menus close.
        ASSERT_TRUE (shot.notice.isValid()) << "the menu stays open a while after the click";
        // The notice is measured in the same item area as the report, so its text can be compared
        // with where title, facts and hint were. Its background is sampled anew from its own
        // picture.
        ItemPixels notice (shot.notice, shot.item);
        const auto text = notice.inkBounds (shot.item.getY(), shot.item.getBottom());
        ASSERT_FALSE (text.isEmpty());
        EXPECT_NEAR (text.getCentreX(), shot.item.getCentreX(), 4);
        EXPECT_NEAR (text.getCentreY(), shot.item.getCentreY(), 4);
        EXPECT_GT (text.getX(), facts.getX() + 4) << "the left-aligned lines are gone";
        EXPECT_GT (text.getY(), title.getBottom()) << "the title is gone";
        EXPECT_LT (text.getBottom(), hint.getY()) << "the hint is gone";
        // The notice's 18-pixel italic lines: one, or two in a narrow menu.
        const auto noticeLines = notice.bands (shot.item.getY(), shot.item.getBottom(), [&] (int y) { return notice.rowHasInk (y); });
        EXPECT_GE (noticeLines.size(), 1u);
        EXPECT_LE (noticeLines.size(), 2u);
        EXPECT_TRUE (shot.closedAfterClick) << "every menu closes after the delay";
        EXPECT_TRUE (shot.copiedText.startsWith ("# Lumenfold Info\n"));
        EXPECT_TRUE (shot.copiedText.contains ("\nLatency: 0 (0 ms)\nMax Buffer Size: 512\n")) << shot.copiedText;
    }
}
} // namespace
