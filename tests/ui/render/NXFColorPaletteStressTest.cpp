#include "ui/render/NXFSkiaComponent.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace juce;

// The writer gives every id colours that carry the id in their low byte; the
// reader, looking up without locks while palettes are changed and replaced,
// must only ever see such a colour, or 0 for an id not added yet.
TEST (NXFColorPaletteStressTest, ReadersSeeWholeColoursWhilePalettesAreChangedAndReplaced)
{
    FilledComponent component;
    auto& scaffold = *component.scaffold;
    constexpr int numIds = 48;
    constexpr int numRounds = 400;

    std::atomic<bool> done { false };
    std::atomic<int> numWrong { 0 };
    std::thread reader ([&] {
        while (! done.load())
            for (int id = 1; id <= numIds; ++id)
            {
                const auto colour = scaffold.findColour (id);
                if (colour != 0 && (colour & 0xFFu) != std::uint32_t (id))
                    numWrong.fetch_add (1);
            }
    });

    for (int round = 0; round < numRounds; ++round)
        for (int id = 1; id <= numIds; ++id)
            if (round == 0 || (id + round) % 3 == 0)
                scaffold.setColour (id, 0xFF000000u | std::uint32_t (round & 0xFFFF) << 8 | std::uint32_t (id));
    done.store (true);
    reader.join();

    EXPECT_EQ (numWrong.load(), 0);
    for (int id = 1; id <= numIds; ++id)
        EXPECT_EQ (scaffold.findColour (id) & 0xFFu, std::uint32_t (id));
}
} // namespace
