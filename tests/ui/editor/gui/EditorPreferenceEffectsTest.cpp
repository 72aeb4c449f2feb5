/*
 * Changes preferences through the setters and toggles of an open editor and follows each one to
 * the parts that use it, among them the sketch host, layout layers, controls, toolbars and look
 * and feel. What was saved is read through a newly made NXFUserPrefsTable, apart from the editor's
 * own copy. The controls are judged by their painters' staging data, so no frame has to be drawn
 * first. Preferences that decide the starting point are set before the editor opens, because the
 * toggles flip whatever value they find.
 */
#include "product/ControlFields.h"
#include "product/HudLayout.h"
#include "product/NXFLanguage.h"
#include "product/ParameterIndex.h"
#include "ui/controls/NXFHUDControl.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/controls/NXFTaskButtons.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/render/NXDrawingLayer.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/NXFLookAndFeelWrapper.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <vector>

namespace
{
using namespace juce;
using NXFUserPrefs::DarkMode;

/** What the heads-up cells show, state by state: the number of art
    elements and the box of the first. */
std::vector<std::pair<std::size_t, float>> hudArt (const NXFHUDControl& hud)
{
    // One entry per cell state, with a zero pair for a state that has no drawing, so two lists
    // line up position by position. The width of the first element tells apart two languages whose
    // texts happen to have the same number of elements.
    std::vector<std::pair<std::size_t, float>> art;
    for (const auto& cell : hud.buttons)
        for (const auto& state : cell->states)
        {
            const auto* layer = state != nullptr ? state->drawing.get() : nullptr;
            const std::size_t count = layer != nullptr ? layer->elements.size() : 0;
            art.emplace_back (count, count > 0 ? layer->elements.front().path.getBounds().width() : 0.0f);
        }
    return art;
}

/** Every control's painter data agrees on the language and theme. */
void expectControlsShow (NXFAudioProcessorEditor& e, int language, int theme)
{
    for (const auto& control : NXFEditorTestAccess::controls (e))
    {
        // Staging holds the new values as soon as a setter returns. The index in the message names
        // the control that was left behind.
        const auto& data = control->getPainter()->mover.staging;
        EXPECT_EQ (data.language, language) << control->getIndex();
        EXPECT_EQ (data.theme, theme) << control->getIndex();
    }
}

TEST_F (EditorTest, ALanguageReachesEveryViewAndIsStored)
{
    auto& e = openEditor();
    // Each pass changes the language from the one before, and English at the end puts the shared
    // interface language back.
    for (const auto language : { NXFLanguage::Spanish, NXFLanguage::Japanese, NXFLanguage::English })
    {
        SCOPED_TRACE (int (language));
        // Both flags are lowered first, so finding them raised afterwards proves that this call
        // raised them.
        NXFEditorTestAccess::repaintAll (e).store (false);
        NXFEditorTestAccess::sketchHost (e).language.changed.store (false);
        e.setLanguage (language);

        EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).language.value.load(), language);
        EXPECT_TRUE (NXFEditorTestAccess::sketchHost (e).language.changed.load());
        EXPECT_EQ (NXFInterfaceText::interfaceLanguage(), language) << "menus, dialogs and tooltips";
        for (auto& layer : NXFEditorTestAccess::layoutLayers (e))
            EXPECT_EQ (layer->getData().language, language);
        // A new heads-up control with the same layout serves as the measure, so no element counts
        // or widths have to be written down for each language.
        NXFHUDControl reference (hudLayout);
        reference.setLanguage (language);
        EXPECT_EQ (hudArt (*NXFEditorTestAccess::hud (e)), hudArt (reference));
        expectControlsShow (e, language, 0);
        EXPECT_TRUE (NXFEditorTestAccess::repaintAll (e).load());
        EXPECT_EQ (NXFUserPrefsTable().language.value(), language) << "stored at once";
        // The zoom buttons' tips join a name and a size: they change at once,
        // not at the next change of size.
        const String zoom (NXFInterfaceText::translate (language, "Zoom") + ": ");
        // The tip is put together from the translated word and a size, so the test checks the
        // start and the final "x" and leaves the number open.
        for (const auto id : { zoomInButton, zoomOutButton })
        {
            const String tip = NXFEditorTestAccess::bannerToolbar (e)->button (id).pendingTooltip;
            EXPECT_TRUE (tip.startsWith (zoom) && tip.endsWith ("x")) << tip;
        }
    }

    // A stored language the product does not offer shows English.
    e.setLanguage (NXFLanguage::Hebrew);
    // The preference keeps the choice as it was made and only the shown language falls back, so
    // the two may differ.
    EXPECT_EQ (NXFEditorTestAccess::prefs (e).language.value(), NXFLanguage::Hebrew);
    EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).language.value.load(), NXFLanguage::English);
    EXPECT_EQ (NXFInterfaceText::interfaceLanguage(), NXFLanguage::English);
    expectControlsShow (e, NXFLanguage::English, 0);
}

TEST_F (EditorTest, AThemeReachesEveryViewTheLookAndFeelAndTheToolbars)
{
    // A fixed theme keeps the machine's own appearance out of the test.
    setPrefs ([] (auto& t) { t.darkMode.setValue (DarkMode::Off); });
    auto& e = openEditor();
    // Layers and controls hold language and theme together. A language other than English shows
    // that changing the theme does not reset it.
    e.setLanguage (NXFLanguage::French);
    // The preset stepping buttons' hover fill is the theme's text colour.
    const auto hoverFill = [&e] {
        // The colour is looked up afresh at each call and returned by value, so lightHover keeps
        // the light colour after the theme has changed.
        return NXFEditorTestAccess::mainToolbar (e)->button (NXTaskButtonId::nextPresetButton).scaffold->findColour (NXFTextButton::hoverFillColourId);
    };
    const auto lightHover = hoverFill();

    e.setDarkMode (int (DarkMode::On));
    EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).darkMode.value.load(), 1);
    for (auto& layer : NXFEditorTestAccess::layoutLayers (e))
    {
        EXPECT_EQ (layer->getData().theme, 1);
        EXPECT_EQ (layer->getData().language, NXFLanguage::French);
    }
    EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.theme.load(), 1);
    expectControlsShow (e, NXFLanguage::French, 1);
    EXPECT_NE (hoverFill(), lightHover) << "the toolbars take the dark colours";
    EXPECT_EQ (NXFUserPrefsTable().darkMode.value(), DarkMode::On);

    e.setDarkMode (int (DarkMode::Off));
    EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.theme.load(), 0);
    // Going back must give exactly the first colour, which shows that switching leaves nothing of
    // the dark theme behind.
    EXPECT_EQ (hoverFill(), lightHover);
    expectControlsShow (e, NXFLanguage::French, 0);
}

TEST_F (EditorTest, AnAutomaticThemeFollowsTheSystemAndAFixedOneDoesNot)
{
    // The themes expected under a light and then a dark system, 0 being light and 1 dark. Only
    // Auto has two different values: 0, then 1.
    struct Case
    {
        DarkMode stored;
        int themeInLightSystem, themeInDarkSystem;
    };
    for (const auto& c : { Case { DarkMode::Auto, 0, 1 }, Case { DarkMode::Off, 0, 0 }, Case { DarkMode::On, 1, 1 } })
    {
        SCOPED_TRACE (int (c.stored));
        editor.reset();
        setPrefs ([&] (auto& t) { t.darkMode.setValue (c.stored); });
        auto& e = openEditor();
        bool systemDark = false;
        // The question to the system is replaced by a switch that the test controls. Each change
        // of it is followed by darkModeSettingChanged, the call that makes the editor ask again.
        NXFEditorTestAccess::isSystemDarkModeActive (e) = [&systemDark] { return systemDark; };
        e.darkModeSettingChanged();
        EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.theme.load(), c.themeInLightSystem);

        systemDark = true;
        e.darkModeSettingChanged();
        // The system's state is recorded even when a fixed theme ignores it.
        EXPECT_TRUE (NXFEditorTestAccess::systemDarkMode (e));
        EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.theme.load(), c.themeInDarkSystem);
        EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).darkMode.value.load(), c.themeInDarkSystem);
        for (auto& layer : NXFEditorTestAccess::layoutLayers (e))
            EXPECT_EQ (layer->getData().theme, c.themeInDarkSystem);
        expectControlsShow (e, NXFLanguage::English, c.themeInDarkSystem);
        EXPECT_EQ (NXFEditorTestAccess::prefs (e).darkMode.value(), c.stored) << "following the system stores nothing new";
    }
}

TEST_F (EditorTest, GranularityAndTheTogglesReachEveryControlAndButton)
{
    // The starting values settle what the first toggle does: scroll input goes from off to on,
    // while tooltips, metering and hover markers go from on to off.
    setPrefs ([] (auto& t) {
        t.scrolling.setValue (NXFUserPrefs::Scrolling::Disabled);
        t.tooltips.setValue (NXFUserPrefs::Tooltips::Enabled);
        t.metering.setValue (NXFUserPrefs::Metering::Enabled);
        t.hoverMarkers.setValue (NXFUserPrefs::HoverMarkers::Enabled);
    });
    auto& e = openEditor();

    e.setGranularity (1);
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_EQ (control->coarse.load(), 1);
    EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).granularity.load(), 1);
    e.setGranularity (0);
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_EQ (control->coarse.load(), 0);
    EXPECT_EQ (NXFUserPrefsTable().granularity.value(), NXFUserPrefs::Granularity::Standard);

    // Scroll input reaches sliders, number boxes and inset-arrow choices only.
    e.toggleScrolling();
    // Counts the controls that take the wheel. The bounds below rule out an empty comparison and
    // one in which all 33 parameters scroll.
    int wheelControls = 0;
    for (const auto& control : NXFEditorTestAccess::controls (e))
    {
        const auto kind = control->getDescriptor().controlKind;
        const bool expected = kind == ParameterKind::slider || kind == ParameterKind::numberBox || kind == ParameterKind::insetArrowChoice;
        EXPECT_EQ (control->wheelEnabled.load(), expected) << control->getIndex();
        wheelControls += expected ? 1 : 0;
    }
    EXPECT_GT (wheelControls, 0);
    EXPECT_LT (wheelControls, 33);
    // Switching off clears the flag on every control, whatever its kind.
    e.toggleScrolling();
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_FALSE (control->wheelEnabled.load());

    e.toggleTooltips();
    // Gathers the buttons of the modal viewer, the heads-up cells, both toolbars and the task
    // buttons, since each of them owns its own. The pointers are used again after the second
    // toggle, so the toggles must not rebuild the buttons.
    std::vector<NXFTextButton*> buttons { NXFEditorTestAccess::modalViewer (e)->dismissButton.get() };
    for (auto& cell : NXFEditorTestAccess::hud (e)->buttons)
        buttons.push_back (cell.get());
    for (auto* row : { &NXFEditorTestAccess::mainToolbar (e)->buttons, &NXFEditorTestAccess::bannerToolbar (e)->buttons,
                       &NXFEditorTestAccess::taskButtons (e)->buttons })
        for (auto& [id, button] : *row)
            buttons.push_back (button.get());
    // Guards the loops below, which would pass without checking anything if the list were empty.
    ASSERT_GT (buttons.size(), 20u);
    for (auto* button : buttons)
        EXPECT_FALSE (button->tooltipEnabled);
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_FALSE (control->tooltipsEnabled.load());
    e.toggleTooltips();
    for (auto* button : buttons)
        EXPECT_TRUE (button->tooltipEnabled);

    e.toggleMetering();
    // Metering is drawn by the sketch, so the sketch host is where this setting has to arrive.
    EXPECT_FALSE (NXFEditorTestAccess::sketchHost (e).meteringEnabled.value.load());
    EXPECT_EQ (NXFUserPrefsTable().metering.value(), NXFUserPrefs::Metering::Disabled);

    e.toggleHoverMarkers();
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_FALSE (control->getPainter()->mover.staging.hoverMarkers);
    e.toggleHoverMarkers();
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_TRUE (control->getPainter()->mover.staging.hoverMarkers);

    // The choice is stored for editors opened later, and the pane of this one stays as it is.
    e.setAlwaysOpenAdvPane (1);
    EXPECT_EQ (NXFUserPrefsTable().alwaysOpenAdvPane.value(), NXFUserPrefs::AlwaysOpenAdvPane::OpenInNewInstances);
    EXPECT_FALSE (e.isAdvancedPaneOpen()) << "only new editors read it";
}

TEST_F (EditorTest, DoubleClickKeyEntryChangesEveryClickFocusFlag)
{
    auto& e = openEditor();
    // Single-click is the starting state. If it were not, the change below would prove nothing.
    ASSERT_TRUE (e.getWantsKeyboardFocus());
    e.setDoubleClickKeyEntry (1);
    // The editor itself stops wanting the keyboard altogether, whereas the sketch host and the
    // controls are only checked for no longer taking it on a click.
    EXPECT_FALSE (e.getWantsKeyboardFocus());
    EXPECT_FALSE (e.getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (NXFEditorTestAccess::sketchHost (e).getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ (NXFEditorTestAccess::sketchHost (e).doubleClickKeyEntry.value.load(), 1);
    for (const auto& control : NXFEditorTestAccess::controls (e))
    {
        EXPECT_EQ (control->doubleClickKeyEntry.load(), 1);
        EXPECT_FALSE (control->getMouseClickGrabsKeyboardFocus());
    }
    EXPECT_EQ (NXFUserPrefsTable().doubleClickKeyEntry.value(), NXFUserPrefs::DoubleClickKeyEntry::DoubleClick);

    // Going back has to restore each flag, including the editor's wish for focus.
    e.setDoubleClickKeyEntry (0);
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    EXPECT_TRUE (NXFEditorTestAccess::sketchHost (e).getMouseClickGrabsKeyboardFocus());
    for (const auto& control : NXFEditorTestAccess::controls (e))
        EXPECT_TRUE (control->getMouseClickGrabsKeyboardFocus());
}

TEST_F (EditorTest, AWindowSizeIsStoredOnlyWhenTheHostTakesIt)
{
    auto& e = openEditor();
    ASSERT_FALSE (e.isAdvancedPaneOpen());
    // The percentage is rounded before it is used and stored: 139.6 becomes 140, and the width is
    // 1.4 times 453, which is 634.2, rounded down to 634.
    EXPECT_TRUE (e.setUIScale (139.6f));
    EXPECT_EQ (e.getWidth(), int (std::floor (1.4f * 453.0f)));
    EXPECT_EQ (NXFEditorTestAccess::prefs (e).uiScale.value(), 140);
    EXPECT_EQ (NXFUserPrefsTable().uiScale.value(), 140);
    EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.uiScalePercent.load(), 140);

    // Acts as a host that insists on its own size. Setting the child's size calls
    // childBoundsChanged again, and the comparison ends that second call.
    struct SizeKeepingParent : Component
    {
        void childBoundsChanged (Component* child) override
        {
            if (child->getWidth() != 600 || child->getHeight() != 300)
                child->setSize (600, 300);
        }
    } host;
    host.addAndMakeVisible (e);
    // 80 % asks for a width of 362, but the parent puts it back to 600 during the call. The editor
    // has to notice that it did not get its size, report false and leave all three stored copies
    // at 140.
    EXPECT_FALSE (e.setUIScale (80.0f));
    EXPECT_EQ (e.getWidth(), 600);
    EXPECT_EQ (NXFEditorTestAccess::prefs (e).uiScale.value(), 140);
    EXPECT_EQ (NXFUserPrefsTable().uiScale.value(), 140) << "a refused size stores nothing";
    EXPECT_EQ (NXFEditorTestAccess::lookAndFeel (e)->lookAndFeel.uiScalePercent.load(), 140);
    // The editor belongs to the fixture and outlives this local parent. With the parent gone, the
    // refusal below can only come from the value itself.
    host.removeChildComponent (&e);

    // Not-a-number compares false with everything, so a plain range check could let it through to
    // the stored size.
    EXPECT_FALSE (e.setUIScale (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (NXFEditorTestAccess::prefs (e).uiScale.value(), 140);
}
} // namespace
