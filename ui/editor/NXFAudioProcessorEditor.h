#pragma once

#include "framework/MidiMapping.h"
#include "framework/NXFAudioProcessor.h"
#include "framework/NXFSignals.h"
#include "framework/PluginStateJson.h"
#include "ui/editor/NXFEditorFrameObserver.h"
#include "ui/editor/NXFUserPrefsTable.h"
#include "product/ButtonLayout.h"
#include "ui/controls/NXFControl.h"
#include "ui/editor/TrackedValue.h"
#include "ui/render/FrameCache.h"
#include "ui/render/NXFClipboard.h"
#include "ui/render/NXFFocusRing.h"
#include "ui/render/NXFFocusRingParent.h"
#include "ui/render/NXFLayoutComponent.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFModalViewer.h"
#include "ui/render/NXFTooltipWindow.h"
#include "ui/render/TWKDataMover.h"
#include "ui/sketch/NXFSketchPublic.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class NXFGLRenderContext;

namespace juce
{
class NXFBannerToolbar;
class NXFHUDControl;
class NXFLookAndFeelWrapper;
class NXFMainToolbar;
class NXFTaskButtons;
class NXFPresetController;
class NXFPresetView;

/** Remembers whether one of the editor's popup menus is open; the editor
    refuses mouse hits meanwhile. Controls, the preset view and the menus
    report their menus' opening and closing here. */
class NXFPopupMenuHandler
{
public:
    virtual ~NXFPopupMenuHandler() = default;
    void setPopupMenuOpen (bool open) { popupMenuOpen = open; }
    bool popupMenuOpen = false;
};

/** The plug-in's editor: every widget of the interface on a 789 by 432 canvas
    (453 wide while the advanced pane is closed), scaled by the window scale,
    painted by the render pipeline on its own OpenGL context.

    The message thread builds it, runs its 16 ms tick (which drains the
    processor's first editor ring, follows the audio configuration, brings
    changed parameter values into the controls, hands every widget's state to
    its painter and publishes the list of components to paint) and all input.
    The OpenGL render thread runs its frames: the processor's second editor
    ring, the sketch panel, the background art (both layout layers, painted
    into one image only when the size or scale changes) and the widgets.

    When OpenGL is unusable (below 3.2, or no context or image can be made),
    the editor detaches its context and stays blank, and says once on the
    standard error stream why.

    Threading: message thread, except the three OpenGL callbacks. The render
    thread reads the message thread's data only through `renderList`, the
    focus ring's atomic data, the atomics below and the sketch host's mutex. */
class NXFAudioProcessorEditor : public AudioProcessorEditor,
                                public NXFPopupMenuHandler,
                                public NXFEditorHooks,
                                public NXFSignals::Trackable,
                                public FileDragAndDropTarget,
                                private Timer,
                                private OpenGLRenderer,
                                private FocusChangeListener,
                                private DarkModeSettingListener
{
public:
    /** The canvas and the window's limits. */
    static constexpr int canvasWidth = 789, closedWidth = 453, canvasHeight = 432;
    static constexpr int minimumWidth = 100, maximumWidth = 2000;

    /** Builds every widget, sizes the window for the stored pane state and
        the window-size preference, attaches the OpenGL context, runs the
        first tick and starts the timer. */
    explicit NXFAudioProcessorEditor (NXFAudioProcessor& processor);
    /** Stops the timer, closes the editor rings, detaches the context, then
        takes the widgets down. */
    ~NXFAudioProcessorEditor() override;

    // Component
    bool hitTest (int x, int y) override;
    void paint (Graphics&) override {}
    void resized() override;
    int getControlParameterIndex (Component& component) override;
    void setScaleFactor (float newScale) override;

    // FileDragAndDropTarget
    bool isInterestedInFileDrag (const StringArray& files) override;
    void filesDropped (const StringArray& files, int x, int y) override;

    /** Sizes the window for a pane state and a scale factor (1 = 100 %),
        within the width limits. True when the host took the size; otherwise
        the scale follows the width the host kept. */
    bool setWindowScale (bool paneOpen, float factor);

    /** Opens or closes the advanced pane and sizes the window for it.
        `force`: the request does not come from task button 0, which is then
        set to match. */
    void setAdvancedPaneOpen (bool open, bool force);

    /** Brings every view of one parameter up to date: its control, the
        sketch's value slot, the HUD, the controls it hides, shows or dims,
        and the preset's modified flag. */
    void parameterValueChanged (std::uint32_t index, float normalised, float second);

    /** A click on a heads-up cell: its parameter's new value, one undo step. */
    void hudValueChanged (std::uint32_t index, float normalised);
    /** Sets a parameter inside a gesture of source 0 of its own, so that the
        change is one undo step; nothing for an index outside 0..32. */
    void setParameterAsOneStep (std::uint32_t index, float normalised);

    /** The processor's mapping changed: the editor's copy follows. */
    void reloadMidiMap();

    /** The lock flags stored in the plug-in state; anything unreadable
        reads as unlocked (see PluginStateJson::decodeParameterLockStates). */
    static PluginStateJson::LockStates readParameterLockStates (const NXFPluginState& state);
    static void storeAdvancedPaneOpen (NXFPluginState& state, bool open);
    /** The parameter's display value of a normalised value. */
    static float mapParameterValue (std::uint32_t index, float normalised);

    // NXFEditorHooks: what the processor's rings deliver.
    void hostTempoReported (double ppqPosition, bool hasPpqPosition, double bpm, bool hasBpm) override;
    // Render thread: the sketch panel's share of the processor's requests.
    void hostTransportReported (double ppqPosition, bool hasPpqPosition, double bpm, bool hasBpm) override;
    void hostStartedPlaying() override;
    void processorWasReset() override;

    /** The 16 ms tick; the timer calls it, and the constructor once. */
    void tick();

    /** True when the leading number of a GL_VERSION text (up to the first
        blank) is at least 3.2. */
    static bool isGLVersionUsable (const char* versionText);

    /** Adds one frame's duration to the GPU usage record, in percent of a
        60 Hz frame, and publishes the running mean. */
    static void addFrameTime (NXFAudioProcessor::CPUUsage& usage, std::chrono::nanoseconds elapsed);

    /** The width of the canvas part the window shows for a pane state. */
    static int baseWidth (bool paneOpen) noexcept { return paneOpen ? canvasWidth : closedWidth; }

    /** The rectangle of a canvas-sized size request: w = floor (factor × base)
        within the limits, h = floor (432 × w / base). */
    static Rectangle<int> windowSizeFor (bool paneOpen, float factor);

    // Slots of the widgets' requests; the actions behind them join the
    // editor with the toolbars and the modal states.
    void onControlABAction (NXFControl::ABAction action);
    void onTaskButton (NXTaskButtonId id, unsigned int state);
    void onToolbarAltClick (NXTaskButtonId id);
    void onToolbarCommandClick (NXTaskButtonId id);
    void onTaskColumnButton (NXTaskButtonId id, unsigned int state);
    /** The layers that can open above the normal view. */
    enum NXFModalState : int
    {
        noModalState = 0,      // the normal view
        presetsPanelState = 1, // the presets panel over the main panel
        presetDialogState = 2  // a preset dialog in the modal viewer
    };

    /** setModalState with push: the preset view's and the dialogs' requests. */
    void pushModalState (NXFModalState state, NXFModalViewer::ModalSettings settings);
    /** Returns to the state below the current one. */
    void closeModalState();

    /** Switches to a modal state, stacking the current one first with
        `push`. A request equal to the current state and settings does
        nothing; so does a dialog request that makes no dialog. */
    void setModalState (NXFModalState state, bool push, NXFModalViewer::ModalSettings settings);
    /** closeModalState n times (none for n <= 0); popping an empty stack
        ends in the normal view. */
    void closeModalStates (int n);
    /** Shows `content` in the modal viewer over the dimmed canvas, with the
        Dismiss button for dismissable settings, and highlights every control. */
    void showModal (std::shared_ptr<Component> content, NXFModalViewer::ModalSettings settings);

    /** Applies a pasted text to every parameter as one undo step (see
        SettingsUrl.h for how any text reads). */
    void parseStateUrl (const String& text);

    bool isAdvancedPaneOpen() const noexcept { return advancedPaneOpen; }
    /** The component with the keyboard focus lies inside the editor. */
    bool hasFocusInside() const;

    // Diagnostics (see NXFDiagnostic.h). Each collection runs the preference
    // store test, which writes one value.
    /** The short (true) or the full (false) collection of facts. */
    std::map<std::string, String> collectDiagnostics (bool shortCollection);
    /** The diagnostics popup over the short collection; restarts both usage
        measurements. */
    PopupMenu getDiagnosticsMenu();
    /** Copies the full report to the clipboard. */
    void copyDiagnosticsToClipboard();

    // Input, keyboard focus and the preference menus with their effects.

    /** The Tab order of the editor's controls: the focus order's positions,
        skipping those that cannot take the focus now, and the advanced
        pane's controls when the pane was closed as the traverser was made.
        Made afresh for every traversal. */
    class NXFKeyboardFocusTraverser : public KeyboardFocusTraverser
    {
    public:
        explicit NXFKeyboardFocusTraverser (NXFAudioProcessorEditor& editor);

        /** The editor when it wants the keyboard focus and is enabled. */
        Component* getDefaultComponent (Component* parentComponent) override;
        /** From a control, the next eligible position after it, at most one
            round; from anything else, position 0 when eligible. None
            otherwise. */
        Component* getNextComponent (Component* current) override;
        /** The mirror image of getNextComponent (position 32 from anything else). */
        Component* getPreviousComponent (Component* current) override;

        /** Whether position `position` of the focus order may take the focus. */
        bool isEligible (std::size_t position) const;

    private:
        Component* step (Component* current, bool forwards) const;

        NXFAudioProcessorEditor& editor;
        const bool paneOpen;
    };

    /** A popup click opens the editor menu; Shift or Command on a linked
        control edits its link group; any other click moves the focus. */
    void mouseDown (const MouseEvent& e) override;
    std::unique_ptr<ComponentTraverser> createKeyboardFocusTraverser() override;
    void globalFocusChanged (Component* focusedComponent) override;
    /** The system's appearance changed: an automatic theme follows it. */
    void darkModeSettingChanged() override;

    /** The parameters a linked edit of `clicked` sets: every other record
        that takes part in linked edits and shares its group A, and with
        Command alone also group C, with Shift alone also group B. Empty when
        neither modifier is held or `clicked` takes no part. */
    static std::vector<std::uint32_t> linkedEditTargets (const ParameterDescriptor* records, std::size_t count,
                                                        std::uint32_t clicked, bool shift, bool command);

    /** Sets every target to `normalised`, each inside a gesture of source 0. */
    void applyLinkedEdit (float normalised, const std::vector<std::uint32_t>& targets);

    /** The language menu: the product's languages, the shown one ticked. */
    PopupMenu buildLanguageMenu() const;
    /** The preferences menu as the stored values make it now. */
    PopupMenu buildSettingsMenu() const;
    /** The preferences menu of `prefs` in `language` (sorted as its texts
        read there); `darkModeChoice`: the three-item Dark Mode submenu
        instead of the single switch. */
    static PopupMenu buildSettingsMenu (const NXFUserPrefsTable& prefs, int gpuModeAtOpen, bool darkModeChoice,
                                       std::int32_t language = 0);
    /** Whether a system follows an automatic appearance (macOS 10.14 or
        later, Windows 10 or later, and versions JUCE does not name). */
    static bool offersDarkModeChoice (SystemStats::OperatingSystemType os) noexcept;
    /** A language's own name as the language menu shows it; empty outside 0..12. */
    static String languageMenuText (int language);

    // Each stores the preference at once, then hands it to every consumer.
    void setLanguage (int language);
    void setDarkMode (int mode);
    void setGranularity (int granularity);
    void setDoubleClickKeyEntry (int mode);
    /** True when the host took the size; only then is the size stored. */
    bool setUIScale (float percent);
    void setAlwaysOpenAdvPane (int value);
    void setGPUAcceleration (int value);
    void toggleMetering();
    void toggleScrolling();
    void toggleTooltips();
    void toggleHoverMarkers();

    /** Tells `observer` of every later frame request, artwork repaint and
        drawn frame in place of the one before; the editor keeps each
        observer it was given until it is gone, since the render thread may
        be telling the one before. Message thread. */
    void setFrameObserver (std::shared_ptr<NXFEditorFrameObserver> observer);
    /** The observer set last; none before the first. */
    NXFEditorFrameObserver* getFrameObserver() const noexcept { return frameObserver.load(); }

private:
    // Timer, OpenGLRenderer, FocusChangeListener, DarkModeSettingListener
    void timerCallback() override;
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    void createControls();
    void availabilityStep (std::size_t controlIndex);
    void releaseGLState();
    void paintBackground (int width, int height, float displayScale);
    void reportUnusableGL (const String& why);
    std::int32_t resolvedTheme() const;
    std::int32_t resolvedLanguage() const;
    /** Every control's art for the shown language and theme and the
        hover-marker setting. */
    void refreshControlArt();
    void setTaskButtonZero (int state);

    // The tests and the picture tools reach the editor's insides through
    // this one class (NXFEditorTestAccess.h).
    friend class NXFEditorTestAccess;

    /** What one tick hands to the next OpenGL frame. */
    struct RenderList
    {
        float sketchSetting = 0.0f;
        std::vector<RenderNode> items;
        std::shared_ptr<const NXFFocusRing::Data> focusRing;
    };

    /** The editor's copy of the processor's audio configuration. */
    struct AudioParams
    {
        NXFAudioProcessor::AudioParamsForUI fields;
        bool valid = false;
    };

    /** What a popup click on the editor opens: the editor menu at a point in
        `origin`'s coordinates (mouseDown passes mainContainer). The editor
        menu installs itself here; until then a popup click opens nothing. */
    std::function<void (Point<int>, Component*)> openEditorMenu = [this] (Point<int> p, Component* origin) { buildEditorMenu (p, origin); };
    /** The system's dark appearance as darkModeSettingChanged reads it;
        tests replace it to simulate a change. */
    std::function<bool()> isSystemDarkModeActive = [] { return Desktop::getInstance().isDarkModeActive(); };

    // The editor's state, in the order it is built (and taken down in
    // reverse).
    MidiMapping midiMap;
    bool systemDarkMode = false;
    NXFAudioProcessor& processor;
    NXFUserPrefsTable prefs;
    int gpuModeAtOpen = 1;
    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel;
    TrackedValue<double> hostTempo;
    std::shared_ptr<NXFAudioProcessor::CPUUsage> audioCpuUsage, renderCpuUsage;
    OpenGLContext openGLContext;
    Image backgroundImage;
    NXFSketchPublic sketchHost;
    NXFMetaComponent advancedPane, mainContainer, mainPanel, sideColumn, bannerArea;
    std::array<std::unique_ptr<NXFLayoutComponent>, 2> layoutLayers;
    std::shared_ptr<NXFHUDControl> hud;
    std::shared_ptr<NXFPresetView> presetView;
    std::shared_ptr<NXFTaskButtons> taskButtons;
    std::shared_ptr<NXFMainToolbar> mainToolbar;
    std::shared_ptr<NXFBannerToolbar> bannerToolbar;
    std::unique_ptr<NXFModalViewer> modalViewer;
    NXFTooltipWindow tooltipWindow;
    std::vector<std::shared_ptr<NXFControl>> controls;
    std::set<std::int32_t> hiddenParameters;
    std::array<int, 2> lastViewportSize {};
    std::shared_ptr<NXFPresetController> presetController;
    bool advancedPaneOpen = false;
    std::atomic<int> modalState { noModalState };
    NXFModalViewer::ModalSettings modalSettings;
    std::deque<std::pair<NXFModalState, NXFModalViewer::ModalSettings>> modalStack; // back: the most recent
    std::atomic<int> glState { 0 };     // 0 untested, 1 unusable, 2 usable (3.2 or later)
    std::atomic<bool> repaintAll { false };
    float lastDisplayScale = 0.0f;
    std::atomic<float> uiScale { 1.0f };
    float hostScaleFactor = 1.0f;
    std::array<int, 2> requestedSize {};
    int framesWithoutSketch = 0;
    AudioParams audioParams;
    std::unique_ptr<NXFGLRenderContext> glRenderContext;
    std::shared_ptr<NXFFocusRingParent> focusRingParent;
    TWKDataMover<RenderList> renderList;
    std::atomic<bool> renderListPublished { false };
    // Render thread: the finished frame, drawn again only where it changed
    // (see FrameCache), with what it needs to tell the changes.
    FrameCache frameCache;
    std::vector<PixelArea> frameDamage;
    bool sketchDrawnLastFrame = false;
    std::atomic<std::chrono::steady_clock::time_point> lastRenderTime { std::chrono::steady_clock::time_point {} };
    bool midiLearnArmed = false;
    // Every text the editor copies or pastes goes through it; tests swap in
    // a clipboard of their own before they act.
    std::shared_ptr<NXFClipboard> clipboard = NXFClipboard::system();

    // MIDI learn: the menu of mappings, clearing them, arming learning.
    class MidiLearnOverlay;
    /** The "Mapped (n) " list (one ticked item per mapping, choosing it
        clears that mapping; "Clear All" when there is any), a separator and
        "MIDI Learn…", ticked while learning is armed. */
    PopupMenu buildMidiLearnMenu();
    /** Removes the given mappings from the stored map (read afresh, so a
        mapping learned meanwhile stays) and hands the new map to the audio
        side. Keys not mapped are ignored. */
    void midiClearMap (std::vector<MidiMappingKey> keys);
    /** Arms learning when disarmed, disarms it when armed: the processor's
        flag, button 19's glow, the controls' learn mode and the frame. */
    void toggleMidiLearn();
    /** Hands pendingAudioMidiMap to the audio side; a full ring keeps it for
        the next tick (a newer map replaces it meanwhile). */
    void pushPendingMidiMap();
    /** One mapping's menu text; empty for a parameter index outside 0..32,
        which the menu skips. */
    static String midiMappingLabel (const MidiMappingKey& key, std::int32_t parameterIndex);
    std::shared_ptr<MidiLearnOverlay> midiLearnOverlay;
    std::optional<MidiMapping> pendingAudioMidiMap;

    // The editor menu, its actions and the toolbar actions.
    /** Who asked for a menu and about which parameter; its result handler
        gets it by value. */
    struct PopupInfo
    {
        NXFComponent* component = nullptr; // told when the menu has returned; not owned
        TWKChecked<int> parameterIndex;    // the menu's parameter part, when it has one
        TWKChecked<int> group;             // never valid in this product
    };
    struct EditorMenu
    {
        PopupMenu menu;
        PopupInfo info;
    };
    /** The parameter whose control (the topmost showing one, in reverse
        focus order) or HUD cell lies under p, given in origin's
        coordinates (canvas coordinates without an origin). */
    TWKChecked<int> parameterAt (Point<int> p, Component* origin) const;
    /** The editor menu for a click at p as it would show now. */
    EditorMenu makeEditorMenu (Point<int> p, Component* origin);
    /** Builds the editor menu and shows it at p. */
    void buildEditorMenu (Point<int> p, Component* origin);
    /** Shows a ready menu at p (canvas coordinates) with the result handler. */
    void showEditorPopup (Point<int> p, PopupMenu menu);
    /** The result of every editor menu, chosen or dismissed; a null editor
        (closed meanwhile) does nothing. Never throws. */
    static void handlePopupResult (int result, NXFAudioProcessorEditor* editor, PopupInfo info);
    /** Runs the action an item number carries. */
    void runPopupAction (int result, const PopupInfo& info);
    /** Flips one parameter's preset lock (nothing for one that cannot be locked). */
    void toggleParameterLock (unsigned int index);
    /** The default preset's values reach every unlocked parameter, then no
        parameter stays locked. */
    void resetAllToDefaults();
    /** Loads the recorded preset again; nothing when no preset has its id. */
    void resetToRecordedPreset (NXFPresetController& store);
    /** Every control shows its lock from `locks`; the stored list is
        corrected where a control refuses one. */
    void synchroniseLocks (const PluginStateJson::LockStates& locks);
    /** The clipboard's text names this product: pasting is offered. */
    bool clipboardHoldsSettings();
    /** Hands one of the product's own addresses (or the settings address
        of our own values) to the system's browser; never a text from
        outside. */
    bool openPage (const String& address);
    void stepPreset (bool forwards);
    void zoomStep (bool larger);
    /** The system's browser; tests replace it. */
    std::function<bool (const URL&)> openInBrowser = [] (const URL& address) { return address.launchInDefaultBrowser(); };

    void showMenu (Point<int> p, PopupMenu menu, PopupInfo info, int minimumWidth);

    // Per control: its parameter was usable at the last availability step.
    std::vector<char> controlAvailable;
    // The render thread's newest audio configuration (ring-side copy).
    std::shared_ptr<const NXFAudioProcessor::AudioParamsForUI> renderAudioParams;
    std::shared_ptr<const NXFAudioProcessor::AudioParamsForUI> uiAudioParamsRecord;

    std::vector<std::shared_ptr<NXFEditorFrameObserver>> frameObservers;
    std::atomic<NXFEditorFrameObserver*> frameObserver { nullptr };
    bool glFailureReported = false;
    std::atomic<bool> detached { false };

    JUCE_DECLARE_NON_COPYABLE (NXFAudioProcessorEditor)
};
} // namespace juce
