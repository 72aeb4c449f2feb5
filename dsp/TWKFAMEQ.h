#pragma once

#include "dsp/TWKAudioBase.h"
#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKPartitionedConvolver.h"
#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>

template <typename T> class TWKEasingFloat;
class TWKDirectConvolver;
class TWKFIRDesigner;
class TWKRingBuffers;
struct TWKFIRKernel;

/** The curve-side interface of an FFT magnitude equaliser, CurveType being
    the type of curves and frequencies. */
template <typename CurveType>
class TWKFAMEQBase
{
public:
    virtual void prepare (const TWKAudioConfig& config, unsigned fftSize, bool linearPhase, double windowScale) = 0;
    virtual ~TWKFAMEQBase() = default;
    virtual void reset() = 0;
    virtual void setCrossfadeTime (double milliseconds) = 0;
    virtual unsigned getNumBins() const = 0;
    virtual void getBinFrequencies (CurveType* out) const = 0;
    virtual void setCurve (const CurveType* gainsDb) = 0;
    virtual void setCurveFromPoints (CurveType* frequenciesHz, const CurveType* gainsDb, unsigned count) = 0;
};

template <typename SampleType, typename CurveType> class TWKFAMEQ;

/** An equaliser whose response is one gain in dB for every FFT bin. Each new
    curve is designed into an FIR filter of fftSize taps, minimum or linear
    phase, windowed by a Kaiser window, and applied by zero-latency
    convolution (direct convolution for 256 taps or fewer).

    Two filter slots: a new design is loaded into the idle slot and the output
    crossfades from the current slot to it over 75 ms (r = 0 to 1 on the
    smoothed cubic), the crossfade weights split as sqrt (1 - r) and sqrt (r)
    before and after the filters. Curves set during a crossfade wait, the
    latest winning, and are designed when it ends. The first process after
    prepare or reset switches to a waiting design at once, so an owner that
    sets its first curves in its first block starts settled. A flat curve in
    minimum phase bypasses the filter altogether (process returns false and
    leaves the buffer untouched).

    Bin k stands for k x sampleRate / fftSize, k < numBins = fftSize / 2.
    Curves are in dB (clipped to +-300 dB before a design), frequencies in Hz,
    crossfade times in ms. Latency: none in minimum phase; numBins samples in
    linear phase (not reported: an owner must report it).

    Threading: construction, prepare and destruction allocate (while the
    owning DSP is built). Every other call runs on the audio thread, the
    curve changes included; designs run there synchronously in preallocated
    memory, so nothing allocates, locks or throws after prepare. No locks and
    no atomics: not to be shared between threads. */
template <>
class TWKFAMEQ<float, double> : public TWKFAMEQBase<double>
{
public:
    /** Working memory that equalisers of one length and phase can share when
        they run on one thread, one after another, as the equalisers of one
        chain do: the filter designer (a design uses its arrays only while it
        runs) and the partitioned convolvers' FFT set-up. Each would otherwise
        hold its own. */
    struct SharedWork
    {
        std::shared_ptr<TWKFIRDesigner> designer;
        std::shared_ptr<TWKPartitionedConvolver::Transforms> convolverTransforms;
    };

    /** The work for equalisers of fftSize taps (rounded up to a power of two
        of at least 2) in the given phase; allocates and plans. */
    static SharedWork makeSharedWork (unsigned fftSize, bool linearPhase);

    TWKFAMEQ();

    /** What the next prepare takes instead of building its own, where it fits
        (a designer of that length and phase). */
    SharedWork sharedWork;

    /** Allocates everything for config.numChannels channels, blocks of up to
        config.blockSize frames at config.sampleRate (the config's resetter is
        not used: the owner resets) and filters of fftSize taps. windowScale
        multiplies the Kaiser window's beta. Starts over when called again.
        Throws std::bad_alloc, and std::runtime_error "vTWK_FFT: FFT length is
        not a power of two" unless fftSize is a power of two of at least 2. */
    void prepare (const TWKAudioConfig& config, unsigned fftSize, bool linearPhase, double windowScale) override;
    ~TWKFAMEQ() override;

    /** Takes over a ready design at once, clears the convolution history and
        makes the next process switch without crossfade. A running crossfade
        goes on. */
    void reset() override;

    /** The next crossfades last this long; 0 (or less) switches within one
        block. */
    void setCrossfadeTime (double milliseconds) override;

    unsigned getNumBins() const override { return numBins; }

    /** numBins frequencies in Hz, out[k] = k x sampleRate / fftSize. */
    void getBinFrequencies (double* out) const override;

    /** numBins gains in dB, or null for a flat curve. Designs at once unless a
        crossfade runs. */
    void setCurve (const double* gainsDb) override;

    /** A curve through count points (ascending frequencies in Hz, clipped in
        place to [1, sampleRate / 2]), interpolated linearly in dB over log
        frequency along an axis from 0 to the Nyquist frequency, held flat
        beyond the ends. No points give a flat curve. */
    void setCurveFromPoints (double* frequenciesHz, const double* gainsDb, unsigned count) override;

    /** Filters the first n frames of the first numChannels channels of io in
        place. Returns true when io holds the output, false when io was left
        untouched (a minimum-phase flat filter and no crossfade). Blocks longer
        than the prepared block size are taken in pieces. A piece whose output
        holds a NaN or an infinity (non-finite input) clears the convolution
        history of both slots and comes out silent, so the equaliser recovers
        with the next piece; the designs and a running crossfade are kept. */
    virtual bool process (TWKMultiBuffer<float>& io, unsigned n);

    /** The same on double buffers, through floatBuffer; a one-channel io feeds
        every channel and receives channel 0 of a wider equaliser. */
    virtual void process (TWKMultiBuffer<double>& io, unsigned n);

    /** True when the next process would return false without touching io or
        changing any state: settled on a minimum-phase unit impulse, with no
        design, curve, crossfade or first block waiting. An owner that
        converts its signal into floatBuffer may then skip the conversion and
        the call. */
    bool passesUntouched() const noexcept;

    std::uint32_t numChannels = 0;
    double sampleRate = 0.0;
    TWKArray<float> fadeInGain;                        // blockSize: the new filter's path
    std::unique_ptr<TWKEasingFloat<float>> crossfade;  // r, 0 .. 1
    std::unique_ptr<TWKMultiBuffer<float>> fadeOutBuffer;
    TWKMultiBuffer<float> floatBuffer;                 // owners that convert themselves write here
    std::unique_ptr<TWKPartitionedConvolver> convolverA, convolverB;
    std::unique_ptr<TWKDirectConvolver> directA, directB;
    std::unique_ptr<TWKFIRKernel> kernel;              // the latest design
    bool curvePending = false;      // a curve arrived during a crossfade and waits
    bool designReady = false;       // kernel holds a design not loaded yet
    bool crossfading = false;
    bool useA = true;               // slot A is current, B idle
    bool linearPhase = false;
    bool firstBlock = false;        // the next process switches without crossfade
    bool useDirect = false;         // fftSize <= 256: the slots are direct convolvers
    bool currentIsIdentity = false; // the design loaded last is a unit impulse
    std::uint32_t settleCount = 0;  // linear phase: samples since r reached 1
    TWKArray<double> impulse;       // fftSize: design output, scratch of setCurveFromPoints
    TWKArray<double> curveDb;       // numBins: the current curve
    TWKArray<double> window;        // fftSize: Kaiser window of every design
    TWKArray<float> impulseFloat;   // fftSize
    std::uint32_t fftSize = 0;
    std::uint32_t numBins = 0;
    std::shared_ptr<TWKFIRDesigner> designer;        // shared with the owner's other equalisers (sharedWork)
    TWKArray<float> fadeOutGain;                       // blockSize: the old filter's path
    std::unique_ptr<TWKRingBuffers> rampDelay;         // linear phase: r delayed by numBins
    // Partitions whose summed taps stay below the largest tap at this level
    // are skipped; read when a design is loaded.
    float floorDb = -144.4944f;

private:
    void updateFilter (bool withCrossfade) noexcept;
    void applyCurve() noexcept;
    bool processBlock (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;
    bool filterBlock (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;
    void clearIfPoisoned (TWKMultiBuffer<float>& io, std::uint32_t n) noexcept;
    void clearHistory() noexcept;
    void filterWithSlot (bool slotA, TWKMultiBuffer<float>& buffer, std::uint32_t n) noexcept;
    void loadIdleSlot() noexcept;
    void makeIdentityKernel() noexcept;

    std::uint32_t blockSize = 0;
    TWKMultiBuffer<float> pieceView; // points into a caller's buffer for blocks longer than blockSize
};
