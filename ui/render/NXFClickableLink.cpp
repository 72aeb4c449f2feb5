/*
 * Shows an underlined text and hands its web address to the browser on a left press or Return.
 * setLink filters the address, stores the text atomically, then raises textChanged and the
 * scaffold's dirty flag. The next paint, on the render thread, takes the flag, shapes the text and
 * keeps the run for later frames. Both kinds of input end in open, which does nothing while there
 * is no address.
 */
#include "ui/render/NXFClickableLink.h"

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "ui/render/NXFShapedText.h"

namespace juce
{
namespace
{
const NXFTextStyle& linkTextStyle()
{
    static const NXFTextStyle style (2, 0xFFFFFFFFu, 1, 0xFF111111u, 0, 20.0f);
    return style;
}

constexpr std::uint32_t underlineColour = 0x55FFFFFFu;

/** Only web pages: any other scheme (file, custom application schemes)
    could start something other than a browser. */
bool isWebAddress (const URL& address)
{
    const auto scheme = address.getScheme().toLowerCase();
    // An address with a web scheme but no host is refused too.
    return (scheme == "http" || scheme == "https") && address.getDomain().isNotEmpty();
}
} // namespace

NXFClickableLink::Painter::Painter (NXFClickableLink& owner) : PainterBase (owner, 0) {}

// For a run with left 2, top -14, right 82 and bottom 0 in a 200 by 30 link, centring gives x =
// 100 - 2 - 40 = 58 and y = 15 + 14 - 7 - 2 = 20.
SkPoint NXFClickableLink::Painter::textOrigin (const SkRect& runBounds, std::int32_t alignment, float width, float height)
{
    const float l = runBounds.fLeft, t = runBounds.fTop, r = runBounds.fRight, b = runBounds.fBottom;
    float x = width * 0.5f - l - (r - l) * 0.5f;
    if (alignment == 0)
        x = -l;
    else if (alignment == 2)
        x = width - l - (r - l);
    const float y = height * 0.5f - t - (b - t) * 0.5f - 2.0f;
    return { x, y };
}

void NXFClickableLink::Painter::paint (SkCanvas* canvas)
{
    // The flag is cleared before the text is loaded: a setLink arriving in between raises it again
    // and the next paint reshapes. Clearing it afterwards could lose that text.
    if (textChanged.exchange (false))
        if (const auto current = std::atomic_load (&text))
            shapeTextBlob (textRun, *current, linkTextStyle(), { 0.0f, 0.0f });

    if (textRun.blob == nullptr)
        return;

    const auto& bounds = textRun.bounds;
    const auto origin = textOrigin (bounds, textRun.style.alignment, static_cast<float> (scaffold->bounds[2]),
                                    static_cast<float> (scaffold->bounds[3]));

    SkPaint underline;
    underline.setAntiAlias (true);
    underline.setStyle (SkPaint::kStroke_Style);
    underline.setStrokeWidth (2.0f);
    underline.setColor (underlineColour);
    // With a bottom of 0 and an origin y of 20 the line is centred on 23 and covers 22 to 24. It
    // is drawn first, so descenders lie on top of it.
    const float underlineY = bounds.fBottom + origin.fY + 3.0f;
    canvas->drawLine (bounds.fLeft + origin.fX, underlineY, bounds.fRight + origin.fX, underlineY, underline);

    // An empty box draws the blob at origin + (left, bottom): outline first when the style has one.
    drawShapedTextLine (textRun, canvas, origin, { 0.0f, 0.0f }, { 0.0f, 0.0f });
}

NXFClickableLink::NXFClickableLink()
{
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFClickableLink::~NXFClickableLink() = default;

void NXFClickableLink::setLink (const std::string& displayText, const std::string& address)
{
    const URL candidate (String::fromUTF8 (address.c_str()));
    // A refused address clears the old one, so a new text never opens the previous page.
    url = isWebAddress (candidate) ? candidate : URL();
    // The text must be stored before the flag is raised, or the painter could take the flag and
    // shape the old text.
    std::atomic_store (&painter->text, std::make_shared<std::string> (displayText));
    painter->textChanged.store (true);
    scaffold->dirty.store (true);
}

void NXFClickableLink::mouseMove (const MouseEvent&)
{
    setMouseCursor (MouseCursor::PointingHandCursor);
}

void NXFClickableLink::mouseDown (const MouseEvent& event)
{
    // On macOS a Control-click counts as both a left press and a popup-menu press, hence the
    // second test.
    if (event.mods.isLeftButtonDown() && ! event.mods.isPopupMenu())
        open();
    else
        NXFComponent::mouseDown (event);
}

bool NXFClickableLink::keyPressed (const KeyPress& key)
{
    // Return with a modifier stays unhandled, so others may use it; plain Return is consumed even
    // when open does nothing.
    if (key.getKeyCode() != KeyPress::returnKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    open();
    return true;
}

bool NXFClickableLink::open()
{
    // Calling an empty std::function would throw, so a cleared opener counts as a failure to open.
    if (url.isEmpty() || ! openInBrowser)
        return false;
    return openInBrowser (url);
}
} // namespace juce
