/*
 * Checks the fixed tables that place and order the editor's parts: panes, focus order, languages,
 * HUD cells, sketch regions and buttons. The tables are compared with each other as well as with
 * literal values, so moving a pane without its neighbours or its buttons fails here. Rectangles
 * are compared as text to make failures readable, and containment goes through one shared helper.
 * Size checks come before indexed access, so a table of the wrong length ends the test instead of
 * being read past its end.
 */
#include "product/ButtonLayout.h"
#include "product/EditorLayout.h"
#include "product/HudLayout.h"
#include "product/ParameterIndex.h"
#include "product/ParameterTable.h"
#include "product/ProductLanguages.h"
#include "product/SketchControlSpec.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::string describe (const Rect& r)
{
    return "{" + std::to_string (r.x) + ", " + std::to_string (r.y) + ", " + std::to_string (r.width) + ", " + std::to_string (r.height) + "}";
}

// Shared edges count as inside, and there is no tolerance. A cell that ends exactly where its
// container ends passes; one that sticks out by the smallest fraction fails.
bool inside (const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width
           && inner.y + inner.height <= outer.y + outer.height;
}

constexpr Rect canvas { 0, 0, editorCanvasWidth, editorCanvasHeight };
} // namespace

TEST (EditorLayout, PanesTileTheCanvasAndThePresetPanelCoversTheControls)
{
    EXPECT_EQ (describe (presetPanelArea), describe (controlsArea));

    // Left column: controls, main toolbar, banner, top to bottom; then the strip, then the visualisers.
    EXPECT_EQ (controlsArea.y + controlsArea.height, mainToolbarArea.y);
    // Each sum is one pane's far edge and must equal the next pane's near edge exactly, so a gap
    // and an overlap both fail. When one pane's size changes, the neighbour's origin has to move
    // with it.
    EXPECT_EQ (mainToolbarArea.y + mainToolbarArea.height, bannerToolbarArea.y);
    EXPECT_EQ (bannerToolbarArea.y + bannerToolbarArea.height, editorCanvasHeight);
    EXPECT_EQ (controlsArea.x + controlsArea.width, taskStripArea.x);
    EXPECT_EQ (taskStripArea.x + taskStripArea.width, sketchArea.x);
    EXPECT_EQ (sketchArea.x + sketchArea.width, editorCanvasWidth);
    // The sums above follow one axis for each pane; this loop also bounds the other axis.
    for (const Rect& area : { controlsArea, sketchArea, taskStripArea, mainToolbarArea, bannerToolbarArea })
        EXPECT_TRUE (inside (area, canvas)) << describe (area);
}

TEST (EditorLayout, FocusOrderVisitsEveryParameterOnceInTheTablesOrder)
{
    // Starts as 0, 1, 2, ... and is then sorted by each descriptor's focusOrder, which yields the
    // indexes in the order the focus should visit them. std::sort is not stable, so the result is
    // only well defined while no two descriptors share a focusOrder.
    std::vector<std::int32_t> byOrderingKey (kParameterDescriptors.size());
    std::iota (byOrderingKey.begin(), byOrderingKey.end(), 0);
    std::sort (byOrderingKey.begin(), byOrderingKey.end(),
               [] (std::int32_t a, std::int32_t b) { return kParameterDescriptors[a].focusOrder < kParameterDescriptors[b].focusOrder; });

    EXPECT_EQ (std::vector<std::int32_t> (parameterFocusOrder.begin(), parameterFocusOrder.end()), byOrderingKey);
}

TEST (EditorLayout, ProductLanguagesAreAmongTheMatchedLanguagesWhichListEachOnce)
{
    // A std::set drops duplicates and sorts by enumerator value. Its size therefore counts
    // distinct languages, and its first and last elements are the lowest and highest enumerators.
    const std::set<NXFLanguage::Language> all (languageOrder.begin(), languageOrder.end());
    EXPECT_EQ (all.size(), 13u);
    EXPECT_EQ (*all.begin(), NXFLanguage::English);
    EXPECT_EQ (*all.rbegin(), NXFLanguage::None);

    const std::set<NXFLanguage::Language> offered (productLanguages.begin(), productLanguages.end());
    // Equal sizes mean that the set dropped nothing, so no product language is listed twice.
    EXPECT_EQ (offered.size(), productLanguages.size());
    // std::includes needs both ranges sorted the same way. The sets provide that; the arrays they
    // were filled from need not be sorted.
    EXPECT_TRUE (std::includes (all.begin(), all.end(), offered.begin(), offered.end()));
    EXPECT_EQ (productLanguages.front(), NXFLanguage::English);
    for (const auto notOffered : { NXFLanguage::Hebrew, NXFLanguage::Asemic, NXFLanguage::None })
        EXPECT_EQ (offered.count (notOffered), 0u) << notOffered;
}

TEST (EditorLayout, HudSwitchesTheInputAndOutputModesInStackedCells)
{
    EXPECT_EQ (describe (hudLayout.bounds), describe ({ 399, 127, 46, 30 }));
    // ASSERT rather than EXPECT, because the loop below indexes two items and must not run on a
    // shorter list.
    ASSERT_EQ (hudLayout.items.size(), 2u);

    const std::int32_t parameters[] = { TWK0047Param::inputMode, TWK0047Param::outputMode };
    for (std::size_t i = 0; i < 2; ++i)
    {
        const HudItem& item = hudLayout.items[i];
        EXPECT_EQ (item.parameterIndex, parameters[i]);
        EXPECT_FALSE (item.remember);
        EXPECT_TRUE (inside (item.bounds, hudLayout.bounds)) << describe (item.bounds);
        ASSERT_EQ (item.choices.size(), 2u);
        EXPECT_EQ (item.choices[0].value, 0.0f);
        EXPECT_EQ (item.choices[0].label, "Left-Right");
        EXPECT_EQ (item.choices[1].value, 1.0f);
        EXPECT_EQ (item.choices[1].label, "Mid-Side");
    }
    // The first cell's bottom edge is the second cell's top edge, so the two stack without a gap.
    EXPECT_EQ (hudLayout.items[0].bounds.y + hudLayout.items[0].bounds.height, hudLayout.items[1].bounds.y);
}

TEST (EditorLayout, SketchRegionsAreKeyedByTheirIdAndNameTheirParameter)
{
    struct Expected
    {
        const char* name;
        const char* compactName;
        std::int32_t parameterIndex;
        float red;
    };
    // A row's position is the region id it describes: row 3, Mid Tilt, is compared with the entry
    // under key 3. A new region needs its row at the matching position.
    const Expected expected[] = {
        { "Mid Level", "MidLevel", TWK0047Param::midGain, 0.0f },
        { "Side Level", "SideLevel", TWK0047Param::sideGain, 0.0f },
        { "Sidebar", "Sidebar", TWK0047Param::power, 1.0f },
        { "Mid Tilt", "MidTilt", TWK0047Param::midTiltLoudnessMode, 65.0f / 255.0f },
        { "Side Tilt", "SideTilt", TWK0047Param::sideTiltLoudnessMode, 65.0f / 255.0f },
    };

    // Keeps expected[id] in the loop within the array.
    ASSERT_EQ (sketchControlSpecs.size(), std::size (expected));
    std::int32_t id = 0;
    for (const auto& [key, spec] : sketchControlSpecs)
    {
        const Expected& row = expected[id];
        SCOPED_TRACE (row.name);
        // As id counts up from 0, this also requires the keys to be 0 to 4 in order, with no gap.
        EXPECT_EQ (key, id);
        EXPECT_EQ (spec.id, key);
        EXPECT_EQ (spec.name, row.name);
        EXPECT_EQ (spec.compactName, row.compactName);
        EXPECT_EQ (spec.parameterIndex, row.parameterIndex);
        // The comparison is exact, so the table has to hold the same float that 65.0f / 255.0f
        // gives; a rounded decimal such as 0.25f would fail.
        EXPECT_EQ (spec.colourComponents[0], row.red);
        EXPECT_TRUE (spec.g);
        EXPECT_TRUE (spec.thirdText.empty() && spec.extraText.empty() && spec.editedParameters.empty() && spec.intMap.empty());
        ++id;
    }

    // The tilt views sit in the visualiser pane, the level meters over the controls.
    EXPECT_TRUE (inside (sketchControlSpecs.at (3).bounds, sketchArea));
    EXPECT_TRUE (inside (sketchControlSpecs.at (4).bounds, sketchArea));
    EXPECT_TRUE (inside (sketchControlSpecs.at (0).bounds, controlsArea));
}

TEST (EditorLayout, EveryButtonSitsOnItsOwnRow)
{
    // Maps an entry's toolbar number to the pane its button must lie in. A further toolbar needs
    // an entry here, or the count check in the loop stops the test.
    const std::map<std::int32_t, Rect> rows { { 0, taskStripArea }, { 1, mainToolbarArea }, { 2, bannerToolbarArea } };
    std::map<std::int32_t, std::vector<std::int32_t>> idsByRow;
    for (const auto& [id, entry] : buttonLayoutMap)
    {
        EXPECT_EQ (entry.id, id);
        // Comes before rows.at, so an unknown toolbar number is reported with its button id
        // instead of as an exception.
        ASSERT_EQ (rows.count (entry.toolbar), 1u) << "button " << id;
        EXPECT_TRUE (inside (entry.bounds, rows.at (entry.toolbar))) << "button " << id << " " << describe (entry.bounds);
        idsByRow[entry.toolbar].push_back (id);
    }
    // Ids are collected in the map's iteration order, so these lists check that order as well as
    // membership. Id 1 belongs to no row: the 19 buttons use 0 and 2 to 19.
    EXPECT_EQ (idsByRow[0], (std::vector<std::int32_t> { 0, 2, 3 }));
    EXPECT_EQ (idsByRow[1], (std::vector<std::int32_t> { 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (idsByRow[2], (std::vector<std::int32_t> { 12, 13, 14, 15, 16, 17, 18, 19 }));

    // Id order is not screen order on the banner: 16 left of 15, zoom out (18) left of zoom in (17).
    EXPECT_LT (buttonLayoutMap.at (16).bounds.x, buttonLayoutMap.at (15).bounds.x);
    EXPECT_LT (buttonLayoutMap.at (18).bounds.x, buttonLayoutMap.at (17).bounds.x);
    EXPECT_EQ (buttonLayoutMap.at (7).bounds.width, 217.0f); // the presets button carries the preset name
}

TEST (EditorLayout, MissingKeysAreRejectedWithTheMapText)
{
    // -1 and 20 lie just outside the ids in use, and 1 is the gap between them. The whole
    // exception text is compared, including its two spaces after the colon.
    for (const std::int32_t id : { -1, 1, 20 })
        EXPECT_EQ (errorTextOf<std::out_of_range> ([id] { (void) buttonLayoutMap.at (id); }), "map::at:  key not found") << "button " << id;
    for (const std::int32_t id : { -1, 5 })
        EXPECT_EQ (errorTextOf<std::out_of_range> ([id] { (void) sketchControlSpecs.at (id); }), "map::at:  key not found") << "region " << id;
    // contains answers for the absent id without throwing, unlike at.
    EXPECT_FALSE (buttonLayoutMap.contains (1));
    EXPECT_TRUE (sketchControlSpecs.contains (4));
}
