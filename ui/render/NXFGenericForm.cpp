#include "ui/render/NXFGenericForm.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
// 1 - 1/phi: the free height is split 38.2 % above the stack and 61.8 % below.
constexpr float goldenSectionAbove = 0.38196602f;

/** Offsets are worked out in single precision and taken to the nearest
    integer, halves away from zero. */
float nearestWhole (float value)
{
    return std::round (value);
}
} // namespace

bool isFloatingInForm (const Component& component)
{
    return static_cast<bool> (component.getProperties().getWithDefault ("floating", false));
}

NXFGenericForm::GenericFormFocusTraverser::GenericFormFocusTraverser (std::vector<std::shared_ptr<Component>> formChildren)
    : children (std::move (formChildren))
{
}

Component* NXFGenericForm::GenericFormFocusTraverser::getDefaultComponent (Component*)
{
    return nullptr;
}

Component* NXFGenericForm::GenericFormFocusTraverser::getNextComponent (Component* current)
{
    return findFocusable (current, true);
}

Component* NXFGenericForm::GenericFormFocusTraverser::getPreviousComponent (Component* current)
{
    return findFocusable (current, false);
}

Component* NXFGenericForm::GenericFormFocusTraverser::findFocusable (Component* current, bool forwards) const
{
    const auto count = static_cast<std::ptrdiff_t> (children.size());
    if (count == 0)
        return nullptr;

    const auto found = std::find_if (children.begin(), children.end(), [current] (const auto& child) { return child.get() == current; });
    // Starting "before the first" (or "after the last") makes a component
    // outside the list begin the search at the first (or the last) child.
    std::ptrdiff_t index = found == children.end() ? (forwards ? -1 : count) : found - children.begin();

    // One full round at most: every child is looked at once, `current` last.
    for (std::ptrdiff_t step = 0; step < count; ++step)
    {
        index = forwards ? (index + 1) % count : (index - 1 + count) % count;
        auto* candidate = children[static_cast<std::size_t> (index)].get();
        if (candidate != nullptr && candidate->getWantsKeyboardFocus())
            return candidate;
    }
    return nullptr;
}

NXFGenericForm::NXFGenericForm() = default;

NXFGenericForm::~NXFGenericForm()
{
    // The children may die with `children`: detach them while the form is whole.
    removeAllChildren();
}

void NXFGenericForm::setChildren (const std::vector<std::shared_ptr<Component>>& newChildren)
{
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);

    // Only the widgets this form registered leave `components`, so a second
    // call never leaves removed children receiving painter updates.
    components.erase (std::remove_if (components.begin(), components.end(),
                                      [this] (const std::shared_ptr<NXFComponent>& component)
                                      {
                                          return std::any_of (children.begin(), children.end(),
                                                              [&component] (const auto& child) { return child.get() == component.get(); });
                                      }),
                      components.end());

    children.clear();
    children.insert (children.end(), newChildren.begin(), newChildren.end());

    for (const auto& child : children)
    {
        if (child == nullptr)
            continue;
        if (auto widget = std::dynamic_pointer_cast<NXFComponent> (child))
            components.push_back (widget);
        child->setVisible (true);
        addChildComponent (child.get(), -1);
    }

    invalidateAll();
}

std::unique_ptr<ComponentTraverser> NXFGenericForm::createKeyboardFocusTraverser()
{
    return std::make_unique<GenericFormFocusTraverser> (children);
}

void NXFGenericForm::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    int widest = 0;
    for (const auto& child : children)
        if (child != nullptr && ! isFloatingInForm (*child))
            widest = std::max (widest, child->getRight());

    int stackHeight = 0;
    for (const auto& child : children)
    {
        if (child == nullptr)
            continue;
        const float x = nearestWhole (static_cast<float> (widest - child->getRight()) * 0.5f);
        child->setTransform (AffineTransform::translation (x, static_cast<float> (stackHeight)));
        if (! isFloatingInForm (*child))
            stackHeight += child->getBottom();
    }

    const float dx = nearestWhole (static_cast<float> (getWidth() - widest) * 0.5f);
    const float dy = centreVertically ? nearestWhole (static_cast<float> (getHeight() - stackHeight) * goldenSectionAbove) : 0.0f;
    for (const auto& child : children)
        if (child != nullptr)
            child->setTransform (child->getTransform().translated (dx, dy));
}
} // namespace juce
