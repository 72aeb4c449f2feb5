#pragma once

#include "dsp/MeterData.h"
#include "dsp/TWKMultiBuffer.h"
#include "dsp/TWKRingBuffers.h"
#include "framework/NXFAudioProcessor.h"
#include "platform/skia/SkColor.h"
#include "platform/skia/SkImage.h"
#include "platform/skia/SkPath.h"
#include "ui/sketch/TWKSketch.h"
#include "vector/TWKArray.h"

#include <cstdint>

/** The audio parameters a sketch is built with, as the processor publishes
    them: the goniometer reads the block length and the sample rate. */
using NXSketchAudioParams = juce::NXFAudioProcessor::AudioParamsForUI;

/** The stereo goniometer: the processed output's left and right channels
    plotted against each other, right minus left across and left plus right
    upwards, so that mono is a vertical line, one channel alone a diagonal and
    opposite phase a horizontal line. An automatic gain brings the loudest
    point of each frame near the edge whatever the level, down to −45 dB,
    pulling loud signals in fast and letting quiet ones grow back slowly.
    Each frame's samples are drawn as a translucent polygon with a white dot
    per sample, over the previous frames' image, which fades and shrinks
    towards the centre; a faint crosshair lies underneath.

    The intake keeps the newest window of whole blocks (at least 1/30 s) in
    an overwriting ring; every frame takes the samples one frame brings at the
    sample rate, and skips the frame when not enough of them are new.

    Threading: render thread only (construction, intake, update, drawing).
    Nothing allocates after construction except the drawing, whose paths and
    snapshots reuse their storage from frame to frame. */
class TWKGoniometer : public TWKSketch
{
public:
    /** Allocates the window for the parameters' block length and rate; throws
        std::out_of_range for a missing layer id, std::bad_alloc when memory
        runs out. */
    TWKGoniometer (std::int32_t layerId, const NXSketchAudioParams& params, const SketchLayerTable& table = sketchLayerTable);
    ~TWKGoniometer() override;

    /** Takes a SharedMeterTypes::TWKAudioBufferMeter<float> (a mono one goes
        to both channels); any other payload throws std::bad_cast. At most
        one block length of frames is taken from a payload. */
    void receiveAudio (const MeterData& payload);

    void update (float dtSeconds) override;
    void releaseGraphics() override;
    bool mouseEvent (std::int32_t, const juce::MouseEvent&, std::vector<SketchParameterEdit>&) override { return false; }
    void wake() override;
    /** Only the top 20 pixels of the layer are inside. */
    bool hitTest (float x, float y) override;

    /** The window length for a block length and rate: whole blocks, at least
        1/30 s, and at least one block. */
    static std::uint32_t windowLengthFor (std::uint32_t blockLength, double sampleRate) noexcept;

    NXSketchAudioParams audioParams;
    std::uint32_t blockLength;
    double sampleRate;
    std::uint32_t windowLength;
    TWKArray<float> sideValues;
    TWKArray<float> midValues;
    TWKArray<float> points;       // x, y pairs in layer pixels
    TWKArray<float> negatedFirst;
    TWKArray<float> gains;
    float gain = 0.5f;
    std::uint32_t pointCount = 0;
    float crosshairWidth = 1.0f;
    SkColor4f dotColour { 1, 1, 1, 1 };
    SkColor4f crosshairColour { 1, 1, 1, 0.2f };
    SkColor4f fillColour;
    float dotWidth = 1.0f;
    float persistence = 0.7f;
    std::int32_t readOffset = 0;  // next unread sample, from the oldest held
    TWKRingBuffers ring;
    TWKMultiBuffer<float> intakeBuffers;
    sk_sp<SkImage> snapshot;
    bool silent = false;

private:
    void drawCrosshair (SkCanvas* canvas);
    void drawTrace (SkCanvas* canvas);

    SkPath polygon; // the frame's polygon, built again in the same storage

};
