#pragma once

#include "ui/render/NXFLookAndFeel.h"

#include <memory>

namespace juce
{
/** The process-wide look-and-feel. While it lives it is JUCE's default
    look-and-feel; every Scaffold and the editor hold it. When the last holder
    lets go, the wrapper is retired: it is destroyed by the message loop once
    the call that released it has returned, so never in the middle of
    tearing down an editor (whose components still point at it) and never on
    the render thread (which may drop the last Scaffold). Destroying it
    detaches it from any component that still names it and, when it is still
    JUCE's default, sets JUCE's default back to none. A getShared after the
    last release builds a fresh one.

    Threading: getShared and releasing a holder from any thread (a spin lock
    serialises the check-and-create and the retiring); the destructor runs on
    the message thread whenever a message manager exists; the look-and-feel
    itself as NXFLookAndFeel says. */
class NXFLookAndFeelWrapper
{
public:
    NXFLookAndFeelWrapper();
    ~NXFLookAndFeelWrapper();

    NXFLookAndFeelWrapper (const NXFLookAndFeelWrapper&) = delete;
    NXFLookAndFeelWrapper& operator= (const NXFLookAndFeelWrapper&) = delete;

    /** The live instance, or a new one when none is alive. */
    static std::shared_ptr<NXFLookAndFeelWrapper> getShared();

    NXFLookAndFeel lookAndFeel;
};
} // namespace juce
