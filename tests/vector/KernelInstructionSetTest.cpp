// Each kernel class's object files must hold only instructions its level
// guarantees, and baseline objects none beyond x86-64: the library loads on
// any processor and the selection hands each class only to processors that
// have its instruction sets. The per-file flags and the lanes headers' guards
// keep it so; this reads the compiled archive with objdump (the instruction
// bytes as well as their text, since an EVEX-encoded instruction on ymm0-15
// reads like its VEX form) and nm, so that an intrinsic, a target attribute
// or a flag change that slips something in fails here rather than on a
// customer's machine:
// - baseline objects and TWKSSE41's hold no VEX or EVEX instruction;
// - TWKAVX's hold no FMA, AVX2 or AVX-512 instruction, TWKAVXFMA's (the
//   double kernels it shares with TWKAVX2FMA included) no AVX2 or AVX-512
//   one, TWKAVX2FMA's no AVX-512 one and no gather, and none of the
//   three a legacy-encoded SSE instruction;
// - TWKAVX512F's hold AVX-512 Foundation only: no instruction of VL (an EVEX
//   vector operation below 512 bits), DQ, BW or CD;
// - no kernel object runs code at load (static initialisers), and none
//   defines a weak symbol the linker could pick for another object's copy,
//   other than its own class's vtable, type information and implicit members.
#include "vector/TWKKernelClass.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#ifndef LUMENFOLD_TWK_VECTOR_ARCHIVE
#error "The build passes the path of the vector library's archive"
#endif
#ifndef LUMENFOLD_OBJDUMP
#define LUMENFOLD_OBJDUMP "objdump"
#endif
#ifndef LUMENFOLD_NM
#define LUMENFOLD_NM "nm"
#endif

namespace
{
/** The output of a command, line by line. */
std::vector<std::string> linesOf (const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = popen ((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return lines;
    std::string line;
    char buffer[4096];
    while (std::fgets (buffer, sizeof buffer, pipe) != nullptr)
    {
        line += buffer;
        if (! line.empty() && line.back() == '\n')
        {
            line.pop_back();
            lines.push_back (line);
            line.clear();
        }
    }
    pclose (pipe);
    return lines;
}

std::string onArchive (const char* tool, const char* options)
{
    // In the C locale: the tools' headings, read below, are translated in others.
    return std::string ("LC_ALL=C \"") + tool + "\" " + options + " \"" + LUMENFOLD_TWK_VECTOR_ARCHIVE + "\"";
}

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

enum class Encoding
{
    legacy,
    vex,
    evex
};

struct Instruction
{
    std::string member;
    Encoding encoding = Encoding::legacy;
    std::string mnemonic, operands;
    std::string text() const { return mnemonic + " " + operands; }
};

/** How the instruction is encoded, from its bytes: legacy prefixes may come
    before a VEX (C4, C5) or EVEX (62) prefix, REX may not. */
Encoding encodingOf (const std::string& hexBytes)
{
    std::istringstream bytes (hexBytes);
    std::string byte;
    while (bytes >> byte)
    {
        const unsigned long value = std::stoul (byte, nullptr, 16);
        const bool legacyPrefix = value == 0x26 || value == 0x2e || value == 0x36 || value == 0x3e || value == 0x64 || value == 0x65
                                  || value == 0x66 || value == 0x67 || value == 0xf0 || value == 0xf2 || value == 0xf3;
        if (legacyPrefix)
            continue;
        if (value == 0xc4 || value == 0xc5)
            return Encoding::vex;
        return value == 0x62 ? Encoding::evex : Encoding::legacy;
    }
    return Encoding::legacy;
}

/** Every instruction of every member of the archive. objdump prints each as
    "<address>:<tab><bytes><tab><mnemonic> <operands>". */
std::vector<Instruction> disassembly()
{
    static const std::regex memberHeader (R"(^(\S+\.o):\s+file format)");
    std::vector<Instruction> instructions;
    std::string member;
    for (const std::string& line : linesOf (onArchive (LUMENFOLD_OBJDUMP, "-d --insn-width=16")))
    {
        const auto firstTab = line.find ('\t');
        const auto secondTab = firstTab == std::string::npos ? firstTab : line.find ('\t', firstTab + 1);
        if (secondTab != std::string::npos && firstTab > 0 && line[firstTab - 1] == ':')
        {
            const std::string text = line.substr (secondTab + 1);
            const auto space = text.find (' ');
            const auto operandsStart = space == std::string::npos ? space : text.find_first_not_of (' ', space);
            instructions.push_back ({ member, encodingOf (line.substr (firstTab + 1, secondTab - firstTab - 1)), text.substr (0, space),
                                      operandsStart == std::string::npos ? std::string() : text.substr (operandsStart) });
            continue;
        }
        std::smatch match;
        if (line.find ("file format") != std::string::npos && std::regex_search (line, match, memberHeader))
            member = match[1];
    }
    return instructions;
}

/** Instructions a class may not hold: the pattern is tried only on text that
    holds one of the hints (std::regex is slow, above all under sanitizers). */
struct Forbidden
{
    const char* what;
    std::vector<const char*> hints;
    std::regex pattern;

    bool matches (const std::string& text) const
    {
        for (const char* hint : hints)
            if (text.find (hint) != std::string::npos)
                return std::regex_search (text, pattern);
        return false;
    }
};

/** What a class's processors may lack, in the disassembly's text (beyond the
    encodings that violation() checks: TWKSSE41 and baseline code hold no VEX
    or EVEX instruction at all). */
const std::vector<Forbidden>& forbiddenFor (TWKKernelClass kernelClass)
{
    static const Forbidden avx512 { "AVX-512", { "zmm", "%k", "mm1", "mm2", "mm3", "{1to" }, std::regex (R"(%zmm|%k[0-7]\b|%[xy]mm(1[6-9]|2[0-9]|3[01])\b|\{1to)") };
    // 256-bit integer arithmetic, cross-lane permutes, gathers and register
    // broadcasts: AVX has vpermilps/pd, vperm2f128 and vptest on ymm, nothing
    // else that starts with vp.
    static const Forbidden avx2 { "AVX2", { "vp", "i128", "gather", "vbroadcasts" }, std::regex (R"(^(vp(?!ermilp|erm2f128|test)\S*\s.*%ymm|vperm(2i128|q|d|ps|pd)\b|v(insert|extract|broadcast)i128|vp?gather|vpbroadcast|vpmaskmov|vps(ll|rl|ra)v|vpblendd|vbroadcasts[sd]\s+%xmm))") };
    static const std::map<TWKKernelClass, std::vector<Forbidden>> byClass {
        { TWKKernelClass::AVX, { { "FMA", { "vf" }, std::regex (R"(^vf(n)?m(add|sub))") }, avx2, avx512 } },
        { TWKKernelClass::AVXFMA, { avx2, avx512 } },
        { TWKKernelClass::AVX2FMA, { { "gather", { "gather" }, std::regex (R"(^vp?gather)") }, avx512 } },
    };
    static const std::vector<Forbidden> nothing;
    const auto found = byClass.find (kernelClass);
    return found != byClass.end() ? found->second : nothing;
}

bool matches (const std::string& text, const std::regex& pattern) { return std::regex_search (text, pattern); }

/** Why an instruction does not belong in an object of the class, or "". */
std::string violation (TWKKernelClass kernelClass, const Instruction& in)
{
    static const std::regex sseRegister (R"(^(ld|st)mxcsr\b|%xmm)");
    static const std::regex foundationMaskInstruction ("^k(andn?|x?n?or|xor|not|ortest|shift[lr]|mov)w$|^kunpckbw$");
    static const std::regex conflictDetection ("^vp(conflict|lzcnt|broadcastm)");
    static const std::regex scalarOperation ("^v.*(ss|sd)[lq]?$|^vcvtt?s[sd]2u?si[lq]?$|^vmov[dq]$");
    static const std::regex zmm ("%zmm");
    static const std::regex doublewordQuadword ("^v(and|andn|or|xor)p[sd]$|^vcvtt?p[sd]2u?qq|^vcvtu?qq2p[sd]|^v(extract|insert)[fi](64x2|32x8)$"
                                                "|^vbroadcast[fi](64x2|32x8|32x2)$|^vpmullq$|^vfpclass|^vrange|^vreduce|^vpmov(m2[dq]|[dq]2m)$|^vp(extr|insr)[dq]$");
    static const std::regex byteWord ("^vp(add|sub)(b|w|u?s[bw])$|^vp(min|max)[su][bw]$|^vpabs[bw]$|^vpack|^vpalignr$|^vpavg[bw]$|^vpblendm[bw]$"
                                      "|^vpbroadcast[bw]$|^vpcmp[a-z]*[bw]$|^vperm[it]?2?w$|^vpmadd(ubsw|wd)$|^vpmov(u?s)?wb$|^vpmov(b2m|w2m|m2b|m2w)$"
                                      "|^vpmul(h|hrs|hu|l)w$|^vpsadbw$|^vpshufb$|^vpshuf[hl]w$|^vps(ll|ra|rl)v?w$|^vps[lr]ldq$|^vptestn?m[bw]$"
                                      "|^vpunpck[hl](bw|wd)$|^vdbpsadbw$|^vp(extr|insr)[bw]$|^vmovdqu(8|16)$");

    const std::string text = in.text();
    for (const Forbidden& f : forbiddenFor (kernelClass))
        if (f.matches (text))
            return f.what;

    if (kernelClass == TWKKernelClass::none || kernelClass == TWKKernelClass::SSE41)
        return in.encoding == Encoding::legacy ? "" : "VEX or EVEX encoding";

    if (in.encoding == Encoding::legacy && (text.find ("mm") != std::string::npos && matches (text, sseRegister)))
        return "legacy-encoded SSE instruction (mixing it with VEX code costs transitions)";
    if (kernelClass != TWKKernelClass::AVX512F)
        return in.encoding == Encoding::evex ? "EVEX encoding (AVX-512)" : "";

    // AVX-512 Foundation only.
    if (! in.mnemonic.empty() && in.mnemonic[0] == 'k' && ! matches (in.mnemonic, foundationMaskInstruction))
        return "opmask instruction beyond AVX-512F (DQ or BW)";
    if (in.encoding != Encoding::evex)
        return "";
    if (matches (in.mnemonic, conflictDetection))
        return "AVX-512CD instruction";
    if (! matches (in.operands, zmm) && ! matches (in.mnemonic, scalarOperation))
        return "EVEX vector operation below 512 bits (AVX-512VL)";
    if (matches (in.mnemonic, doublewordQuadword))
        return "AVX-512DQ instruction";
    if (matches (in.mnemonic, byteWord))
        return "AVX-512BW instruction";
    return "";
}
} // namespace

TEST (KernelInstructionSets, EachClassUsesNoInstructionAboveItsLevel)
{
#if defined(LUMENFOLD_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "checked on the optimised build: the instrumented archive is several times larger and reading it takes minutes";
#endif
    const std::vector<Instruction> instructions = disassembly();
    ASSERT_FALSE (instructions.empty()) << "objdump printed nothing for " << LUMENFOLD_TWK_VECTOR_ARCHIVE;

    std::map<TWKKernelClass, unsigned> instructionsSeen;
    std::map<TWKKernelClass, bool> widestRegisterSeen;
    unsigned sharedDoubleInstructionsSeen = 0;
    int reported = 0;
    for (const Instruction& in : instructions)
    {
        const TWKKernelClass kernelClass = classOfMember (in.member);
        ++instructionsSeen[kernelClass];
        if (in.member.rfind ("TWKAVXFMADouble", 0) == 0)
            ++sharedDoubleInstructionsSeen;
        if (in.operands.find (kernelClass == TWKKernelClass::AVX512F ? "%zmm" : "%ymm") != std::string::npos)
            widestRegisterSeen[kernelClass] = true;
        const std::string wrong = violation (kernelClass, in);
        if (! wrong.empty() && reported++ < 20)
            ADD_FAILURE() << in.member << " (" << vTWK_kernelClassName (kernelClass) << ") holds " << wrong << ": " << in.text();
    }

    // The check saw the classes it guards, and the disassembly reads as
    // expected: the wide classes do use their widest registers.
    EXPECT_GT (instructionsSeen[TWKKernelClass::none], 0u) << "no baseline object in the archive";
    // The double kernels TWKAVX2FMA shares with TWKAVXFMA are held to
    // TWKAVXFMA's limits, since processors without AVX2 run them.
    EXPECT_GT (sharedDoubleInstructionsSeen, 0u) << "no shared double kernel object in the archive";
    for (TWKKernelClass kernelClass : kAllKernelClasses)
    {
        if (! vTWK_isKernelClassBuilt (kernelClass))
            continue;
        EXPECT_GT (instructionsSeen[kernelClass], 0u) << "no object of " << vTWK_kernelClassName (kernelClass) << " in the archive";
        if (kernelClass != TWKKernelClass::SSE41)
        {
            EXPECT_TRUE (widestRegisterSeen[kernelClass]) << vTWK_kernelClassName (kernelClass) << "'s objects use none of its widest registers";
        }
    }
}

TEST (KernelInstructionSets, MembersBelongToTheClassTheirNameStartsWith)
{
#if defined(LUMENFOLD_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "checked on the optimised build: the instrumented archive is several times larger and reading it takes minutes";
#endif
    EXPECT_EQ (classOfMember ("TWKAVX.cpp.o"), TWKKernelClass::AVX);
    EXPECT_EQ (classOfMember ("TWKAVXReductions.cpp.o"), TWKKernelClass::AVX);
    EXPECT_EQ (classOfMember ("TWKAVXFMA.cpp.o"), TWKKernelClass::AVXFMA);
    EXPECT_EQ (classOfMember ("TWKAVXFMADoubleFilters.cpp.o"), TWKKernelClass::AVXFMA);
    EXPECT_EQ (classOfMember ("TWKAVX2FMAComplex.cpp.o"), TWKKernelClass::AVX2FMA);
    EXPECT_EQ (classOfMember ("TWKSSE41Tables.cpp.o"), TWKKernelClass::SSE41);
    EXPECT_EQ (classOfMember ("TWKIndexSort.cpp.o"), TWKKernelClass::none);
}

TEST (KernelInstructionSets, TheAVXWithFMAClassMayUseAVXAndFMA3ButNothingOfAVX2)
{
    struct Case
    {
        const char* text;
        Encoding encoding;
        bool allowed;
    };
    const Case cases[] = {
        { "vfmadd231pd %ymm2,%ymm1,%ymm0", Encoding::vex, true },
        { "vfmaddsub213ps %ymm2,%ymm1,%ymm0", Encoding::vex, true },
        { "vperm2f128 $0x1,%ymm6,%ymm6,%ymm0", Encoding::vex, true },
        { "vpermilpd $0x5,%ymm0,%ymm0", Encoding::vex, true },
        { "vbroadcastsd (%rdi),%ymm0", Encoding::vex, true },
        { "vpaddd %xmm1,%xmm2,%xmm3", Encoding::vex, true },
        { "vinsertf128 $0x1,%xmm1,%ymm0,%ymm0", Encoding::vex, true },
        { "vpaddd %ymm1,%ymm2,%ymm3", Encoding::vex, false },
        { "vpermpd $0x1b,%ymm0,%ymm1", Encoding::vex, false },
        { "vpermq $0x1b,%ymm0,%ymm1", Encoding::vex, false },
        { "vperm2i128 $0x1,%ymm0,%ymm0,%ymm1", Encoding::vex, false },
        { "vbroadcastsd %xmm0,%ymm1", Encoding::vex, false },
        { "vpbroadcastd %xmm0,%ymm1", Encoding::vex, false },
        { "vinserti128 $0x1,%xmm1,%ymm0,%ymm0", Encoding::vex, false },
        { "vgatherdpd %ymm2,(%rax,%xmm1,8),%ymm0", Encoding::vex, false },
        { "vpsllvd %xmm1,%xmm2,%xmm3", Encoding::vex, false },
        { "vaddpd %zmm1,%zmm2,%zmm3", Encoding::evex, false },
        { "vaddpd %ymm17,%ymm2,%ymm3", Encoding::evex, false },
        { "addpd %xmm1,%xmm0", Encoding::legacy, false },
    };
    for (const Case& c : cases)
    {
        const std::string text (c.text);
        const auto space = text.find (' ');
        const Instruction in { "TWKAVXFMADouble.cpp.o", c.encoding, text.substr (0, space), text.substr (space + 1) };
        EXPECT_EQ (violation (TWKKernelClass::AVXFMA, in).empty(), c.allowed) << c.text << ": " << violation (TWKKernelClass::AVXFMA, in);
    }
}

TEST (KernelInstructionSets, EncodingsAreReadFromTheInstructionBytes)
{
    EXPECT_EQ (encodingOf ("0f 58 c1"), Encoding::legacy);                 // addps
    EXPECT_EQ (encodingOf ("66 0f 58 c1"), Encoding::legacy);              // addpd
    EXPECT_EQ (encodingOf ("c5 fc 58 c1"), Encoding::vex);                 // vaddps ymm
    EXPECT_EQ (encodingOf ("c4 e2 75 a8 c2"), Encoding::vex);              // vfmadd213ps ymm
    EXPECT_EQ (encodingOf ("62 f1 7c 48 58 c1"), Encoding::evex);          // vaddps zmm
    EXPECT_EQ (encodingOf ("67 62 f1 7c 48 58 04 01"), Encoding::evex);    // with an address-size prefix
    EXPECT_EQ (encodingOf ("48 89 f8"), Encoding::legacy);                 // mov with REX
}

TEST (KernelInstructionSets, KernelObjectsRunNothingAtLoad)
{
#if defined(LUMENFOLD_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "sanitizer instrumentation adds a module constructor to every object";
#endif
    // objdump -h lists each member's sections; .init_array or .ctors holds
    // the constructors that would run when the library loads, before any
    // check of the processor.
    static const std::regex memberHeader (R"(^(\S+\.o):\s+file format)");
    static const std::regex initSection (R"(\s(\.init_array|\.ctors)\S*\s)");
    std::string member, found;
    bool sawKernelObject = false;
    for (const std::string& line : linesOf (onArchive (LUMENFOLD_OBJDUMP, "-h")))
    {
        std::smatch match;
        if (std::regex_search (line, match, memberHeader))
        {
            member = match[1];
            sawKernelObject = sawKernelObject || classOfMember (member) != TWKKernelClass::none;
        }
        else if (classOfMember (member) != TWKKernelClass::none && std::regex_search (line, initSection))
            found += member + "\n";
    }
    EXPECT_TRUE (sawKernelObject);
    EXPECT_EQ (found, "") << "these kernel objects have static initialisers";
}

TEST (KernelInstructionSets, KernelObjectsShareNoCodeWithOtherObjects)
{
#if defined(LUMENFOLD_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "checked on the optimised build: the instrumented archive is several times larger and reading it takes minutes";
#endif
    // The linker keeps one copy of a weak or unique symbol: one defined in a
    // kernel object could replace a baseline copy of the same inline function
    // and run wide instructions anywhere.
    static const std::regex memberHeader (R"(^(\S+\.o):$)");
    static const std::regex sharedSymbol (R"(^[0-9a-f]+ [WVu] (.*)$)");
    std::string member, found;
    for (const std::string& line : linesOf (onArchive (LUMENFOLD_NM, "-C --defined-only")))
    {
        std::smatch match;
        if (std::regex_match (line, match, memberHeader))
            member = match[1];
        else if (classOfMember (member) != TWKKernelClass::none && std::regex_match (line, match, sharedSymbol))
        {
            const std::string symbol = match[1];
            const std::string ownClass = vTWK_kernelClassName (classOfMember (member));
            const bool ownClassSymbol = std::regex_search (symbol, std::regex ("^(vtable for |typeinfo for |typeinfo name for )?" + ownClass + "(::|$)"));
            if (! ownClassSymbol && symbol != "DW.ref.__gxx_personality_v0")
                found += member + ": " + symbol + "\n";
        }
    }
    EXPECT_EQ (found, "");
}

TEST (KernelInstructionSets, NoKernelClassRunsAnotherClasssKernels)
{
#if defined(LUMENFOLD_INSTRUMENTED_BUILD)
    GTEST_SKIP() << "checked on the optimised build: the instrumented archive is several times larger and reading it takes minutes";
#endif
    // Every member function of a class is defined in that class's own kernel
    // objects, or in the objects of the one class whose code it shares by
    // design (TWKAVX512F's 256-bit kernels in TWKAVX2FMA's; the double
    // kernels of TWKAVX2FMA and TWKAVX512F in TWKAVXFMA's shared double
    // objects, compiled without AVX2; TWKAVXFMA's unfused float kernels in
    // TWKAVX's, compiled without FMA), and no kernel object calls a member of
    // another class: no slot stands in with another class's object.
    static const std::regex memberHeader (R"(^(\S+\.o):$)");
    static const std::regex definedCode (R"(^[0-9a-f]+ [Tt] (TWK[A-Z0-9]+)::.*$)");
    static const std::regex undefinedMember (R"(^\s+U (TWK[A-Z0-9]+)::.*$)");
    auto isKernelClass = [] (const std::string& name)
    {
        for (TWKKernelClass kernelClass : kAllKernelClasses)
            if (name == vTWK_kernelClassName (kernelClass))
                return true;
        return false;
    };
    // Whether the object may hold members of the class (and so call them).
    auto hostsMembersOf = [] (const std::string& object, TWKKernelClass objectClass, const std::string& symbolClass)
    {
        const bool sharedDoubleObject = object.rfind ("TWKAVXFMADouble", 0) == 0;
        return symbolClass == vTWK_kernelClassName (objectClass) || (symbolClass == "TWKAVX512F" && objectClass == TWKKernelClass::AVX2FMA)
               || ((symbolClass == "TWKAVX2FMA" || symbolClass == "TWKAVX512F") && sharedDoubleObject)
               || (symbolClass == "TWKAVXFMA" && objectClass == TWKKernelClass::AVX);
    };
    std::string member, found;
    for (const std::string& line : linesOf (onArchive (LUMENFOLD_NM, "-C")))
    {
        std::smatch match;
        if (std::regex_match (line, match, memberHeader))
        {
            member = match[1];
            continue;
        }
        const TWKKernelClass memberClass = classOfMember (member);
        if (std::regex_match (line, match, definedCode))
        {
            const std::string symbolClass = match[1];
            if (isKernelClass (symbolClass) && ! hostsMembersOf (member, memberClass, symbolClass))
                found += member + " defines " + line.substr (line.find (' ') + 3) + "\n";
        }
        else if (memberClass != TWKKernelClass::none && std::regex_match (line, match, undefinedMember) && isKernelClass (match[1])
                 && ! hostsMembersOf (member, memberClass, match[1]))
        {
            found += member + " calls " + line.substr (line.find ('U') + 2) + "\n";
        }
    }
    EXPECT_EQ (found, "");
}
