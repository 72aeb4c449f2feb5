#pragma once

#include "platform/skia/SkPoint.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFTextRun.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace juce
{
/** An underlined text that opens a web page. It opens only the address its
    owner gave it with setLink, and only on a mouse press or the Return key;
    the address must be an absolute http or https address, so nothing but a
    browser is ever started. It has no size of its own: its owner sets its
    bounds. There is no click signal.

    Threading: message thread; the painter runs on the render thread. */
class NXFClickableLink : public NXFComponent
{
public:
    /** Draws the text centred in the link, lifted by 2, underlined 3 below
        its baseline. The text is shaped on the render thread, once per
        setLink that reached it. */
    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFClickableLink& owner);

        void paint (SkCanvas* canvas) override;

        /** Where a run shaped at (0, 0) with `runBounds` goes in a link of
            `width` by `height`: horizontally by the run style's alignment (0
            left, 2 right, else centred on the advance), vertically with the
            cap-height box centred, then 2 higher. */
        static SkPoint textOrigin (const SkRect& runBounds, std::int32_t alignment, float width, float height);

        std::atomic<bool> textChanged { false };
        std::shared_ptr<std::string> text { std::make_shared<std::string>() }; // atomic shared-pointer access only
        NXFTextRun textRun;                                                    // render thread
    };

    NXFClickableLink();
    ~NXFClickableLink() override;

    /** Shows `displayText` and makes `address` the one page the link opens.
        An address that is not an absolute http or https address leaves the
        link with no address: it shows its text but opens nothing. */
    void setLink (const std::string& displayText, const std::string& address);

    void mouseMove (const MouseEvent& event) override;

    /** A left press (not a popup-menu press) opens the address, every time;
        other presses go up to the parent. */
    void mouseDown (const MouseEvent& event) override;

    /** Return opens the address when the link has the keyboard focus. */
    bool keyPressed (const KeyPress& key) override;

    /** Opens `url` when there is one; true when it was handed on. */
    bool open();

    std::shared_ptr<Painter> painter;
    URL url;

    /** How an address is opened; the system's default browser unless replaced. */
    std::function<bool (const URL&)> openInBrowser = [] (const URL& address) { return address.launchInDefaultBrowser(); };
};
} // namespace juce
