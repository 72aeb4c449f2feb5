#pragma once

#include "platform/skia/SkFont.h"
#include "platform/skia/SkRect.h"
#include "platform/skia/SkRefCnt.h"
#include "platform/skia/SkTextBlob.h"
#include "ui/render/NXFTextStyle.h"

#include <string>

namespace juce
{
/** One shaped line of text in one style, as painters keep it: filled by
    shapeTextBlob on the message thread, drawn on the render thread. The
    parameter controls' painters know it as their TextRun.

    A fresh run has empty text, no blob, empty bounds and the default style
    (font id 0, colour 0xFF111111, centred, no outline, size 24). */
struct NXFTextRun
{
    std::string text;               // UTF-8
    SkFont font;                    // the font the text was shaped with
    NXFTextStyle style;
    sk_sp<SkTextBlob> blob;         // null until shaped, or when shaping failed
    SkRect bounds = SkRect::MakeEmpty(); // from the cap height down to the baseline, pen advance wide
};
} // namespace juce
