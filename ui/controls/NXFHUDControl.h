#pragma once

#include "framework/NXFSignals.h"
#include "product/HudLayout.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFTextButton.h"

#include <cstdint>
#include <memory>
#include <vector>

class NXDrawingJSON;

namespace juce
{
/** A small heads-up panel of cells, one text button per parameter, each
    showing which of a few named values its parameter has (as art of the
    drawing description in the interface language) and choosing the next one
    on a click. It does not touch parameters: the editor tells it values
    (updateCell) and turns its value signal into a parameter change.

    A cell with the remember flag has an "off" state 1 and an "on" state 0
    that stands for any other value: choosing state 0 restores the last value
    that was not state 1's.

    Values are normalised at the boundary (updateCell, valueSignal); plain
    inside the layout's states.

    Threading: message thread; the background painter and the buttons'
    painters run on the render thread. */
class NXFHUDControl : public NXFComponent, public NXFSignals::Trackable
{
public:
    /** Paints the panel's faint rounded background with its blurred edge. */
    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFHUDControl& owner);
        void paint (SkCanvas* canvas) override;
    };

    /** The cells are placed at their layout bounds (canvas coordinates)
        relative to the layout's own. */
    explicit NXFHUDControl (const HudLayout& layout);
    ~NXFHUDControl() override;

    /** Shows the state of parameter `parameterIndex` at `normalisedValue`
        without emitting anything. A parameter without a cell, a value that is
        not a number and a value without a state are ignored. */
    void updateCell (std::uint32_t parameterIndex, float normalisedValue);

    /** Loads every cell's art for language `language` (0 English). A language
        without art for the cells shows none: there is no English fallback. */
    void setLanguage (std::int32_t language);

    /** A button's click: `state` is the state it now shows, `buttonId` the cell index. */
    void buttonClicked (unsigned int state, unsigned int buttonId);

    /** Every cell's updatePainter; true when any of them published. */
    bool updatePainter (bool force) override;

    /** The tooltip of cell `cell` showing state `state`: "<display name> — <label>",
        in the language of the last setLanguage. */
    String tooltipFor (std::size_t cell, std::size_t state) const;

    NXFSignals::Signal<void (unsigned int, float)> valueSignal; // parameter index, normalised value
    const HudLayout layout;
    std::vector<std::unique_ptr<NXFTextButton>> buttons;        // one per cell, id = cell index
    std::vector<float> rememberedValues;                        // plain, one per cell
    std::shared_ptr<NXDrawingJSON> drawing;
    std::shared_ptr<Painter> painter;

private:
    std::int32_t language = 0; // of the tooltips; the last setLanguage
    /** The cell showing parameter `parameterIndex`, or none. */
    const HudItem* cellOf (std::uint32_t parameterIndex, std::size_t& cell) const;
};
} // namespace juce
