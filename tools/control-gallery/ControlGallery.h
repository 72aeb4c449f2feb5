#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
class NXFAudioProcessor;
class NXFControl;
} // namespace juce

/** The parameter controls over a processor's parameters, drawn by their own
    painters at their places on the 789 by 432 layout canvas, in one state.
    Each control kind adds its face here (toggles and choice controls so far);
    the other kinds show the blank face: artwork, hover marks, lock hatch and
    dimming. The processor's values are left as they were found.

    Threading: message thread (it creates components); JUCE's GUI must be up. */
namespace ControlGallery
{
struct State
{
    std::int32_t theme = 0; // 0 light, 1 dark
    bool hover = false;     // the mouse over every control, hover marks on
    bool locked = false;
    bool dimmed = false;
    bool stepped = false;   // toggles on the state other than their default, choices one value past theirs
    bool overArrow = false; // the mouse over the right arrow of every list selector
};

/** The background the gallery paints under the controls of a theme (ARGB). */
std::uint32_t backgroundColour (std::int32_t theme);

/** The state names of the gallery's sheets and panels, in their order. */
constexpr const char* stateNames[] = { "plain", "hovered", "locked", "dimmed" };

/** The state of `theme` that stateNames[i] names. */
State stateNamed (std::size_t i, std::int32_t theme);

/** The control of parameter `index` with its face, at the origin with its
    size on the canvas, in `state`; its painter still has to settle. */
std::unique_ptr<juce::NXFControl> makeControl (juce::NXFAudioProcessor& processor, std::uint32_t index, const State& state);

/** The canvas with the controls of `indexes` in `state`. */
juce::Image render (juce::NXFAudioProcessor& processor, const std::vector<std::uint32_t>& indexes, const State& state);

/** A sheet of the four states (plain, hovered, locked, dimmed) of one theme,
    two by two, with captions. */
juce::Image renderSheet (juce::NXFAudioProcessor& processor, const std::vector<std::uint32_t>& indexes, std::int32_t theme);

/** A sheet of the switches and choices of one theme: at their defaults,
    stepped, and with the mouse over the list selectors' right arrows. */
juce::Image renderKindsSheet (juce::NXFAudioProcessor& processor, std::int32_t theme);

/** Writes `image` as a PNG; false when the file cannot be written. */
bool writePng (const juce::Image& image, const std::string& path);
} // namespace ControlGallery
