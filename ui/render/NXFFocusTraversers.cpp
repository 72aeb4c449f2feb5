/*
 * Answers JUCE's questions about where Tab and Shift-Tab lead, for two kinds of owner. One
 * traverser walks a list it reads afresh on each call, so fields added or removed later count at
 * once; the other chooses between two fixed ends. Both hold plain pointers and own nothing.
 */
#include "ui/render/NXFFocusTraversers.h"

#include <algorithm>

namespace juce
{
namespace
{
Component* ifFocusable (Component* component)
{
    // Asked on each call, so an end that stops wanting the focus is refused from the next key
    // press; the answer is then null.
    return component != nullptr && component->getWantsKeyboardFocus() ? component : nullptr;
}
} // namespace

PresetKeyboardFocusTraverser::PresetKeyboardFocusTraverser (const std::vector<std::shared_ptr<Component>>* focusFields)
    : fields (focusFields)
{
}

Component* PresetKeyboardFocusTraverser::getDefaultComponent (Component*)
{
    return fields == nullptr || fields->empty() ? nullptr : fields->front().get();
}

Component* PresetKeyboardFocusTraverser::getNextComponent (Component* current)
{
    return step (current, true);
}

Component* PresetKeyboardFocusTraverser::getPreviousComponent (Component* current)
{
    return step (current, false);
}

std::vector<Component*> PresetKeyboardFocusTraverser::getAllComponents (Component*)
{
    // The result holds plain pointers, valid only as long as the list keeps its components.
    std::vector<Component*> all;
    if (fields != nullptr)
        for (const auto& field : *fields)
            all.push_back (field.get());
    return all;
}

Component* PresetKeyboardFocusTraverser::step (Component* current, bool forwards) const
{
    if (fields == nullptr || fields->empty())
        return current;

    const auto& list = *fields;
    // With fields A, B, C, going forwards from C or from an unknown component gives A, and going
    // backwards from A or from an unknown component gives C. The end tests come before found + 1
    // and found - 1 are dereferenced, which keeps both inside the list. A component listed twice
    // is found at its first place.
    const auto found = std::find_if (list.begin(), list.end(), [current] (const auto& field) { return field.get() == current; });
    if (forwards)
        return found == list.end() || found + 1 == list.end() ? list.front().get() : (found + 1)->get();
    return found == list.end() || found == list.begin() ? list.back().get() : (found - 1)->get();
}

NXFKeyboardFocusTraverser::NXFKeyboardFocusTraverser (Component* first, Component* second) : firstEnd (first), secondEnd (second) {}

Component* NXFKeyboardFocusTraverser::getDefaultComponent (Component*)
{
    return ifFocusable (firstEnd);
}

Component* NXFKeyboardFocusTraverser::getNextComponent (Component*)
{
    return ifFocusable (secondEnd);
}

Component* NXFKeyboardFocusTraverser::getPreviousComponent (Component*)
{
    return ifFocusable (firstEnd);
}
} // namespace juce
