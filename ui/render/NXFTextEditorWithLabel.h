#pragma once

#include "ui/render/NXFComponentWithLabel.h"
#include "ui/render/NXFTextEditor.h"

#include <memory>
#include <string>

namespace juce
{
/** A text field with its caption: the editor sits at x 104, so the field is
    296 x 34. `editor` is the same editor as `component`, for the owner.

    Threading: message thread. */
class NXFTextEditorWithLabel : public NXFComponentWithLabel<NXFTextEditor>
{
public:
    NXFTextEditorWithLabel (std::string label, bool optional)
        : NXFComponentWithLabel<NXFTextEditor> (std::make_shared<NXFTextEditor>(), std::move (label), optional, editorX),
          editor (component)
    {
    }

    std::shared_ptr<NXFTextEditor> editor;
};
} // namespace juce
