#pragma once

#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFTextButton.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace juce
{
/** A row of two text buttons (values 0 and 1, two states each), as the
    dialogs end with: 80 x 24 buttons 6 apart with a margin of 8 above and
    below, so the row is 166 x 40. The owner gives the buttons their texts,
    colours and clicks. The row takes no clicks itself; its buttons do.

    Threading: message thread. */
class NXFTextButtonRow : public NXFMetaComponent
{
public:
    NXFTextButtonRow();
    ~NXFTextButtonRow() override;

    std::vector<std::shared_ptr<NXFTextButton>> buttons;
    std::int32_t buttonWidth = 80;
    std::int32_t buttonHeight = 24;
    std::int32_t buttonGap = 6;
    std::int32_t rowMargin = 8;
};
} // namespace juce
