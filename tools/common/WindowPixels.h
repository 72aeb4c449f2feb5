#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib last: its macros (None, KeyPress, ...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

/** The pixels of `area` (in the coordinates of `window`) as the X server
    shows them, read through a connection of its own; invalid when the
    display cannot be opened or the area lies outside the window. */
inline juce::Image grabXPixels (::Window window, juce::Rectangle<int> area, Display* display)
{
    juce::Image picture;
    if (area.isEmpty())
        return picture;
    if (auto* ximage = XGetImage (display, window, area.getX(), area.getY(), static_cast<unsigned> (area.getWidth()),
                                  static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap))
    {
        picture = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (ximage, x, y);
                pixels.setPixelColour (x, y, juce::Colour (std::uint8_t ((p >> 16) & 0xFF), std::uint8_t ((p >> 8) & 0xFF), std::uint8_t (p & 0xFF)));
            }
        XDestroyImage (ximage);
    }
    return picture;
}

/** The pixels an X server shows for a component's desktop window (OpenGL
    frames included: Mesa's software renderer puts them into the window),
    read through a connection of its own. An invalid image when the component
    has no window or there is no display. Message thread (the peer). */
inline juce::Image grabWindowPixels (juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return {};
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    const auto window = reinterpret_cast<::Window> (peer->getNativeHandle());
    auto picture = grabXPixels (window, { peer->getBounds().getWidth(), peer->getBounds().getHeight() }, display);
    XCloseDisplay (display);
    return picture;
}

/** The pixels of a screen area as the X server shows them, every window that
    overlaps it included (a popup menu over the editor, for example). Any
    thread; invalid without a display. */
inline juce::Image grabScreenPixels (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    auto picture = grabXPixels (DefaultRootWindow (display), area, display);
    XCloseDisplay (display);
    return picture;
}
