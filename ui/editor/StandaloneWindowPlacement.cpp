#include "ui/editor/StandaloneWindowPlacement.h"

namespace StandaloneWindowPlacement
{
namespace
{
/** Watches one component for growth, and ends with it. */
class GrowthWatch : private juce::ComponentListener
{
public:
    explicit GrowthWatch (juce::Component& watched) : lastSize (watched.getBounds().withZeroOrigin())
    {
        watched.addComponentListener (this);
    }

private:
    void componentMovedOrResized (juce::Component& component, bool, bool wasResized) override
    {
        if (! wasResized)
            return;
        const auto size = component.getBounds().withZeroOrigin();
        const bool grew = size.getWidth() > lastSize.getWidth() || size.getHeight() > lastSize.getHeight();
        lastSize = size;
        if (! grew)
            return;
        // The window takes the new size in listeners of the component that
        // may come after this one: it is placed once they have run.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&component)] {
            if (safe != nullptr)
                keepOnScreen (*safe);
        });
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        component.removeComponentListener (this);
        delete this;
    }

    juce::Rectangle<int> lastSize;
};
} // namespace

juce::Rectangle<int> keptInside (juce::Rectangle<int> window, juce::Rectangle<int> area) noexcept
{
    const int x = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - window.getWidth()), window.getX());
    const int y = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - window.getHeight()), window.getY());
    return window.withPosition (x, y);
}

void keepOnScreen (juce::Component& component)
{
    juce::Component* window = component.getTopLevelComponent();
    juce::ComponentPeer* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return;
    // Just after the window appears the window manager may not have said
    // yet how wide its frame is: the window alone is kept inside then.
    const juce::ComponentPeer::OptionalBorderSize knownFrame = peer->getFrameSizeIfPresent();
    const juce::BorderSize<int> frame = knownFrame ? *knownFrame : juce::BorderSize<int>();
    const juce::Rectangle<int> outer = frame.addedTo (window->getScreenBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer);
    if (display == nullptr)
        return;
    const juce::Rectangle<int> kept = keptInside (outer, display->userArea);
    if (kept != outer)
        window->setTopLeftPosition (kept.getX() + frame.getLeft(), kept.getY() + frame.getTop());
}

void keepOnScreenWhenGrowing (juce::Component& content)
{
    new GrowthWatch (content); // ends itself with the component
}
} // namespace StandaloneWindowPlacement
