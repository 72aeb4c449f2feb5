#include "ui/render/NXFLookAndFeelWrapper.h"

#include <vector>

namespace juce
{
namespace
{
struct SharedHolder
{
    SpinLock lock;
    std::weak_ptr<NXFLookAndFeelWrapper> instance;
    std::vector<std::unique_ptr<NXFLookAndFeelWrapper>> retired; // released, waiting for the message loop
};

SharedHolder& sharedHolder()
{
    static SharedHolder holder;
    return holder;
}

void destroyRetiredWrappers()
{
    auto& holder = sharedHolder();
    std::vector<std::unique_ptr<NXFLookAndFeelWrapper>> retired;
    {
        const SpinLock::ScopedLockType lock (holder.lock);
        retired.swap (holder.retired);
    }
    retired.clear(); // outside the lock: destroying notifies components
}

/** Deleter of the shared pointer. Without a message manager there is no JUCE
    component that could point at the look-and-feel, so it goes at once;
    otherwise it waits for the message loop. If the loop never runs again (the
    message manager is shut down first), the holder destroys it at exit. */
void retireWrapper (NXFLookAndFeelWrapper* wrapper)
{
    if (MessageManager::getInstanceWithoutCreating() == nullptr)
    {
        delete wrapper;
        return;
    }

    auto& holder = sharedHolder();
    {
        const SpinLock::ScopedLockType lock (holder.lock);
        holder.retired.emplace_back (wrapper);
    }
    MessageManager::callAsync (destroyRetiredWrappers);
}

/** Clears explicit references to the look-and-feel, parents before children,
    so that destroying it leaves no component pointing at it. */
void detachFromComponents (Component& component, LookAndFeel& lookAndFeel)
{
    if (&component.getLookAndFeel() != &lookAndFeel)
        return;
    component.setLookAndFeel (nullptr);
    for (auto* child : component.getChildren())
        detachFromComponents (*child, lookAndFeel);
}
} // namespace

NXFLookAndFeelWrapper::NXFLookAndFeelWrapper()
{
    LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

NXFLookAndFeelWrapper::~NXFLookAndFeelWrapper()
{
    // Without a message manager JUCE is not running (or already shut down):
    // no component exists, and asking the desktop would create it anew.
    if (MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    auto& desktop = Desktop::getInstance();
    if (&desktop.getDefaultLookAndFeel() == &lookAndFeel)
        desktop.setDefaultLookAndFeel (nullptr);
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* component = desktop.getComponent (i))
            detachFromComponents (*component, lookAndFeel);
}

std::shared_ptr<NXFLookAndFeelWrapper> NXFLookAndFeelWrapper::getShared()
{
    auto& holder = sharedHolder();
    const SpinLock::ScopedLockType lock (holder.lock);
    if (auto existing = holder.instance.lock())
        return existing;

    std::shared_ptr<NXFLookAndFeelWrapper> created (new NXFLookAndFeelWrapper(), retireWrapper);
    holder.instance = created;
    return created;
}
} // namespace juce
