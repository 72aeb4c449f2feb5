#pragma once

#include "framework/NXFSignals.h"
#include "product/ButtonLayout.h"
#include "ui/controls/LayoutButtons.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFTextButton.h"

#include <cstdint>
#include <map>
#include <memory>

namespace juce
{
/** The narrow column between the main panel and the advanced pane with the
    larger task buttons: the advanced-pane switch, the editor menu and the
    current settings as a web address (and a prerelease badge where the
    layout map has one). Each button comes from buttonLayoutMap (row 0) with
    its glyph, font size and tooltip; the column itself takes no clicks, so a
    click between the buttons reaches whatever lies below it.

    The editor connects to each button's click signal; the column only
    builds and places them.

    Threading: message thread; the buttons' painters run on the render
    thread. */
class NXFTaskButtons : public NXFComponent, public NXFSignals::Trackable
{
public:
    NXFTaskButtons();
    ~NXFTaskButtons() override;

    /** Creates and configures the button of `id` (ids 4 to 19 and above 20
        build nothing); a second button for an id the column holds is
        dropped. An id outside buttonLayoutMap throws std::out_of_range
        ("map::at:  key not found"). */
    void buildTaskButton (std::int32_t id);

    /** The tooltip of a task button; empty for any other id. */
    static String buttonName (std::uint32_t id);

    /** The button of `id`; std::out_of_range ("map::at:  key not found")
        when the column does not hold it. */
    NXFTextButton& button (std::int32_t id) const;

    void resized() override;
    /** Every button's updatePainter; true when any of them published. */
    bool updatePainter (bool force) override;

    LayoutButtons buttons;

    /** Declared for the column as a whole; the editor connects to the
        buttons instead, so nothing emits it. */
    NXFSignals::Signal<void (NXTaskButtonId, int)> taskSignal;
};
} // namespace juce
