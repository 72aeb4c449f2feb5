// Each kernel class's object files must hold only instructions its level
// guarantees: the selection hands TWKAVX to processors without FMA3 (some of
// them without AVX2), and TWKSSE41 to processors without AVX. The per-file
// flags and the lanes headers' guards keep it so; this reads the compiled
// archive with objdump and looks for anything wider, so that an intrinsic,
// a target attribute or a flag change that slips one in fails here rather
// than on a customer's machine.
#include "vector/TWKKernelClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#ifndef LUMENFOLD_TWK_VECTOR_ARCHIVE
#error "The build passes the path of the vector library's archive"
#endif
#ifndef LUMENFOLD_OBJDUMP
#define LUMENFOLD_OBJDUMP "objdump"
#endif

namespace
{
/** The kernel class a member of the archive belongs to, by the file-name rule
    of vector/CMakeLists.txt (TWKAVXFMA.cpp is not a TWKAVX file). */
TWKKernelClass classOfMember (const std::string& member)
{
    const std::string name = member.substr (0, member.find ('.'));
    for (TWKKernelClass kernelClass : { TWKKernelClass::AVX512F, TWKKernelClass::AVX2FMA, TWKKernelClass::AVXFMA, TWKKernelClass::AVX, TWKKernelClass::SSE41 })
    {
        const std::string className = vTWK_kernelClassName (kernelClass);
        if (name.compare (0, className.size(), className) == 0 && (name.size() == className.size() || std::isupper (static_cast<unsigned char> (name[className.size()]))))
            return kernelClass;
    }
    return TWKKernelClass::none;
}

/** The instructions of every member of the archive ("vaddps %ymm1,%ymm0,%ymm0"),
    by member. */
std::map<std::string, std::vector<std::string>> disassembledMembers()
{
    const std::string command = std::string ("\"") + LUMENFOLD_OBJDUMP + "\" -d --no-show-raw-insn \"" + LUMENFOLD_TWK_VECTOR_ARCHIVE + "\" 2>/dev/null";
    std::map<std::string, std::vector<std::string>> members;
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return members;

    const std::regex memberHeader (R"(^(\S+\.o):\s+file format)");
    const std::regex instructionLine (R"(^\s+[0-9a-f]+:\s+(\S.*)$)");
    std::string current, line;
    char buffer[4096];
    std::smatch match;
    while (std::fgets (buffer, sizeof buffer, pipe) != nullptr)
    {
        line += buffer;
        if (line.empty() || line.back() != '\n')
            continue;
        line.pop_back();
        if (std::regex_search (line, match, memberHeader))
            current = match[1];
        else if (! current.empty() && std::regex_match (line, match, instructionLine))
            members[current].push_back (match[1]);
        line.clear();
    }
    pclose (pipe);
    return members;
}

struct Forbidden
{
    const char* what;
    std::regex pattern;
};

/** What a class's processors may lack. */
std::vector<Forbidden> forbiddenFor (TWKKernelClass kernelClass)
{
    const Forbidden avx512 { "AVX-512", std::regex (R"(%zmm|%k[0-7]\b|%[xy]mm(1[6-9]|2[0-9]|3[01])\b|\{1to)") };
    switch (kernelClass)
    {
        case TWKKernelClass::SSE41:
            return { { "AVX (VEX encoding)", std::regex (R"(^v)") }, { "256-bit registers", std::regex (R"(%ymm)") }, avx512 };
        case TWKKernelClass::AVX:
            return {
                { "FMA", std::regex (R"(^vf(n)?m(add|sub))") },
                // 256-bit integer arithmetic, cross-lane permutes, gathers and
                // register broadcasts: AVX has vpermilps/pd, vperm2f128 and
                // vptest on ymm, nothing else that starts with vp.
                { "AVX2", std::regex (R"(^(vp(?!ermilp|erm2f128|test)\S*\s.*%ymm|vperm(2i128|q|d|ps|pd)\b|v(insert|extract|broadcast)i128|vp?gather|vpbroadcast|vpmaskmov|vps(ll|rl|ra)v|vpblendd|vbroadcasts[sd]\s+%xmm))") },
                avx512,
            };
        default:
            return {};
    }
}

TEST (KernelInstructionSets, EachClassUsesNoInstructionAboveItsLevel)
{
    const auto members = disassembledMembers();
    ASSERT_FALSE (members.empty()) << "objdump printed nothing for " << LUMENFOLD_TWK_VECTOR_ARCHIVE;

    std::map<TWKKernelClass, unsigned> instructionsSeen;
    std::map<TWKKernelClass, bool> ymmSeen;
    for (const auto& [member, instructions] : members)
    {
        const TWKKernelClass kernelClass = classOfMember (member);
        const std::vector<Forbidden> forbidden = forbiddenFor (kernelClass);
        for (const std::string& instruction : instructions)
        {
            ++instructionsSeen[kernelClass];
            if (instruction.find ("%ymm") != std::string::npos)
                ymmSeen[kernelClass] = true;
            for (const Forbidden& f : forbidden)
                EXPECT_FALSE (std::regex_search (instruction, f.pattern)) << member << " (" << vTWK_kernelClassName (kernelClass) << ") holds " << f.what << ": " << instruction;
        }
    }

    // The check saw the classes it guards, and the disassembly reads as
    // expected: the 256-bit class does use 256-bit registers.
    for (TWKKernelClass kernelClass : { TWKKernelClass::SSE41, TWKKernelClass::AVX })
    {
        if (vTWK_isKernelClassBuilt (kernelClass))
        {
            EXPECT_GT (instructionsSeen[kernelClass], 0u) << "no object of " << vTWK_kernelClassName (kernelClass) << " in the archive";
        }
    }
    if (vTWK_isKernelClassBuilt (TWKKernelClass::AVX))
    {
        EXPECT_TRUE (ymmSeen[TWKKernelClass::AVX]) << "TWKAVX's objects use no 256-bit register";
    }
}

TEST (KernelInstructionSets, MembersBelongToTheClassTheirNameStartsWith)
{
    EXPECT_EQ (classOfMember ("TWKAVX.cpp.o"), TWKKernelClass::AVX);
    EXPECT_EQ (classOfMember ("TWKAVXReductions.cpp.o"), TWKKernelClass::AVX);
    EXPECT_EQ (classOfMember ("TWKAVXFMA.cpp.o"), TWKKernelClass::AVXFMA);
    EXPECT_EQ (classOfMember ("TWKAVX2FMAComplex.cpp.o"), TWKKernelClass::AVX2FMA);
    EXPECT_EQ (classOfMember ("TWKSSE41Tables.cpp.o"), TWKKernelClass::SSE41);
    EXPECT_EQ (classOfMember ("TWKIndexSort.cpp.o"), TWKKernelClass::none);
}
} // namespace
