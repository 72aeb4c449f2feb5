#include "dsp/TWKFIRDesigner.h"

#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vDSPFFT.h"
#include "platform/accelerate/vForce.h"
#include "vector/TWKFFT.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <cstring>

namespace
{
using ComplexFFT = vTWK_FFT::FFTData<vTWK_FFT::DataType::Complex, double>;
using RealFFT = vTWK_FFT::FFTData<vTWK_FFT::DataType::Real, double>;

// ln(10)/20: dB to the natural logarithm of the magnitude. The two spellings
// differ in the last digit; each path keeps the one it was tuned with.
constexpr double dbToLogLinearPhase = 0.11512925464970228;
constexpr double dbToLogMinimumPhase = 0.11512925464970229;

std::uint32_t powerOfTwoAtLeast (std::uint32_t length)
{
    std::uint32_t n = 2;
    while (n < length)
        n <<= 1;
    return n;
}
} // namespace

// One complex set-up serves both directions (a transform uses its buffers
// only while it runs); the real set-up serves the minimum-phase path only and
// is not built for linear phase.
struct TWKFIRDesigner::Transforms
{
    std::unique_ptr<ComplexFFT> complexFFT;
    std::unique_ptr<RealFFT> realFFT;
};

TWKFIRDesigner::TWKFIRDesigner (std::uint32_t length, bool isLinearPhase)
    : linearPhase (isLinearPhase),
      size (powerOfTwoAtLeast (length)),
      numBins (size / 2),
      spectrumRe (size, true),
      spectrumIm (size, true),
      transforms (std::make_unique<Transforms>())
{
    transforms->complexFFT = std::make_unique<ComplexFFT> (size);
    if (! linearPhase)
    {
        minPhaseRe = TWKArray<double> (size, true);
        minPhaseIm = TWKArray<double> (size, true);
        transforms->realFFT = std::make_unique<RealFFT> (size);
    }
}

TWKFIRDesigner::~TWKFIRDesigner() = default;

void TWKFIRDesigner::design (double* out, bool inDecibels) noexcept
{
    if (linearPhase)
        designLinearPhase (out, inDecibels);
    else
        designMinimumPhase (out, inDecibels);
}

void TWKFIRDesigner::mirrorCurve() noexcept
{
    // x[N − k] = x[k] for 0 < k < numBins; the Nyquist bin repeats the last
    // given bin. The imaginary parts are zero: the spectrum is real and even.
    double* x = spectrumRe.data();
    const std::uint32_t numMirrored = numBins - 1;
    std::memcpy (x + numBins + 1, x + 1, numMirrored * sizeof (double));
    vDSP_vrvrsD (x + numBins + 1, 1, numMirrored);
    x[numBins] = x[numBins - 1];

    vTWK_simd->vFill (spectrumIm.data(), 0.0, size);
}

void TWKFIRDesigner::designLinearPhase (double* out, bool inDecibels) noexcept
{
    double* x = spectrumRe.data();
    if (inDecibels)
    {
        const int count = static_cast<int> (numBins);
        vTWK_simd->vsMul (x, dbToLogLinearPhase, x, numBins);
        vvexp (x, x, &count);
    }
    mirrorCurve();

    ComplexFFT& inverse = *transforms->complexFFT;
    DSPDoubleSplitComplex spectrum { spectrumRe.data(), spectrumIm.data() };
    vDSP_fft_zoptD (inverse.setup, &spectrum, 1, &spectrum, 1, &inverse.temp, inverse.log2n, kFFTDirection_Inverse);
    // Only the real part is used: the imaginary part of the inverse of a real
    // even spectrum is rounding noise.
    vTWK_simd->vsMul (x, 1.0 / size, x, size);

    // Zero-phase response centred on 0 → centred on N/2.
    std::memcpy (out, x + numBins, numBins * sizeof (double));
    std::memcpy (out + numBins, x, numBins * sizeof (double));
}

void TWKFIRDesigner::designMinimumPhase (double* out, bool inDecibels) noexcept
{
    double* x = spectrumRe.data();
    const int numBinsInt = static_cast<int> (numBins);
    if (inDecibels)
        vTWK_simd->vsMul (x, dbToLogMinimumPhase, x, numBins);
    else
        vvlog (x, x, &numBinsInt);
    mirrorCurve();

    // Real cepstrum of the log magnitude.
    DSPDoubleSplitComplex work { spectrumRe.data(), spectrumIm.data() };
    ComplexFFT& inverse = *transforms->complexFFT;
    vDSP_fft_zoptD (inverse.setup, &work, 1, &work, 1, &inverse.temp, inverse.log2n, kFFTDirection_Inverse);
    vTWK_simd->vsMul (x, 1.0 / size, x, size);

    // Fold onto positive quefrencies; quefrency numBins is cleared as well.
    // The cepstrum is real, so its rounding-noise imaginary part goes too.
    vTWK_simd->vsMul (x + 1, 2.0, x + 1, numBins - 1);
    vTWK_simd->vFill (x + numBins, 0.0, size - numBins);
    vTWK_simd->vFill (spectrumIm.data(), 0.0, size);

    // Log magnitude (real) and phase (imaginary) of the minimum-phase filter.
    ComplexFFT& forward = *transforms->complexFFT;
    DSPDoubleSplitComplex logSpectrum { minPhaseRe.data(), minPhaseIm.data() };
    vDSP_fft_zoptD (forward.setup, &work, 1, &logSpectrum, 1, &forward.temp, forward.log2n, kFFTDirection_Forward);

    // e^a · (cos φ + i sin φ); the spectrum arrays are free to hold sin and cos.
    const int sizeInt = static_cast<int> (size);
    double* sines = spectrumIm.data();
    double* cosines = spectrumRe.data();
    vvexp (minPhaseRe.data(), minPhaseRe.data(), &sizeInt);
    vvsincos (sines, cosines, minPhaseIm.data(), &sizeInt);
    vTWK_simd->vMul (minPhaseRe.data(), sines, minPhaseIm.data(), size);
    vTWK_simd->vMul (cosines, minPhaseRe.data(), size);

    // Packed half spectrum: the real Nyquist value rides in the imaginary
    // slot of bin 0, whose own imaginary part is zero for a real response.
    minPhaseIm[0] = minPhaseRe[numBins];

    RealFFT& real = *transforms->realFFT;
    vDSP_fft_zroptD (real.setup, &logSpectrum, 1, &real.split, 1, &real.temp, real.log2n, kFFTDirection_Inverse);
    vDSP_ztocD (&real.split, 1, reinterpret_cast<DSPDoubleComplex*> (out), 2, numBins);
    vTWK_simd->vsMul (out, 1.0 / size, out, size);
}
