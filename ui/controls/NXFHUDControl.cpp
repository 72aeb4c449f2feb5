/*
 * Shows a panel of toggle cells, each bound to one parameter, and translates between cell states
 * and parameter values. Cell i belongs to layout.items[i] throughout, and the button's value
 * carries that same i back on a click. buttonClicked turns a chosen state into a normalised value
 * and emits it on valueSignal; updateCell goes the other way and records the values that
 * buttonClicked may restore later. setLanguage loads the artwork for each state and refreshes the
 * tooltips.
 */
#include "ui/controls/NXFHUDControl.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "product/NXFLanguage.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "ui/controls/ControlSteps.h"
#include "ui/controls/Latin1Text.h"
#include "ui/render/NXDrawingData.h"
#include "ui/render/NXDrawingJSON.h"
#include "ui/render/NXDrawingTranslations.h"
#include "ui/render/NXFInterfaceText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace juce
{
NXFHUDControl::Painter::Painter (NXFHUDControl& owner) : PainterBase (owner, 0) {}

void NXFHUDControl::Painter::paint (SkCanvas* canvas)
{
    const SkRRect panel = SkRRect::MakeRectXY (SkRect::MakeWH (float (scaffold->bounds[2]), float (scaffold->bounds[3])), 2.0f, 2.0f);
    canvas->save();
    // The edge stroke is centred on the panel's outline and blurred, so half of it falls outside.
    // The clip removes that half and leaves a soft shadow on the inner side only.
    canvas->clipRRect (panel, true);

    SkPaint fill;
    fill.setAntiAlias (true);
    fill.setColor (0x0D000000u);
    canvas->drawRRect (panel, fill);

    SkPaint edge;
    edge.setAntiAlias (true);
    edge.setStroke (true);
    edge.setStrokeWidth (1.0f);
    edge.setColor (0x2B000000u);
    edge.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (1.0f), true));
    canvas->drawRRect (panel, edge);
    canvas->restore();
}

NXFHUDControl::NXFHUDControl (const HudLayout& hudLayout)
    : layout (hudLayout), rememberedValues (hudLayout.items.size(), 0.0f), drawing (NXDrawingJSON::getShared())
{
    for (std::size_t i = 0; i < layout.items.size(); ++i)
    {
        const HudItem& item = layout.items[i];
        // The second argument is the number of states, one per choice of the item.
        auto made = std::make_unique<NXFTextButton> (std::uint32_t (i), std::uint32_t (item.choices.size()));
        NXFTextButton& cell = *made;
        cell.toggles = true;
        cell.painter->data.staging.shape = NXFTextButton::roundedRect;
        cell.painter->data.staging.outline = true;
        cell.painter->data.push();
        cell.needsUpdate = true;
        cell.setColour (NXFTextButton::onFillColourId, 0x00000000u);
        cell.setColour (NXFTextButton::onOutlineColourId, 0x00000000u);
        // Item bounds share the layout's coordinate space, so the layout's origin is subtracted to
        // make them relative to this component. The casts drop fractions.
        cell.setBounds (int (item.bounds.x - layout.bounds.x), int (item.bounds.y - layout.bounds.y), int (item.bounds.width),
                        int (item.bounds.height));
        cell.setVisible (true);
        addChildComponent (cell);
        buttons.push_back (std::move (made));
    }

    for (const auto& cell : buttons)
        cell->clickedSignal.connect (&NXFHUDControl::buttonClicked, this);

    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFHUDControl::~NXFHUDControl()
{
    // The cells go in reverse order, before the layout they were made from.
    while (! buttons.empty())
        buttons.pop_back();
}

// Returns the first item bound to the parameter and writes `cell` only on a match. The sign test
// must come before the cast, because -1 would turn into 4294967295 and could match an index of
// that value.
const HudItem* NXFHUDControl::cellOf (std::uint32_t parameterIndex, std::size_t& cell) const
{
    for (std::size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].parameterIndex >= 0 && std::uint32_t (layout.items[i].parameterIndex) == parameterIndex)
        {
            cell = i;
            return &layout.items[i];
        }
    return nullptr;
}

String NXFHUDControl::tooltipFor (std::size_t cell, std::size_t state) const
{
    const HudItem& item = layout.items.at (cell);
    const auto translated = [this] (const char* english)
    {
        const std::string text = latin1ToString (english).toStdString();
        return String (drawing != nullptr ? NXFInterfaceText::translate (*drawing, language, text) : text);
    };
    const String name = translated (kParameterDescriptors.at (std::size_t (item.parameterIndex)).name);
    const String label = translated (item.choices.at (state).label.c_str());
    if (label.isEmpty())
        return name;
    // The separator is a dash given as UTF-8 bytes; CharPointer_UTF8 is needed because a plain
    // char literal is taken as ASCII by String. A name "Filter" with the label "On" gives the two
    // joined by the dash, and an empty label leaves the name alone.
    return name + String (CharPointer_UTF8 (" \xe2\x80\x94 ")) + label;
}

void NXFHUDControl::buttonClicked (unsigned int state, unsigned int buttonId)
{
    std::size_t cell = 0;
    while (cell < buttons.size() && buttons[cell]->value != buttonId)
        ++cell;
    if (cell == buttons.size() || state >= layout.items[cell].choices.size())
        return;

    const HudItem& item = layout.items[cell];
    float value = item.choices[state].value;
    if (item.remember && item.choices.size() >= 2)
    {
        // Choosing the "on" state restores the last value that was not the
        // "off" value. The remembered value starts at 0, which may be the
        // "off" value itself: then the state's own value goes out, or the
        // click could never leave "off".
        const float off = item.choices[1].value;
        const float remembered = rememberedValues[cell];
        // Take "on" = 5 and "off" = 0. If updateCell last stored 8, switching on sends 8; if the
        // stored value is still 0, it sends 5. Switching off sends 0 and leaves the stored value
        // untouched.
        if (value != off && remembered != item.choices[0].value && remembered != off)
            value = remembered;
    }

    buttons[cell]->updateTooltip (tooltipFor (cell, state));
    const auto parameterIndex = std::uint32_t (item.parameterIndex);
    valueSignal (parameterIndex, toNormalised (parameterIndex, value));
}

void NXFHUDControl::updateCell (std::uint32_t parameterIndex, float normalisedValue)
{
    std::size_t cell = 0;
    const HudItem* item = cellOf (parameterIndex, cell);
    if (item == nullptr)
        return;

    const float plain = ControlSteps::quantiseToStep (parameterIndex, ControlSteps::fine, fromNormalised (parameterIndex, normalisedValue));
    // NaN has to stop here: it would pass both range comparisons below, and converting it to an
    // index is undefined. An infinity would otherwise be remembered as the last "on" value.
    if (! std::isfinite (plain))
        return;

    std::size_t state = 0;
    if (item->remember && item->choices.size() >= 2)
    {
        // Only an exact match with the second choice means "off". Any other value shows state 0
        // and is remembered for the next switch-on.
        if (plain == item->choices[1].value)
            state = 1;
        else
            rememberedValues[cell] = plain;
    }
    else
    {
        // A value with no state of its own (outside the list) leaves the cell as it is.
        const float truncated = std::trunc (plain);
        // Here the value itself is the state index and is not compared with the choices' values,
        // so a click returns to the same state only if each choice's value truncates to its
        // position. With three choices, 2 selects the last state and 3 is ignored.
        if (truncated < 0.0f || truncated >= float (item->choices.size()))
            return;
        state = std::size_t (truncated);
    }

    buttons[cell]->setButtonDataIndex (std::uint32_t (state), false);
    buttons[cell]->updateTooltip (tooltipFor (cell, state));
}

void NXFHUDControl::setLanguage (std::int32_t newLanguage)
{
    // The member is set first because tooltipFor reads it when the tooltips are rebuilt below.
    language = newLanguage;
    std::string code = "en";
    if (language != NXFLanguage::English)
    {
        mergeTranslations (*drawing);
        code = NXFLanguage::languageCode (static_cast<NXFLanguage::Language> (language));
    }

    // One snapshot, taken after the merge, serves all cells, so they are drawn from the same
    // document.
    const auto document = drawing->snapshot();
    for (std::size_t c = 0; c < layout.items.size(); ++c)
        for (std::size_t s = 0; s < layout.items[c].choices.size(); ++s)
        {
            // Artwork is looked up by cell and state position, not by parameter, so reordering the
            // layout's items also means reordering the drawing data.
            const auto& elements = NXDrawingJSON::find (*document, { "hud-controls", std::to_string (c), std::to_string (s), code });
            auto data = std::make_shared<NXFTextButton::ButtonData>();
            data->drawing = std::make_unique<NXDrawingLayer> (NXDrawingData::parseLayer (elements, "default", {}));
            if (s < buttons[c]->numStates)
                buttons[c]->storeButtonData (std::uint32_t (s), std::move (data), false);
        }
    for (std::size_t c = 0; c < layout.items.size() && c < buttons.size(); ++c)
        if (buttons[c]->currentIndex < layout.items[c].choices.size())
            buttons[c]->updateTooltip (tooltipFor (c, buttons[c]->currentIndex));
}

bool NXFHUDControl::updatePainter (bool force)
{
    bool published = false;
    for (const auto& cell : buttons)
        published = cell->updatePainter (force) || published;
    return published;
}
} // namespace juce
