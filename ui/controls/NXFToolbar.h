#pragma once

#include "framework/NXFSignals.h"
#include "ui/controls/LayoutButtons.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFTextButton.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace juce
{
/** One row of the editor's small buttons: the main toolbar (row 1: undo,
    redo, preset stepping, the presets button, A/B) or the banner along the
    bottom edge (row 2: preferences, diagnostics, manual, settings address,
    language, MIDI learn, zoom). The row creates every button of
    buttonLayoutMap with its number, gives each its glyph, text style,
    colours, shape and tooltip, and places it at its map rectangle, which is
    in editor canvas coordinates whatever the row's own bounds.

    The row only shows states and emits nothing itself: the editor connects
    to each button's signals (`buttons`) and sets states through the
    operations here.

    Threading: message thread; the buttons' painters run on the render
    thread. */
class NXFToolbar : public NXFComponent, public NXFSignals::Trackable
{
public:
    /** Builds the buttons of row `toolbarNumber` in ascending id order. */
    explicit NXFToolbar (std::int32_t toolbarNumber);
    ~NXFToolbar() override;

    /** Creates the button of `id` unless the row has it, then (re)applies its
        content, styles, colours, painter look and tooltip from the current
        foreground colour. An id outside buttonLayoutMap throws
        std::out_of_range ("map::at:  key not found"). */
    void buildButton (std::int32_t id);

    /** The name people read for a button, its tooltip; empty for ids without one. */
    virtual std::string buttonName (std::uint32_t id) const;

    /** Shows state 0 on the buttons whose click opens a menu (preferences,
        diagnostics, language, MIDI learn), once that menu has returned. */
    void clearMenuButtonStates();

    /** Dims the zoom button whose direction is exhausted and names the size
        each one goes to ("Zoom: 1.2x"). Does nothing on a row without both
        zoom buttons. */
    void updateZoomButtons (int currentPercent, int minimumWidth, int maximumWidth, int baseWidth);

    /** The zoom buttons as the last updateZoomButtons left them, with their
        tips in the interface language of now: after a change of language,
        and after a rebuild of the buttons, which resets their tips. Nothing
        before the first updateZoomButtons. */
    void refreshZoomButtons();

    /** The button of `id`; std::out_of_range ("map::at:  key not found") when
        the row does not hold it. */
    NXFTextButton& button (std::int32_t id) const;

    /** A theme change: every button of the row is built again in place. */
    void lookAndFeelChanged() override;
    void resized() override;
    /** Every button's updatePainter; true when any of them published. */
    bool updatePainter (bool force) override;

    const std::int32_t toolbarNumber;
    LayoutButtons buttons;

protected:
    /** The foreground colour of the current theme. */
    std::uint32_t foreground() const;

    /** `fontId` at `size` in `colour`, centred, with no outline. */
    static NXFTextStyle glyphStyle (std::int32_t fontId, float size, std::uint32_t colour);

    /** UTF-8 of one code point. */
    static std::string glyph (char32_t codePoint);

private:
    void buildAllButtons();
    void applyButtonLook (NXFTextButton& target, std::int32_t id);

    /** The last updateZoomButtons' arguments. */
    std::optional<std::array<int, 4>> zoomArguments;
};

/** The banner along the editor's bottom edge: row 2. */
class NXFBannerToolbar : public NXFToolbar
{
public:
    NXFBannerToolbar();
};
} // namespace juce
