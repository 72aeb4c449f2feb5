/*
 * Supplies two custom items for JUCE popup menus, both constructed with automatic triggering off
 * so that a click does not choose them. The header leaves its measuring and drawing to the
 * look-and-feel. The content item takes its size once from the component it hosts, draws only a
 * highlight behind it, and can schedule the closing of all menus after a click.
 */
#include "ui/render/NXFPopupMenu.h"

#include "ui/render/DrawSkiaIntoGraphics.h"
#include "ui/render/NXFLookAndFeel.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"

#include <algorithm>

namespace juce
{
NXFPopupMenu::Header::Header() : PopupMenu::CustomComponent (false)
{
}

NXFPopupMenu::Header::~Header() = default;

void NXFPopupMenu::Header::getIdealSize (int& idealWidth, int& idealHeight)
{
    if (auto* lookAndFeel = dynamic_cast<NXFLookAndFeel*> (&getLookAndFeel()))
        lookAndFeel->getIdealPopupItemSize (getName(), false, PopupMenu::Options(), true, idealWidth, idealHeight);
}

void NXFPopupMenu::Header::paint (Graphics& g)
{
    auto* lookAndFeel = dynamic_cast<NXFLookAndFeel*> (&getLookAndFeel());
    const auto* item = getItem();
    drawSkiaIntoGraphics (
        g,
        [&] (SkCanvas* canvas) {
            if (lookAndFeel != nullptr && item != nullptr)
                lookAndFeel->drawPopupItem (canvas, getLocalBounds(), false, *item, PopupMenu::Options(), true);
        },
        getLocalBounds().toFloat());
}

void NXFPopupMenu::addHeader (PopupMenu& menu, const String& title)
{
    auto header = std::make_unique<Header>();
    // The name must be set, because getIdealSize measures the component name; the title passed to
    // addCustomItem goes to the menu item that paint hands to the look-and-feel.
    header->setName (title);
    menu.addCustomItem (-1, std::move (header), nullptr, title);
}

NXFPopupMenu::CustomComponent::CustomComponent (std::unique_ptr<Component> contentToOwn, std::int32_t dismissDelayMilliseconds)
    : PopupMenu::CustomComponent (false), content (std::move (contentToOwn)), dismissDelayMs (dismissDelayMilliseconds)
{
    if (content != nullptr)
    {
        // The size is read only here, so the content needs its final size before it is passed in;
        // resizing it later does not change the item's ideal size.
        idealWidth = content->getWidth();
        idealHeight = content->getHeight();
        content->setVisible (true);
        addAndMakeVisible (*content);
    }
}

NXFPopupMenu::CustomComponent::~CustomComponent()
{
    // Stops the callbacks and detaches the child while this item is still whole; the content
    // itself is destroyed afterwards with the members.
    stopTimer();
    if (content != nullptr)
        removeChildComponent (content.get());
}

void NXFPopupMenu::CustomComponent::mouseDown (const MouseEvent&)
{
    // The callback captures nothing, so it can still run after this item has been deleted along
    // with its menu.
    if (dismissDelayMs != 0)
        Timer::callAfterDelay (dismissDelayMs, [] { PopupMenu::dismissAllActiveMenus(); });
}

void NXFPopupMenu::CustomComponent::paint (Graphics& g)
{
    if (! isItemHighlighted())
        return;

    const auto colour = findColour (PopupMenu::highlightedBackgroundColourId, false).getARGB();
    const auto width = static_cast<float> (getWidth()), height = static_cast<float> (getHeight());
    const auto clip = g.getClipBounds();
    drawSkiaIntoGraphics (
        g,
        [&] (SkCanvas* canvas) {
            SkPaint paint;
            paint.setColor (colour);
            // The highlight is inset by one unit on each side: a width of 100 gives 1 to 99. The
            // clamp keeps an item narrower than 2 from producing a reversed rectangle.
            canvas->drawRect (SkRect::MakeLTRB (1.0f, 1.0f, 1.0f + std::max (width - 2.0f, 0.0f), 1.0f + std::max (height - 2.0f, 0.0f)),
                              paint);
        },
        { 0.0f, 0.0f, static_cast<float> (clip.getWidth()), static_cast<float> (clip.getHeight()) });
}

void NXFPopupMenu::CustomComponent::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

void NXFPopupMenu::CustomComponent::triggerMenuItem()
{
    repaint();
}

void NXFPopupMenu::CustomComponent::timerCallback()
{
    repaint();
}
} // namespace juce
