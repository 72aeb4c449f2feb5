// The cost of our FFT layer over FFTW: the forward real transform of
// vTWK_FFT::Fwd_RtoC (de-interleave, vDSP real transform, halving into the
// caller's arrays) and the vDSP real transform alone, against a plain FFTW
// r2c of the same size planned the way the layer plans (FFTW_ESTIMATE) and,
// for reference, with FFTW_MEASURE.
#include "platform/accelerate/vDSPFFT.h"
#include "vector/TWKArray.h"
#include "vector/TWKFFT.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace
{
template <typename T>
std::vector<T> benchSignal (size_t n)
{
    std::vector<T> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<T> ((i * 7919) % 1000) / static_cast<T> (1000) - static_cast<T> (0.5);
    return x;
}

template <typename T>
struct Fftw;

template <>
struct Fftw<float>
{
    using Plan = fftwf_plan;
    static float* allocate (size_t n) { return fftwf_alloc_real (n); }
    static void release (float* p) { fftwf_free (p); }
    static Plan planR2C (int n, float* in, float* out, unsigned flags) { return fftwf_plan_dft_r2c_1d (n, in, reinterpret_cast<fftwf_complex*> (out), flags); }
    static void execute (Plan p) { fftwf_execute (p); }
    static void destroy (Plan p) { fftwf_destroy_plan (p); }
};

template <>
struct Fftw<double>
{
    using Plan = fftw_plan;
    static double* allocate (size_t n) { return fftw_alloc_real (n); }
    static void release (double* p) { fftw_free (p); }
    static Plan planR2C (int n, double* in, double* out, unsigned flags) { return fftw_plan_dft_r2c_1d (n, in, reinterpret_cast<fftw_complex*> (out), flags); }
    static void execute (Plan p) { fftw_execute (p); }
    static void destroy (Plan p) { fftw_destroy_plan (p); }
};

template <typename T, unsigned flags>
void PlainFftwR2C (benchmark::State& state)
{
    using F = Fftw<T>;
    const auto n = static_cast<size_t> (state.range (0));
    T* in = F::allocate (n);
    T* out = F::allocate (n + 2);
    auto plan = F::planR2C (static_cast<int> (n), in, out, flags);
    const auto x = benchSignal<T> (n);
    std::copy (x.begin(), x.end(), in);

    for (auto _ : state)
    {
        F::execute (plan);
        benchmark::DoNotOptimize (out);
        benchmark::ClobberMemory();
    }

    F::destroy (plan);
    F::release (in);
    F::release (out);
}

template <typename T>
void OurForwardReal (benchmark::State& state)
{
    const auto n = static_cast<unsigned int> (state.range (0));
    vTWK_FFT::Fwd_RtoC<T> fft (n);
    const auto x = benchSignal<T> (n);
    TWKArray<T> in (n, false), re (n / 2, false), im (n / 2, false);
    std::copy (x.begin(), x.end(), in.data());

    for (auto _ : state)
    {
        fft.execute (in.data(), re.data(), im.data());
        benchmark::DoNotOptimize (re.data());
        benchmark::ClobberMemory();
    }
}

/** The vDSP real transform alone, in place on the set-up's split buffers. */
template <typename T>
void VDSPRealTransformOnly (benchmark::State& state)
{
    const auto n = static_cast<unsigned int> (state.range (0));
    vTWK_FFT::FFTData<vTWK_FFT::DataType::Real, T> data (n);
    const auto x = benchSignal<T> (n);
    for (unsigned int j = 0; j < n / 2; ++j)
    {
        data.split.realp[j] = x[2 * j];
        data.split.imagp[j] = x[2 * j + 1];
    }

    for (auto _ : state)
    {
        if constexpr (std::is_same_v<T, float>)
            vDSP_fft_zript (data.setup, &data.split, 1, &data.temp, data.log2n, kFFTDirection_Forward);
        else
            vDSP_fft_zriptD (data.setup, &data.split, 1, &data.temp, data.log2n, kFFTDirection_Forward);
        benchmark::DoNotOptimize (data.split.realp);
        benchmark::ClobberMemory();
    }
}

void sizes (benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier (2)->Range (256, 8192);
}
} // namespace

BENCHMARK (PlainFftwR2C<float, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (PlainFftwR2C<float, FFTW_MEASURE>)->Apply (sizes);
BENCHMARK (VDSPRealTransformOnly<float>)->Apply (sizes);
BENCHMARK (OurForwardReal<float>)->Apply (sizes);
BENCHMARK (PlainFftwR2C<double, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (VDSPRealTransformOnly<double>)->Apply (sizes);
BENCHMARK (OurForwardReal<double>)->Apply (sizes);
