#include "bench/plugin/PluginLoadChild.h"

#include "tools/common/MessageThread.h"
#include "tools/host-check/HostedEditorWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "tools/common/BareXServer.h"

// Xlib last: its macros (None, KeyPress, ...) clash with JUCE's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace PluginLoadChild
{
namespace
{
using namespace juce;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** CPU time of the calling thread in ms: what a load costs the host's
    thread, whatever else the machine runs meanwhile. */
double threadCpuMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1e3 + static_cast<double> (now.tv_nsec) * 1e-6;
}

/** The process's resident memory in MiB, as /proc/self/statm counts it. */
double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void print (const char* name, int index, double value)
{
    std::printf ("measure %s %d %.3f\n", name, index, value);
    std::fflush (stdout);
}

/** Resident memory once it has stopped moving: four readings a quarter of a
    second apart within 256 KiB of each other, or the last reading after ten
    seconds. Editors settle their textures and threads over a few frames. */
double settledResidentMiB()
{
    const auto deadline = Clock::now() + std::chrono::seconds (10);
    double low = residentMiB(), high = low;
    int steady = 0;
    while (steady < 4 && Clock::now() < deadline)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (250));
        const double now = residentMiB();
        low = std::min (low, now);
        high = std::max (high, now);
        if (high - low < 0.25)
            ++steady;
        else
        {
            steady = 0;
            low = high = now;
        }
    }
    return residentMiB();
}

/** True when a sparse grid of the window's pixels, as the X server shows
    them, holds no black: the editor has drawn a frame into it (an undrawn
    OpenGL window and an unsized LV2 socket show black). Message thread. */
bool looksDrawn (Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    const auto area = peer->getBounds();
    bool drawn = false;
    if (auto* image = XGetImage (display, reinterpret_cast<::Window> (peer->getNativeHandle()), 0, 0,
                                 static_cast<unsigned> (area.getWidth()), static_cast<unsigned> (area.getHeight()), AllPlanes, ZPixmap))
    {
        drawn = true;
        for (int y = 4; y < area.getHeight() && drawn; y += 16)
            for (int x = 4; x < area.getWidth() && drawn; x += 16)
                drawn = (XGetPixel (image, x, y) & 0xFFFFFF) != 0;
        XDestroyImage (image);
    }
    XCloseDisplay (display);
    return drawn;
}

/** A component with nothing but an OpenGL context attached as the editor
    attaches its own (version 3.2, multisampling 4, no component painting),
    whose frame is a clear to the editor's grey, and, when asked, one
    texture of the window's size drawn over it. */
class BareContext : public Component, private OpenGLRenderer
{
public:
    explicit BareContext (bool drawsATextureToo) : drawsATexture (drawsATextureToo)
    {
        context.setOpenGLVersionRequired (OpenGLContext::openGL3_2);
        context.setRenderer (this);
        context.setComponentPaintingEnabled (false);
        context.setMultisamplingEnabled (true);
        OpenGLPixelFormat format (8, 8, 16, 0);
        format.multisamplingLevel = 4;
        context.setPixelFormat (format);
        context.attachTo (*this);
    }

    ~BareContext() override { context.detach(); }

private:
    void newOpenGLContextCreated() override {}
    void openGLContextClosing() override { texture.release(); }
    void renderOpenGL() override
    {
        gl::glClearColor (0.2f, 0.2f, 0.2f, 1.0f);
        gl::glClear (gl::GL_COLOR_BUFFER_BIT | gl::GL_STENCIL_BUFFER_BIT | gl::GL_DEPTH_BUFFER_BIT);
        if (! drawsATexture)
            return;

        const auto scale = context.getRenderingScale();
        const int width = roundToInt (getWidth() * scale), height = roundToInt (getHeight() * scale);
        if (texture.getWidth() != width || texture.getHeight() != height)
        {
            Image grey (Image::ARGB, width, height, false);
            grey.clear (grey.getBounds(), Colours::grey);
            texture.loadImage (grey);
        }
        texture.bind();
        context.copyTexture ({ 0, 0, width, height }, { 0, 0, width, height }, width, height, false);
        texture.unbind();
    }

    const bool drawsATexture;
    OpenGLTexture texture;
    OpenGLContext context;
};

/** Waits until the editor's window looks drawn, at most 30 s, settling the
    LV2 host's socket on the way (HostedEditorWindow::socketsHaveEditorSize). */
bool waitUntilDrawn (HostedEditorWindow& open)
{
    const auto deadline = Clock::now() + std::chrono::seconds (30);
    while (Clock::now() < deadline)
    {
        bool drawn = false;
        onMessageThread ([&] {
            drawn = looksDrawn (*open.window);
            if (! drawn)
                open.socketsHaveEditorSize();
        });
        if (drawn)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    return false;
}

void play (AudioPluginInstance& instance)
{
    AudioBuffer<float> buffer (2, blockSize);
    MidiBuffer midi;
    for (int block = 0; block < static_cast<int> (sampleRate) / blockSize + 1; ++block)
    {
        buffer.clear();
        instance.processBlock (buffer, midi);
    }
}

int runScript (const Run& run)
{
    std::unique_ptr<AudioPluginFormat> format;
    if (run.format == HostedPlugin::Format::vst3)
        format = std::make_unique<VST3PluginFormat>();
    else
        format = std::make_unique<LV2PluginFormat>();
    PluginDescription description;
    int exitCode = 0;
    onMessageThread ([&] {
        // A host reads its list of plug-ins at start-up; an LV2 host also
        // has its LV2 world read the folders' manifests.
        if (run.format == HostedPlugin::Format::lv2)
            format->searchPathsForPlugins (FileSearchPath (run.location), false, false);
        if (const auto xml = parseXML (run.description); xml == nullptr || ! description.loadFromXml (*xml))
            exitCode = 2;
    });
    if (exitCode != 0)
        return exitCode;

    print ("rss_start", 0, residentMiB());

    std::vector<std::unique_ptr<AudioPluginInstance>> instances;
    for (int i = 1; i <= run.instances; ++i)
    {
        String error;
        onMessageThread ([&] {
            const auto start = Clock::now();
            const double cpuStart = threadCpuMilliseconds();
            auto instance = format->createInstanceFromDescription (description, sampleRate, blockSize, error);
            const double createMs = millisecondsSince (start);
            if (instance == nullptr)
                return;
            const auto prepareStart = Clock::now();
            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
            const double prepareMs = millisecondsSince (prepareStart);
            print ("create_ms", i, createMs);
            print ("prepare_ms", i, prepareMs);
            print ("load_ms", i, createMs + prepareMs);
            print ("load_cpu_ms", i, threadCpuMilliseconds() - cpuStart);
            instances.push_back (std::move (instance));
        });
        if (static_cast<int> (instances.size()) < i)
        {
            std::fprintf (stderr, "cannot load the plug-in: %s\n", error.toRawUTF8());
            return 1;
        }
        print ("rss_loaded", i, residentMiB());
        play (*instances.back());
        print ("rss_played", i, residentMiB());
    }

    std::vector<HostedEditorWindow> editors (static_cast<std::size_t> (std::min (run.editors, run.instances)));
    if (! editors.empty())
        print ("rss_before_editors", 0, settledResidentMiB());
    for (std::size_t k = 0; k < editors.size(); ++k)
    {
        auto& open = editors[k];
        const auto start = Clock::now();
        onMessageThread ([&] {
            const HostedEditorPlacement placement { Point<int> (40 * static_cast<int> (k), 30 * static_cast<int> (k)) };
            if (run.bareContextSize.isEmpty())
            {
                open.open (*instances[k], placement);
                return;
            }
            auto bare = std::make_unique<BareContext> (run.bareContextDrawsATexture);
            bare->setSize (run.bareContextSize.getWidth(), run.bareContextSize.getHeight());
            open.show (bare.release(), placement);
        });
        if (open.editor == nullptr || ! waitUntilDrawn (open))
        {
            std::fprintf (stderr, "editor %d was not drawn\n", static_cast<int> (k + 1));
            exitCode = 1;
            break;
        }
        print ("editor_ms", static_cast<int> (k + 1), millisecondsSince (start));
        print ("editor_width", static_cast<int> (k + 1), open.editor->getWidth());
        print ("editor_height", static_cast<int> (k + 1), open.editor->getHeight());
        print ("rss_editor", static_cast<int> (k + 1), settledResidentMiB());
    }

    onMessageThread ([&] {
        for (auto& open : editors)
            open.close();
        instances.clear();
    });
    return exitCode;
}
} // namespace

int describe (HostedPlugin::Format format, const String& location, const File& destination, const String& lv2Uri)
{
    ScopedJuceInitialiser_GUI juce;
    HostedPlugin::Loader loader (format, location, lv2Uri);
    if (loader.description() == nullptr)
    {
        std::fprintf (stderr, "no %s plug-in found in %s\n", HostedPlugin::nameOf (format), location.toRawUTF8());
        return 1;
    }
    return loader.description()->createXml()->writeTo (destination) ? 0 : 1;
}

int measure (const Run& run)
{
    if (run.editors > 0)
        createWindowManagerAtoms();
    ScopedJuceInitialiser_GUI juce;
    int exitCode = 0;
    std::thread script ([&] {
        exitCode = runScript (run);
        MessageManager::getInstance()->stopDispatchLoop();
    });
    MessageManager::getInstance()->runDispatchLoop();
    script.join();
    return exitCode;
}

int main (const StringArray& arguments)
{
    // describe <vst3|lv2> <location> <file> [<LV2 URI>]
    // measure <vst3|lv2> <location> <description file> <instances> <editors> [<width>x<height>[+texture] of a bare context]
    if (arguments.size() < 4)
        return 2;
    const auto format = arguments[1] == "lv2" ? HostedPlugin::Format::lv2 : HostedPlugin::Format::vst3;
    if (arguments[0] == "describe")
        return describe (format, arguments[2], File (arguments[3]),
                         arguments.size() > 4 ? arguments[4] : String (HostedPlugin::lv2Uri));
    if (arguments[0] != "measure" || arguments.size() < 6)
        return 2;
    Run run;
    run.format = format;
    run.location = arguments[2];
    run.description = File (arguments[3]);
    run.instances = std::max (1, arguments[4].getIntValue());
    run.editors = std::max (0, arguments[5].getIntValue());
    if (arguments.size() > 6)
    {
        run.bareContextSize = { arguments[6].upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                                arguments[6].fromFirstOccurrenceOf ("x", false, false).getIntValue() };
        run.bareContextDrawsATexture = arguments[6].endsWith ("+texture");
    }
    return measure (run);
}
} // namespace PluginLoadChild
