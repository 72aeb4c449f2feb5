// The cost of our FFT layer against plain FFTW, size by size. Each benchmark
// times both sides in the same loop, alternating batches of ours and of
// FFTW's, so a busy machine slows both alike; the counter "ratio" is the
// median over iterations of our time over FFTW's, "ours_ns" and "fftw_ns"
// the median time of one transform.
// - ForwardReal: vTWK_FFT::Fwd_RtoC::execute (signal in, packed spectrum out)
//   against a plain FFTW r2c of the same length, out of place.
// - InverseReal: vTWK_FFT::Inv_CtoR::executeRaw (packed spectrum in, signal
//   out, unscaled) against a plain FFTW c2r that keeps its input.
// - VDSPRealInPlace: the vDSP real transform alone (vDSP_fft_zript on split
//   data), the form the convolver calls, against the same r2c.
// FFTW's side is planned with FFTW_ESTIMATE, as the layer plans; the
// "Measured" rows plan it with FFTW_MEASURE for reference.
#include "platform/accelerate/Fftw.h"
#include "platform/accelerate/vDSPFFT.h"
#include "vector/TWKArray.h"
#include "vector/TWKFFT.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

/** A plain FFTW transform on arrays of its own: r2c (signal in, N/2 + 1
    complex bins out) or c2r (the reverse, input kept). */
template <typename T>
class PlainFftw
{
public:
    PlainFftw (size_t n, bool inverse, unsigned flags)
        : real (F::allocate (n)), complex (F::allocate (n + 2))
    {
        const int length = static_cast<int> (n);
        plan = inverse ? F::planC2R (length, complex, real, flags | FFTW_PRESERVE_INPUT) : F::planR2C (length, real, complex, flags);
        const auto x = benchSignal<T> (n + 2);
        std::copy_n (x.begin(), n, real);
        std::copy_n (x.begin(), n + 2, complex);
    }

    ~PlainFftw()
    {
        F::destroy (plan);
        F::release (real);
        F::release (complex);
    }

    void run() noexcept { F::execute (plan); }
    const T* result() const noexcept { return complex; }

private:
    using F = Fftw<T>;
    T* real;
    T* complex;
    typename F::Plan plan {};
};

double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<long> (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

/** Times a batch of ours and a batch of FFTW's in every iteration, in
    alternating order, and reports medians: a batch's time per transform for
    each side, and of the ratios of the two batches of one iteration, which
    ran moments apart. */
template <typename Ours, typename Theirs>
void alternate (benchmark::State& state, Ours&& ours, Theirs&& theirs)
{
    using Clock = std::chrono::steady_clock;
    const auto n = state.range (0);
    // Batches of about 16k points, so the clock's own cost stays negligible.
    const int batch = static_cast<int> (std::max<std::int64_t> (1, 16384 / n));
    const auto timeBatch = [batch] (auto& transform) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            transform();
        return std::chrono::duration<double> (Clock::now() - start).count() / batch;
    };

    std::vector<double> oursSeconds, theirsSeconds, ratios;
    oursSeconds.reserve (1 << 20);
    theirsSeconds.reserve (1 << 20);
    ratios.reserve (1 << 20);
    bool oursFirst = true;
    for (auto _ : state)
    {
        double o, t;
        if (oursFirst)
        {
            o = timeBatch (ours);
            t = timeBatch (theirs);
        }
        else
        {
            t = timeBatch (theirs);
            o = timeBatch (ours);
        }
        oursFirst = ! oursFirst;
        if (oursSeconds.size() < oursSeconds.capacity())
        {
            oursSeconds.push_back (o);
            theirsSeconds.push_back (t);
            ratios.push_back (o / t);
        }
    }

    state.counters["ours_ns"] = median (oursSeconds) * 1e9;
    state.counters["fftw_ns"] = median (theirsSeconds) * 1e9;
    state.counters["ratio"] = median (ratios);
}

template <typename T, unsigned flags>
void ForwardReal (benchmark::State& state)
{
    const auto n = static_cast<unsigned int> (state.range (0));
    vTWK_FFT::Fwd_RtoC<T> fft (n);
    PlainFftw<T> plain (n, false, flags);
    const auto x = benchSignal<T> (n);
    TWKArray<T> in (n, false), re (n / 2, false), im (n / 2, false);
    std::copy (x.begin(), x.end(), in.data());

    alternate (
        state,
        [&] {
            fft.execute (in.data(), re.data(), im.data());
            benchmark::DoNotOptimize (re.data());
            benchmark::ClobberMemory();
        },
        [&] {
            plain.run();
            benchmark::DoNotOptimize (plain.result());
            benchmark::ClobberMemory();
        });
}

template <typename T, unsigned flags>
void InverseReal (benchmark::State& state)
{
    const auto n = static_cast<unsigned int> (state.range (0));
    vTWK_FFT::Inv_CtoR<T> fft (n);
    PlainFftw<T> plain (n, true, flags);
    const auto x = benchSignal<T> (n);
    TWKArray<T> re (n / 2, false), im (n / 2, false), out (n, false);
    std::copy_n (x.begin(), n / 2, re.data());
    std::copy_n (x.begin() + n / 2, n / 2, im.data());

    alternate (
        state,
        [&] {
            fft.executeRaw (re.data(), im.data(), out.data());
            benchmark::DoNotOptimize (out.data());
            benchmark::ClobberMemory();
        },
        [&] {
            plain.run();
            benchmark::DoNotOptimize (plain.result());
            benchmark::ClobberMemory();
        });
}

/** The vDSP real transform alone, in place on the set-up's split buffers. */
template <typename T>
void VDSPRealInPlace (benchmark::State& state)
{
    const auto n = static_cast<unsigned int> (state.range (0));
    vTWK_FFT::FFTData<vTWK_FFT::DataType::Real, T> data (n);
    PlainFftw<T> plain (n, false, FFTW_ESTIMATE);
    const auto x = benchSignal<T> (n);
    for (unsigned int j = 0; j < n / 2; ++j)
    {
        data.split.realp[j] = x[2 * j];
        data.split.imagp[j] = x[2 * j + 1];
    }

    alternate (
        state,
        [&] {
            if constexpr (std::is_same_v<T, float>)
                vDSP_fft_zript (data.setup, &data.split, 1, &data.temp, data.log2n, kFFTDirection_Forward);
            else
                vDSP_fft_zriptD (data.setup, &data.split, 1, &data.temp, data.log2n, kFFTDirection_Forward);
            benchmark::DoNotOptimize (data.split.realp);
            benchmark::ClobberMemory();
        },
        [&] {
            plain.run();
            benchmark::DoNotOptimize (plain.result());
            benchmark::ClobberMemory();
        });
}

void sizes (benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier (2)->Range (256, 8192);
}

template <typename T>
void ForwardRealMeasured (benchmark::State& state)
{
    ForwardReal<T, FFTW_MEASURE> (state);
}
} // namespace

BENCHMARK (ForwardReal<float, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (InverseReal<float, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (ForwardReal<double, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (InverseReal<double, FFTW_ESTIMATE>)->Apply (sizes);
BENCHMARK (VDSPRealInPlace<float>)->Apply (sizes);
BENCHMARK (ForwardRealMeasured<float>)->Apply (sizes);
