// Runs an audio file through the plug-in's DSP offline, so a person can
// listen to and measure what the plug-in does to it: see DspRender.h, and
// lumenfold-dsp-render --help.
#include "DspRender.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    const std::vector<std::string> arguments (argv + 1, argv + argc);
    return runDspRender (arguments, std::cout, std::cerr, isatty (STDERR_FILENO) != 0);
}
