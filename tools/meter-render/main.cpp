// Runs an audio file through the plug-in's DSP host with the visualisers'
// intakes registered on its meter hub, drains the hub 60 times per second of
// audio as the editor does, and writes the visualisers at chosen moments as
// PNG images: a way to see the goniometer, the level meters and the tilt
// views on real material before the editor hosts them.
//
//   lumenfold-meter-render <input audio> <output directory> [seconds ...] [index=value ...]
//
// Seconds are the moments to write (default 0.5 1 2 4); index=value sets a
// parameter (plain value) for the whole render, e.g. 2=6 for +6 dB mid tilt.
#include "../dsp-render/AudioFileSource.h"
#include "../dsp-render/DspRender.h"

#include "dsp/MeterMessaging.h"
#include "dsp/TWKAbstractDSP.h"
#include "dsp/TWKPublicDSP.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkImageInfo.h"
#include "platform/skia/SkSurface.h"
#include "product/ParameterConversions.h"
#include "product/ParameterTable.h"
#include "product/SketchLayerInfo.h"
#include "ui/sketch/TWK0047NXFSketch.h"

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float scale = 2.0f;
constexpr int canvasWidth = 789, canvasHeight = 432;
constexpr std::uint32_t blockSize = 256;
constexpr float frameSeconds = 1.0f / 60.0f;

struct Options
{
    std::string input, outputDirectory;
    std::vector<double> moments;
    std::vector<std::pair<unsigned, float>> parameters;
};

bool parse (int argc, char** argv, Options& options)
{
    if (argc < 3)
        return false;
    options.input = argv[1];
    options.outputDirectory = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        const std::string word = argv[i];
        const auto equals = word.find ('=');
        try
        {
            if (equals == std::string::npos)
                options.moments.push_back (std::stod (word));
            else
                options.parameters.emplace_back (static_cast<unsigned> (std::stoul (word.substr (0, equals))),
                                                 std::stof (word.substr (equals + 1)));
        }
        catch (const std::exception&)
        {
            return false;
        }
        if (equals != std::string::npos && options.parameters.back().first >= numParameters)
            return false;
    }
    if (options.moments.empty())
        options.moments = { 0.5, 1.0, 2.0, 4.0 };
    std::sort (options.moments.begin(), options.moments.end());
    return true;
}

/** A visualiser layer with a raster surface of its own at the tool's scale. */
struct Placed
{
    std::shared_ptr<TWKSketch> layer;
    std::vector<std::uint32_t> pixels;
    sk_sp<SkSurface> surface;

    explicit Placed (std::shared_ptr<TWKSketch> l) : layer (std::move (l))
    {
        const Rect& b = layer->getLayerInfo().bounds;
        const int w = static_cast<int> (b.width * scale), h = static_cast<int> (b.height * scale);
        pixels.assign (static_cast<std::size_t> (w * h), 0u);
        surface = SkSurface::MakeRasterDirect (SkImageInfo::Make (w, h, kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(),
                                               static_cast<std::size_t> (w) * 4u);
        surface->getCanvas()->scale (scale, scale);
    }

    void render()
    {
        SkCanvas* canvas = surface->getCanvas();
        canvas->clear (SK_ColorTRANSPARENT);
        layer->render (canvas, false);
    }
};

SkPaint solid (SkColor colour)
{
    SkPaint paint;
    paint.setColor (colour);
    return paint;
}

/** The canvas with what the visualisers sit on: the fader tracks of the two
    gains, the dark centre strip under the goniometer and frames for the tilt
    views. */
void drawBackdrop (SkCanvas& canvas)
{
    canvas.clear (0xFFEDEDED);
    canvas.drawRect (SkRect::MakeXYWH (391, 0, 62, 432), solid (0xFF2A2A2E));
    for (unsigned index : { 1u, 5u })
    {
        const auto& d = kParameterDescriptors.at (index);
        const SkRect track = SkRect::MakeXYWH (d.bounds.x + d.faceBounds.x, d.bounds.y + d.faceBounds.y, d.faceBounds.width, d.faceBounds.height);
        canvas.drawRect (SkRect::MakeXYWH (track.centerX() - 1.0f, track.fTop, 2.0f, track.height()), solid (0xFFB8B8B8));
    }
    SkPaint frame = solid (0xFFB8B8B8);
    frame.setStyle (SkPaint::kStroke_Style);
    frame.setStrokeWidth (1.0f);
    for (std::int32_t id : { 3, 4 })
    {
        const Rect& b = sketchLayerTable.at (id).bounds;
        canvas.drawRect (SkRect::MakeXYWH (b.x, b.y, b.width, b.height), solid (0xFFFFFFFF));
        canvas.drawRect (SkRect::MakeXYWH (b.x, b.y, b.width, b.height), frame);
    }
}

bool writeSheet (std::vector<Placed>& layers, const std::string& path)
{
    juce::Image sheet (juce::Image::ARGB, static_cast<int> (canvasWidth * scale), static_cast<int> (canvasHeight * scale), true);
    {
        juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readWrite);
        const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
            SkImageInfo::Make (sheet.getWidth(), sheet.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
            static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr)
            return false;
        SkCanvas& canvas = *surface->getCanvas();
        canvas.save();
        canvas.scale (scale, scale);
        drawBackdrop (canvas);
        canvas.restore();
        for (auto& placed : layers)
        {
            const Rect& b = placed.layer->getLayerInfo().bounds;
            canvas.drawImage (placed.surface->makeImageSnapshot(), b.x * scale, b.y * scale);
        }
    }
    juce::File file (path);
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, out);
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
    {
        std::cerr << "usage: lumenfold-meter-render <input audio> <output directory> [seconds ...] [index=value ...]\n";
        return 2;
    }

    try
    {
        AudioFileSource source (options.input);
        const double rate = source.getSampleRate();

        TWKPublicDSP host (stereoHost (blockSize, rate), 0);
        host.dsp->setNonRealtime (true);
        for (const auto& [index, value] : options.parameters)
            host.dsp->setParameter (index, value);

        NXSketchAudioParams params;
        params.processingBlockSize = params.maxBlockSize = static_cast<int> (blockSize);
        params.processingRate = params.sampleRate = rate;
        params.numInputChannels = params.numOutputChannels = 2;

        // The editor's own panel: its layers, their meter keys, offsets and
        // opacities and its tilt views, fed by the DSP's hub.
        const auto& hub = host.dsp->getMeterHub();
        juce::TWK0047NXFSketch sketch (SketchConfig {}, params, hub.get());
        hub->enable();

        // The parameters reach the panel as the editor hands them over:
        // normalised, through the value slots; the tilt views take their
        // curves from them.
        SketchValueSlots slots;
        const auto& parameters = host.dsp->getParameters();
        for (std::uint32_t i = 0; i < slots.size(); ++i)
        {
            const float normalised = toNormalised (i, parameters.at (i).value);
            slots[i].store ({ normalised, normalised });
        }
        sketch.advanceAnimation (true, slots);
        sketch.update (frameSeconds);

        std::vector<Placed> layers;
        for (const auto& layer : sketch.layers)
            layers.emplace_back (layer);

        TWKMultiBuffer<float> input (static_cast<std::uint32_t> (std::min (source.getNumChannels(), 2)));
        TWKMultiBuffer<float> output (2);
        input.allocate (blockSize);
        output.allocate (blockSize);

        std::size_t nextMoment = 0;
        std::uint64_t framesDone = 0, frameCount = 0;
        while (nextMoment < options.moments.size())
        {
            const std::uint32_t n = source.read (input.channels.data(), static_cast<int> (input.numChannels), blockSize);
            if (n == 0)
                break;
            host.processBlock (input, output, n, false);
            framesDone += n;

            // Every 1/60 s of audio, one editor frame.
            while (static_cast<double> (frameCount + 1) * frameSeconds * rate <= static_cast<double> (framesDone))
            {
                ++frameCount;
                hub->dispatch();
                for (auto& placed : layers)
                {
                    placed.layer->update (frameSeconds);
                    placed.render();
                }
                const double now = static_cast<double> (frameCount) * frameSeconds;
                while (nextMoment < options.moments.size() && options.moments[nextMoment] <= now)
                {
                    char name[64];
                    std::snprintf (name, sizeof name, "/meters-%06.3fs.png", options.moments[nextMoment]);
                    const std::string path = options.outputDirectory + name;
                    if (! writeSheet (layers, path))
                    {
                        std::cerr << "lumenfold-meter-render: could not write " << path << "\n";
                        return 1;
                    }
                    std::cout << path << "\n";
                    ++nextMoment;
                }
            }
        }
        if (nextMoment < options.moments.size())
            std::cerr << "note: " << options.input << " ends before " << options.moments[nextMoment] << " s; later moments are not written\n";
    }
    catch (const std::exception& e)
    {
        std::cerr << "lumenfold-meter-render: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
