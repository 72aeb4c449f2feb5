// Styled text as the widgets get it from translations and the drawing
// description: arbitrary items (text, font id, alignment, size) become
// paragraphs, laid out at an arbitrary width and painted, and each text is
// shaped and drawn as a single line in an arbitrary box.

#include "platform/skia/SkSurface.h"
#include "tests/fuzz/FuzzByteReader.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFShapedText.h"
#include "ui/render/TextEditUnits.h"

#include <cstdint>
#include <string>
#include <vector>

// The items hold JUCE strings, which must be valid UTF-8 (JUCE walks them
// without bounds checks); what reaches them comes through the JSON parser,
// which refuses anything else. The text editor's repair gives the same
// guarantee for arbitrary bytes.
static juce::String toValidString (const std::string& text)
{
    return juce::TextEditUnits::replaceInvalidUtf8 (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size())));
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzByteReader reader (data, size);
    std::vector<std::uint32_t> pixels (64 * 48, 0u);
    const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (64, 48, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                                      pixels.data(), 64 * 4);
    SkCanvas* canvas = surface->getCanvas();

    std::vector<juce::NXFStyledTextItem> items;
    for (int i = 0; i < 6 && ! reader.empty(); ++i)
    {
        const auto fontId = static_cast<std::int32_t> (static_cast<std::int8_t> (reader.byte()));
        const auto alignment = static_cast<std::int32_t> (reader.byte() % 4);
        const float textSize = reader.floatValue();
        std::string text;
        for (std::size_t n = reader.byte() % 40; n > 0 && ! reader.empty(); --n)
            text += static_cast<char> (reader.byte());

        const juce::NXFTextStyle style (fontId, 0xFF000000u, alignment, 0xFF111111u, reader.byte() % 3, textSize);
        juce::drawTextLine (canvas, text.c_str(), style, reader.byte() % 3, 0.0f, 0.0f, reader.floatValue(), 48.0f);
        items.push_back ({ toValidString (text), style });
    }

    std::vector<std::shared_ptr<juce::NXFParagraph>> paragraphs;
    juce::buildParagraphFromItems (items, paragraphs, 0xFF202020u);
    const float width = reader.floatValue();
    for (const auto& paragraph : paragraphs)
    {
        paragraph->layout (width);
        paragraph->paint (canvas, reader.byte() % 3, reader.byte() % 3, 0.0f, 0.0f, 64.0f, 48.0f);
    }
    return 0;
}
