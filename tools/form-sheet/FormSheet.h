#pragma once

#include "ui/render/NXFClickableLink.h"
#include "ui/render/NXFComponentWithLabel.h"
#include "ui/render/NXFGenericForm.h"
#include "ui/render/NXFTextBlock.h"
#include "ui/render/NXFTextButton.h"
#include "ui/render/NXFTextButtonRow.h"
#include "ui/render/NXFTextEditorWithLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** A sample dialog assembled from the general widgets in a generic form, the
    way the preset dialogs are, and a raster painting of a component tree
    through its painters, so that a person (the form-sheet tool) or a test
    can look at the form's layout and Tab order.

    Threading: message thread. */
namespace FormSheet
{
/** Title, a name field, an optional notes field, a labelled check box, a
    floating "?" link and a row of two buttons, in a form that is
    Tab-ordered by its own list: the two editors, the check box, the link,
    then the two buttons. */
class SampleDialog : public juce::NXFGenericForm
{
public:
    SampleDialog();

    /** Tab follows `focusOrder`, as in the preset dialogs. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    std::shared_ptr<juce::NXFTextBlock> title;
    std::shared_ptr<juce::NXFTextEditorWithLabel> nameField, notesField;
    std::shared_ptr<juce::NXFComponentWithLabel<juce::NXFTextButton>> checkBox;
    std::shared_ptr<juce::NXFClickableLink> link;
    std::shared_ptr<juce::NXFTextButtonRow> buttons;
    std::vector<std::shared_ptr<juce::Component>> focusOrder;
};

/** The colour the dialogs sit on. */
constexpr std::uint32_t dialogBackdrop = 0xFF31487Bu;

/** Paints `root` and everything inside it through the painters of its Skia
    components, each at its place (transforms included) and clipped to its
    bounds, over `background`; components that are not showing are skipped.
    `scale` sizes the picture as a window size other than 100 % would;
    `painting`, when given, hears of each Skia component just before its
    painter runs. Allocates. */
juce::Image paintComponentTree (juce::Component& root, std::uint32_t background, float scale = 1.0f,
                                const std::function<void (juce::Component&)>& painting = {});

/** Writes `image` to `file` as a PNG, replacing what was there, and prints
    the file's path; false when the image is empty or the file cannot be
    written. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace FormSheet
