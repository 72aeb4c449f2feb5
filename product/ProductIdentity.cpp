/*
 * Builds the install paths by joining fixed relative names to one support folder, which is worked
 * out from the environment again on each call; no path is checked for existence.
 */
#include "product/ProductIdentity.h"

#include <cstdlib>

namespace
{
std::string inSupportFolder (const std::string& relativePath)
{
    return makerSupportFolder() + "/" + relativePath;
}
} // namespace

std::string makerSupportFolder()
{
    if (const char* set = std::getenv ("TARNWICK_SUPPORT_DIR"); set != nullptr && *set != '\0')
    {
        // Trailing slashes go because inSupportFolder() adds its own: "/opt/tw//" becomes
        // "/opt/tw". A lone "/" stays.
        std::string folder (set);
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }

    // A relative XDG_DATA_HOME is invalid and must be ignored, so a process
    // started in some other folder never looks for its files there.
    if (const char* dataHome = std::getenv ("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/')
        return std::string (dataHome) + "/Tarnwick";

    // Without HOME the path starts at the root, "/.local/share/Tarnwick"; a std::string must not
    // be built from null.
    const char* home = std::getenv ("HOME");
    return std::string (home != nullptr ? home : "") + "/.local/share/Tarnwick";
}

std::string installedProgramResourcesFolder()
{
    return inSupportFolder (std::string (productName) + "/Resources");
}

std::string productTranslationsPath()
{
    // The first operand must be a std::string, since + cannot join two character arrays.
    return inSupportFolder (std::string ("v") + productVersionString + "/" + productCode + "_i18n.gz");
}

std::string textFontPath()
{
    return inSupportFolder (".assets/.textv.1");
}

std::string textVariableFontPath()
{
    return inSupportFolder (".assets/.text2v.1");
}
