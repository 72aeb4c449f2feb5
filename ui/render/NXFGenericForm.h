#pragma once

#include "ui/render/NXFMetaComponent.h"

#include <memory>
#include <vector>

namespace juce
{
/** The container behind every dialog-like panel: it stacks its children
    vertically in list order, centres the stack horizontally and places it at
    the golden section of its height (or at the top). Children are moved only
    by transforms, so the bounds their builder gave them stay their size and
    margins: a child's x and width decide its horizontal centring, its y is
    the gap above it. A child whose component property "floating" is true is
    placed at the current stack position but takes no room in the stack.

    Tab moves the focus through the children in list order, wrapping around
    and skipping children that cannot take the focus.

    Threading: message thread. */
class NXFGenericForm : public NXFMetaComponent
{
public:
    /** Tab order over a copy of the form's children (it shares their
        ownership while it exists). A child counts when getWantsKeyboardFocus
        is true for it; when none does, the moves give no component after one
        round instead of searching for ever. */
    class GenericFormFocusTraverser : public KeyboardFocusTraverser
    {
    public:
        explicit GenericFormFocusTraverser (std::vector<std::shared_ptr<Component>> children);

        /** Always none: the form does not choose a first component. */
        Component* getDefaultComponent (Component* parentComponent) override;

        /** The first focusable child after `current` in list order, wrapping
            around; the search starts at the first child when `current` is not
            a child. None when no child is focusable. */
        Component* getNextComponent (Component* current) override;

        /** The mirror image of getNextComponent. */
        Component* getPreviousComponent (Component* current) override;

    private:
        Component* findFocusable (Component* current, bool forwards) const;

        std::vector<std::shared_ptr<Component>> children;
    };

    NXFGenericForm();
    ~NXFGenericForm() override;

    /** Replaces the form's content: removes every JUCE child, keeps the new
        list, registers the widgets among them for painter updates, shows and
        adds every child, and marks the subtree for repainting. The children
        are laid out at the next resize, not here. */
    void setChildren (const std::vector<std::shared_ptr<Component>>& newChildren);

    std::unique_ptr<ComponentTraverser> createKeyboardFocusTraverser() override;

    /** The stacking layout; nothing happens while the form has no area. */
    void resized() override;

    std::vector<std::shared_ptr<Component>> children;
    bool centreVertically = true; // false: the stack starts at the top
};

/** True when `component` carries the component property "floating" set true. */
bool isFloatingInForm (const Component& component);
} // namespace juce
