/*
 * Answers the input questions of the controls from JUCE modifier flags, key codes and focus state,
 * and supplies their time. The modifier tests go through keyboardModifiers, apart from the popup
 * test, which needs the mouse buttons. The only state is the replaceable clock that nowMs consults
 * on each call.
 */
#include "ui/controls/ControlInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace ControlInput
{
namespace
{
std::function<std::int64_t()>& testClock()
{
    static std::function<std::int64_t()> clock;
    return clock;
}
} // namespace

void leaveFocusToEditor (juce::Component& from)
{
    auto* editor = from.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (editor != nullptr && editor->getWantsKeyboardFocus() && editor->isEnabled())
        editor->grabKeyboardFocus();
    else if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

int keyboardModifiers (const juce::ModifierKeys& mods) noexcept
{
    // Dropping the button bits lets the callers compare with ==; during a drag a held button would
    // make every such comparison fail.
    return mods.withoutMouseButtons().getRawFlags();
}

bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown();
}

bool isArrowKey (int code) noexcept
{
    return code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey
           || code == juce::KeyPress::rightKey;
}

bool isCommandAlone (const juce::ModifierKeys& mods) noexcept
{
    return keyboardModifiers (mods) == juce::ModifierKeys::commandModifier;
}

int speedMode (const juce::ModifierKeys& mods, int coarse) noexcept
{
    const int keys = keyboardModifiers (mods);
    if (keys == juce::ModifierKeys::commandModifier)
        return 0;
    // With coarse at 1, Shift alone gives 1 and no key gives 2. Ctrl with Shift equals neither
    // modifier, so it takes the last line.
    if (keys == juce::ModifierKeys::shiftModifier)
        return coarse == 1 ? 1 : 2;
    return coarse == 1 ? 2 : 1;
}

std::int64_t nowMs()
{
    if (auto& clock = testClock())
        return clock();
    return juce::Time::currentTimeMillis();
}

void setClockForTesting (std::function<std::int64_t()> clock)
{
    testClock() = std::move (clock);
}
} // namespace ControlInput
