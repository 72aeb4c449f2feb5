#pragma once

#include "framework/NXFPresetController.h"
#include "framework/NXFSignals.h"
#include "ui/presets/NXFHeaderElement.h"
#include "ui/render/NXFMetaComponent.h"

#include <memory>
#include <vector>

namespace juce
{
/** The preset list: one header per section of the preset store, each
    holding one row per preset of its section. It is a snapshot, built in
    one pass from the store and never edited in place: whoever shows it
    builds a new one after every reload. Between reloads it follows the
    store's signals (current and default preset, modified flag, which
    sections are open).

    The list takes no clicks itself; the arrow keys walk the store's presets
    in their global order, across sections.

    Threading: message thread. */
class NXFPresetComponent : public NXFMetaComponent, public NXFSignals::Trackable
{
public:
    explicit NXFPresetComponent (std::shared_ptr<NXFPresetController> store);
    ~NXFPresetComponent() override;

    /** Up and Left load the preset before the current one, Down and Right
        the one after; modifiers are not looked at. False for other keys, and
        when there is no current preset or no preset in that direction. */
    bool keyPressed (const KeyPress& key) override;

    /** Stacks the headers from the top, each directly below the previous one. */
    void resized() override;

    /** Sizes every header for the list's width (a closed section 21 high, an
        open one 22 plus its rows) and the list to their sum, then stacks them. */
    void relayout();

    void relayoutAndRepaint (unsigned int);

    std::shared_ptr<NXFPresetController> store;
    std::vector<std::shared_ptr<NXFHeaderElement>> headers;

private:
    void stackHeaders();
};
} // namespace juce
