/*
 * Checks that the product's constants and the paths built from them agree with each other and with
 * fixed literals. Two helpers cut shorter versions out of productVersionString, and the name and
 * address tests build expected values from these and from the four-character code. The folder test
 * runs the path functions under one set of environment variables at a time.
 */
#include "product/ProductIdentity.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
std::string majorVersion()
{
    const std::string version = productVersionString;
    // Cuts at the first dot, so 3.15.0 gives 3; without a dot, find returns npos and the whole
    // string comes back.
    return version.substr (0, version.find ('.'));
}

std::string majorAndMinorVersion()
{
    const std::string version = productVersionString;
    // Cuts at the last dot, which drops just the patch as long as the version has three parts:
    // 3.15.0 gives 3.15, but 3.15 would give 3.
    return version.substr (0, version.rfind ('.'));
}

} // namespace

TEST (ProductIdentity, AlternateNamesGetShorterDownToTheCodesFirstLetter)
{
    const std::string code = productFourCharCode;
    const std::string expected[] = {
        "Twk Lumenfold 3", "Lumenfold 3", "Lumenfol 3", "Lmfd 3", "Lmf 3",
        code.substr (0, 2) + " " + majorVersion(), code.substr (0, 2) + majorVersion(), code.substr (0, 2), code.substr (0, 1)
    };

    // A hard stop, because the loop below indexes expected by the other list's size.
    ASSERT_EQ (alternateDisplayNames.size(), std::size (expected));
    for (std::size_t i = 0; i < alternateDisplayNames.size(); ++i)
    {
        EXPECT_EQ (alternateDisplayNames[i], expected[i]) << "name " << i;
        if (i > 0)
        {
            EXPECT_LE (std::string (alternateDisplayNames[i]).size(), std::string (alternateDisplayNames[i - 1]).size()) << "name " << i;
        }
    }
    EXPECT_EQ (std::string (alternateDisplayNames.back()).size(), 1u);
}

TEST (ProductIdentity, PageAddressesFollowTheProductPage)
{
    const std::string page = productWebUrl;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ (page.rfind ("https://", 0), 0u);
    EXPECT_EQ (page.substr (page.size() - std::string ("/lumenfold").size()), "/lumenfold");

    // The manual is addressed by major and minor version only, without the patch.
    EXPECT_EQ (majorAndMinorVersion(), "3.15");
    EXPECT_EQ (std::string (productManualUrl), page + "/manual/" + majorAndMinorVersion());
    EXPECT_EQ (std::string (productPreReleaseUrl), page + "/prerelease/" + std::string (productFourCharCode).substr (2));
}

TEST (ProductIdentity, UuidIsLowerCaseHexInGroupsOfEightFourFourFourTwelve)
{
    const std::string uuid = productUuid;
    ASSERT_EQ (uuid.size(), 36u);
    for (std::size_t i = 0; i < uuid.size(); ++i)
    {
        // Hyphens follow 8, 4, 4 and 4 digits; with the last 12 that makes 32 digits and 4
        // hyphens, the 36 checked above.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ (uuid[i], '-') << "position " << i;
        else
            EXPECT_TRUE (std::isdigit ((unsigned char) uuid[i]) || (uuid[i] >= 'a' && uuid[i] <= 'f')) << "position " << i;
    }
}

TEST (ProductIdentity, InstalledFilesLiveInTheSupportFolderTheEnvironmentNames)
{
    struct Case
    {
        std::optional<std::string> supportDir, dataHome, home;
        std::string folder;
    };
    // The support variable wins and is used without its trailing slashes. When it is empty or
    // absent, an absolute data home comes next with /Tarnwick added, and then .local/share in the
    // home folder.
    const Case cases[] = {
        { "/opt/tw", "/data", "/home/u", "/opt/tw" },
        { "/opt/tw//", std::nullopt, "/home/u", "/opt/tw" },
        { "", "/data", "/home/u", "/data/Tarnwick" },
        { std::nullopt, "relative/data", "/home/u", "/home/u/.local/share/Tarnwick" },
        { std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/Tarnwick" },
    };

    for (const auto& c : cases)
    {
        ScopedEnvironment supportDir ("TARNWICK_SUPPORT_DIR", c.supportDir);
        ScopedEnvironment dataHome ("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home ("HOME", c.home);
        SCOPED_TRACE (c.folder);

        EXPECT_EQ (makerSupportFolder(), c.folder);
        EXPECT_EQ (productTranslationsPath(), c.folder + "/v3.15.0/0047_i18n.gz");
        EXPECT_EQ (textFontPath(), c.folder + "/.assets/.textv.1");
        EXPECT_EQ (textVariableFontPath(), c.folder + "/.assets/.text2v.1");
        EXPECT_EQ (installedProgramResourcesFolder(), c.folder + "/Lumenfold/Resources");
    }
}
