/*
 * Shows one dialog at a time over a tinted backdrop. showModal drops the previous content, applies
 * the new settings, then adds the new content and, for a dismissable dialog, a Dismiss button that
 * is built once and reused. Escape and that button both end in dismissRequested, while closeModal
 * hides the viewer and empties it. Replaced content is parked in pendingRelease until the async
 * update, so a dialog can be closed from code running inside its own content.
 */
#include "ui/render/NXFModalViewer.h"

#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "ui/render/NXFColourIds.h"

#include <cmath>

namespace juce
{
NXFModalViewer::Painter::Painter (NXFModalViewer& owner) : PainterBase (owner, 0) {}

NXFModalViewer::Painter::~Painter() = default;

// An opacity of 0.925 gives 235.875, rounded to alpha 236 (0xEC), which replaces the alpha argb
// came with. NaN fails both comparisons and gives 0.
std::uint32_t NXFModalViewer::Painter::backdropColour (std::uint32_t argb, float opacity) noexcept
{
    std::uint32_t alpha = 0;
    if (opacity >= 1.0f)
        alpha = 255;
    else if (opacity > 0.0f)
        alpha = std::uint32_t (std::nearbyint (opacity * 255.0f)); // halves to even
    return (alpha << 24) | (argb & 0xFFFFFFu);
}

void NXFModalViewer::Painter::paint (SkCanvas* canvas)
{
    const auto colour = scaffold->findColour (NXFColourIds::modalBackdropColourId);
    // kSrc overwrites the pixels, alpha included; blending would add the backdrop to what the
    // canvas already holds.
    canvas->drawColor (backdropColour (colour, opacity.load()), SkBlendMode::kSrc);
}

NXFModalViewer::NXFModalViewer()
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);

    dismissButton = std::make_shared<NXFTextButton> (0u, 1u);
    dismissButton->toggles = false;
    dismissButton->painter->data.staging.shape = NXFTextButton::roundedRect;
    dismissButton->painter->data.push();
    dismissButton->needsUpdate = true;
    const NXFTextStyle glyphStyle (3, scaffold->findColour (NXFColourIds::modalGlyphColourId), 1, 0xFF111111u, 0, 21.0f);
    dismissButton->setAllButtonData ("\xEE\xA4\x86", glyphStyle, false); // U+E906, the dismiss glyph
    dismissButton->pendingTooltip = "Dismiss";
    dismissButton->clickedSignal.connect (&NXFModalViewer::requestDismiss, this);

    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
    setVisible (false);
}

NXFModalViewer::~NXFModalViewer()
{
    // Members go painter first, then the former contents, the content and the
    // Dismiss button, while the viewer is still whole.
    cancelPendingUpdate();
}

bool NXFModalViewer::keyPressed (const KeyPress& key)
{
    // Escape is consumed only while dismissable; otherwise it goes to the content like other keys.
    if (dismissable && key.getKeyCode() == KeyPress::escapeKey)
    {
        dismissRequested();
        return true;
    }
    // Held here: the content may close the dialog from inside its own handler.
    if (const auto receiver = content)
        return receiver->keyPressed (key);
    return false;
}

void NXFModalViewer::resized()
{
    // Only the content: a dismissable dialog without content has the Dismiss
    // button as its first child, which keeps its corner.
    if (content != nullptr && content->getParentComponent() == this)
        content->setBounds (0, 0, getWidth(), getHeight());
}

void NXFModalViewer::handleAsyncUpdate()
{
    // Taken out first: a component whose destructor shows or closes a dialog
    // puts its own leftovers into a fresh list for the next update.
    auto releasing = std::move (pendingRelease);
    pendingRelease.clear();
    while (! releasing.empty())
        releasing.pop_back();
}

void NXFModalViewer::requestDismiss()
{
    dismissRequested();
}

void NXFModalViewer::clearContent()
{
    // Runs backwards because a removal shifts the later indices. The Dismiss button is removed too
    // but lives on through its member pointer.
    for (int i = getNumChildComponents(); --i >= 0;)
        removeChildComponent (i);
    components.clear();
    dismissable = false;
    values.clear();
    pendingRelease.push_back (content);
    triggerAsyncUpdate();
    content = nullptr;
}

void NXFModalViewer::applySettings (ModalSettings settings)
{
    dismissable = settings.dismissable;
    values = std::move (settings.values);
    dismissButton->setVisible (dismissable);
    repaint();
    scaffold->dirty.exchange (true);
}

void NXFModalViewer::showModal (std::shared_ptr<Component> newContent, ModalSettings settings, bool wide)
{
    // Must come before applySettings and the new content: it resets dismissable and values and
    // queues the current content for release.
    clearContent();
    painter->opacity.store (0.925f);
    scaffold->dirty.exchange (true);
    applySettings (std::move (settings));

    content = std::move (newContent);
    if (content != nullptr)
    {
        if (auto widget = std::dynamic_pointer_cast<NXFComponent> (content))
            components.push_back (widget);
        addAndMakeVisible (*content);
        // When the viewer already has its final size, the setBounds below changes nothing and
        // resized is not called, so the content gets its bounds here.
        if (getWidth() > 0 && getHeight() > 0)
            content->setBounds (getLocalBounds());
    }

    if (dismissable)
    {
        // The button is reused, so hover and running animations left from the previous dialog are
        // settled before it appears again.
        for (auto& animator : dismissButton->painter->animators)
            animator.stopAndSettle();
        dismissButton->painter->data.staging.hover = false;
        dismissButton->painter->data.push();
        dismissButton->needsUpdate = true;
        components.push_back (dismissButton);
        addAndMakeVisible (*dismissButton);
    }

    setBounds (0, 0, wide ? wideWidth : narrowWidth, height);
    dismissButton->setBounds (wide ? 757 : 421, 4, 28, 28);
    setVisible (true);
    shown.store (true);
    // JUCE gives keyboard focus only to a component that is on screen.
    if (isShowing())
        focusContent();
}

void NXFModalViewer::focusContent()
{
    (content != nullptr ? content.get() : static_cast<Component*> (this))->grabKeyboardFocus();
}

void NXFModalViewer::closeModal()
{
    setVisible (false);
    shown.store (false);
    clearContent();
}
} // namespace juce
