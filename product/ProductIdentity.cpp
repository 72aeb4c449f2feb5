#include "product/ProductIdentity.h"

#include "platform/sysinfo/EnvironmentText.h"

namespace
{
std::string inSupportFolder (const std::string& relativePath)
{
    return makerSupportFolder() + "/" + relativePath;
}
} // namespace

std::string makerSupportFolder()
{
    if (auto folder = SystemInfo::environmentText ("TARNWICK_SUPPORT_DIR"); ! folder.empty())
    {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }

    // A relative XDG_DATA_HOME is invalid and must be ignored, so a process
    // started in some other folder never looks for its files there.
    if (auto dataHome = SystemInfo::environmentText ("XDG_DATA_HOME"); ! dataHome.empty() && dataHome.front() == '/')
        return dataHome + "/Tarnwick";

    return SystemInfo::environmentText ("HOME") + "/.local/share/Tarnwick";
}

std::string installedProgramResourcesFolder()
{
    return inSupportFolder (std::string (productName) + "/Resources");
}

std::string productTranslationsPath()
{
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
