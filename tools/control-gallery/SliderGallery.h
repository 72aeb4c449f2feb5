#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace juce
{
class NXFAudioProcessor;
}

/** The continuous controls of the product on the 789 by 432 layout canvas,
    drawn by their own painters: every slider, both range controls and the
    four number boxes, at fixed values. Stereo Width shows the keyboard focus
    (its tilted thumb framed by the ring), Mono Below Freq a typed entry with
    its caret, and the side tilt range ends that have crossed.

    Threading: message thread (it creates components); JUCE's GUI must be up. */
namespace SliderGallery
{
/** What the gallery sets each parameter to (plain values), by index. */
struct Setting
{
    std::uint32_t index;
    float plain;
};
const std::vector<Setting>& settings();

/** The focused slider, the slider with a typed entry and its text. */
constexpr std::uint32_t focusedSlider = 9;
constexpr std::uint32_t typingSlider = 12;
constexpr const char* typedText = "2.5k";

/** The canvas of one theme (0 light, 1 dark); `changes` replace settings
    of the same index (tests move one control and compare). */
juce::Image render (juce::NXFAudioProcessor& processor, std::int32_t theme, const std::vector<Setting>& changes = {});
} // namespace SliderGallery
