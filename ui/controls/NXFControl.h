#pragma once

#include "framework/NXFSignals.h"
#include "framework/TWKChecked.h"
#include "product/ParameterDescriptor.h"
#include "product/ParameterIndex.h"
#include "ui/controls/NXFKeyHandler.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFControlLookAndFeelMethods.h"
#include "ui/render/NXFFocusRing.h"
#include "ui/render/NXFTooltipClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class NXDrawingJSON;

namespace juce
{
class NXFAudioParameter;

/** The base of every parameter control: bound to one parameter, it turns
    mouse input into normalised values inside change gestures, keeps the
    hover, tooltip, focus, enabled, dimmed, locked and highlight state, and
    hands that state to its painter (NXFControl::Painter) once per editor tick.
    The kinds (slider, toggle, choice, number, sketch) derive from it; a blank
    control is the base without a face.

    Values are normalised (0..1) at this boundary; plain values only in the
    step grid (ControlSteps). Every change is snapped first, then set with
    setValue and told to the host, always inside a gesture: source 0 for the
    mouse and resets, source 1 for keys and taps.

    Threading: message thread, except the painter, which the render thread
    runs; the atomics are the fields the editor writes from its tick. */
class NXFControl : public NXFComponent, public NXFFocusRing, public NXFTooltipClient, public NXFKeyHandler
{
public:
    class Painter;

    /** What a control asks of its look-and-feel (its colour in the current
        theme); NXFLookAndFeel implements it. */
    using LookAndFeelMethods = NXFControlLookAndFeelMethods;

    /** A/B requests to the editor. */
    enum class ABAction : int
    {
        switchSlots = 0,
        copyToOther = 1
    };

    struct Options
    {
        std::uint32_t entryMode = 0;     // 0 none, 1 number, 2 choice by number, 3 number or note name, 4 ratio
        bool wrapAtEnds = false;         // stepping past one end continues at the other
        bool gestureOnMouseDown = false; // a gesture of source 0 spans mouse-down to mouse-up
        bool invertWheel = false;
        bool ignoreKeyRepeats = false;
        bool tapTempo = false;           // the control owns a TapTempoState
        bool tapOnClick = false;         // a plain click taps; no double-click reset
    };

    /** Tapped tempo, in seconds. */
    struct TapTempoState
    {
        double maxInterval = 5.0;
        bool hasLastTap = false;
        double estimate = 0.0;
        bool hasEstimate = false;
        double sequenceStart = 0.0;
        double lastTap = 0.0;
        int lastSource = 0; // 1 keyboard, 2 mouse click
    };

    /** Low 32 bits the shown language (0..12), high 32 bits the theme (0 light, 1 dark). */
    using LanguageAndTheme = std::uint64_t;
    static LanguageAndTheme packLanguageAndTheme (std::uint32_t language, std::uint32_t theme) noexcept
    {
        return (static_cast<std::uint64_t> (theme) << 32) | language;
    }

    /** Throws std::out_of_range ("array::at") for an index above 32. */
    NXFControl (NXFAudioParameter* parameter, std::uint32_t index, Options options);
    ~NXFControl() override;

    // Component
    void mouseMove (const MouseEvent& e) override;
    void mouseEnter (const MouseEvent& e) override;
    void mouseExit (const MouseEvent& e) override;
    void mouseDown (const MouseEvent& e) override;  // base mouse-down, then handleModifierClick
    void mouseDrag (const MouseEvent&) override {}
    void mouseUp (const MouseEvent& e) override;    // base mouse-up
    void setVisible (bool shouldBeVisible) override;
    bool hitTest (int x, int y) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    /** True exactly when the painter was handed something this tick: new
        data, a repaint of the face, or both (see NXFComponent). */
    bool updatePainter (bool force) override;
    void mouseWheelMove (const MouseEvent& e, const MouseWheelDetails& wheel) override;

    // The operations the kinds override.
    bool isKeyTarget (Component* originator) override;
    virtual void updateCursor() {}
    virtual void setLanguage (LanguageAndTheme languageAndTheme, bool hoverMarkers);
    bool keyDown (const KeyRecord& record) override;
    bool keyUp (const KeyRecord& record) override;
    virtual void increment (const ModifierKeys& mods);
    virtual void decrement (const ModifierKeys& mods);
    virtual bool acceptValue (int /*mode*/, float /*from*/, float /*candidate*/) { return true; }
    virtual void prepareFaceData() {}
    virtual void valueChanged() {}
    virtual void arrowKey (const KeyRecord& record);
    virtual void entryTextChanged (String) {}
    virtual bool isInActiveArea (Point<float> position);
    virtual float valueForDrag (int mode, float start, Point<float> delta);

    void refreshEnabledState();
    void updateDimmedState();
    /** Whether a parameter can be locked against preset changes: any but the
        master switch (index 0) and momentary ones. */
    static bool canBeLocked (const ParameterDescriptor& d) noexcept { return d.index != 0 && d.momentary != 1; }
    /** Shows the lock; nothing for a parameter that cannot be locked. */
    void setLocked (bool locked);
    void setModalHighlight (bool on);
    bool setDisplayedValue (float normalised);
    /** The editor's chained dimming: whether related parameter `i` counts as
        active for this control. True when the entry changed; throws
        std::out_of_range ("map::at:  key not found") when `i` is not related. */
    bool setRelatedParameterActive (std::uint32_t i, bool active);

    /** The base mouse-down: true when it handled the event (a popup click, a
        double click, MIDI learn); otherwise the drag state is set up. */
    bool handleMouseDown (const MouseEvent& e);
    /** The base mouse-up: taps the tempo, clears the drag state, ends the
        mouse-down gesture. */
    void handleMouseUp (const MouseEvent& e);
    /** Alt reset and Shift+Alt negation; true when handled. */
    bool handleModifierClick (int mods);
    /** Kinds call it from mouseDrag; true when the drag continues from a new
        anchor (or no drag is active). */
    bool reanchorDrag (int mods, bool dragActive, Point<float> position);
    void tapTempo (int source, double timeMs);

    float nextStepUp (int mode, float x) const;
    float nextStepDown (int mode, float x) const;

    // Typed entry: characters checked against the entry mode's pattern,
    // committed by Tab, Return or the type-ahead pause, cancelled by Escape,
    // steps and focus loss.
    bool isEntryInProgress() const { return entryText.isNotEmpty(); }
    const String& getEntryText() const noexcept { return entryText; }
    bool typeCharacter (juce_wchar c);
    bool commitEntry();
    void cancelEntry();
    bool deleteLastCharacter();
    void setEntryText (String text);

    std::shared_ptr<Painter> getPainter() const noexcept { return painter; }
    /** Also read by the look-and-feel in the rendering layer, which does not
        link this class's type information: hence no sanitizer type check. */
    __attribute__ ((no_sanitize ("vptr"))) std::uint32_t getIndex() const noexcept { return index; }
    const ParameterDescriptor& getDescriptor() const noexcept { return descriptor; }
    NXFAudioParameter* getParameter() const noexcept { return parameter; }
    bool isBipolar() const noexcept { return bipolar; }
    bool isTempoSynced() const noexcept { return tempoSynced; }
    bool getWantsVisible() const noexcept { return wantsVisible; }
    const Options& getOptions() const noexcept { return options; }
    const TapTempoState* getTapState() const noexcept { return tapState.get(); }

    NXFSignals::Signal<void (bool)> popupStateChanged;
    NXFSignals::Signal<void (ABAction)> abAction;

protected:
    /** What one tick handed to the painter: `published` as updatePainter
        reports it; `facePrepared` when the face data was rebuilt (forced,
        animating, an entry in progress or a face text asked for), which the
        kinds that place a thumb or knob themselves tell from a plain push. */
    struct PainterUpdate
    {
        bool published = false;
        bool facePrepared = false;
    };
    /** The base's per-tick synchronisation behind updatePainter. */
    PainterUpdate publishToPainter (bool force);

    /** Kinds install their own painter (derived from Painter) here. */
    void installPainter (std::shared_ptr<Painter> newPainter);
    /** Sets the parameter to a normalised value and tells the host. */
    void setParameterValue (float normalised);
    void pushPainterData();
    void hideTooltip();
    /** The tooltip naming the parameter, or with `valueIndex` one of its
        values ("name: value"), in the language the control shows. */
    String tooltipText (long valueIndex = -1) const;
    /** Creates the tap state with its longest interval from the descriptor. */
    void makeTapState();
    /** The options of the kinds that show a value as a number (number box,
        slider): typed entry of numbers (with note names for a hertz value
        that takes them), a gesture from mouse-down to mouse-up, and taps for
        a tempo-synced parameter. */
    static Options numericEntryOptions (const ParameterDescriptor& d) noexcept
    {
        Options o;
        o.entryMode = d.valueClass == ValueClass::hertz && d.noteEntry == 1 ? 3u : 1u;
        o.gestureOnMouseDown = true;
        acceptTapsIfTempoSynced (o, d);
        return o;
    }
    /** A tempo-synced parameter's control takes taps: a held key is one tap,
        and a plain click taps too unless the control is a slider. */
    static void acceptTapsIfTempoSynced (Options& o, const ParameterDescriptor& d) noexcept
    {
        if (d.tempoFactor == 0.0f)
            return;
        o.ignoreKeyRepeats = true;
        o.tapTempo = true;
        o.tapOnClick = d.controlKind != ParameterKind::slider;
    }

    std::shared_ptr<NXDrawingJSON> drawing;
    std::shared_ptr<Painter> painter;
    bool mouseIsDown = false;
    bool modifiersChangedInDrag = false;
    std::array<int, 2> anchorPoint {};
    bool anchorPointValid = false;
    float anchorValue = 0.0f;
    bool reanchored = false;
    TWKChecked<int> dragModifiers;
    std::array<float, 2> wheelAccumulator {};
    std::int64_t focusClickTime = 0;
    std::int64_t lastWheelTime = 0, lastWheelStepTime = 0;
    std::int64_t mouseDownTime = 0;
    NXFAudioParameter* parameter = nullptr;
    std::uint32_t index = 0;
    Options options;
    ParameterDescriptor descriptor;
    bool isSketchKind = false;
    bool bipolar = false;
    bool tempoSynced = false;

public:
    bool midiLearnActive = false;
    std::array<std::atomic<bool>, numParameters> inactive {};
    std::atomic<bool> dimmed { false };
    std::atomic<bool> needsPush { false };
    std::atomic<int> doubleClickKeyEntry { 0 };
    std::atomic<bool> wheelEnabled { false };
    std::atomic<bool> tooltipsEnabled { false };
    std::atomic<int> coarse { 0 };
    std::atomic<float> caretPhase { 0.0f };
    std::atomic<float> displayedValue { 0.0f };
    std::atomic<bool> parameterActive { true };
    std::atomic<bool> textDirty { false };
    TWKChecked<double> hostTempo;

protected:
    bool wantsVisible = false;
    String entryText;
    std::function<void (String)> entryTextCallback;
    std::map<std::uint32_t, std::atomic<bool>> relatedParameters;
    bool typeAheadPending = false;
    std::int64_t typeAheadTime = 0; // ms, ControlInput's clock: tests step it
    std::unique_ptr<TapTempoState> tapState;
    bool listOpen = false;

private:
    void markEntryDirty();
    void leaveFocusToEditor();
    void resetTapSequence();
    void setWithGesture (float normalised, int source);
    /** increment (up) or decrement: one step of the modifiers' mode from the
        displayed value, past the values the parameter or the kind refuses. */
    void stepOnce (const ModifierKeys& mods, bool up);
};

/** The control of a parameter without a face: the base with its mouse rules
    and painter, nothing drawn but hover marks, lock hatch and artwork. */
class NXFBlankControl : public NXFControl
{
public:
    NXFBlankControl (NXFAudioParameter* parameter, std::uint32_t index, Options options);
    ~NXFBlankControl() override;

    /** The options the control factory gives a blank control of `index`. */
    static Options defaultOptions (std::uint32_t index);
};
} // namespace juce
