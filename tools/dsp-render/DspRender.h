#pragma once

#include "dsp/TWKAbstractDSP.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

/** lumenfold-dsp-render behind its main: renders an audio file through the
    plug-in's DSP host (TWKPublicDSP: master on/off, input and output gains,
    the product chain) as the plug-in runs it, block by block.

    arguments are those after the program name. out receives what was asked
    for (--help, --list); err receives errors, warnings (an input that ends
    early, non-finite input samples) and notes, and the progress line when
    errIsTerminal. Returns the exit status: 0 rendered (warnings included),
    1 the render failed (nothing is written), 2 the command line is bad.

    Threading: one thread; allocates. Never throws for bad input. */
int runDspRender (const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool errIsTerminal);

/** The host runDspRender announces to the DSP: a stereo main bus (left,
    right) without a side-chain, at sampleRate in Hz, in blocks of at most
    blockSize frames. */
TWKAbstractDSP::HostConfig stereoHost (std::uint32_t blockSize, double sampleRate);

/** Exit statuses of runDspRender. */
namespace DspRenderStatus
{
constexpr int rendered = 0;
constexpr int failed = 1;
constexpr int badCommandLine = 2;
}
