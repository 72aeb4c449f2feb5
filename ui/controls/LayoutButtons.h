#pragma once

#include "ui/render/NXFTextButton.h"

#include <cstdint>
#include <map>
#include <memory>

namespace juce
{
/** The buttons of a toolbar or of the task column, by id. */
using LayoutButtons = std::map<std::int32_t, std::unique_ptr<NXFTextButton>>;

/** The button of `id`; std::out_of_range ("map::at:  key not found") when
    there is none. */
NXFTextButton& layoutButton (const LayoutButtons& buttons, std::int32_t id);

/** Gives every button its buttonLayoutMap rectangle (canvas coordinates,
    truncated) translated into a row whose top-left corner is at `origin`. */
void placeLayoutButtons (const LayoutButtons& buttons, Point<int> origin);

/** Every button's updatePainter (all of them); true when any published. */
bool updateLayoutButtonPainters (const LayoutButtons& buttons, bool force);
} // namespace juce
