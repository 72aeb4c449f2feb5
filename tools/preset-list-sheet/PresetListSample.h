#pragma once

// The sample presets the preset list's tests, screenshot test and sheet tool
// show: two user sections and a factory section, written as the user presets
// file below a home folder and the factory presets file in a resources folder.

#include <juce_core/juce_core.h>

#include <string>

namespace preset_list_sample
{
/** Four one-line user presets (the first with a short note), then a second
    user section whose last name wraps onto two lines in a 300 wide list;
    the factory presets, whose second one is the product's favourite. */
inline const char* userFileText()
{
    return R"({
  "LF3X": {
    "sections": [
      { "section": "My Mixes", "presets": [
        { "name": "Wide Air", "note": "airy", "uuid": "u1", "values": {} },
        { "name": "Tight Low End", "uuid": "u2", "values": {} },
        { "name": "Vocal Focus", "uuid": "u3", "values": {} },
        { "name": "Drum Bus Glue", "uuid": "u4", "values": {} } ] },
      { "section": "Mastering", "presets": [
        { "name": "Loud and Clear", "uuid": "s1", "values": {} },
        { "name": "Soft Master", "uuid": "s2", "values": {} },
        { "name": "A rather long preset name that wraps onto a second line", "note": "with a note", "uuid": "s3", "values": {} } ] }
    ]
  }
}
)";
}

inline const char* factoryFileText()
{
    return R"({
  "LF3X": {
    "sections": [
      { "section": "Factory", "presets": [
        { "name": "Init", "uuid": "f1", "values": {} },
        { "name": "Broad Stereo", "uuid": "f2", "values": {} },
        { "name": "Mono Maker", "uuid": "f3", "values": {} } ] }
    ],
    "favorite": "f2"
  }
}
)";
}

inline std::string userFilePath (const std::string& homeFolder)
{
    return homeFolder + "/Music/Tarnwick/TwkUserPresets.json";
}

/** Writes both files (making the folders); false when either could not be written. */
inline bool writeSampleFiles (const std::string& homeFolder, const std::string& resourcesFolder)
{
    const juce::File user (userFilePath (homeFolder));
    const juce::File factory (resourcesFolder + "/NXPresets.json");
    return user.getParentDirectory().createDirectory() && juce::File (resourcesFolder).createDirectory()
           && user.replaceWithText (userFileText()) && factory.replaceWithText (factoryFileText());
}
} // namespace preset_list_sample
