#pragma once

#include "framework/AtomicFloatPair.h"
#include "framework/NXFAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class MeterMessaging;

namespace juce
{
class NXFControl;

/** The host of the product's visualiser panel inside the editor: it keeps the
    settings the editor hands it until the panel's next frame, the parameter
    values the panel draws, the controls it may drive, and the panel itself,
    which a frame of the render thread creates.

    This host's panel is plain: it draws nothing over the editor's background
    art, refuses dropped files and takes no mouse gestures; the visualisers
    (meters, goniometer, tilt responses) replace it.

    Threading: the settings, value slots and flags are atomics that the message
    thread writes and the render thread reads. The panel (`sketch`) is created,
    drawn and released on the render thread under `mutex`, which the message
    thread takes too when it asks the panel something (a file drag). */
class NXFSketchPublic : public Component
{
public:
    /** One setting handed to the panel: applied (and `changed` cleared) at
        the panel's next frame. */
    template <typename T>
    struct PendingSetting
    {
        void set (T newValue) noexcept
        {
            value.store (newValue);
            changed.store (true);
        }
        std::atomic<T> value {};
        std::atomic<bool> changed { false };
    };

    /** What a frame creates from the processor's audio configuration. */
    struct Sketch
    {
        NXFAudioProcessor::AudioParamsForUI audioParams;
        std::shared_ptr<MeterMessaging> meterHub;
        std::atomic<bool> surfaceInvalid { true };
        float viewOffset = 0.0f; // added by one of the panel's view kinds; the editor writes it every frame
        int framesPrepared = 0, framesRendered = 0;

        /** Whether the panel takes these dragged files: never, for this panel. */
        bool isInterestedInFileDrag (const StringArray& files) const;
    };

    NXFSketchPublic (NXFAudioProcessor& processor, bool gpuRendering);
    ~NXFSketchPublic() override;

    // Message thread.
    /** Stores one parameter's pair of values; raises parametersChanged when
        it differs from the stored pair. */
    void setParameterValues (std::uint32_t index, float value, float second);
    AtomicFloatPair::Pair getParameterValues (std::uint32_t index) const;
    /** A sketch view of `sketchControlId` is active (or not) for `parameterIndex`. */
    void setControlDependency (std::int32_t sketchControlId, std::uint32_t parameterIndex, bool active);
    bool isControlDependencyActive (std::int32_t sketchControlId, std::uint32_t parameterIndex) const;
    /** Hands a dropped file to the panel; false: refused. */
    bool filesDropped (const StringArray& files, int x, int y);

    // Render thread.
    /** (Re)creates the panel for an audio configuration; no hub for a panel
        made without the processor's data. */
    void updateSketch (std::shared_ptr<MeterMessaging> hub, const NXFAudioProcessor::AudioParamsForUI& params);
    bool hasMeterHub() const;
    /** Reads what the meters published since the last frame. */
    void drainMeterHub();
    void prepareFrame();
    void renderFrame();
    /** Lets go of the panel's GPU objects (the context is closing). */
    void releaseGraphics();

    // Pending settings, in the order the editor sets them.
    PendingSetting<std::int32_t> language, theme;
    PendingSetting<bool> metering;
    PendingSetting<std::int32_t> keyboardFocusMode, granularity, focusedControl;
    PendingSetting<bool> advancedPaneOpen;

    std::array<AtomicFloatPair, 33> parameterValues;
    std::atomic<bool> parametersChanged { false };
    std::map<std::uint32_t, NXFControl*> controls; // message thread: the controls by parameter index
    std::recursive_mutex mutex;
    std::unique_ptr<Sketch> sketch;                // render thread, under `mutex`
    std::atomic<bool> fullRedraw { false };
    std::atomic<bool> midiLearnActive { false };
    const bool gpuRendering;

private:
    static std::array<AtomicFloatPair, 33> makeValueSlots();

    NXFAudioProcessor& processor;
    std::map<std::pair<std::int32_t, std::uint32_t>, bool> controlDependencies; // message thread
};
} // namespace juce
