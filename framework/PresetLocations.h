#pragma once

#include "platform/files/FileBytes.h"

#include <string>

/** Where the preset store finds its two files, and how it replaces the user
    file. The standard locations come from the environment; tests give
    folders of their own (and a rename that fails, to stand for a write that
    was cut off).

    The user presets file is "Music/Tarnwick/TwkUserPresets.json" below the
    home folder, shared by every product of the maker. The factory presets
    file "NXPresets.json" lies in the plug-in bundle's resources folder. */
struct PresetLocations
{
    std::string homeFolder;
    std::string resourcesFolder;
    FileBytes::RenameFunction rename = FileBytes::renameFile;

    /** The home folder ($HOME, else the account's) and the bundle's resources
        folder ($LUMENFOLD_RESOURCES_DIR when set and not empty, else found
        from the plug-in binary with resourcesFolderFor). Allocates. */
    static PresetLocations standard();

    /** The resources folder of the binary at binaryPath: resourcesFolderBeside
        when that folder exists (a plug-in bundle, or a program in its build
        folder), else the installed program's folder in the maker's
        application-support folder. Reads the file system. */
    static std::string resourcesFolderFor (const std::string& binaryPath);

    /** The resources folder of the bundle that holds the binary at
        binaryPath: "Contents/Resources" beside the "Contents/<architecture>"
        folder of a bundle laid out that way (VST3), else a "Resources" folder
        beside the binary (LV2 bundle folder, Standalone). */
    static std::string resourcesFolderBeside (const std::string& binaryPath);
};
