#pragma once

#include "dsp/InputEncoder.h"
#include "dsp/MonoBelow.h"
#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKEasingFloat.h"
#include "dsp/TWKFAMEQ.h"
#include "dsp/TWKFadeInFadeOut.h"
#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKPanner.h"
#include "dsp/TWKTiltEQ.h"
#include "vector/TWKArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class MeterMessaging;

/** The product's signal chain. Each stereo block is turned into mid and side,
    and each gets its gain (with solo, mute and on/off), the polarity flip of
    the side, a pan re-encoded to mid/side, a tilt equaliser, the stereo-width
    processing (broadband factors and per-bin curves) and the mono-below
    stage; the result goes back to the requested output form (switched at
    silence), through the solo/listen gate that puts channel 0 on both
    outputs. Meter data goes to the hub: mid and side before (0, 0), (1, 0)
    and after (0, 1), (1, 1) the processing, and the output block as left and
    right for the goniometer (2, 0). Master power and the input and output
    gains belong to the DSP host.

    Every gain, pan, fade and mix moves smoothly; curves and filters are
    recomputed only in blocks in which one of their parameters changed, and
    their changes are crossfaded. A curve whose parameters change while its
    equaliser still crossfades to the previous one waits, and is computed
    once, from the latest values, when that crossfade ends. The chain starts
    settled: after
    construction or reset every smoothed value takes its next target at once
    and the equalisers switch their next curve in without a crossfade.

    Units: plain parameter values (dB, %, Hz, mode numbers, switches 0/1);
    audio as floats at the boundary, doubles inside. Zero latency, no tail.

    Threading: construction allocates everything (std::bad_alloc on failure)
    while the DSP host is built; reset while it is built or reset; process on
    the audio thread, where nothing allocates, locks or throws. */
class TWK0047DSP : public TWKAbstractDSP
{
public:
    using Panner = TWKPanner;

    /** One tilt equaliser: its FFT equaliser, bin frequencies, the curve in
        dB and the loudness weighting of the Auto mode, built from a
        one-channel config (allocates). */
    using TiltEQ = TWKTiltEQ;

    /** oversampling 0 or 1: none. Allocates. */
    TWK0047DSP (const HostConfig& config, unsigned oversampling);
    ~TWK0047DSP() override;

    using TWKAbstractDSP::process;

    /** Processes numSamples frames of input into output (any length: longer
        blocks than the prepared size are taken in pieces; 0 frames only
        takes the parameter changes). A one-channel input feeds both channels.
        The side-chain and the flag are ignored. */
    void process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                  const TWKMultiBuffer<float>* sidechain, unsigned numSamples, bool flag) override;

    /** Clears the equalisers and filters and makes every smoothed value
        registered with this DSP take its next target at once. The output-form
        fade and the pan positions go on as they are. */
    void reset() override;

    /** The FFT size of the width and tilt equalisers at a rate: 1024 up to
        48 kHz, doubled for every doubling of the rate above it. */
    static std::uint32_t fftSizeForRate (double sampleRate) noexcept;

    /** Computes the tilt curve of the mid (or side) parameters into tilt and
        hands it to its equaliser. */
    static void computeTiltCurve (const std::vector<ParameterState>& parameters, bool mid, TiltEQ& tilt) noexcept;

    /** Advances the panner's position by n frames and pans the pair in place. */
    static void processPanner (Panner& panner, TWKMultiBuffer<double>& pair, unsigned n) noexcept;

    /** Queues *count values for the hub's (meterId, position) receiver. */
    static void pushMeterBlock (MeterMessaging* hub, int meterId, int position, const double* const* values,
                                const unsigned* count) noexcept;

    // ---- Read access for tests and tools ------------------------------------

    /** TWK0047Recompute bits of what the last process recomputed. */
    std::uint32_t getLastRecomputations() const noexcept { return lastRecomputations; }
    std::uint32_t getWidthBins() const noexcept { return widthBins; }
    const double* getBinFrequencies() const noexcept { return binFrequencies.data(); }
    const double* getNaturalWeight() const noexcept { return naturalWeight.data(); }
    // The curves last handed to the equalisers.
    const double* getMidWidthCurve() const noexcept { return midWidthCurve.data(); }
    const double* getSideWidthCurve() const noexcept { return sideWidthCurve.data(); }
    const TiltEQ& getMidTilt() const noexcept { return *midTilt; }
    const TiltEQ& getSideTilt() const noexcept { return *sideTilt; }
    const TWKFadeInFadeOut<double>& getOutputFade() const noexcept { return outputFade; }
    bool isMidSideOutputApplied() const noexcept { return msOutputApplied; }
    bool isMonoBelowActive() const noexcept { return monoBelow.isActive(); }
    /** How the last piece rested, if it did. */
    enum class PieceRest
    {
        no,        // the whole path
        converted, // the resting pass (see processRestingPiece)
        kept       // the host's input kept as the output (see processHostPieceAtRest)
    };
    PieceRest howLastPieceRested() const noexcept { return lastPieceRest; }
    /** Whether the last piece took a resting path. */
    bool didLastPieceRest() const noexcept { return lastPieceRest != PieceRest::no; }

    /** The DSP host's whole piece in one read of its input, when the chain
        rests through it with left/right in and out and the encoding and
        decoding give every frame back unchanged:
        the host's two input channels are then its output, which is either
        the same channels (nothing is written) or apart from them (they are
        copied). Such input is finite, so the host's checks would find
        nothing either. Makes this piece's state changes and returns true; or
        returns false, having changed nothing but perhaps written the output,
        when some stage would work on the samples, a parameter change or a
        waiting curve has yet to be applied, a frame would come out
        otherwise, n exceeds the block length, or the caller's scope does not
        round to nearest (an exact zero could come out negative). Audio
        thread, with denormals flushed (vTWK_dazftzSentry). */
    bool processHostPieceAtRest (const float* in0, const float* in1, float* out0, float* out1, std::uint32_t n,
                                 bool roundsToNearest) noexcept;

private:
    /** The per-block recomputations of the parameters that changed: targets,
        curves, filter designs and the output-form request. */
    void applyParameterChanges() noexcept;

    /** Computes and hands over the tilt and width curves that wait for their
        equalisers to finish a crossfade. */
    void applyWaitingCurves() noexcept;

    /** What remains of a piece's sample path when every stage rests where
        it leaves the samples as they are: the mid/side steps alone. */
    enum class RestingPath
    {
        none,            // some stage works on the samples: the whole path
        encodeAndDecode, // left/right in and out
        encode,          // left/right in, mid/side out
        decode           // mid/side in, left/right out
    };

    /** The resting path the stages' state allows, whatever the buffers. */
    RestingPath restingForm() const noexcept;

    /** The resting path of a piece between these buffers. */
    RestingPath restingPath (const TWKMultiBuffer<float>& input, const TWKMultiBuffer<float>& output,
                             std::uint32_t offset, std::uint32_t n) const noexcept;

    /** The state changes of steps 1 to 16 at rest. */
    void advanceAtRest (std::uint32_t n) noexcept;

    /** A piece whose path restingPath found: the state changes of steps 1 to
        16 at rest and the samples in one pass, the same bits. */
    void processRestingPiece (RestingPath path, const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                              std::uint32_t offset, std::uint32_t n) noexcept;

    /** Steps 1 to 16 of one piece of at most the prepared block length. */
    void processPiece (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output, std::uint32_t offset,
                       std::uint32_t n) noexcept;

    void applyPan (std::uint32_t n) noexcept;
    void applyGate (std::uint32_t n) noexcept;
    void equalise (TWKFAMEQ<float, double>& tilt, TWKFAMEQ<float, double>& width, double* channel,
                   std::uint32_t n) noexcept;
    void pushMeters (int position, std::uint32_t n) noexcept;
    void pushGoniometer (std::uint32_t n) noexcept;

    std::uint32_t blockLimit;                 // frames per piece: the prepared block length
    TWKMultiBuffer<double> work;              // channel 0 mid, channel 1 side (until the output decode)
    TWKMultiBuffer<float> meterFloat;         // the goniometer's copy
    TWKArray<double> scratch;
    InputEncoder inputEncoder;
    TWKEasingFloat<double> flipGain;          // +1 normal, -1 flipped; 300 ms across
    TWKMultiBuffer<double> midPair;
    TWKMultiBuffer<double> sidePair;
    Panner midPanner;
    Panner sidePanner;
    // The four equalisers run one after another on the audio thread: they
    // share one designer and one convolver FFT set-up.
    TWKFAMEQ<float, double>::SharedWork equaliserWork;
    std::unique_ptr<TiltEQ> midTilt;
    std::unique_ptr<TiltEQ> sideTilt;
    std::uint32_t widthBins;
    std::unique_ptr<TWKFAMEQ<float, double>> midWidthEQ;
    std::unique_ptr<TWKFAMEQ<float, double>> sideWidthEQ;
    TWKArray<double> naturalWeight;
    TWKArray<double> binFrequencies;
    TWKArray<double> midWidthCurve;           // dB per bin
    TWKArray<double> sideWidthCurve;          // dB per bin
    TWKEasingFloat<double> midGain;           // linear; 150 ms per unit
    TWKEasingFloat<double> sideGain;
    MonoBelowStage monoBelow;
    TWKFadeInFadeOut<double> outputFade;
    bool msOutputRequested = false;
    bool msOutputApplied = false;
    TWKMultiBuffer<double> gateCopy;          // channel 0 for the gate
    TWKMultiBuffer<double> gateWork;          // the gate crossfade's working copy
    TWKEasingFloat<double> soloGate;          // 1 puts channel 0 on both outputs

    std::uint32_t lastRecomputations = 0;
    PieceRest lastPieceRest = PieceRest::no;
    // Curves whose parameters changed while their equalisers crossfaded.
    bool midTiltCurveWaits = false;
    bool sideTiltCurveWaits = false;
    bool widthCurvesWait = false;
};
