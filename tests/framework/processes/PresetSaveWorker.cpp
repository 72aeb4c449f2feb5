// One process of the two-process preset test: a preset store over the given
// home and resources folders saves `count` presets named <prefix><n>, each
// as a new preset. Exits 0 when every save was done, 1 otherwise (with the
// reasons on standard error), 2 on wrong arguments.

#include "tests/framework/PresetTestHost.h"

#include "product/ParameterTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf (stderr, "usage: preset_save_worker <home> <resources> <prefix> <count>\n");
        return 2;
    }
    PresetLocations locations;
    locations.homeFolder = argv[1];
    locations.resourcesFolder = argv[2];
    const std::string prefix = argv[3];
    const int count = std::atoi (argv[4]);

    PresetTestHost host;
    auto store = host.makeStore (locations);
    juce::NXFPresetController::PlainValues values {};
    for (unsigned i = 0; i < values.size(); ++i)
        values[i] = kParameterDescriptors[i].defaultValue;

    int failed = 0;
    for (int n = 0; n < count; ++n)
    {
        const auto result = store->saveNewUserPreset (prefix + std::to_string (n), "", "", values);
        if (result.outcome != juce::PresetEditResult::Outcome::done)
        {
            std::fprintf (stderr, "%s%d: %s\n", prefix.c_str(), n, result.describe().toRawUTF8());
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
