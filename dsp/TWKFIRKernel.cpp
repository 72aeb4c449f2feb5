/*
 * Fills a new kernel with zeros and a leading 1, skipping the 1 when there are no taps.
 */
#include "dsp/TWKFIRKernel.h"

TWKFIRKernel::TWKFIRKernel (std::uint32_t numTaps)
    : length (numTaps),
      taps (numTaps, true)
{
    if (length > 0)
        taps[0] = 1.0f;
}
