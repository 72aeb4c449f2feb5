#include "ui/render/NXFTextButtonRow.h"

namespace juce
{
NXFTextButtonRow::NXFTextButtonRow()
{
    for (std::uint32_t value = 0; value < 2; ++value)
    {
        auto button = std::make_shared<NXFTextButton> (value, 2);
        button->setBounds (static_cast<int> (value) * (buttonWidth + buttonGap), rowMargin, buttonWidth, buttonHeight);
        buttons.push_back (button);
        // Registered as widgets too, so painter updates and repaint marks reach them.
        components.push_back (button);
        addAndMakeVisible (*button);
    }
    setSize (2 * buttonWidth + buttonGap, buttonHeight + 2 * rowMargin);
}

NXFTextButtonRow::~NXFTextButtonRow()
{
    removeAllChildren();
}
} // namespace juce
