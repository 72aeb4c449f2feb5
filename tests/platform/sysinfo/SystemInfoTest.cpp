/*
 * Checks how SystemInfo finds the processor's name, the machine's model and the user's language.
 * The processor's name is tested on text held in a table, then on files in the fixture folder,
 * where a missing file or key must give an empty text. The language gets its variables through a
 * lookup function instead of the process environment, so every case brings a map of its own. The
 * tests share nothing but the fixture folder's path and can run in any order.
 */
#include "platform/sysinfo/SystemInfo.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
const std::string fixtures = LUMENFOLD_SYSINFO_FIXTURES;

TEST (SystemInfo, TheProcessorBrandIsTheFirstModelNameTrimmed)
{
    struct Case
    {
        const char* name;
        std::string_view text;
        std::string expected;
    };
    const Case cases[] = {
        { "tabs before the colon", "processor\t: 0\nmodel\t\t: 85\nmodel name\t: AMD EPYC 7763\n", "AMD EPYC 7763" },
        { "the first of several wins", "model name : One\nmodel name : Two\n", "One" },
        { "a plain model line is another key", "model\t\t: 85\n", "" },
        { "no line end after the last line", "model name: Last", "Last" },
        { "carriage returns and blanks trimmed", "model name :  Spaced Out \r\n", "Spaced Out" },
        { "an empty value", "model name\t:\n", "" },
        { "no colon", "model name Intel\n", "" },
        { "empty text", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (SystemInfo::processorBrandFromCpuinfo (c.text), c.expected);
    }
}

TEST (SystemInfo, FilesGiveTheirDescriptionAndMissingOnesAnEmptyText)
{
    EXPECT_EQ (SystemInfo::processorBrand (fixtures + "/cpuinfo-two-cores"), "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz");
    EXPECT_EQ (SystemInfo::processorBrand (fixtures + "/cpuinfo-without-model-name"), "");
    EXPECT_EQ (SystemInfo::machineModel (fixtures + "/product_name"), "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ (SystemInfo::processorBrand (fixtures + "/no-such-file"), "");
    EXPECT_EQ (SystemInfo::machineModel (fixtures + "/no-such-file"), "");
    // The path exists here, so a check for existence alone would not be enough: reading it as a
    // file has to fail and give the empty text.
    EXPECT_EQ (SystemInfo::machineModel (fixtures), "") << "a folder is no description";
}

TEST (SystemInfo, TheUsersLanguageIsReadAsGettextReadsIt)
{
    using Environment = std::map<std::string, std::string>;
    struct Case
    {
        const char* name;
        Environment environment;
        std::string expected;
    };
    // The locale comes first: LC_ALL, then LC_MESSAGES, then LANG, passing over empty values.
    // LANGUAGE replaces it when that locale is set and is not C, C.UTF-8 or POSIX. With
    // LANG=fr_FR.UTF-8 and LANGUAGE=::zh_TW:en, the two empty entries are skipped and zh_TW wins.
    const Case cases[] = {
        { "nothing set", {}, "" },
        { "LANG alone", { { "LANG", "fr_FR.UTF-8" } }, "fr_FR.UTF-8" },
        { "LC_MESSAGES before LANG", { { "LANG", "fr_FR.UTF-8" }, { "LC_MESSAGES", "ja_JP.UTF-8" } }, "ja_JP.UTF-8" },
        { "LC_ALL before both", { { "LANG", "fr_FR" }, { "LC_MESSAGES", "ja_JP" }, { "LC_ALL", "pt_BR" } }, "pt_BR" },
        { "an empty one is passed over", { { "LC_ALL", "" }, { "LANG", "es_ES" } }, "es_ES" },
        { "LANGUAGE's first entry first", { { "LANG", "fr_FR.UTF-8" }, { "LANGUAGE", "ar:en" } }, "ar" },
        { "LANGUAGE's empty entries passed over", { { "LANG", "fr_FR.UTF-8" }, { "LANGUAGE", "::zh_TW:en" } }, "zh_TW" },
        { "an empty LANGUAGE", { { "LANG", "it_IT" }, { "LANGUAGE", "" } }, "it_IT" },
        { "LANGUAGE with the C locale", { { "LANG", "C" }, { "LANGUAGE", "fr" } }, "C" },
        { "LANGUAGE with C.UTF-8", { { "LC_ALL", "C.UTF-8" }, { "LANGUAGE", "fr" } }, "C.UTF-8" },
        { "LANGUAGE with POSIX", { { "LC_MESSAGES", "POSIX" }, { "LANGUAGE", "fr" } }, "POSIX" },
        { "LANGUAGE without any locale", { { "LANGUAGE", "fr" } }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An absent variable gives an empty text, so userLanguage cannot tell unset from empty.
        const auto lookup = [&c] (const char* variable) {
            const auto found = c.environment.find (variable);
            return found != c.environment.end() ? found->second : std::string();
        };
        EXPECT_EQ (SystemInfo::userLanguage (lookup), c.expected);
    }
}
} // namespace
