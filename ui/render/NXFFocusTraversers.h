#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace juce
{
/** The preset dialogs' Tab order: their live list of focus targets, in list
    order with wrap-around and no focusability test. The list belongs to the
    dialog, which keeps it alive longer than any traverser it makes; the
    dialog class takes this as its nested PresetKeyboardFocusTraverser.

    Threading: message thread. */
class PresetKeyboardFocusTraverser : public KeyboardFocusTraverser
{
public:
    explicit PresetKeyboardFocusTraverser (const std::vector<std::shared_ptr<Component>>* fields);

    /** The first field; none when the list is empty. */
    Component* getDefaultComponent (Component* parentComponent) override;

    /** The field after `current`, the first one when `current` is the last
        field or no field; `current` itself when the list is empty, so the
        focus stays where it is. */
    Component* getNextComponent (Component* current) override;

    /** The mirror image of getNextComponent. */
    Component* getPreviousComponent (Component* current) override;

    /** Every field in list order. */
    std::vector<Component*> getAllComponents (Component* parentComponent) override;

private:
    Component* step (Component* current, bool forwards) const;

    const std::vector<std::shared_ptr<Component>>* fields; // not owning
};

/** The two-ended range control's Tab order while the control itself has the
    focus: Tab goes to its second end, Shift-Tab to its first, each only when
    that end can take the focus. Whatever component is passed in is ignored.
    The range control takes this as its nested NXFKeyboardFocusTraverser.

    Threading: message thread. */
class NXFKeyboardFocusTraverser : public KeyboardFocusTraverser
{
public:
    /** Neither end is owned: the range control outlives its traversers. */
    NXFKeyboardFocusTraverser (Component* firstEnd, Component* secondEnd);

    Component* getDefaultComponent (Component* parentComponent) override;  // the first end
    Component* getNextComponent (Component* current) override;             // the second end
    Component* getPreviousComponent (Component* current) override;         // the first end

private:
    Component* firstEnd;
    Component* secondEnd;
};
} // namespace juce
