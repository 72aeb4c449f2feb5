#pragma once

// What the toolbar, task button and HUD tests share: JUCE's GUI side, a
// plain press on a button as JUCE delivers it, and a look into what a button
// state shows.

#include "tests/ui/render/PipelineTestSupport.h"
#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFTextButton.h"
#include "ui/render/NXFTextLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace button_test
{
/** A left-button press at `where` in `target`'s own coordinates. */
inline juce::MouseEvent leftPress (juce::Component& target, juce::Point<float> where = { 3.0f, 3.0f })
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                             &target, juce::Time(), where, juce::Time(), 1, false);
}

/** The single text run of a state's content; fails the test when there is none. */
inline const juce::NXFTextRun& runOf (const juce::NXFTextButton& button, std::size_t state)
{
    static const juce::NXFTextRun none;
    const auto& data = button.states.at (state);
    if (data == nullptr || data->text == nullptr || data->text->runs.size() != 1)
    {
        ADD_FAILURE() << "state " << state << " of button " << button.value << " shows no single text run";
        return none;
    }
    return data->text->runs.front();
}

/** Whether `component` itself takes clicks. */
inline bool takesClicks (const juce::Component& component)
{
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return self;
}

/** UTF-8 of one code point. */
inline std::string utf8 (char32_t codePoint)
{
    return juce::String::charToString (static_cast<juce::juce_wchar> (codePoint)).toStdString();
}

/** Records a button's clicks as (state, value). */
struct ClickLog : NXFSignals::Trackable
{
    void clicked (unsigned int state, unsigned int value) { clicks.emplace_back (state, value); }
    std::vector<std::pair<unsigned int, unsigned int>> clicks;
};

/** The shared look-and-feel in the light theme for one test, back to light after it. */
struct Themes
{
    Themes() { (ensureJuceGui(), lookAndFeel = juce::NXFLookAndFeelWrapper::getShared())->lookAndFeel.setTheme (0); }
    ~Themes() { lookAndFeel->lookAndFeel.setTheme (0); }

    void set (int theme) { lookAndFeel->lookAndFeel.setTheme (theme); }

    std::shared_ptr<juce::NXFLookAndFeelWrapper> lookAndFeel;
};

constexpr std::uint32_t lightForeground = 0xD9000000u;
constexpr std::uint32_t darkForeground = 0xD9FFFFFFu;
} // namespace button_test
