#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** The one live T of the process, made on first request and kept for as long
    as somebody holds it; the next request after the last holder let go makes
    a fresh one. A spin lock, not a mutex: requests are rare and short, and
    the render thread may make one. */
template <typename T>
std::shared_ptr<T> processSharedInstance()
{
    static juce::SpinLock lock;
    static std::weak_ptr<T> shared;

    const juce::SpinLock::ScopedLockType hold (lock);
    if (auto existing = shared.lock())
        return existing;
    auto made = std::make_shared<T>();
    shared = made;
    return made;
}
