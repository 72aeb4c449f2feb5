/*
 * Builds the length and offset lists that kernel tests loop over, and the text that names a layout
 * in a failure message.
 */
#include "tests/support/KernelTestSupport.h"

std::vector<unsigned> sweepLengths()
{
    std::vector<unsigned> lengths;
    for (unsigned n = 0; n <= kSweepMaxLength; ++n)
        lengths.push_back (n);
    lengths.push_back (kSweepLongLength);
    return lengths;
}

std::vector<std::vector<unsigned>> layouts (unsigned numArrays, unsigned numOffsets)
{
    std::vector<std::vector<unsigned>> result { std::vector<unsigned> (numArrays, 0) };
    for (unsigned offset = 1; offset < numOffsets; ++offset)
    {
        for (unsigned a = 0; a < numArrays; ++a)
        {
            std::vector<unsigned> one (numArrays, 0);
            one[a] = offset;
            result.push_back (one);
        }
        // With one array this layout would repeat the one just added. Two arrays and numOffsets 4
        // give 1 + 3 * (2 + 1) = 10 layouts.
        if (numArrays > 1)
            result.push_back (std::vector<unsigned> (numArrays, offset));
    }
    return result;
}

std::string describe (const std::vector<unsigned>& offsets)
{
    std::string text = "offsets";
    for (auto o : offsets)
        text += " " + std::to_string (o);
    return text;
}
