#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>

/** The input conventions every control kind follows, decided here once.

    On this platform Command is the Ctrl key (JUCE's commandModifier), and a
    popup-menu click is a right-button click only: Ctrl is taken by Command.
    The times that input rules compare (double-click reset, tap tempo, the
    focus-click guard) come from one clock, which tests replace.

    Threading: message thread. */
namespace ControlInput
{
/** The keyboard modifiers of an event, without the mouse-button bits, as
    JUCE's raw flags. */
int keyboardModifiers (const juce::ModifierKeys& mods) noexcept;

/** True for the click that opens the context menu. */
bool isPopupClick (const juce::ModifierKeys& mods) noexcept;

/** True when Command is the only keyboard modifier held. */
bool isCommandAlone (const juce::ModifierKeys& mods) noexcept;

/** The speed mode of a drag, wheel or key step: 0 fine with Command alone;
    Shift alone 2 (1 with the Coarse granularity preference); anything else 1
    (2 with the Coarse preference). */
int speedMode (const juce::ModifierKeys& mods, int coarse) noexcept;

/** True for the four arrow keys (JUCE's key codes). */
bool isArrowKey (int keyCode) noexcept;

/** Gives the keyboard focus from `from` to the nearest editor above it when
    that editor wants it and is enabled; otherwise the focused component gives
    its focus away. */
void leaveFocusToEditor (juce::Component& from);

/** Milliseconds since the epoch from the controls' clock: the wall clock,
    unless a test installed its own. */
std::int64_t nowMs();

/** Tests: replaces the clock; an empty function restores the wall clock. */
void setClockForTesting (std::function<std::int64_t()> clock);
} // namespace ControlInput
