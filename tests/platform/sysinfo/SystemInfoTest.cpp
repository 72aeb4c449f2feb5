#include "platform/sysinfo/SystemInfo.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ (SystemInfo::machineModel (fixtures), "") << "a folder is no description";
}
} // namespace
