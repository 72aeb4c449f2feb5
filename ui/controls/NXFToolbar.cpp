/*
 * Builds and maintains one toolbar's buttons, chosen from the layout map by toolbar number.
 * buildButton creates a button on first use and restyles the same object afterwards, with
 * applyButtonLook setting glyphs, colours and toggle behaviour by id. A look-and-feel change
 * therefore runs the whole build again, then replays the last zoom arguments, because rebuilding
 * resets the zoom tooltips. Placement, painter updates and lookup by id go through the shared
 * layout-button helpers.
 */
#include "ui/controls/NXFToolbar.h"

#include "platform/skia/SkColor.h"
#include "product/ButtonLayout.h"
#include "ui/controls/WindowScaleSteps.h"
#include "ui/render/NXFColourIds.h"
#include "ui/render/NXFInterfaceText.h"

namespace juce
{
namespace
{
constexpr std::uint32_t transparentWhite = 0x00FFFFFFu;
constexpr std::uint32_t white = 0xFFFFFFFFu;

// The banner's glyphs are near-white in both themes: the banner is dark in both.
constexpr std::uint32_t bannerGlyphColour = 0xF2FFFFFFu;
constexpr std::uint32_t dimZoomGlyphColour = 0x3FFFFFFFu;

/** The symbol-font glyph of a banner button that opens a menu or a page. */
char32_t bannerGlyph (std::int32_t id)
{
    switch (id)
    {
        case preferencesButton: return 0xE104;
        case diagnosticsButton: return 0xE11E;
        case manualButton: return 0xE11B;
        case languageButton: return 0xE11C;
        case settingsUrlButton: return 0xE11D;
        case midiLearnButton: return 0xE120;
        default: return 0;
    }
}

// Sets shape and outline together and pushes them in one go, then flags the button for an update.
void setLook (NXFTextButton& button, std::int32_t shape, bool outline)
{
    button.painter->data.staging.shape = shape;
    button.painter->data.staging.outline = outline;
    button.painter->data.push();
    button.needsUpdate = true;
}
} // namespace

// The number is set in the initialiser list because the build in the body filters by it.
NXFToolbar::NXFToolbar (std::int32_t number) : toolbarNumber (number)
{
    buildAllButtons();
}

NXFToolbar::~NXFToolbar() = default;

void NXFToolbar::buildAllButtons()
{
    for (const auto& [id, entry] : buttonLayoutMap)
        if (entry.toolbar == toolbarNumber)
            buildButton (id);
}

// Callers copy this colour into each text style, so a later theme change reaches the glyphs only
// through a rebuild.
std::uint32_t NXFToolbar::foreground() const
{
    return scaffold->findColour (NXFColourIds::textColourId);
}

NXFTextStyle NXFToolbar::glyphStyle (std::int32_t fontId, float size, std::uint32_t colour)
{
    return NXFTextStyle (fontId, colour, 1, 0xFF111111u, 0, size);
}

// Encodes the code point as UTF-8, the form the button data takes: 0xE110 becomes the three bytes
// EE 84 90.
std::string NXFToolbar::glyph (char32_t codePoint)
{
    return String::charToString (static_cast<juce_wchar> (codePoint)).toStdString();
}

void NXFToolbar::buildButton (std::int32_t id)
{
    buttonLayoutMap.at (id); // an id the product does not place is a caller's error

    // An existing button is restyled in place, so references to it and connections made to its
    // signals survive a rebuild. New ones get two states, which the looks below fill as 0 and 1.
    auto found = buttons.find (id);
    if (found == buttons.end())
        found = buttons.emplace (id, std::make_unique<NXFTextButton> (std::uint32_t (id), 2u)).first;
    NXFTextButton& target = *found->second;

    applyButtonLook (target, id);
    target.updateTooltip (String (buttonName (std::uint32_t (id))));

    // True only on the first build, so a rebuild leaves alone the visibility of a button that was
    // hidden since.
    if (target.getParentComponent() != this)
    {
        target.setVisible (true);
        addChildComponent (target);
    }
}

void NXFToolbar::applyButtonLook (NXFTextButton& target, std::int32_t id)
{
    // Read once per call, so all of a button's colours come from the same theme.
    const std::uint32_t f = foreground();
    target.setWantsKeyboardFocus (false);

    switch (id)
    {
        case undoButton:
        case redoButton:
        {
            const auto text = glyph (id == undoButton ? 0xE110 : 0xE111);
            // The same glyph serves both states and only its alpha differs: 0x59 is about 35
            // percent for state 0, 0xFF is opaque for state 1.
            target.setButtonData (0, text, glyphStyle (3, 14.0f, SkColorSetA (f, 0x59)), false);
            target.setButtonData (1, text, glyphStyle (3, 14.0f, SkColorSetA (f, 0xFF)), false);
            target.markStateZeroInactive();
            target.setColour (NXFTextButton::offFillColourId, transparentWhite);
            target.setColour (NXFTextButton::onFillColourId, transparentWhite);
            setLook (target, NXFTextButton::rect, false);
            target.toggles = false;
            break;
        }
        case previousPresetButton:
        case nextPresetButton:
            // Both states look alike here; the only feedback set is the hover fill, the foreground
            // at about 15 percent.
            target.setAllButtonData (glyph (id == previousPresetButton ? 0xE80A : 0xE80B), glyphStyle (3, 18.0f, f), false);
            target.setColour (NXFTextButton::hoverFillColourId, SkColorSetA (f, 0x26));
            setLook (target, NXFTextButton::rect, false);
            target.toggles = false;
            break;
        case presetsButton:
            // Starts with no text; only the style is set here, and since a rebuild passes through
            // this line too, it clears the text again.
            target.setAllButtonData ({}, glyphStyle (0, 14.0f, f), false);
            target.setColour (NXFTextButton::offFillColourId, transparentWhite);
            target.setColour (NXFTextButton::onFillColourId, SkColorSetA (f, 0x26));
            target.setColour (NXFTextButton::hoverFillColourId, SkColorSetA (f, 0x26));
            target.setColour (NXFTextButton::offOutlineColourId, transparentWhite);
            target.setColour (NXFTextButton::onOutlineColourId, transparentWhite);
            target.setColour (NXFTextButton::hoverOutlineColourId, transparentWhite);
            setLook (target, NXFTextButton::rect, false);
            target.toggles = true;
            break;
        case slotAButton:
        case slotBButton:
        {
            const std::string letter = id == slotAButton ? "A" : "B";
            // The active slot is told apart by state 1, which has a full-strength letter and a
            // half-transparent outline. State 0 has a dim letter, and its outline is fully
            // transparent although outlines are switched on for both.
            target.setButtonData (0, letter, glyphStyle (3, 15.0f, SkColorSetA (f, 0x59)), false);
            target.setButtonData (1, letter, glyphStyle (3, 15.0f, f), false);
            target.setColour (NXFTextButton::offFillColourId, transparentWhite);
            target.setColour (NXFTextButton::onFillColourId, transparentWhite);
            target.setColour (NXFTextButton::offOutlineColourId, SkColorSetA (f, 0x00));
            target.setColour (NXFTextButton::onOutlineColourId, SkColorSetA (f, 0x80));
            target.setColour (NXFTextButton::hoverFillColourId, SkColorSetA (f, 0x26));
            setLook (target, NXFTextButton::roundedRect, true);
            target.toggles = false;
            break;
        }
        case copySlotButton: // its glyph and tooltip follow the A/B slot
            setLook (target, NXFTextButton::roundedRect, false);
            target.toggles = false;
            break;
        case preferencesButton:
        case diagnosticsButton:
        case manualButton:
        case languageButton:
        case settingsUrlButton:
        case midiLearnButton:
        {
            // bannerGlyph must know each id listed in the cases above, since it returns code point
            // 0 for others.
            target.setAllButtonData (glyph (bannerGlyph (id)), glyphStyle (3, 14.0f, bannerGlyphColour), false);
            setLook (target, NXFTextButton::roundedRect, false);
            // The buttons that open a menu show state 1 while it is up.
            target.toggles = id != manualButton && id != settingsUrlButton;
            if (id == midiLearnButton)
            {
                // Flashes once a second for as long as MIDI learn stays armed.
                target.painter->animators[1].setDuration (1000.0f);
                target.setFlashRepeats (1, 0);
            }
            break;
        }
        case zoomInButton:
        case zoomOutButton:
        {
            const auto text = glyph (id == zoomInButton ? 0xE23B : 0xE23A);
            // The zoom glyphs use fixed whites instead of the foreground colour, so they look the
            // same in each theme. State 0 is the dim, inactive one that updateZoomButtons selects
            // when no further step is possible.
            target.setButtonData (0, text, glyphStyle (3, 14.0f, dimZoomGlyphColour), false);
            target.setButtonData (1, text, glyphStyle (3, 14.0f, SkColorSetA (white, 0xF2)), false);
            target.markStateZeroInactive();
            target.setColour (NXFTextButton::offFillColourId, transparentWhite);
            target.setColour (NXFTextButton::onFillColourId, transparentWhite);
            setLook (target, NXFTextButton::roundedRect, false);
            target.toggles = false;
            break;
        }
        default:
            break;
    }
}

// Gives the untranslated English name used as a tooltip. Ids without a case, such as the copy
// button's, get an empty string.
std::string NXFToolbar::buttonName (std::uint32_t id) const
{
    switch (id)
    {
        case undoButton: return "Undo";
        case redoButton: return "Redo";
        case previousPresetButton: return "Prev Preset";
        case presetsButton: return "Presets";
        case nextPresetButton: return "Next Preset";
        case slotAButton:
        case slotBButton: return "Toggle A/B";
        case preferencesButton: return "Preferences";
        case diagnosticsButton: return "Diagnostics";
        case manualButton: return "Manual";
        case languageButton: return "Language";
        case settingsUrlButton: return "Settings URL";
        // Both zoom buttons share this name, and updateZoomButtons later extends it with the size
        // each would lead to.
        case zoomInButton:
        case zoomOutButton: return "Zoom";
        case midiLearnButton: return "MIDI Learn";
        default: return {};
    }
}

NXFTextButton& NXFToolbar::button (std::int32_t id) const
{
    return layoutButton (buttons, id);
}

// Returns the menu buttons to state 0. The manual and settings URL buttons are left out because
// they don't toggle. button() is called for each id without a check, so this is only for a toolbar
// that holds all four.
void NXFToolbar::clearMenuButtonStates()
{
    for (const std::int32_t id : { preferencesButton, diagnosticsButton, languageButton, midiLearnButton })
        button (id).setButtonDataIndex (0, false);
}

void NXFToolbar::updateZoomButtons (int currentPercent, int minimumWidth, int maximumWidth, int baseWidth)
{
    // A toolbar without both zoom buttons ignores the call and remembers nothing, so
    // refreshZoomButtons does nothing there either.
    if (buttons.count (zoomInButton) == 0 || buttons.count (zoomOutButton) == 0)
        return;

    // Stored before use so that a look-and-feel change can repeat the same calculation without
    // asking the caller again.
    zoomArguments = { currentPercent, minimumWidth, maximumWidth, baseWidth };
    const WindowScaleSteps steps = windowScaleSteps (currentPercent, minimumWidth, maximumWidth, baseWidth);
    NXFTextButton& zoomIn = button (zoomInButton);
    NXFTextButton& zoomOut = button (zoomOutButton);
    // Growing and shrinking are judged separately, so at the largest size zoom-in goes dim while
    // zoom-out can stay active.
    zoomIn.setButtonDataIndex (steps.canGrow ? 1 : 0, false);
    zoomOut.setButtonDataIndex (steps.canShrink ? 1 : 0, false);
    // The tip joins the name and the size, so it is translated here rather
    // than when shown.
    const std::string zoom = NXFInterfaceText::translate (buttonName (zoomInButton));
    zoomIn.updateTooltip (String (zoom + ": " + zoomFactorText (steps.larger)));
    zoomOut.updateTooltip (String (zoom + ": " + zoomFactorText (steps.smaller)));
}

void NXFToolbar::refreshZoomButtons()
{
    // Empty until the first accepted updateZoomButtons call, so a theme change before that leaves
    // the plain tooltips.
    if (zoomArguments)
    {
        // This copies the four numbers, so updateZoomButtons can overwrite zoomArguments while
        // they are in use.
        const auto [percent, minimumWidth, maximumWidth, baseWidth] = *zoomArguments;
        updateZoomButtons (percent, minimumWidth, maximumWidth, baseWidth);
    }
}

// The order matters: the rebuild puts the bare name back as the zoom buttons' tooltip, and the
// refresh then restores the one with the size.
void NXFToolbar::lookAndFeelChanged()
{
    buildAllButtons();
    refreshZoomButtons();
}

void NXFToolbar::resized()
{
    placeLayoutButtons (buttons, getPosition()); // the map is in canvas coordinates
}

bool NXFToolbar::updatePainter (bool force)
{
    return updateLayoutButtonPainters (buttons, force);
}

// The banner differs from the base only in its number: it takes the layout map entries whose
// toolbar is 2.
NXFBannerToolbar::NXFBannerToolbar() : NXFToolbar (2) {}
} // namespace juce
