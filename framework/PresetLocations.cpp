/*
 * Finds the folders the preset store reads from and hands them out as plain path strings. The
 * resources folder comes from the environment variable when that yields a text; otherwise it is
 * derived from the running binary's path, where a folder that exists beside the binary wins over
 * the installed program's one.
 */
#include "framework/PresetLocations.h"

#include "platform/sysinfo/EnvironmentText.h"
#include "product/ProductIdentity.h"

#include <juce_core/juce_core.h>

PresetLocations PresetLocations::standard()
{
    PresetLocations locations;
    locations.homeFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName().toStdString();
    locations.resourcesFolder = SystemInfo::environmentText ("LUMENFOLD_RESOURCES_DIR");
    if (locations.resourcesFolder.empty())
        locations.resourcesFolder = resourcesFolderFor (
            juce::File::getSpecialLocation (juce::File::currentApplicationFile).getFullPathName().toStdString());
    return locations;
}

std::string PresetLocations::resourcesFolderFor (const std::string& binaryPath)
{
    std::string beside = resourcesFolderBeside (binaryPath);
    if (juce::File (juce::String (beside)).isDirectory())
        return beside;
    return installedProgramResourcesFolder();
}

std::string PresetLocations::resourcesFolderBeside (const std::string& binaryPath)
{
    // Only the path's text is examined, no disk access: "/p/A.vst3/Contents/x86_64-linux/A.so" has
    // "Contents" two levels up and gives "/p/A.vst3/Contents/Resources", while "/p/A.lv2/A.so"
    // gives "/p/A.lv2/Resources".
    const juce::File binaryFolder = juce::File (juce::String (binaryPath)).getParentDirectory();
    const juce::File above = binaryFolder.getParentDirectory();
    if (above.getFileName() == "Contents")
        return above.getChildFile ("Resources").getFullPathName().toStdString();
    return binaryFolder.getChildFile ("Resources").getFullPathName().toStdString();
}
