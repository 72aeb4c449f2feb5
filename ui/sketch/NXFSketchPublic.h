#pragma once

#include "framework/NXFAudioProcessor.h"
#include "framework/TWKChecked.h"
#include "ui/render/NXFFocusRing.h"
#include "ui/render/NXFSkiaComponent.h"
#include "ui/render/TWKDataMover.h"
#include "ui/sketch/SketchTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class MeterMessaging;

namespace juce
{
class NXFAudioParameter;
class NXFControl;
class NXFSketchAbstract;

/** The editor's home of the visualiser panel: it creates the product sketch
    on the render thread whenever the processor's audio configuration or
    meter hub changes, hands it the settings, parameter values and control
    dependencies the message thread writes, prepares and composites it every
    frame, and gives it the editor's mouse, keys, focus and dropped files,
    turning the edits it makes into parameter gestures.

    Threading:
    - message thread: construction, destruction, mouse, keys, focus, drops,
      setControlDependency, and the writes of the settings, value slots and
      midiLearnActive;
    - render thread: updateSketch, initializeSketch, prepareFrame,
      renderFrame (or collectScreenDamage, drawFrame and finishFrame),
      releaseGraphics, updateHostData, drainMeterHub.
    Settings cross as a value and a changed flag (several changes between two
    frames arrive once, with the latest value); values through 64-bit atomic
    slots; the dependency map through a triple buffer. `mutex` guards the
    sketch's life: the render thread holds it while it replaces or deletes
    the sketch, the message thread while it uses it. The render thread's own
    frame calls take no lock: it is the only thread that replaces the sketch. */
class NXFSketchPublic : public Component, public NXFFocusRing
{
public:
    /** One setting for the sketch: the writer stores the value, then raises
        the flag; the render thread takes the flag, then reads the value. */
    template <typename T>
    struct SettingPair
    {
        void set (T newValue) noexcept
        {
            value.store (newValue);
            changed.exchange (true);
        }
        /** Render thread: true once per batch of changes. */
        bool take() noexcept { return changed.exchange (false); }

        std::atomic<T> value {};
        std::atomic<bool> changed { false };
    };

    /** Gives the sketch's layers the keys of the sketch controls they own;
        the editor registers it on every sketch control. */
    class SketchControlKeyForwarder : public KeyListener
    {
    public:
        explicit SketchControlKeyForwarder (NXFSketchPublic& owner) : host (owner) {}
        bool keyPressed (const KeyPress& key, Component* originator) override;
        bool keyStateChanged (bool isKeyDown, Component* originator) override;

    private:
        template <typename Call>
        bool offerToOwningLayers (Component* originator, Call&& call);

        NXFSketchPublic& host;
    };

    /** What the host tells the processor's parameters; tests replace it. */
    struct ParameterSink
    {
        virtual ~ParameterSink() = default;
        virtual void beginGesture (std::uint32_t index, int source) = 0;
        virtual void endGesture (std::uint32_t index, int source) = 0;
        virtual void setValue (std::uint32_t index, float normalised) = 0;
    };

    /** The audio parameters used while the processor has published none. */
    static NXFAudioProcessor::AudioParamsForUI fallbackParams() noexcept;

    NXFSketchPublic (NXFAudioProcessor& processor, bool useGPU);
    ~NXFSketchPublic() override;

    //==============================================================================
    // Render thread

    /** Keeps the sketch when the hub and all nine fields are the same (bit
        for bit); otherwise detaches both hubs, and builds a new sketch for
        usable parameters (enabling only the new hub) or deletes it. A sketch
        that cannot be built leaves none, the hub detached and one line on
        the standard error stream; the next usable parameters try again. */
    void updateSketch (const std::weak_ptr<MeterMessaging>& hub, const NXFAudioProcessor::AudioParamsForUI& params);
    /** Hands every setting to the sketch (after creation and after a
        processor reset). */
    void initializeSketch();
    /** The processor's reset: wakes the sketch, then initializeSketch. */
    void resetSketch();
    void prepareFrame (const SketchGLContext& context);
    void renderFrame();
    /** renderFrame in parts, for a frame drawn into a cache: after
        prepareFrame, collectScreenDamage adds the pixels the panel changes
        since it last reported them (see NXFSketchAbstract), and is false
        when a sketch went meanwhile (the whole frame changes); drawFrame
        composites the layers into the current framebuffer, as often as the
        frame needs (none or several times); finishFrame then ends the
        panel's frame (its animation step and focus ring) once. */
    bool collectScreenDamage (std::vector<PixelArea>& areas);
    void drawFrame();
    void finishFrame();
    /** Releases the sketch's OpenGL objects and detaches the hub. Context current. */
    void releaseGraphics();
    std::pair<double, double> updateHostData (double a, double b);
    /** Whether the panel shows all it has to show: a sketch whose value
        animation has ended and whose last frame held no layer's drawing
        back. After finishFrame. */
    bool isAtRest() const noexcept;
    /** Whether a hub is attached; only then has drainMeterHub work. */
    bool hasMeterHub() const noexcept { return meterHub != nullptr; }
    /** The hub's drain; exceptions of the layers' intakes pass through. */
    void drainMeterHub();
    /** The advanced pane's horizontal offset, under the lock. */
    void setPaneOffset (float offset);
    /** The next surface refresh rebuilds every layer surface (a new context). */
    void forgetRenderScale();

    //==============================================================================
    // Message thread

    /** Stores one parameter's slot whole and raises valuesChanged. */
    void setParameterValues (std::uint32_t index, float value, float passing);
    void setControlDependency (int layerId, int parameterIndex, bool dims);
    bool isInterestedInFileDrag (const StringArray& files);
    void filesDropped (const StringArray& files, int x, int y);
    /** kind: 0 enter, 1 exit, 2 down, 3 up, 4 move, 5 drag. */
    bool forwardMouseEvent (std::int32_t kind, const MouseEvent& event);

    void mouseEnter (const MouseEvent&) override;
    void mouseExit (const MouseEvent&) override;
    void mouseDown (const MouseEvent&) override;
    void mouseUp (const MouseEvent&) override;
    void mouseMove (const MouseEvent&) override;
    void mouseDrag (const MouseEvent&) override;
    bool keyPressed (const KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

    /** The speed mode of an edit: 0 fine, 1 normal, 2 coarse. */
    static std::int32_t speedModeFor (const SketchParameterEdit& edit, std::int32_t granularity) noexcept;

    bool hasSketch() const noexcept { return sketch != nullptr; }

    //==============================================================================
    const bool useGPU;
    std::atomic<bool> midiLearnActive { false };
    bool refreshSurfaces = false;                                    // render thread
    std::unique_ptr<NXFSketchAbstract> sketch;
    std::recursive_mutex mutex;
    std::shared_ptr<MeterMessaging> meterHub;
    std::vector<std::shared_ptr<NXFControl>> sketchControls;
    std::unordered_map<unsigned, NXFControl*> controlsByParameter;
    SketchControlKeyForwarder keyForwarder { *this };

    SettingPair<bool> paneOpen;
    SettingPair<std::int32_t> language;
    SettingPair<std::int32_t> darkMode;                              // 0 or 1, "Auto" resolved
    SettingPair<bool> meteringEnabled;
    SettingPair<std::int32_t> doubleClickKeyEntry;
    SettingPair<std::int32_t> focusedParameter;
    std::atomic<std::int32_t> granularity { 0 };                     // 0 "Standard", 1 "Coarse"

    /** Builds each new sketch: the product's, unless a test installs another. */
    using SketchFactory = std::function<std::unique_ptr<NXFSketchAbstract> (const SketchConfig&, const NXFAudioProcessor::AudioParamsForUI&,
                                                                            MeterMessaging*)>;

private:
    void detach (MeterMessaging* hub) noexcept;
    void releaseAndDelete();
    void applyPane();
    void applyLanguage();
    void applyDarkMode();
    void applyFocusedParameter();
    void applyMetering();
    void applyDoubleClickKeyEntry();
    void applyDependencies();
    void passToParent (std::int32_t kind, const MouseEvent& event);
    void showCursorOf (const TWKChecked<MouseCursor>& request);
    void writeFocusRing();

    // The tests reach what follows through this one class
    // (NXFSketchTestAccess.h).
    friend class NXFSketchTestAccess;

    TWKChecked<MouseCursor> savedCursor;
    std::atomic<bool> hasKeyboardFocus { false };
    NXFAudioProcessor::AudioParamsForUI audioParams;                 // render thread
    NXFAudioProcessor::Parameters parameters {};
    std::array<double, 2> hostData { 0.0, 120.0 }, previousHostData { 0.0, 120.0 };
    bool hostDataPending = true;
    bool sketchReplaced = false; // render thread: a sketch went since collectScreenDamage
    SketchValueSlots valueSlots;
    std::atomic<bool> valuesChanged { false };

    TWKDataMover<ControlDependencyMap> dependencies;
    std::atomic<bool> dependenciesPending { false };
    std::vector<SketchParameterEdit> pendingEdits;
    std::vector<SketchGestureRequest> pendingGestures;

    SketchFactory makeSketch;

    /** Where edits and gestures go; the processor's parameters by default. */
    std::unique_ptr<ParameterSink> parameterSink;

    ControlDependencyMap workingDependencies;                        // message thread
    std::atomic<bool> dependenciesPublished { false };
    bool creationFailureLogged = false;
};
} // namespace juce
