#pragma once

#include "ui/render/NXFLookAndFeel.h"

#include <memory>

namespace juce
{
/** The process-wide look-and-feel. While it lives it is JUCE's default
    look-and-feel; every Scaffold and the editor hold it, and when the last
    holder lets go it is destroyed and JUCE's default becomes none again.

    Threading: getShared from any thread (a spin lock serialises the
    check-and-create); the look-and-feel itself as NXFLookAndFeel says. */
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
