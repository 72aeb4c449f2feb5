/*
 * Fills a column with glyph buttons for the layout map's toolbar 0 entries and keeps them in a map
 * by id. The constructor walks the layout map and hands each matching id to buildTaskButton, which
 * picks glyph, font and look, then adopts the button as a child. Placement and repaint checks are
 * passed on to the shared layout-button helpers, so the class holds no geometry of its own.
 */
#include "ui/controls/NXFTaskButtons.h"


namespace juce
{
NXFTaskButtons::NXFTaskButtons()
{
    for (const auto& [id, entry] : buttonLayoutMap)
        if (entry.toolbar == 0)
            buildTaskButton (id);
    setInterceptsMouseClicks (false, true);
}

NXFTaskButtons::~NXFTaskButtons() = default;

String NXFTaskButtons::buttonName (std::uint32_t id)
{
    switch (id)
    {
        case advancedControlsButton: return "Advanced Controls";
        case pluginOptionsButton: return "Show Plugin Options";
        case currentSettingsButton: return "Get Current Settings";
        case prereleaseButton: return "Prerelease Version";
        default: return {};
    }
}

void NXFTaskButtons::buildTaskButton (std::int32_t id)
{
    // Looked up before the id filter, so an id missing from the map throws even if it would build
    // nothing.
    const float glyphSize = float (buttonLayoutMap.at (id).glyphSize);
    if (id > prereleaseButton || (id >= undoButton && id <= midiLearnButton))
        return;

    struct Content
    {
        std::uint32_t numStates;
        const char* text; // UTF-8
        std::int32_t fontId;
    };
    Content content;
    switch (id)
    {
        case advancedControlsButton: content = { 2, "\xEE\x84\x98", 3 }; break; // U+E118
        case pluginOptionsButton: content = { 1, "D", 6 }; break;
        case currentSettingsButton: content = { 1, "A", 6 }; break;
        case prereleaseButton: content = { 1, "G", 6 }; break;
        default: return; // 1: no task button
    }

    auto made = std::make_unique<NXFTextButton> (std::uint32_t (id), content.numStates);
    NXFTextButton& target = *made;
    // The glyphs are white in both themes: the column is dark in both.
    target.setAllButtonData (content.text, NXFTextStyle (content.fontId, 0xFFFFFFFFu, 1, 0xFF111111u, 0, glyphSize), false);

    target.setWantsKeyboardFocus (false);
    if (id != advancedControlsButton)
    {
        target.toggles = false;
        target.handCursor = true;
        target.painter->data.staging.shape = NXFTextButton::roundedRect;
        if (id == prereleaseButton)
            target.setColour (NXFTextButton::offFillColourId, 0x1A000000u);
    }

    target.updateTooltip (buttonName (std::uint32_t (id)));
    // Shape and shadow are staged first and pushed once, so a further staged change belongs above
    // the push.
    target.painter->data.staging.shadow = false;
    target.painter->data.push();
    target.needsUpdate = true;
    target.setVisible (true);

    // The map keeps the first button of an id; a second one goes with `made`.
    if (buttons.count (id) != 0)
        return;
    // The reference stays valid after the move below: moving the unique_ptr hands over ownership,
    // while the button itself keeps its address.
    addChildComponent (target);
    buttons.emplace (id, std::move (made));
}

NXFTextButton& NXFTaskButtons::button (std::int32_t id) const
{
    return layoutButton (buttons, id);
}

void NXFTaskButtons::resized()
{
    placeLayoutButtons (buttons, getPosition()); // the map is in canvas coordinates
}

bool NXFTaskButtons::updatePainter (bool force)
{
    return updateLayoutButtonPainters (buttons, force);
}
} // namespace juce
