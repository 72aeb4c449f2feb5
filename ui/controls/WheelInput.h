#pragma once

#include <array>
#include <cstdint>
#include <functional>

/** The scroll wheel of a control. Trackpads send many small smooth deltas,
    classic wheels send notches; both become a pixel-like drag distance that
    moves the value through the control's drag law, and one step (increment or
    decrement) where that distance does not reach the next grid value.
    Choice-list controls never drag: they step, at most once per interval.

    The smooth path collects deltas in an accumulator until they pass a
    threshold; the accumulator is cleared after a silence, after every value
    change or step, against a range end (so scrolling on past an end builds
    nothing up) and after every notched event.

    Times are event times in ms. Message thread. */
namespace WheelInput
{
/** What the wheel remembers between events of one control. */
struct State
{
    std::array<float, 2> accumulator {}; // x, y
    std::int64_t lastWheelTime = 0;
    std::int64_t lastWheelStepTime = 0;
};

/** One wheel event as the control sees it. */
struct Event
{
    std::int64_t timeMs = 0;
    float deltaX = 0.0f, deltaY = 0.0f;
    bool isReversed = false, isSmooth = false, isInertial = false;
    int speedMode = 1;          // 0 fine (Command alone) moves a quarter as far
};

/** The control's side: its options and the operations the wheel calls. */
struct Target
{
    bool stepsOnly = false;     // a choice list: steps, never drags
    bool invertWheel = false;   // vertical scrolling moves the other way
    bool mouseIsDown = false;   // the wheel is ignored during a mouse press
    std::function<float()> value;                                       // normalised
    std::function<float (int mode, float start, float dx, float dy)> valueForDrag; // sets the value
    std::function<void()> increment, decrement;
    std::function<void()> beginGesture, endGesture;
};

/** Silence after which the accumulator starts again, and the shortest time
    between two steps of a choice list. */
constexpr std::int64_t idleMs = 150;
constexpr std::int64_t stepIntervalMs = 150;
constexpr float smoothScale = 512.0f * 0.25f;
constexpr float notchScale = 25.6f;
constexpr float smoothThreshold = 0.5f;
constexpr float stepsOnlySmoothThreshold = 3.0f;

/** Handles one event (the caller has checked that the wheel is enabled and
    MIDI learn is off). Every path that reaches the parameter does so inside
    one gesture, begun and ended here. */
void handle (State& state, const Event& event, const Target& target);
} // namespace WheelInput
