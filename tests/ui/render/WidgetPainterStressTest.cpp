#include "ui/render/NXFClickableLink.h"
#include "ui/render/NXFTextBlock.h"

#include "platform/skia/SkSurface.h"
#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace juce;

// The render thread paints a text block and a link over and over while the
// message thread gives the block new paragraphs and the link new texts: every
// paint draws a whole paragraph and a whole text, and a paragraph replaced
// during a paint stays alive until that paint is over.
TEST (WidgetPainterStressTest, PaintsSurviveParagraphAndTextReplacement)
{
    ensureJuceGui();
    NXFTextBlock block;
    NXFClickableLink link;
    block.setBounds (0, 0, 200, 40);
    link.setBounds (0, 0, 100, 30);
    for (auto* component : std::initializer_list<NXFSkiaComponent*> { &block, &link })
        component->scaffold->bounds = { 0, 0, component->getWidth(), component->getHeight() };
    const auto blockPainter = block.painter;
    const auto linkPainter = link.painter;

    std::vector<std::uint32_t> pixels (200 * 40);
    const auto surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (200, 40, kRGBA_8888_SkColorType, kPremul_SkAlphaType),
                                                      pixels.data(), 200 * 4);
    std::atomic<bool> done { false };
    std::atomic<int> paints { 0 };
    std::thread render ([&] {
        while (! done.load())
        {
            surface->getCanvas()->clear (0xFF000000u);
            blockPainter->paint (surface->getCanvas());
            linkPainter->paint (surface->getCanvas());
            paints.fetch_add (1);
        }
    });

    for (int round = 0; round < 200; ++round)
    {
        const std::string text = "Round " + std::to_string (round);
        block.paragraph.reset();
        block.setText (text);
        block.paragraph->layout (200.0f);
        block.painter->setParagraph (block.paragraph);
        link.setLink (text, "https://www.tarnwick.com/lumenfold");
    }
    while (paints.load() < 10)
        std::this_thread::yield();
    done.store (true);
    render.join();

    EXPECT_EQ (link.url.toString (true), "https://www.tarnwick.com/lumenfold");
}
} // namespace
