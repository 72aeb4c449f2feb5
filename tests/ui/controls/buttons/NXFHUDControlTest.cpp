#include "ui/controls/NXFHUDControl.h"

#include "product/HudLayout.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/ParameterIndex.h"
#include "tests/ui/controls/buttons/ButtonTestSupport.h"
#include "tests/ui/render/widgets/WidgetRaster.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace juce;
using namespace button_test;

/** Records the HUD's value signal. */
struct ValueLog : NXFSignals::Trackable
{
    void value (unsigned int parameter, float normalised) { values.emplace_back (parameter, normalised); }
    std::vector<std::pair<unsigned int, float>> values;
};

struct HudFixture
{
    explicit HudFixture (const HudLayout& layout = hudLayout) : hud ((ensureJuceGui(), layout))
    {
        hud.valueSignal.connect (&ValueLog::value, &log);
        hud.setBounds (int (layout.bounds.x), int (layout.bounds.y), int (layout.bounds.width), int (layout.bounds.height));
    }

    void click (std::size_t cell) { hud.buttons.at (cell)->mouseDown (leftPress (*hud.buttons.at (cell))); }
    std::uint32_t stateOf (std::size_t cell) const { return hud.buttons.at (cell)->currentIndex; }
    String tipOf (std::size_t cell) const { return hud.buttons.at (cell)->pendingTooltip; }

    NXFHUDControl hud;
    ValueLog log;
};

const String dash = String (CharPointer_UTF8 (" \xe2\x80\x94 "));

TEST (NXFHUDControlTest, CellsSitInThePanelAndAClickSendsTheNextValue)
{
    HudFixture f;
    ASSERT_EQ (f.hud.buttons.size(), 2u);
    EXPECT_EQ (f.hud.buttons[0]->getBounds(), Rectangle<int> (22, 0, 24, 15));
    EXPECT_EQ (f.hud.buttons[1]->getBounds(), Rectangle<int> (22, 15, 24, 15));
    for (const auto& cell : f.hud.buttons)
    {
        EXPECT_EQ (cell->numStates, 2u);
        EXPECT_TRUE (cell->toggles);
        EXPECT_EQ (cell->scaffold->findColour (NXFTextButton::onFillColourId), 0u);
        EXPECT_EQ (cell->scaffold->findColour (NXFTextButton::onOutlineColourId), 0u);
    }

    // Input mode shows Left-Right; a click shows Mid-Side, says so and asks for it.
    f.click (0);
    EXPECT_EQ (f.stateOf (0), 1u);
    ASSERT_EQ (f.log.values.size(), 1u);
    EXPECT_EQ (f.log.values[0].first, std::uint32_t (TWK0047Param::inputMode));
    EXPECT_EQ (f.log.values[0].second, 1.0f);
    EXPECT_EQ (f.tipOf (0), "Input Mode" + dash + "Mid-Side");

    // The editor then shows the parameter's new value: the cell stays, nothing is sent.
    f.hud.updateCell (TWK0047Param::inputMode, 1.0f);
    EXPECT_EQ (f.stateOf (0), 1u);
    EXPECT_EQ (f.log.values.size(), 1u);

    // The output cell back and forth.
    f.click (1);
    f.click (1);
    EXPECT_EQ (f.stateOf (1), 0u);
    EXPECT_EQ (f.log.values.back(), std::make_pair (std::uint32_t (TWK0047Param::outputMode), 0.0f));
    EXPECT_EQ (f.tipOf (1), "Output Mode" + dash + "Left-Right");
}

TEST (NXFHUDControlTest, UpdateCellShowsTheValueQuietlyAndIgnoresWhatHasNoCell)
{
    HudFixture f;
    struct Case
    {
        std::uint32_t parameter;
        float normalised;
        std::uint32_t inputState, outputState;
    };
    const Case cases[] = {
        { TWK0047Param::inputMode, 1.0f, 1, 0 },
        { TWK0047Param::outputMode, 1.0f, 1, 1 },
        { TWK0047Param::inputMode, 0.0f, 0, 1 },
        { TWK0047Param::inputMode, 0.4f, 0, 1 },   // snapped to the nearer value
        { TWK0047Param::inputMode, 0.6f, 1, 1 },
        { TWK0047Param::midSolo, 0.0f, 1, 1 },     // no cell
        { 40, 0.0f, 1, 1 },                        // no such parameter
        { TWK0047Param::outputMode, std::numeric_limits<float>::quiet_NaN(), 1, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.parameter << " at " << c.normalised);
        f.hud.updateCell (c.parameter, c.normalised);
        EXPECT_EQ (f.stateOf (0), c.inputState);
        EXPECT_EQ (f.stateOf (1), c.outputState);
        EXPECT_EQ (f.tipOf (0), "Input Mode" + dash + (c.inputState == 0 ? "Left-Right" : "Mid-Side"));
    }
    EXPECT_TRUE (f.log.values.empty());
}

TEST (NXFHUDControlTest, ARememberingCellRestoresTheLastValueThatWasNotOff)
{
    // Stereo width mode as an on/off cell: "On" stands for any mode but 0.
    const std::uint32_t p = TWK0047Param::stereoWidthMode;
    const HudLayout layout { { 0, 0, 30, 15 }, { { true, std::int32_t (p), { 0, 0, 30, 15 }, { { 5.0f, "On" }, { 0.0f, "Off" } } } } };
    HudFixture f (layout);
    auto sent = [&] { return fromNormalised (p, f.log.values.back().second); };

    struct Step
    {
        float shownPlain;    // the editor shows this value first (NaN: no update)
        std::uint32_t shownState;
        float sentPlain;     // the value the click then asks for
    };
    const Step steps[] = {
        { 3.0f, 0, 0.0f },   // On at 3: a click asks for Off
        { 0.0f, 1, 3.0f },   // Off: a click restores 3
        { 5.0f, 0, 0.0f },
        { 0.0f, 1, 5.0f },   // the remembered value is the on state's own
        { 1.0f, 0, 0.0f },
        { 0.0f, 1, 1.0f },
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE (s.shownPlain);
        f.hud.updateCell (p, toNormalised (p, s.shownPlain));
        EXPECT_EQ (f.stateOf (0), s.shownState);
        f.click (0);
        EXPECT_EQ (f.stateOf (0), 1 - s.shownState);
        EXPECT_FLOAT_EQ (sent(), s.sentPlain);
    }
    EXPECT_EQ (f.tipOf (0), "Stereo Width Mode" + dash + "On");

    // Off from the start: nothing remembered yet, so On asks for its own value.
    HudFixture fresh (layout);
    fresh.hud.updateCell (p, toNormalised (p, 0.0f));
    fresh.click (0);
    EXPECT_EQ (fresh.stateOf (0), 0u);
    EXPECT_FLOAT_EQ (fromNormalised (p, fresh.log.values.back().second), 5.0f);
}

TEST (NXFHUDControlTest, ValuesWithoutAStateAndStatesWithoutALabel)
{
    const std::uint32_t p = TWK0047Param::stereoWidthMode;
    const HudLayout layout { { 0, 0, 30, 15 }, { { false, std::int32_t (p), { 0, 0, 30, 15 }, { { 0.0f, "" }, { 1.0f, "Natural" } } } } };
    HudFixture f (layout);

    f.hud.updateCell (p, toNormalised (p, 1.0f));
    EXPECT_EQ (f.stateOf (0), 1u);
    EXPECT_EQ (f.tipOf (0), "Stereo Width Mode" + dash + "Natural");
    f.hud.updateCell (p, toNormalised (p, 4.0f)); // no state 4: the cell keeps what it shows
    EXPECT_EQ (f.stateOf (0), 1u);
    EXPECT_EQ (f.tipOf (0), "Stereo Width Mode" + dash + "Natural");
    f.hud.updateCell (p, toNormalised (p, 0.0f));
    EXPECT_EQ (f.tipOf (0), "Stereo Width Mode");
}

TEST (NXFHUDControlTest, ArtFollowsTheLanguageWithoutAnEnglishFallback)
{
    HudFixture f;
    auto artOf = [&] (std::size_t cell, std::size_t state) -> const NXDrawingLayer*
    {
        const auto& data = f.hud.buttons.at (cell)->states.at (state);
        return data != nullptr ? data->drawing.get() : nullptr;
    };

    const auto before = f.hud.drawing->snapshot();
    f.hud.setLanguage (NXFLanguage::English);
    EXPECT_EQ (f.hud.drawing->snapshot(), before) << "a look-up leaves the description as it was";
    for (std::size_t cell = 0; cell < 2; ++cell)
        for (std::size_t state = 0; state < 2; ++state)
        {
            ASSERT_NE (artOf (cell, state), nullptr);
            EXPECT_FALSE (artOf (cell, state)->empty()) << cell << "/" << state;
            EXPECT_EQ (f.hud.buttons[cell]->states[state]->text, nullptr);
        }
    // The shown state's art is what the painter draws.
    EXPECT_EQ (std::atomic_load (&f.hud.buttons[0]->painter->shownData), f.hud.buttons[0]->states[0]);

    // Spanish from the translations file.
    auto translated = std::make_shared<NXDrawingJSON>();
    ASSERT_TRUE (mergeTranslationsFile (*translated, LUMENFOLD_TRANSLATIONS_FILE));
    f.hud.drawing = translated;
    const auto englishPaths = artOf (0, 1)->elements.front().path;
    f.hud.setLanguage (NXFLanguage::Spanish);
    ASSERT_FALSE (artOf (0, 1)->empty());
    EXPECT_NE (artOf (0, 1)->elements.front().path.getBounds(), englishPaths.getBounds());
    // The tips speak the language too.
    EXPECT_EQ (f.tipOf (0), "Modo de entrada" + dash + "Izquierda-Derecha");
    EXPECT_EQ (f.tipOf (1), "Modo de salida" + dash + "Izquierda-Derecha");

    // A language the file does not translate shows no art at all.
    f.hud.setLanguage (NXFLanguage::Hebrew);
    for (std::size_t cell = 0; cell < 2; ++cell)
        for (std::size_t state = 0; state < 2; ++state)
            EXPECT_TRUE (artOf (cell, state)->empty()) << cell << "/" << state;
    // Its tips fall back to English, never to nothing.
    EXPECT_EQ (f.tipOf (0), "Input Mode" + dash + "Left-Right");
}

TEST (NXFHUDControlTest, TheBackgroundIsAFaintRoundedPanel)
{
    HudFixture f;
    widget_test::InkRaster raster (46, 30, 0xFFFFFFFFu);
    widget_test::paintWidget (raster, f.hud);
    const widget_test::InkBox ink = raster.ink (8);
    EXPECT_FALSE (ink.empty);
    // The fill is faint: the middle differs from white by a few levels only.
    EXPECT_GT (raster.redAt (10, 15), 240);
    EXPECT_LT (raster.redAt (10, 15), 255);
    // The edge is darker than the middle.
    EXPECT_LT (raster.redAt (0, 15), raster.redAt (10, 15));
}
} // namespace
