// Reads any bytes as the render tool reads an input file: the format is
// sniffed, the header checked, and the samples streamed block by block to
// the end. Refusals (std::runtime_error) are the expected answer to most
// inputs; a crash, a sanitizer report, a hang or a read that goes on past
// what the bytes can hold is a fault.

#include "tools/dsp-render/AudioFileSource.h"

#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    try
    {
        AudioFileSource source (data, size, "input");
        constexpr std::uint32_t blockSize = 4096;
        static float left[blockSize], right[blockSize];
        float* const channels[] = { left, right };
        while (source.read (channels, 2, blockSize) > 0)
        {
        }
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
