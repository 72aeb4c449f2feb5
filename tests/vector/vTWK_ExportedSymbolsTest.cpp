// The library's users link against its symbols, not its headers: every public
// function must exist in the built archive, for each of its element types and
// with its parameter list. This reads the archive's defined symbols with nm and
// looks up each one by its demangled signature.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#ifndef LUMENFOLD_TWK_VECTOR_ARCHIVE
#error "The build passes the path of the vector library's archive"
#endif
#ifndef LUMENFOLD_NM
// Used when the build names no tool of its own; the shell then finds it on the PATH. A value
// passed by the build must expand to a quoted string, since it is joined into a std::string.
#define LUMENFOLD_NM "nm"
#endif

namespace
{
/** Demangled names of the archive's defined functions (text and weak symbols). */
std::set<std::string> definedFunctions()
{
    // Both paths are quoted so that spaces in them survive the shell. -C turns mangled names into
    // readable signatures, the form used in kSignatures, and --defined-only leaves out symbols
    // that the archive merely refers to. Error output is thrown away, so a failing nm shows up
    // only as an empty result.
    const std::string command = std::string ("\"") + LUMENFOLD_NM + "\" --defined-only -C \"" + LUMENFOLD_TWK_VECTOR_ARCHIVE + "\" 2>/dev/null";
    // A set, because one name can turn up repeatedly: a template instantiated in several object
    // files is listed for each of them, and the variants of one constructor demangle to the same
    // text.
    std::set<std::string> names;
    FILE* pipe = popen (command.c_str(), "r");
    // Null means that the pipe or process could not be created. A missing nm does not end up here:
    // the shell starts, prints nothing to the pipe, and the loop below reads no line. Both cases
    // return an empty set, which the test treats as a failure.
    if (pipe == nullptr)
        return names;

    std::string line;
    // This is the size of one read, not a limit on the length of a name; longer lines are put
    // together in the string above.
    char buffer[4096];
    while (std::fgets (buffer, sizeof buffer, pipe) != nullptr)
    {
        // fgets stops at a newline or after 4095 characters, so a line of 5000 arrives as 4095 and
        // then 905. The pieces are collected until the newline comes; parsing the first piece
        // alone would cut the signature short and report the function as missing.
        line += buffer;
        if (line.empty() || line.back() != '\n')
            continue;
        // The newline has to go, or it would become part of the stored name and no lookup would
        // match.
        line.pop_back();

        // "<address> <kind> <name>"
        const auto firstSpace = line.find (' ');
        // Accepts only lines with a single letter between two spaces and at least one character
        // after them. In "0010 T f(int)" the first space is at 4, the kind at 5, the second space
        // at 6 and the name starts at 7. The size test comes before the index, so a short line is
        // never read past its end. Blank lines and the headings with object file names fail the
        // test and are dropped.
        if (firstSpace != std::string::npos && firstSpace + 3 < line.size() && line[firstSpace + 2] == ' ')
        {
            const char kind = line[firstSpace + 1];
            // T marks a global function and W a weak one, which is how template instantiations and
            // inline functions are commonly emitted. A lowercase t is local to its object file, so
            // code linking against the archive could not reach it and it does not count. The name
            // is taken to the end of the line, because signatures contain spaces themselves.
            if (kind == 'T' || kind == 'W')
                names.insert (line.substr (firstSpace + 3));
        }
        // Done for skipped lines as well; otherwise their text would be stuck to the front of the
        // next symbol.
        line.clear();
    }
    // A stream from popen must be closed with pclose, which also waits for the child process to
    // end.
    pclose (pipe);
    return names;
}

/** Signatures as nm -C prints them. '@' stands for float and for double: such
    a line expects both overloads. */
const char* const kSignatures[] = {
    // FFT wrappers
    "vTWK_FFT::FFTDataBase<@>::FFTDataBase(unsigned int)",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)0, @>::FFTData(unsigned int)",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)0, @>::init(unsigned int)",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)0, @>::~FFTData()",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)1, @>::FFTData(unsigned int)",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)1, @>::init(unsigned int)",
    "vTWK_FFT::FFTData<(vTWK_FFT::DataType)1, @>::~FFTData()",
    "vTWK_FFT::Fwd_RtoC<@>::Fwd_RtoC(unsigned int)",
    "vTWK_FFT::Fwd_RtoC<@>::execute(@ const*, @*, @*)",
    "vTWK_FFT::Fwd_RtoC<@>::executeRaw(@ const*, @*, @*)",
    "vTWK_FFT::Fwd_RtoC<@>::executeTrue(@ const*, @*, @*)",
    "vTWK_FFT::Fwd_RtoC<@>::execute(@ const*)",
    "vTWK_FFT::Fwd_RtoC<@>::getScale(vTWK_FFT::Scaling) const",
    "vTWK_FFT::Inv_CtoR<@>::Inv_CtoR(unsigned int)",
    "vTWK_FFT::Inv_CtoR<@>::execute(@ const*, @ const*, @*)",
    "vTWK_FFT::Inv_CtoR<@>::executeRaw(@ const*, @ const*, @*)",
    "vTWK_FFT::Inv_CtoR<@>::executeTrue(@ const*, @ const*, @*)",
    "vTWK_FFT::Inv_CtoR<@>::execute(@ const*, @*)",
    "vTWK_FFT::Inv_CtoR<@>::getScale(vTWK_FFT::Scaling) const",
    "vTWK_FFT::Fwd_CtoC<@>::Fwd_CtoC(unsigned int)",
    "vTWK_FFT::Fwd_CtoC<@>::execute(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Fwd_CtoC<@>::executeRaw(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Fwd_CtoC<@>::executeTrue(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Fwd_CtoC<@>::getScale(vTWK_FFT::Scaling) const",
    "vTWK_FFT::Inv_CtoC<@>::Inv_CtoC(unsigned int)",
    "vTWK_FFT::Inv_CtoC<@>::execute(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Inv_CtoC<@>::executeRaw(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Inv_CtoC<@>::executeTrue(@ const*, @ const*, @*, @*)",
    "vTWK_FFT::Inv_CtoC<@>::getScale(vTWK_FFT::Scaling) const",
    "void vTWK_FFT::Fwd_RtoC_execute<@>(vTWK_FFT::FFTData<(vTWK_FFT::DataType)0, @>*, @ const*, @*, @*)",
    "void vTWK_FFT::Inv_CtoR_execute<@>(vTWK_FFT::FFTData<(vTWK_FFT::DataType)0, @>*, @ const*, @ const*, @*)",

    // Kernel forwarders
    "vTWK_vAdd(@ const*, @*, unsigned int)",
    "vTWK_vAdd(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vSub(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vMul(@ const*, @*, unsigned int)",
    "vTWK_vMul(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vMul(int const*, @ const*, int*, unsigned int)",
    "vTWK_vsAdd(@ const*, @, @*, unsigned int)",
    "vTWK_vsAdd(int const*, int, int*, unsigned int)",
    "vTWK_vsMul(@ const*, @, @*, unsigned int)",
    "vTWK_vsMul(int const*, int, int*, unsigned int)",
    "vTWK_svDiv(@, @ const*, @*, unsigned int)",
    "vTWK_vRec(@ const*, @*, unsigned int)",
    "vTWK_vSq(@*, unsigned int)",
    "vTWK_vSq(@ const*, @*, unsigned int)",
    "vTWK_vMulAdd(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vMulSub(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vAddMul(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vSubMul(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vMulMul(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vMulMulAdd(@ const*, @ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vMulMulSub(@ const*, @ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vSubsMul(@ const*, @ const*, @, @*, unsigned int)",
    "vTWK_vsMulAdd(@ const*, @, @ const*, @*, unsigned int)",
    "vTWK_vsMulsMulAdd(@ const*, @, @ const*, @, @*, unsigned int)",
    "vTWK_vCrossfade(@ const*, @ const*, @ const*, @*, unsigned int)",
    "vTWK_vFill(@*, @, unsigned int)",
    "vTWK_vSwap(@*, @*, unsigned int)",
    "vTWK_sumSq(@ const*, @*, unsigned int)",
    "vTWK_meanSq(@ const*, @*, unsigned int)",
    "vTWK_dotProduct(@ const*, @ const*, @*, unsigned int)",
    "vTWK_dotProduct2(@ const*, @ const*, @ const*, @*, @*, unsigned int)",
    "vTWK_vSignSplit(@ const*, @*, @*, unsigned int, bool)",
    "vTWK_vSignedThreshold(@ const*, @, @*, unsigned int)",
    "vTWK_vThreshSignedConst(double const*, double, double, double*, unsigned int)",
    "vTWK_vTri(@ const*, @, @, @*, unsigned int)",
    "vTWK_vTriNorm(@ const*, @*, unsigned int)",
    "vTWK_vDownsample(@ const*, int, @ const*, unsigned int, @*, unsigned int)",
    "vTWK_vDownsample2(@ const*, @ const*, int, @ const*, unsigned int, @*, @*, unsigned int)",
    "vTWK_vPoly(@ const*, @ const*, unsigned int, @*, unsigned int)",
    "vTWK_vTabi(double const*, double, double, double const*, unsigned int, double*, unsigned int)",
    "vTWK_vComplexToReal(@ const*, @*, @*, unsigned int)",
    "vTWK_vComplexToReal(TWKComplex<@> const*, @*, @*, unsigned int)",
    "vTWK_vComplexToReal(TWKComplex<@> const*, TWKSplitComplex<@>*, unsigned int)",
    "vTWK_zvAdd(@ const*, @ const*, @ const*, @ const*, @*, @*, unsigned int)",
    "vTWK_zvMul(TWKComplex<@> const*, TWKComplex<@> const*, TWKComplex<@>*, unsigned int)",
    "vTWK_zvMul(TWKSplitComplex<@> const*, TWKSplitComplex<@> const*, TWKSplitComplex<@> const*, unsigned int)",
    "vTWK_zvMul(TWKSplitComplex<@>*, TWKSplitComplex<@> const*, unsigned int)",
    "vTWK_zvMul(@ const*, @ const*, @ const*, @ const*, @*, @*, unsigned int)",
    "vTWK_zvMulAdd(TWKComplex<@> const*, TWKComplex<@> const*, TWKComplex<@>*, unsigned int)",
    "vTWK_vSumDiff(@ const*, @ const*, @*, @*, unsigned int, vTWK_vSumDiff_Mode)",
    "vTWK_vSortIndex(@ const*, int*, unsigned int, vTWK_vSortIndex_Type)",
    "vTWK_vBiquadProcess(@*, unsigned int, @ const*, @*, unsigned int)",
    "vTWK_vRad2Deg(@ const*, @*, unsigned int)",
    "bool vTWK_vsMulsMulAdd<@>()",

    // Memory
    "vTWK_vCopy(@ const*, @*, unsigned int)",
    "vTWK_vCopy(int const*, int*, unsigned int)",
    "vTWK_vCopy(unsigned int const*, unsigned int*, unsigned int)",
    "vTWK_vCopy(unsigned long const*, unsigned long*, unsigned int)",
    "vTWK_vCopy(short const*, short*, unsigned int)",
    "vTWK_vCopy(char const*, char*, unsigned int)",
    "vTWK_vCopy(bool const*, bool*, unsigned int)",
    "vTWK_vCopy(short const*, @*, unsigned int)",
    "vTWK_vMove(@ const*, @*, unsigned int)",
    "vTWK_vClr(@*, unsigned int)",
    "vTWK_vClr(int*, unsigned int)",
    "vTWK_vClr(unsigned int*, unsigned int)",
    "vTWK_vClr(short*, unsigned int)",
    "vTWK_vClr(char*, unsigned int)",
    "vTWK_vFill(unsigned int*, unsigned int, unsigned int)",
    "vTWK_vFill(short*, short, unsigned int)",
    "vTWK_vFill(char*, char, unsigned int)",

    // Over Accelerate: reductions and index searches
    "vTWK_max(@ const*, @*, unsigned int)",
    "vTWK_maxMag(@ const*, @*, unsigned int)",
    "vTWK_min(@ const*, @*, unsigned int)",
    "vTWK_mean(@ const*, @*, unsigned int)",
    "vTWK_rms(@ const*, @*, unsigned int)",
    "vTWK_sum(@ const*, @*, unsigned int)",
    "vTWK_maxIndex(@ const*, @*, unsigned int*, vTWK_Index_Location, unsigned int)",
    "vTWK_maxMagIndex(@ const*, @*, unsigned int*, vTWK_Index_Location, unsigned int)",
    "vTWK_minIndex(@ const*, @*, unsigned int*, unsigned int)",

    // Over Accelerate: elementwise
    "vTWK_vAbs(@ const*, @*, unsigned int)",
    "vTWK_vNeg(@ const*, @*, unsigned int)",
    "vTWK_vFrac(@ const*, @*, unsigned int)",
    "vTWK_vClipWrapI(@ const*, @*, unsigned int)",
    "vTWK_vOneMinus(@ const*, @*, unsigned int)",
    "vTWK_vClip(@ const*, @*, unsigned int)",
    "vTWK_vRound(@ const*, @*, unsigned int)",
    "vTWK_vFloor(@ const*, @*, unsigned int)",
    "vTWK_vSqrt(@ const*, @*, unsigned int)",
    "vTWK_vInvSqrt(@ const*, @*, unsigned int)",
    "vTWK_vExp(@ const*, @*, unsigned int)",
    "vTWK_vLog(@ const*, @*, unsigned int)",
    "vTWK_vSin(@ const*, @*, unsigned int)",
    "vTWK_vCos(@ const*, @*, unsigned int)",
    "vTWK_vAtan(@ const*, @*, unsigned int)",
    "vTWK_vSinCos(@ const*, @*, @*, unsigned int)",
    "vTWK_vDiv(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vPow(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vAtan2(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vCopySign(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vDist(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vMax(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vMaxMag(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vMin(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vIndex(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vAdd(int const*, int const*, int*, unsigned int)",

    // Over Accelerate: with scalars
    "vTWK_vsDiv(@ const*, @, @*, unsigned int)",
    "vTWK_vsMax(@ const*, @, @*, unsigned int)",
    "vTWK_vThreshold(@ const*, @, @*, unsigned int, bool)",
    "vTWK_vThreshSignedConst(float const*, float, float, float*, unsigned int)",
    "vTWK_vClip(@ const*, @, @, @*, unsigned int)",
    "vTWK_vsMulsAdd(@ const*, @, @, @*, unsigned int)",
    "vTWK_vAddsMul(@ const*, @ const*, @, @*, unsigned int)",
    "vTWK_vsCrossfade(@ const*, @ const*, @, @*, unsigned int)",
    "vTWK_vRunningSum(@ const*, @, @*, unsigned int)",
    "vTWK_vSlideWinSum(@ const*, @*, unsigned int, unsigned int)",

    // Over Accelerate: generators, conversions, strides, complex, look-ups
    "vTWK_vRamp(@, @, @*, unsigned int)",
    "vTWK_vLinSpace(@*, TWKRange<@>, unsigned int)",
    "vTWK_vFill(int*, int, unsigned int)",
    "vTWK_vClr(@*, int, unsigned int)",
    "vTWK_vReverse(@*, unsigned int)",
    "vTWK_vCopy(int const*, @*, unsigned int)",
    "vTWK_vCopy(int const*, int, @*, int, unsigned int)",
    "vTWK_vCopy(@ const*, int, int*, int, unsigned int)",
    "vTWK_vCopy(@ const*, int*, unsigned int, vTWK_RoundingMode)",
    "vTWK_vCopy(@ const*, short*, unsigned int, vTWK_RoundingMode)",
    "vTWK_vCopy(double const*, float*, unsigned int)",
    "vTWK_vCopy(float const*, double*, unsigned int)",
    "vTWK_vCopy(@ const*, unsigned int, @*, unsigned int, unsigned int)",
    "vTWK_vAdd(@ const*, int, @ const*, int, @*, int, unsigned int)",
    "vTWK_vConv(@ const*, int, @ const*, int, @*, int, unsigned int, unsigned int)",
    "vTWK_vRealToComplex(@ const*, @ const*, TWKComplex<@>*, unsigned int)",
    "vTWK_zvAbs(@ const*, @ const*, @*, unsigned int)",
    "vTWK_zvMul(TWKSplitComplex<float> const*, TWKSplitComplex<float> const*, TWKSplitComplex<float> const*, unsigned int)",
    "vTWK_zvMul(float const*, float const*, float const*, float const*, float*, float*, unsigned int)",
    "vTWK_vInterp(@ const*, @ const*, @*, unsigned int, vTWK_Interp_Type)",
    "vTWK_vTabi(float const*, float, float, float const*, unsigned int, float*, unsigned int)",

    // Own loops
    "vTWK_isZero(@ const*, unsigned int)",
    "vTWK_equals(@ const*, @ const*, unsigned int)",
    "vTWK_containsNaN(@ const*, unsigned int)",
    "vTWK_vRunningMax(@ const*, @*, unsigned int, bool)",
    "vTWK_vRunningMaxMag(@ const*, @*, unsigned int, bool)",
    "vTWK_vUndenormalize(@ const*, @*, unsigned int)",
    "void vTWK_vCircShift<@>(@ const*, unsigned int, @*, unsigned int)",
    "vTWK_vsMin(@ const*, @, @*, unsigned int)",
    "vTWK_zvMulAdd(@ const*, @ const*, @ const*, @ const*, @*, @*, unsigned int, bool)",
    "vTWK_zvMulAdd(TWKSplitComplex<@> const*, TWKSplitComplex<@> const*, TWKSplitComplex<@>*, unsigned int, bool)",
    "vTWK_zvMulAdd2(@ const*, @ const*, @ const*, @ const*, @ const*, @ const*, @*, @*, @*, @*, unsigned int, bool)",
    "vTWK_vTabi(double const*, TWKRange<double>, TWKRange<double>, double const*, unsigned int, double*, unsigned int)",
    "vTWK_vTabiExtrp(@ const*, TWKRange<@>, TWKRange<@>, @ const*, unsigned int, @*, unsigned int)",
    "vTWK_vLinkwitzRileyResp(@, @, bool, @ const*, @*, unsigned int)",

    // Composites over Accelerate
    "vTWK_vAmpToDecibels(@ const*, @*, unsigned int)",
    "vTWK_vDecibelsToAmp(@ const*, @*, unsigned int)",
    "vTWK_vLog2(@ const*, @*, unsigned int)",
    "vTWK_vExp2(@ const*, @*, unsigned int)",
    "vTWK_vExpConstBase(@, @ const*, @*, unsigned int)",
    "vTWK_vConstantPow(@ const*, @, @*, unsigned int)",
    "vTWK_vWaveshapeAtan(double const*, double, double*, unsigned int)",
    "vTWK_vSineNorm(@ const*, @*, unsigned int)",
    "vTWK_vSquareNorm(@ const*, @*, unsigned int)",
    "vTWK_vSquareNormBiased(@ const*, @*, @ const*, unsigned int)",
    "vTWK_vSincD(@*, @*, unsigned int)",
    "vTWK_vHann(@*, unsigned int, vTWK_vHann_Type)",
    "vTWK_vExpComplex(@ const*, @ const*, @*, @*, @*, unsigned int)",
    "vTWK_vCartToPolar(@ const*, @ const*, @*, @*, unsigned int)",
    "vTWK_vCartToPolarFast(float const*, float const*, float*, float*, unsigned int)",
    "vTWK_vPolarToCart(@ const*, @ const*, @*, @*, unsigned int)",
    "vTWK_vRect(float const*, float const*, float*, float*, unsigned int)",
    "vTWK_vRectFast(float const*, float const*, float*, float*, unsigned int)",
    "vTWK_vClipMirror(@ const*, @*, unsigned int)",
    "vTWK_vClipWrapII(@ const*, @*, unsigned int)",
    "vTWK_vPhaseWrap(@ const*, @, @*, unsigned int)",
    "vTWK_vConstantMod(@ const*, @, @*, unsigned int)",
    "vTWK_vMulOneMinus(@ const*, @ const*, @*, unsigned int)",
    "vTWK_vScale(@ const*, TWKRange<@>, @*, TWKRange<@>, unsigned int)",
    "vTWK_vButterworthResp(@, @, bool, @ const*, @*, unsigned int)",
    "vTWK_vTabi(float const*, TWKRange<float>, TWKRange<float>, float const*, unsigned int, float*, unsigned int)",
    "vTWK_vrsumMod(@*, unsigned int)",
    "vTWK_vWrapGreaterThan(@*, @*, @*, @*, unsigned int)",
};

// Works on its own copy of the signature: "vTWK_vSq(@*, unsigned int)" with "float" becomes
// "vTWK_vSq(float*, unsigned int)". Every '@' in a line gets the same type, so a signature that
// mixes the two, such as the copy from double to float, has to be written out in the table. Text
// without '@' comes back unchanged.
std::string withElementType (std::string signature, const char* elementType)
{
    // The search resumes where the replacement was put in. That ends only because the type names
    // hold no '@' themselves: each pass removes one and adds none.
    for (auto at = signature.find ('@'); at != std::string::npos; at = signature.find ('@', at))
        signature.replace (at, 1, elementType);
    return signature;
}
} // namespace

// Names are compared as whole strings, so table entries must follow the demangler's spelling to
// the character: "float const*" rather than "const float*", "unsigned int" in full, one space
// after each comma. Function templates are printed with their return type, which is why an entry
// such as vTWK_vCircShift starts with "void", while ordinary functions have none. A changed
// parameter list therefore fails here even if the function's name still exists.
TEST (vTWK_ExportedSymbols, EveryPublicFunctionIsDefinedInTheLibraryForEachElementType)
{
    // The archive is read once, and each signature is then a lookup in the set.
    const std::set<std::string> defined = definedFunctions();
    // ASSERT rather than EXPECT: without any symbols, every signature would be reported as missing
    // and would bury the real cause, a wrong path or an nm that did not run.
    ASSERT_FALSE (defined.empty()) << "nm found no symbols in " << LUMENFOLD_TWK_VECTOR_ARCHIVE;

    // Missing names are gathered instead of failing one by one, so a single run shows the complete
    // list.
    std::vector<std::string> missing;
    // Counts table entries after expansion: a line with '@' adds two, a line without it adds one.
    // A signature that is listed twice is also counted twice.
    std::size_t numExpected = 0;
    for (const char* signature : kSignatures)
    {
        const std::string pattern (signature);
        // A line without '@' stands for exactly one function, for example an int overload or a
        // routine that exists in one precision only.
        const bool perElementType = pattern.find ('@') != std::string::npos;
        for (const char* elementType : { "float", "double" })
        {
            const std::string expected = withElementType (pattern, elementType);
            ++numExpected;
            // Each overload is judged separately, so a function built for float but not for double
            // adds only its double signature to the list.
            if (defined.count (expected) == 0)
                missing.push_back (expected);
            // Expanding a line without '@' for double would produce the same text again, so
            // stopping after the first pass keeps it from being counted, and perhaps reported,
            // twice.
            if (! perElementType)
                break;
        }
    }

    // Puts each missing signature on its own indented line below the summary, in table order and
    // with float before double.
    std::string list;
    for (const std::string& name : missing)
        list += "\n  " + name;
    // The list goes into the failure message, so it is printed only when something is missing.
    // Each name appears in its expanded form and can be compared directly with the output of nm
    // -C.
    EXPECT_TRUE (missing.empty()) << missing.size() << " of " << numExpected << " public functions are not defined:" << list;
}
