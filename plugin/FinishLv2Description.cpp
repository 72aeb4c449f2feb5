// Finishes the dsp.ttl that JUCE's LV2 helper wrote into the bundle (see
// Lv2Description.h); a build step, run by WriteLv2Description.cmake.
//
//   lumenfold_finish_lv2_description <dsp.ttl> <major.minor.patch>

#include "plugin/Lv2Description.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: lumenfold_finish_lv2_description <dsp.ttl> <major.minor.patch>\n";
        return 2;
    }
    const std::string path = argv[1];
    try
    {
        std::ifstream in (path, std::ios::binary);
        if (! in)
            throw std::runtime_error ("cannot read it");
        std::ostringstream original;
        original << in.rdbuf();
        const std::string finished = Lv2Description::finish (original.str(), argv[2]);

        // Replaced whole, so that an interrupted build never leaves half a description.
        const std::string temporary = path + ".tmp";
        {
            std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
            out << finished;
            if (! out.flush())
                throw std::runtime_error ("cannot write " + temporary);
        }
        if (std::rename (temporary.c_str(), path.c_str()) != 0)
            throw std::runtime_error ("cannot replace it with " + temporary);
    }
    catch (const std::exception& error)
    {
        std::cerr << "lumenfold_finish_lv2_description: " << path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
