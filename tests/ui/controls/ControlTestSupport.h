#pragma once

#include "framework/NXFAudioParameter.h"
#include "framework/NXFAudioProcessor.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"
#include "product/ParameterConversions.h"
#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFControlPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

/** What the tests of the control kinds share: synthetic mouse events, a log
    of the host's gesture notifications, and the editor's part of a frame
    (the shown value follows the parameter, the painter draws). */
namespace ControlTestSupport
{
constexpr int left = juce::ModifierKeys::leftButtonModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int command = juce::ModifierKeys::commandModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

/** A mouse event at `at` in `target`'s coordinates, first delivered to
    `original` (the target itself unless given). */
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> at, int mods = left, bool dragged = false,
                                 int clicks = 1, juce::Component* original = nullptr, std::int64_t timeMs = 1000)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (mods), 0.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &target, original != nullptr ? original : &target, juce::Time (timeMs), at,
                             juce::Time (timeMs), clicks, dragged);
}

/** Counts the host's gesture notifications and value changes of one parameter. */
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    explicit GestureLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureLog() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float v) override { values.push_back (v); }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
    std::vector<float> values;
};

/** Counts gesture notifications and value changes of every parameter it is
    added to; the test adds and removes it as listener. */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
    int begins = 0, ends = 0, changes = 0;
};

/** The editor's tick for one control: the shown value follows the parameter,
    then the painter data is handed over. */
inline void sync (juce::NXFControl& control)
{
    if (auto* p = control.getParameter())
        control.setDisplayedValue (p->getValue());
    control.updatePainter (true);
}

/** Frames until every easing channel of the control has come to rest. */
inline void settle (juce::NXFControl& control, int frames = 40)
{
    std::vector<std::uint32_t> pixels (64 * 64);
    const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (64, 64, kBGRA_8888_SkColorType, kPremul_SkAlphaType),
                                                      pixels.data(), 64 * 4);
    sync (control);
    for (int i = 0; i < frames; ++i)
    {
        control.getPainter()->paint (surface->getCanvas());
        control.updatePainter (true);
    }
}

struct ProcessorFixture : testing::Test
{
    ProcessorFixture() { ensureJuceGui(); }

    juce::NXFAudioParameter& param (int i) { return processor.getParameter (i); }
    void setPlain (int i, float plain) { param (i).setValue (toNormalised (static_cast<std::uint32_t> (i), plain)); }
    float plainOf (int i) { return param (i).plainValue.load(); }

    juce::NXFAudioProcessor processor;
};
} // namespace ControlTestSupport
