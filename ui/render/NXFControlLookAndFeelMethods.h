#pragma once

#include <cstdint>

namespace juce
{
class NXFControl;

/** What a parameter control asks of its look-and-feel, known to the controls
    as NXFControl::LookAndFeelMethods. It lives down here with the
    look-and-feel, which implements it, because the controls build on the
    rendering layer and not the other way round: the interface only needs the
    control's name.

    Threading: as the implementation says (NXFLookAndFeel: any thread). */
class NXFControlLookAndFeelMethods
{
public:
    virtual ~NXFControlLookAndFeelMethods() = default;

    /** The control's colour in the current theme as opaque 0xAARRGGBB. */
    virtual std::uint32_t getControlColour (NXFControl& control) = 0;
};
} // namespace juce
