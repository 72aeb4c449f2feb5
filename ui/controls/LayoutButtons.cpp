/*
 * Looks up, places and refreshes the id-keyed buttons of one row.
 */
#include "ui/controls/LayoutButtons.h"

#include "product/ButtonLayout.h"
#include "product/KeyedTable.h"

namespace juce
{
NXFTextButton& layoutButton (const LayoutButtons& buttons, std::int32_t id)
{
    const auto found = buttons.find (id);
    if (found == buttons.end())
        throwKeyNotFound();
    return *found->second;
}

void placeLayoutButtons (const LayoutButtons& buttons, Point<int> origin)
{
    for (const auto& [id, target] : buttons)
    {
        const Rect& r = buttonLayoutMap.at (id).bounds;
        // Position and size are truncated before the origin is subtracted: x 10.7 in a row at 4
        // gives 6.
        target->setBounds (int (r.x) - origin.x, int (r.y) - origin.y, int (r.width), int (r.height));
    }
}

bool updateLayoutButtonPainters (const LayoutButtons& buttons, bool force)
{
    bool published = false;
    // The call stands left of the ||, so a button that published doesn't stop the later ones from
    // updating.
    for (const auto& [id, target] : buttons)
        published = target->updatePainter (force) || published;
    return published;
}
} // namespace juce
