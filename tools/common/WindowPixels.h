#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Xlib last: its macros (None, KeyPress, ...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    const int width = peer->getBounds().getWidth(), height = peer->getBounds().getHeight();
    juce::Image picture;
    if (width > 0 && height > 0)
        if (auto* ximage = XGetImage (display, window, 0, 0, static_cast<unsigned> (width), static_cast<unsigned> (height), AllPlanes, ZPixmap))
        {
            picture = juce::Image (juce::Image::RGB, width, height, false);
            const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const auto p = XGetPixel (ximage, x, y);
                    pixels.setPixelColour (x, y, juce::Colour (std::uint8_t ((p >> 16) & 0xFF), std::uint8_t ((p >> 8) & 0xFF), std::uint8_t (p & 0xFF)));
                }
            XDestroyImage (ximage);
        }
    XCloseDisplay (display);
    return picture;
}
