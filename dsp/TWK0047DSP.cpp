#include "dsp/TWK0047DSP.h"

#include "dsp/MeterMessaging.h"
#include "dsp/StereoWidth.h"
#include "dsp/TWK0047Parameters.h"
#include "platform/accelerate/vDSP.h"
#include "platform/accelerate/vDSPWidePasses.h"
#include "product/ParameterRangeSpec.h"
#include "vector/TWKKernelSelection.h"
#include "vector/kernels/TWKSIMD.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace
{
constexpr int numChainMeters = 5;
constexpr double gainSlopePerSecond = 6.666666666666667; // 150 ms per unit
constexpr double timeScale = 0.25;

enum MeterId : int
{
    midMeter = 0,
    sideMeter = 1,
    goniometerMeter = 2
};

enum MeterPosition : int
{
    headOfChain = 0,
    afterMonoBelow = 1
};

/** A config for the chain's members: at least one frame per block, so that a
    degenerate host configuration cannot leave them without memory. */
TWKAudioConfig withChannels (TWKAudioConfig config, std::int32_t numChannels)
{
    config.blockSize = std::max (config.blockSize, 1);
    config.numChannels = numChannels;
    return config;
}

void setUpSmoothing (TWKEasingFloat<double>& value, double slopePerSecond, double sampleRate)
{
    value.fullScale = 1.0;
    value.maxSlope = slopePerSecond / sampleRate;
}

bool restsAt (const TWKEasingFloat<double>& value, double output) noexcept
{
    return ! value.isMoving() && value.getOutput() == output;
}

/** Whether the n floats from a and from b share no byte. */
bool apart (const float* a, const float* b, std::uint32_t n) noexcept
{
    // Compared as addresses: the buffers are unrelated objects.
    const auto first = reinterpret_cast<std::uintptr_t> (a), second = reinterpret_cast<std::uintptr_t> (b);
    return first + n * sizeof (float) <= second || second + n * sizeof (float) <= first;
}

/** A resting block's whole sample path in one pass: each frame to double,
    the input encoding's halved sum and difference, the output decoding's sum
    and difference, and back to float, with the operations of the chain's
    own passes in their order, so every output has the bits the passes give.
    The values stay in registers instead of going through the chain's double
    buffers five times. (Neither step at all would be a conversion to double
    and straight back, which a compiler may drop although the denormal mode
    flushes in it: such a block takes the passes.) */
template <bool encode, bool decode>
VDSP_PASS_INLINE void convertRoundTrip (const float* __restrict in0, const float* __restrict in1, float* __restrict out0,
                                        float* __restrict out1, std::uint32_t n) noexcept
{
    static_assert (encode || decode);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        double a = static_cast<double> (in0[i]);
        double b = static_cast<double> (in1[i]);
        if constexpr (encode)
        {
            const double sum = (a + b) * 0.5;
            const double difference = (a - b) * 0.5;
            a = sum;
            b = difference;
        }
        if constexpr (decode)
        {
            const double sum = a + b;
            const double difference = a - b;
            a = sum;
            b = difference;
        }
        out0[i] = static_cast<float> (a);
        out1[i] = static_cast<float> (b);
    }
}

/** Whether the encoding and decoding give every frame of a left/right block
    back with the bits it came in with. A pair of samples comes back so when
    both are +0 or normal (the denormal mode reads others as 0, and -0 leaves
    as +0) and, unless one is +0, their exponents lie at most 29 apart: the
    sum and the difference then fit a double's 53 bits (from 24 apart on,
    the smaller sample cannot carry the sum into the next binade), and so do
    their halves, M + S and M - S, so every step is exact (30 apart, half of
    all pairs come out changed). The exact zeros are +0 only when rounding to
    nearest, which the caller checks. The block is judged as a whole: no -0,
    and every sample that is not 0 normal and within 29 binades of the
    largest, which every pair then meets. Such samples are finite, so the
    DSP host's checks would change nothing either. With copy, the frames go
    to the output on the way. */
template <bool copy>
VDSP_PASS_INLINE bool encodeDecodeKeepsBits (const float* __restrict in0, const float* __restrict in1,
                                             float* __restrict out0, float* __restrict out1, std::uint32_t n) noexcept
{
    constexpr std::uint32_t negativeZero = 0x80000000u;
    std::uint32_t smallestLessOne = ~0u; // of the magnitudes less one: a zero wraps to the top and counts for nothing
    std::uint32_t largest = 0;
    std::uint32_t negativeZeros = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::uint32_t a, b;
        std::memcpy (&a, in0 + i, sizeof a);
        std::memcpy (&b, in1 + i, sizeof b);
        const std::uint32_t magnitudeA = a & ~negativeZero;
        const std::uint32_t magnitudeB = b & ~negativeZero;
        smallestLessOne = std::min (smallestLessOne, std::min (magnitudeA - 1u, magnitudeB - 1u));
        largest = std::max (largest, std::max (magnitudeA, magnitudeB));
        negativeZeros |= static_cast<std::uint32_t> (a == negativeZero) | static_cast<std::uint32_t> (b == negativeZero);
        if constexpr (copy)
        {
            std::memcpy (out0 + i, &a, sizeof a);
            std::memcpy (out1 + i, &b, sizeof b);
        }
    }
    if (negativeZeros != 0)
        return false;
    if (largest == 0)
        return true; // +0 throughout
    const std::uint32_t topExponent = largest >> 23;
    const std::uint32_t bottomExponent = (smallestLessOne + 1u) >> 23;
    return topExponent < 255u && bottomExponent >= 1u && topExponent - bottomExponent <= 29u;
}

/** The same with the output in the input's place: nothing to write. */
VDSP_PASS_INLINE bool encodeDecodeKeepsBitsInPlace (const float* __restrict in0, const float* __restrict in1,
                                                    std::uint32_t n) noexcept
{
    return encodeDecodeKeepsBits<false> (in0, in1, nullptr, nullptr, n);
}

} // namespace

// ---- Construction -------------------------------------------------------------

TWK0047DSP::TWK0047DSP (const HostConfig& config, unsigned oversampling)
    : TWKAbstractDSP (config, oversampling, kParameterRangeSpecs.data(), kParameterRangeSpecs.size(), numChainMeters),
      blockLimit (static_cast<std::uint32_t> (std::max (processingBlockSize, 1))),
      work (2),
      meterFloat (2),
      scratch (blockLimit, true),
      inputEncoder (withChannels (ioConfig, 2)),
      flipGain (withChannels (ioConfig, 2)),
      midPair (2),
      sidePair (2),
      midPanner (blockLimit, processingRate),
      sidePanner (blockLimit, processingRate),
      equaliserWork (TWKFAMEQ<float, double>::makeSharedWork (fftSizeForRate (processingRate), false)),
      midTilt (std::make_unique<TiltEQ> (withChannels (monoConfig, 1), equaliserWork)),
      sideTilt (std::make_unique<TiltEQ> (withChannels (monoConfig, 1), equaliserWork)),
      widthBins (fftSizeForRate (processingRate) / 2),
      midWidthEQ (std::make_unique<TWKFAMEQ<float, double>>()),
      sideWidthEQ (std::make_unique<TWKFAMEQ<float, double>>()),
      naturalWeight (widthBins, true),
      binFrequencies (widthBins, true),
      midWidthCurve (widthBins, true),
      sideWidthCurve (widthBins, true),
      midGain (withChannels (ioConfig, 2)),
      sideGain (withChannels (ioConfig, 2)),
      monoBelow (withChannels (monoConfig, 1)),
      outputFade (blockLimit, processingRate),
      gateCopy (1),
      gateWork (1),
      soloGate (withChannels (ioConfig, 2))
{
    // The chain works on two channels whatever the host's counts: a mono
    // input is spread over both, a mono output takes channel 0.
    work.allocate (blockLimit);
    meterFloat.allocate (blockLimit);
    midPair.allocate (blockLimit);
    sidePair.allocate (blockLimit);
    gateCopy.allocate (blockLimit);
    gateWork.allocate (blockLimit);

    const std::uint32_t fftSize = widthBins * 2;
    midWidthEQ->sharedWork = equaliserWork;
    sideWidthEQ->sharedWork = equaliserWork;
    midWidthEQ->prepare (withChannels (monoConfig, 1), fftSize, false, 1.0);
    sideWidthEQ->prepare (withChannels (monoConfig, 1), fftSize, false, 1.0);

    midWidthEQ->getBinFrequencies (binFrequencies.data());
    for (std::uint32_t k = 0; k < widthBins; ++k)
        naturalWeight[k] = StereoWidth::naturalWeight (binFrequencies[k]);

    setUpSmoothing (flipGain, gainSlopePerSecond, processingRate);
    setUpSmoothing (midGain, gainSlopePerSecond, processingRate);
    setUpSmoothing (sideGain, gainSlopePerSecond, processingRate);
    setUpSmoothing (soloGate, gainSlopePerSecond, processingRate);

    // Settled from the first block even when nobody resets us before it: the
    // gains, flip and gate would otherwise ramp up from 0.
    reset();
}

TWK0047DSP::~TWK0047DSP() = default;

std::uint32_t TWK0047DSP::fftSizeForRate (double sampleRate) noexcept
{
    // The width equalisers take the tilt equalisers' length.
    return TiltEQ::fftSizeForRate (sampleRate);
}

void TWK0047DSP::reset()
{
    midWidthEQ->reset();
    midTilt->equaliser->reset();
    sideWidthEQ->reset();
    sideTilt->equaliser->reset();
    monoBelow.reset();
    TWKAbstractDSP::reset();
}

// ---- Parameter changes ----------------------------------------------------------

void TWK0047DSP::computeTiltCurve (const std::vector<ParameterState>& parameters, bool mid, TiltEQ& tilt) noexcept
{
    tilt.computeTiltCurve (parameters, mid);
}

void TWK0047DSP::applyParameterChanges() noexcept
{
    using namespace TWK0047Param;
    namespace Recompute = TWK0047Recompute;

    const auto& p = parameters;
    const std::uint32_t bits = hasParameterChanges() ? TWK0047Rules::triggeredRecomputations (p) : 0u;
    lastRecomputations = bits;

    // Curves wait for their equalisers (see applyWaitingCurves), also in
    // blocks without a change.
    midTiltCurveWaits = midTiltCurveWaits || (bits & Recompute::midTilt) != 0;
    sideTiltCurveWaits = sideTiltCurveWaits || (bits & Recompute::sideTilt) != 0;
    widthCurvesWait = widthCurvesWait || (bits & Recompute::widthCurves) != 0;
    applyWaitingCurves();

    if (bits == 0)
        return;

    if (bits & Recompute::inputEncoding)
        inputEncoder.setLeftRightInput (TWK0047Rules::inputEncodingTarget (p) == 1.0);
    if (bits & Recompute::midGain)
        midGain.setTarget (TWK0047Rules::midGainTarget (p), timeScale);
    if (bits & Recompute::sideGain)
        sideGain.setTarget (TWK0047Rules::sideGainTarget (p), timeScale);
    if (bits & Recompute::flip)
        flipGain.setTarget (TWK0047Rules::flipTarget (p), timeScale);
    if (bits & Recompute::midPan)
        midPanner.position.setTarget (TWK0047Rules::midPanTarget (p), timeScale);
    if (bits & Recompute::sidePan)
        sidePanner.position.setTarget (TWK0047Rules::sidePanTarget (p), timeScale);
    if (bits & Recompute::monoBelow)
    {
        MonoBelowSettings settings;
        settings.on = p[monoBelowOnOff].value != 0.0f;
        settings.frequencyHz = p[monoBelowFreq].value;
        settings.strengthPercent = p[monoBelowStrength].value;
        settings.bassMakeupPercent = p[monoBelowBassMakeup].value;
        settings.listening = p[monoBelowListen].value == 1.0f;
        monoBelow.design (settings);
    }

    if (bits & Recompute::outputForm)
    {
        msOutputRequested = TWK0047Rules::midSideOutputRequested (p);
        if (msOutputRequested != msOutputApplied)
            outputFade.requestSwitch();
    }

    if (bits & Recompute::soloGate)
        soloGate.setTarget (TWK0047Rules::soloGateTarget (p), timeScale);
}

void TWK0047DSP::applyWaitingCurves() noexcept
{
    using namespace TWK0047Param;
    const auto& p = parameters;

    // An equaliser takes a new curve at once only when no crossfade runs: a
    // curve handed to it during one would wait there, the latest winning, and
    // be designed when the crossfade ends. Computing each such curve would
    // cost a whole curve per changed block (the tilt law is a logarithm, a
    // power and an exponential per bin), so the curve itself waits here and
    // is computed once, from the parameters as they are when the equaliser
    // can take it: the same values the last waiting curve would have had,
    // and the same design in the same block.
    if (midTiltCurveWaits && ! midTilt->equaliser->crossfading)
    {
        computeTiltCurve (p, true, *midTilt);
        midTiltCurveWaits = false;
    }
    if (sideTiltCurveWaits && ! sideTilt->equaliser->crossfading)
    {
        computeTiltCurve (p, false, *sideTilt);
        sideTiltCurveWaits = false;
    }

    if (widthCurvesWait && ! midWidthEQ->crossfading && ! sideWidthEQ->crossfading)
    {
        if (StereoWidth::computeCurves (p[stereoWidth].value, p[stereoWidthMode].value, naturalWeight.data(),
                                        binFrequencies.data(), midWidthCurve.data(), sideWidthCurve.data(), widthBins))
        {
            midWidthEQ->setCurve (midWidthCurve.data());
            sideWidthEQ->setCurve (sideWidthCurve.data());
        }
        widthCurvesWait = false;
    }
}

// ---- Block processing -------------------------------------------------------------

void TWK0047DSP::process (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                          const TWKMultiBuffer<float>* /*sidechain*/, unsigned numSamples, bool /*flag*/)
{
    // Also for an empty block: its changes would be lost at the end of it.
    applyParameterChanges();

    for (std::uint32_t offset = 0; offset < numSamples;)
    {
        const std::uint32_t n = std::min (numSamples - offset, blockLimit);
        processPiece (input, output, offset, n);
        offset += n;
    }
}

TWK0047DSP::RestingPath TWK0047DSP::restingForm() const noexcept
{
    // Every smoothed value asked here rests before the piece, so it rests at
    // the same output after it: this piece's targets were set before it.
    const MeterMessaging* hub = meterHub.get();
    if (hub != nullptr && hub->isActive())
        return RestingPath::none;

    // 2. The input encoding: passed through, or settled on encoding.
    const auto& encoder = inputEncoder;
    if (encoder.encodeMix.isMoving() || encoder.sideScale.isMoving())
        return RestingPath::none;
    if (encoder.encode && ! (encoder.encodeMix.getOutput() == 1.0 && encoder.sideScale.getOutput() == 0.5))
        return RestingPath::none;

    // 4-8. Unity gains, no flip, both pans at the centre's unity gains.
    const auto restsAtUnity = [] (const Panner& panner) {
        return panner.restsAtStaticGains() && panner.staticGainL == 1.0 && panner.staticGainR == 1.0;
    };
    if (! (restsAt (midGain, 1.0) && restsAt (sideGain, 1.0) && restsAt (flipGain, 1.0) && restsAtUnity (midPanner)
           && restsAtUnity (sidePanner)))
        return RestingPath::none;

    // 9-11. No equaliser filters, mono below rests off with its filters clear.
    if (! (midTilt->equaliser->passesUntouched() && midWidthEQ->passesUntouched()
           && sideTilt->equaliser->passesUntouched() && sideWidthEQ->passesUntouched()))
        return RestingPath::none;
    if (! restsAt (monoBelow.mix, 0.0) || monoBelow.isActive())
        return RestingPath::none;

    // 13, 14. The output form open and not switching, the gate open.
    if (! (outputFade.state == TWKFadeInFadeOut<double>::open && restsAt (outputFade.fade, 1.0)
           && restsAt (soloGate, 0.0)))
        return RestingPath::none;

    if (! encoder.encode)
        return msOutputApplied ? RestingPath::none : RestingPath::decode; // neither step: see convertRoundTrip
    return msOutputApplied ? RestingPath::encode : RestingPath::encodeAndDecode;
}

TWK0047DSP::RestingPath TWK0047DSP::restingPath (const TWKMultiBuffer<float>& input, const TWKMultiBuffer<float>& output,
                                                  std::uint32_t offset, std::uint32_t n) const noexcept
{
    if (input.numChannels == 0 || output.numChannels < 2)
        return RestingPath::none;
    const RestingPath path = restingForm();
    if (path == RestingPath::none)
        return path;

    // The pass takes its arrays apart (the whole path copes with any overlap
    // through its own buffers).
    const float* in0 = input[0] + offset;
    const float* in1 = input[input.numChannels == 1 ? 0 : 1] + offset;
    float* out0 = output[0] + offset;
    float* out1 = output[1] + offset;
    if (! (apart (out0, out1, n) && apart (out0, in0, n) && apart (out0, in1, n) && apart (out1, in0, n)
           && apart (out1, in1, n)))
        return RestingPath::none;
    return path;
}

void TWK0047DSP::advanceAtRest (std::uint32_t n) noexcept
{
    // What processPiece changes in the stages' state at rest: each smoothed
    // value renders its block, and nothing else moves.
    inputEncoder.encodeMix.process (n);
    inputEncoder.sideScale.process (n);
    midGain.process (n);
    sideGain.process (n);
    flipGain.process (n);
    monoBelow.mix.process (n);
    [[maybe_unused]] const bool switched = outputFade.beginBlock();
    assert (! switched);
    outputFade.advance (n);
    soloGate.process (n);
}

void TWK0047DSP::processRestingPiece (RestingPath path, const TWKMultiBuffer<float>& input,
                                      TWKMultiBuffer<float>& output, std::uint32_t offset, std::uint32_t n) noexcept
{
    advanceAtRest (n);

    const float* in0 = input[0] + offset;
    const float* in1 = input[input.numChannels == 1 ? 0 : 1] + offset;
    float* out0 = output[0] + offset;
    float* out1 = output[1] + offset;
    switch (path)
    {
        case RestingPath::encodeAndDecode: vdsp_wide::run<convertRoundTrip<true, true>> (in0, in1, out0, out1, n); break;
        case RestingPath::encode: vdsp_wide::run<convertRoundTrip<true, false>> (in0, in1, out0, out1, n); break;
        case RestingPath::decode: vdsp_wide::run<convertRoundTrip<false, true>> (in0, in1, out0, out1, n); break;
        case RestingPath::none: break;
    }
}

bool TWK0047DSP::processHostPieceAtRest (const float* in0, const float* in1, float* out0, float* out1,
                                         std::uint32_t n, bool roundsToNearest) noexcept
{
    // Only a piece whose parameters and curves have nothing left to apply
    // can be judged before it starts.
    if (n == 0 || n > blockLimit || hasParameterChanges() || midTiltCurveWaits || sideTiltCurveWaits
        || widthCurvesWait || ! roundsToNearest || restingForm() != RestingPath::encodeAndDecode)
        return false;

    // In place, or apart: a host's channels are one or the other.
    const bool inPlace = out0 == in0 && out1 == in1;
    if (! inPlace
        && ! (apart (out0, out1, n) && apart (out0, in0, n) && apart (out0, in1, n) && apart (out1, in0, n)
              && apart (out1, in1, n)))
        return false;

    // Nearly always every frame keeps its bits, and then there is nothing to
    // compute (in place, nothing to write either). Otherwise the output this
    // wrote is the whole path's to overwrite.
    const bool kept = inPlace ? vdsp_wide::run<encodeDecodeKeepsBitsInPlace> (in0, in1, n)
                              : vdsp_wide::run<encodeDecodeKeepsBits<true>> (in0, in1, out0, out1, n);
    if (! kept)
        return false;

    applyParameterChanges();
    advanceAtRest (n);
    lastPieceRest = PieceRest::kept;
    return true;
}

void TWK0047DSP::processPiece (const TWKMultiBuffer<float>& input, TWKMultiBuffer<float>& output,
                               std::uint32_t offset, std::uint32_t n) noexcept
{
    // Nearly every block at the default settings: the samples only go to mid
    // and side and back.
    const RestingPath path = restingPath (input, output, offset, n);
    lastPieceRest = path == RestingPath::none ? PieceRest::no : PieceRest::converted;
    if (path != RestingPath::none)
    {
        processRestingPiece (path, input, output, offset, n);
        return;
    }

    double* mid = work[0];
    double* side = work[1];

    // 1. Input to 64 bits, with the channel rule of copyChannels.
    if (input.numChannels == 0)
    {
        vTWK_simd->vClr (mid, n);
        vTWK_simd->vClr (side, n);
    }
    else
    {
        vDSP_vspdp (input[0] + offset, 1, mid, 1, n);
        vDSP_vspdp (input[input.numChannels == 1 ? 0 : 1] + offset, 1, side, 1, n);
    }

    // 2. Input encoding.
    inputEncoder.process (mid, side, n);

    // 3. Input meters.
    pushMeters (headOfChain, n);

    // 4-6. Mid and side gains.
    midGain.process (n);
    midGain.scale (mid, n);
    sideGain.process (n);
    sideGain.scale (side, n);

    // 7. Flip: negating the side swaps left and right after decoding.
    flipGain.process (n);
    flipGain.scale (side, n);

    // 8. Pan.
    applyPan (n);

    // 9, 10. Tilt, then width, per channel.
    equalise (*midTilt->equaliser, *midWidthEQ, mid, n);
    equalise (*sideTilt->equaliser, *sideWidthEQ, side, n);

    // 11. Mono below.
    monoBelow.process (mid, side, n);

    // 12. Output meters.
    pushMeters (afterMonoBelow, n);

    // 13. Output form: fade out, switch at silence, fade in.
    if (outputFade.beginBlock())
        msOutputApplied = msOutputRequested;
    outputFade.advance (n);
    outputFade.apply (mid, n);
    outputFade.apply (side, n);
    if (! msOutputApplied)
        vTWK_simd->vSumDiff (mid, side, mid, side, n, false);

    // 14. Solo and listen gate.
    applyGate (n);

    // 15. Goniometer.
    pushGoniometer (n);

    // 16. Output to 32 bits.
    if (output.numChannels >= 1)
        vDSP_vdpsp (work[0], 1, output[0] + offset, 1, n);
    if (output.numChannels >= 2)
        vDSP_vdpsp (work[1], 1, output[1] + offset, 1, n);
}

void TWK0047DSP::processPanner (Panner& panner, TWKMultiBuffer<double>& pair, unsigned n) noexcept
{
    panner.process (pair, n);
}

void TWK0047DSP::applyPan (std::uint32_t n) noexcept
{
    double* mid = work[0];
    double* side = work[1];

    // Both resting at unity: panning and re-encoding would give mid and side
    // back unchanged, and the panners would change no state.
    const auto restsAtUnity = [] (const Panner& panner) {
        return panner.gainsValid && panner.staticGainL == 1.0 && panner.staticGainR == 1.0;
    };
    if (midPanner.restsAtStaticGains() && sidePanner.restsAtStaticGains() && restsAtUnity (midPanner)
        && restsAtUnity (sidePanner))
        return;

    // Otherwise in the documented order, at rest too: each pair panned left
    // and right, then added and re-encoded, so the output follows that
    // arithmetic to the last bit.
    std::copy (mid, mid + n, midPair[0]);
    std::copy (mid, mid + n, midPair[1]);
    std::copy (side, side + n, sidePair[0]);
    vTWK_simd->vNeg (side, sidePair[1], n);

    processPanner (midPanner, midPair, n);
    processPanner (sidePanner, sidePair, n);

    if (restsAtUnity (midPanner) && restsAtUnity (sidePanner))
        return;

    vTWK_simd->vAdd (midPair[0], sidePair[0], mid, n);
    vTWK_simd->vAdd (midPair[1], sidePair[1], side, n);
    vTWK_simd->vSumDiff (mid, side, mid, side, n, true);
}

void TWK0047DSP::equalise (TWKFAMEQ<float, double>& tilt, TWKFAMEQ<float, double>& width, double* channel,
                           std::uint32_t n) noexcept
{
    // An equaliser that would leave the signal untouched need not see it.
    const bool runTilt = ! tilt.passesUntouched();
    const bool runWidth = ! width.passesUntouched();
    if (! (runTilt || runWidth))
        return;

    // Both equalisers work in single precision. Converting the tilt's output
    // back to double and again to float would give the same floats, so the
    // width equaliser filters the tilt's buffer directly.
    TWKMultiBuffer<float>& carrier = tilt.floatBuffer;
    vDSP_vdpsp (channel, 1, carrier[0], 1, n);
    bool changed = false;
    if (runTilt)
        changed = tilt.process (carrier, n);
    if (runWidth)
        changed = width.process (carrier, n) || changed;
    if (changed)
        vDSP_vspdp (carrier[0], 1, channel, 1, n);
}

void TWK0047DSP::applyGate (std::uint32_t n) noexcept
{
    soloGate.process (n);

    // Resting open: the crossfade would copy each channel onto itself.
    if (! soloGate.isMoving() && soloGate.getOutput() == 0.0)
        return;

    double* channel0 = work[0];
    double* channel1 = work[1];
    std::copy (channel0, channel0 + n, gateCopy[0]);

    // The crossfade overwrites its target while the gate moves, so each
    // channel gets its own copy of channel 0 (both then follow the same law).
    std::copy (channel0, channel0 + n, gateWork[0]);
    soloGate.dipCrossfade (scratch.data(), gateWork[0], channel1, channel1, n);
    soloGate.dipCrossfade (scratch.data(), gateCopy[0], channel0, channel0, n);
}

// ---- Meters -------------------------------------------------------------------------

void TWK0047DSP::pushMeterBlock (MeterMessaging* hub, int meterId, int position, const double* const* values,
                                 const unsigned* count) noexcept
{
    if (hub != nullptr)
        hub->writeValues (meterId, position, *values, *count);
}

void TWK0047DSP::pushMeters (int position, std::uint32_t n) noexcept
{
    MeterMessaging* hub = meterHub.get();
    if (hub == nullptr || ! hub->isActive())
        return;

    const double* mid = work[0];
    const double* side = work[1];
    const unsigned count = n;
    pushMeterBlock (hub, midMeter, position, &mid, &count);
    pushMeterBlock (hub, sideMeter, position, &side, &count);
}

void TWK0047DSP::pushGoniometer (std::uint32_t n) noexcept
{
    MeterMessaging* hub = meterHub.get();
    if (hub == nullptr || ! hub->isActive())
        return;

    vDSP_vdpsp (work[0], 1, meterFloat[0], 1, n);
    vDSP_vdpsp (work[1], 1, meterFloat[1], 1, n);
    if (msOutputApplied)
    {
        // The goniometer always draws left and right.
        vTWK_simd->vSumDiff (meterFloat[0], meterFloat[1], meterFloat[0], meterFloat[1], n, false);
    }
    hub->writeAudioBlock (goniometerMeter, headOfChain, meterFloat, n);
}
