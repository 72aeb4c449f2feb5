// The double-precision kernels the DSP engine's signal chain runs on every
// block (mid/side conversion, gains and their ramps, the bypass crossfade,
// clips and thresholds, the biquad cascade, the convolver's near part and
// its partitioned spectra), for every kernel class this processor can run,
// at a short and a usual host block. Names read audio:<kernel>/<class>/<n>;
// the program ends with their throughput side by side for all classes
// (VectorBenchMain.cpp).
#include "bench/vector/KernelClassBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using T = double;

/** Runs `call (kernel, arrays, n)` on ten aligned arrays of n elements (and
    the convolution's reach beyond), values in [0.25, 0.75), counting n
    elements per call. Outputs are arrays of their own (0 to 5 are inputs),
    except where a kernel works in place. */
template <void (*call) (const TWKSIMD&, T* const*, unsigned)>
void audioPath (benchmark::State& state, const TWKSIMD& kernel)
{
    constexpr unsigned kReach = 64;
    const auto n = static_cast<unsigned> (state.range (0));
    std::vector<std::unique_ptr<AlignedBuffer<T>>> buffers;
    std::vector<T*> arrays;
    for (unsigned i = 0; i < 10; ++i)
    {
        buffers.push_back (std::make_unique<AlignedBuffer<T>> (n + kReach, 0.25, 0.75));
        arrays.push_back (buffers.back()->data());
    }
    for (auto _ : state)
    {
        call (kernel, arrays.data(), n);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * n);
}

void sumDiff (const TWKSIMD& k, T* const* x, unsigned n) { k.vSumDiff (x[0], x[1], x[6], x[7], n, true); }
void gain (const TWKSIMD& k, T* const* x, unsigned n) { k.vsMul (x[0], T (0.7), x[6], n); }
void gainRamp (const TWKSIMD& k, T* const* x, unsigned n) { k.vMul (x[0], x[1], x[6], n); }
void mix (const TWKSIMD& k, T* const* x, unsigned n) { k.vAdd (x[0], x[1], x[6], n); }
void crossfade (const TWKSIMD& k, T* const* x, unsigned n) { k.vCrossfade (x[0], x[1], x[2], x[6], n); }
void scaleAndOffset (const TWKSIMD& k, T* const* x, unsigned n) { k.vsMulsAdd (x[0], T (0.5), T (0.25), x[6], n); }
void twoProducts (const TWKSIMD& k, T* const* x, unsigned n) { k.vMulMulAdd (x[0], x[1], x[2], x[3], x[6], n); }
void clip (const TWKSIMD& k, T* const* x, unsigned n) { k.vClip (x[0], T (0.3), T (0.6), x[6], n); }
void threshold (const TWKSIMD& k, T* const* x, unsigned n) { k.vThreshold (x[0], T (0.5), x[6], n); }

// In place, two sections with unit gain at DC, so that filtering the same
// array again and again settles on its mean instead of decaying into
// denormals.
void biquadTwoStages (const TWKSIMD& k, T* const* x, unsigned n)
{
    static const T coefficients[12] = { 0.2, 0.4, 0.2, 1.0, -0.3, 0.1, 0.2, 0.4, 0.2, 1.0, -0.3, 0.1 };
    k.vBiquadProcess (x[6], n, coefficients, x[7], 2);
}

void nearConvolution (const TWKSIMD& k, T* const* x, unsigned n) { k.vConv (x[0], 1, x[1], 1, x[6], 1, n, 32); }
// The accumulations grow without bound over the iterations; infinities cost
// these instructions nothing extra.
void spectrumMultiplyAdd (const TWKSIMD& k, T* const* x, unsigned n) { k.zvMulAdd (x[0], x[1], x[2], x[3], x[6], x[7], n); }
void twoSpectraMultiplyAdd (const TWKSIMD& k, T* const* x, unsigned n) { k.zvMulAdd2 (x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], n); }

const bool registered = [] {
    struct Entry
    {
        const char* name;
        void (*run) (benchmark::State&, const TWKSIMD&);
    };
    const Entry entries[] = {
        { "audio:vSumDiff<double>", &audioPath<sumDiff> },
        { "audio:vsMul<double>", &audioPath<gain> },
        { "audio:vMul<double>", &audioPath<gainRamp> },
        { "audio:vAdd<double>", &audioPath<mix> },
        { "audio:vCrossfade<double>", &audioPath<crossfade> },
        { "audio:vsMulsAdd<double>", &audioPath<scaleAndOffset> },
        { "audio:vMulMulAdd<double>", &audioPath<twoProducts> },
        { "audio:vClip<double>", &audioPath<clip> },
        { "audio:vThreshold<double>", &audioPath<threshold> },
        { "audio:vBiquadProcess<double>", &audioPath<biquadTwoStages> },
        { "audio:vConv<double>", &audioPath<nearConvolution> },
        { "audio:zvMulAdd<double>", &audioPath<spectrumMultiplyAdd> },
        { "audio:zvMulAdd2<double>", &audioPath<twoSpectraMultiplyAdd> },
    };
    for (const Entry& entry : entries)
        for (benchmark::internal::Benchmark* b : registerForEveryKernelClass (entry.name, entry.run))
            b->Arg (64)->Arg (512);
    return true;
}();
} // namespace
