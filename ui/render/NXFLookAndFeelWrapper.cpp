#include "ui/render/NXFLookAndFeelWrapper.h"

namespace juce
{
namespace
{
struct SharedHolder
{
    SpinLock lock;
    std::weak_ptr<NXFLookAndFeelWrapper> instance;
};

SharedHolder& sharedHolder()
{
    static SharedHolder holder;
    return holder;
}
} // namespace

NXFLookAndFeelWrapper::NXFLookAndFeelWrapper()
{
    LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

NXFLookAndFeelWrapper::~NXFLookAndFeelWrapper()
{
    LookAndFeel::setDefaultLookAndFeel (nullptr);
}

std::shared_ptr<NXFLookAndFeelWrapper> NXFLookAndFeelWrapper::getShared()
{
    auto& holder = sharedHolder();
    const SpinLock::ScopedLockType lock (holder.lock);
    if (auto existing = holder.instance.lock())
        return existing;

    auto created = std::make_shared<NXFLookAndFeelWrapper>();
    holder.instance = created;
    return created;
}
} // namespace juce
