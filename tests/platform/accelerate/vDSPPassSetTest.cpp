#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vDSPFFT.h"
#include "platform/accelerate/vDSPPassSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Sets a pass set for one scope and puts the one before back. */
class ScopedPassSet
{
public:
    explicit ScopedPassSet (vDSP_PassSet passSet) : before (vDSP_getPassSet()) { vDSP_setPassSet (passSet); }
    ~ScopedPassSet() { vDSP_setPassSet (before); }
    ScopedPassSet (const ScopedPassSet&) = delete;
    ScopedPassSet& operator= (const ScopedPassSet&) = delete;

private:
    vDSP_PassSet before;
};

/** The pass sets this processor runs. */
std::vector<vDSP_PassSet> runnablePassSets()
{
    std::vector<vDSP_PassSet> sets { vDSP_PassSet::baseline };
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2"))
        sets.push_back (vDSP_PassSet::avx2);
#endif
    return sets;
}

/** Everything the wide passes compute, for one pass set: the real FFTs in
    place and out of place (the passes around the plans), the straight real
    transforms, and the conversions between floats and doubles, over lengths
    that leave vector tails and over values from the denormal range to the
    float limit. */
std::vector<std::vector<float>> resultsUnder (vDSP_PassSet passSet)
{
    const ScopedPassSet scope (passSet);
    std::vector<std::vector<float>> results;

    const FFTSetup setup = vDSP_create_fftsetup (10, kFFTRadix2);
    for (vDSP_Length log2n : { 3ul, 6ul, 10ul })
    {
        const std::size_t n = std::size_t { 1 } << log2n, bins = n / 2;
        std::vector<float> signal (n);
        for (std::size_t i = 0; i < n; ++i)
            signal[i] = std::sin (0.37f * static_cast<float> (i)) + 0.001f * static_cast<float> (i % 7);

        std::vector<float> re (bins), im (bins), outRe (bins), outIm (bins);
        for (std::size_t j = 0; j < bins; ++j)
        {
            re[j] = signal[2 * j];
            im[j] = signal[2 * j + 1];
        }
        DSPSplitComplex split { re.data(), im.data() };
        DSPSplitComplex out { outRe.data(), outIm.data() };
        vDSP_fft_zript (setup, &split, 1, nullptr, log2n, kFFTDirection_Forward);
        vDSP_fft_zropt (setup, &split, 1, &out, 1, nullptr, log2n, kFFTDirection_Inverse);
        results.insert (results.end(), { re, im, outRe, outIm });

        std::vector<float> packedRe (bins), packedIm (bins), back (n);
        DSPSplitComplex packed { packedRe.data(), packedIm.data() };
        fftRealToPacked (setup, signal.data(), &packed, log2n, 0.25f);
        fftPackedToReal (setup, &packed, back.data(), log2n, 1.0f / static_cast<float> (n));
        results.insert (results.end(), { packedRe, packedIm, back });
    }
    vDSP_destroy_fftsetup (setup);

    using Limits = std::numeric_limits<float>;
    for (std::size_t n : { 1u, 7u, 33u, 512u })
    {
        std::vector<double> wide (n);
        for (std::size_t i = 0; i < n; ++i)
            wide[i] = (i % 2 == 0 ? 1.0 : -1.0) * static_cast<double> (Limits::max()) / std::pow (3.7, static_cast<double> (i % 90))
                      + 1e-9 * static_cast<double> (i);
        std::vector<float> narrow (n);
        vDSP_vdpsp (wide.data(), 1, narrow.data(), 1, n);
        std::vector<double> widened (n);
        vDSP_vspdp (narrow.data(), 1, widened.data(), 1, n);
        std::vector<float> widenedBits (2 * n);
        std::memcpy (widenedBits.data(), widened.data(), n * sizeof (double));
        results.insert (results.end(), { narrow, widenedBits });
    }
    return results;
}

bool sameBits (const std::vector<std::vector<float>>& a, const std::vector<std::vector<float>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || std::memcmp (a[i].data(), b[i].data(), a[i].size() * sizeof (float)) != 0)
            return false;
    return true;
}
} // namespace

// The choice between the copies of a pass is speed alone.
TEST (VDSPPassSet, EveryPassSetGivesTheBaselineBits)
{
    const auto baseline = resultsUnder (vDSP_PassSet::baseline);
    for (vDSP_PassSet passSet : runnablePassSets())
    {
        SCOPED_TRACE (static_cast<int> (passSet));
        EXPECT_TRUE (sameBits (resultsUnder (passSet), baseline));
    }
}
