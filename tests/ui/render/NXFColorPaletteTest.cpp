/*
 * Checks how a colour id turns into a colour. A palette keeps ids sorted beside atomically
 * readable colours; a scaffold's own palette is asked first, then the shared look-and-feel's, and
 * 0 is the answer when neither knows the id. Setting a colour writes into the current palette if
 * the id is there, and otherwise swaps in a larger copy. The theme test changes the process-wide
 * look-and-feel, and its last case leaves the text colour at the value the fallback test expects.
 */
#include "ui/render/NXFColorPalette.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::NXFColorPalette;

TEST (NXFColorPaletteTest, SortsIdsAndKeepsTheLastColourOfARepeatedId)
{
    // The ids arrive unsorted and 7 comes twice. After sorting, both 7s keep a slot (indexes 2 and
    // 3), but the later colour 0xFF000070 goes into the first of them, so a lookup finds one
    // definite answer.
    const NXFColorPalette palette ({ { 7, 0xFF000007u }, { -3, 0xFF0000FDu }, { 7, 0xFF000070u }, { 2, 0xFF000002u } });
    EXPECT_EQ (palette.ids, (std::vector<std::int32_t> { -3, 2, 7, 7 }));
    EXPECT_EQ (palette.find (-3), 0xFF0000FDu);
    EXPECT_EQ (palette.find (7), 0xFF000070u);
    EXPECT_EQ (palette.colours[3].load(), 0u); // the later duplicate slot stays empty
    EXPECT_FALSE (palette.find (3).has_value());
}

TEST (NXFColorPaletteTest, FindColourFallsBackToTheLookAndFeelThenToTransparent)
{
    FilledComponent component;
    auto& scaffold = *component.scaffold;

    EXPECT_EQ (scaffold.findColour (NXFColourIds::modalBackdropColourId), 0xFF31487Bu);
    EXPECT_EQ (scaffold.findColour (NXFColourIds::textColourId), 0xD9000000u); // the light theme until one is set
    EXPECT_EQ (scaffold.findColour (0x300000A), 0u);                           // in neither palette
    EXPECT_EQ (scaffold.lookAndFeel->lookAndFeel.palette.ids.size(), 23u);

    scaffold.setColour (NXFColourIds::modalBackdropColourId, 0xFF112233u);
    EXPECT_EQ (scaffold.findColour (NXFColourIds::modalBackdropColourId), 0xFF112233u);
    // The temporary component lives until the end of the full expression, so its scaffold is still
    // valid during the lookup.
    EXPECT_EQ (FilledComponent().scaffold->findColour (NXFColourIds::modalBackdropColourId), 0xFF31487Bu); // others unaffected
}

TEST (NXFColorPaletteTest, SetColourChangesKnownIdsInPlaceAndCopiesThePaletteForNewOnes)
{
    FilledComponent component;
    auto& scaffold = *component.scaffold;
    EXPECT_EQ (std::atomic_load (&scaffold.palette), nullptr);

    scaffold.setColour (5, 0xFF000005u);
    // Holding this pointer keeps the first palette alive after the swap below, so its address
    // cannot be reused and its contents can still be checked.
    const auto first = std::atomic_load (&scaffold.palette);
    ASSERT_NE (first, nullptr);

    // A known id: the same palette, changed where a reader holding it sees it.
    scaffold.setColour (5, 0xFF000055u);
    EXPECT_EQ (std::atomic_load (&scaffold.palette), first);
    EXPECT_EQ (first->find (5), 0xFF000055u);
    scaffold.setColour (5, 0xFF000055u); // the same colour again changes nothing
    EXPECT_EQ (std::atomic_load (&scaffold.palette), first);

    // A new id: a new palette with every earlier colour; the old one is left
    // as it was for whoever still reads it.
    scaffold.setColour (1, 0xFF000001u);
    const auto second = std::atomic_load (&scaffold.palette);
    EXPECT_NE (second, first);
    EXPECT_EQ (second->ids, (std::vector<std::int32_t> { 1, 5 }));
    EXPECT_EQ (second->find (5), 0xFF000055u);
    EXPECT_EQ (second->find (1), 0xFF000001u);
    EXPECT_FALSE (first->find (1).has_value());
    EXPECT_EQ (scaffold.findColour (1), 0xFF000001u);

    // Setting a colour requests no repaint by itself.
    component.scaffold->dirty.exchange (false);
    // Id 9 is new, so this takes the path that replaces the palette, and even that leaves dirty
    // unset.
    scaffold.setColour (9, 0xFF000009u);
    EXPECT_FALSE (scaffold.dirty.load());
}

TEST (NXFColorPaletteTest, ThemesChangeOnlyTheThemeColoursAndOneLookAndFeelServesTheProcess)
{
    ensureJuceGui();
    auto shared = juce::NXFLookAndFeelWrapper::getShared();
    EXPECT_EQ (juce::NXFLookAndFeelWrapper::getShared(), shared);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &shared->lookAndFeel);
    auto& lookAndFeel = shared->lookAndFeel;
    EXPECT_EQ (lookAndFeel.theme.load(), 2);

    struct Case
    {
        int theme;
        std::uint32_t text;
    };
    // Neighbouring cases expect different text colours, so a call to setTheme that did nothing
    // would fail. Themes 5 and 0 share one text colour, which is why 1 comes between them.
    for (const auto& c : { Case { 1, 0xD9FFFFFFu }, Case { 5, 0xD9000000u }, Case { 1, 0xD9FFFFFFu }, Case { 0, 0xD9000000u } })
    {
        lookAndFeel.setTheme (c.theme);
        EXPECT_EQ (lookAndFeel.palette.find (NXFColourIds::textColourId), c.text) << "theme " << c.theme;
        // Code that asks JUCE's own findColour reads a separate table, so a theme change has to
        // update both it and the palette.
        EXPECT_EQ (lookAndFeel.findColour (NXFColourIds::textColourId).getARGB(), c.text) << "JUCE's table follows";
        EXPECT_EQ (lookAndFeel.palette.find (NXFColourIds::modalBackdropColourId), 0xFF31487Bu);
    }
}
} // namespace
