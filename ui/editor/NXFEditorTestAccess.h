/*
 * Gives tests and tools a way into an editor through static functions that forward to its members
 * and methods. The class holds no state: each call works on the editor passed in. Most accessors
 * return a reference to the member itself, so an assignment changes the live editor at once and
 * runs no setter or notification. Such a reference is valid for as long as the editor lives. The
 * remaining functions call the editor's own methods, so their side effects are those of the real
 * step.
 */
#pragma once

#include "ui/editor/NXFAudioProcessorEditor.h"

namespace juce
{
/** The editor's insides as its tests and the picture tools (the editor
    shots, the frame benchmark) reach them: the widgets they look at, the
    state they check or set up, the internal steps they drive and the
    outside world they replace. For them only; the plug-in itself goes
    through the editor's public interface. Message thread, like the editor. */
class NXFEditorTestAccess
{
public:
    using Editor = NXFAudioProcessorEditor;
    using PopupInfo = Editor::PopupInfo;
    using MidiLearnOverlay = Editor::MidiLearnOverlay;

    // The widgets and the containers that hold them.
    static std::vector<std::shared_ptr<NXFControl>>& controls (Editor& e) { return e.controls; }
    static NXFSketchPublic& sketchHost (Editor& e) { return e.sketchHost; }
    static NXFMetaComponent& mainContainer (Editor& e) { return e.mainContainer; }
    static NXFMetaComponent& mainPanel (Editor& e) { return e.mainPanel; }
    static NXFMetaComponent& advancedPane (Editor& e) { return e.advancedPane; }
    static NXFMetaComponent& sideColumn (Editor& e) { return e.sideColumn; }
    static NXFMetaComponent& bannerArea (Editor& e) { return e.bannerArea; }
    // The array is returned by reference and its unique_ptrs stay with the editor; use get() to
    // look at a layer, since moving one out leaves the editor with null.
    static std::array<std::unique_ptr<NXFLayoutComponent>, 2>& layoutLayers (Editor& e) { return e.layoutLayers; }
    // This is the editor's own shared_ptr, not a copy. Resetting it drops the editor's share, so
    // copy it first if the control must outlive that.
    static std::shared_ptr<NXFHUDControl>& hud (Editor& e) { return e.hud; }
    static std::shared_ptr<NXFPresetView>& presetView (Editor& e) { return e.presetView; }
    static std::shared_ptr<NXFPresetController>& presetController (Editor& e) { return e.presetController; }
    static std::shared_ptr<NXFTaskButtons>& taskButtons (Editor& e) { return e.taskButtons; }
    static std::shared_ptr<NXFMainToolbar>& mainToolbar (Editor& e) { return e.mainToolbar; }
    static std::shared_ptr<NXFBannerToolbar>& bannerToolbar (Editor& e) { return e.bannerToolbar; }
    static std::unique_ptr<NXFModalViewer>& modalViewer (Editor& e) { return e.modalViewer; }
    static std::shared_ptr<NXFLookAndFeelWrapper>& lookAndFeel (Editor& e) { return e.lookAndFeel; }

    // The editor's own state.
    static NXFUserPrefsTable& prefs (Editor& e) { return e.prefs; }
    // Writing here changes this int alone; the GPU preference in prefs and its stored value stay
    // as they were.
    static int& gpuModeAtOpen (Editor& e) { return e.gpuModeAtOpen; }
    static bool& systemDarkMode (Editor& e) { return e.systemDarkMode; }
    // The atomic itself is returned, so loads and stores through it stay atomic against other
    // threads. A plain float return would be a one-time snapshot.
    static std::atomic<float>& uiScale (Editor& e) { return e.uiScale; }
    static float& hostScaleFactor (Editor& e) { return e.hostScaleFactor; }
    static std::array<int, 2>& requestedSize (Editor& e) { return e.requestedSize; }
    static std::set<std::int32_t>& hiddenParameters (Editor& e) { return e.hiddenParameters; }
    static Editor::AudioParams& audioParams (Editor& e) { return e.audioParams; }
    static std::shared_ptr<NXFAudioProcessor::CPUUsage>& audioCpuUsage (Editor& e) { return e.audioCpuUsage; }
    static std::shared_ptr<NXFAudioProcessor::CPUUsage>& renderCpuUsage (Editor& e) { return e.renderCpuUsage; }
    static std::atomic<int>& modalState (Editor& e) { return e.modalState; }
    // Pushing or popping here does not touch modalState, which is a separate atomic; a test that
    // sets up a modal situation by hand has to keep both in step.
    static std::deque<std::pair<Editor::NXFModalState, NXFModalViewer::ModalSettings>>& modalStack (Editor& e) { return e.modalStack; }

    // What the render thread reads.
    static std::atomic<int>& glState (Editor& e) { return e.glState; }
    static std::atomic<bool>& repaintAll (Editor& e) { return e.repaintAll; }
    // The time points come from steady_clock, so they compare with steady_clock::now() and not
    // with wall-clock time.
    static std::atomic<std::chrono::steady_clock::time_point>& lastRenderTime (Editor& e) { return e.lastRenderTime; }
    static TWKDataMover<Editor::RenderList>& renderList (Editor& e) { return e.renderList; }
    static std::shared_ptr<NXFFocusRingParent>& focusRingParent (Editor& e) { return e.focusRingParent; }

    // MIDI learn.
    static MidiMapping& midiMap (Editor& e) { return e.midiMap; }
    // Setting the flag directly bypasses toggleMidiLearn; call that one to run the editor's own
    // switching step.
    static bool& midiLearnArmed (Editor& e) { return e.midiLearnArmed; }
    static std::shared_ptr<MidiLearnOverlay>& midiLearnOverlay (Editor& e) { return e.midiLearnOverlay; }
    // An empty optional differs from one holding a mapping without entries, so test has_value()
    // before looking inside.
    static std::optional<MidiMapping>& pendingAudioMidiMap (Editor& e) { return e.pendingAudioMidiMap; }
    static PopupMenu buildMidiLearnMenu (Editor& e) { return e.buildMidiLearnMenu(); }
    static void midiClearMap (Editor& e, std::vector<MidiMappingKey> keys) { e.midiClearMap (std::move (keys)); }
    static void toggleMidiLearn (Editor& e) { e.toggleMidiLearn(); }

    // The editor menu and its actions.
    static Editor::EditorMenu makeEditorMenu (Editor& e, Point<int> p, Component* origin) { return e.makeEditorMenu (p, origin); }
    static void buildEditorMenu (Editor& e, Point<int> p, Component* origin) { e.buildEditorMenu (p, origin); }
    static void showEditorPopup (Editor& e, Point<int> p, PopupMenu menu) { e.showEditorPopup (p, std::move (menu)); }
    // Forwards to a static method, hence the editor goes in as a pointer, and a null one is passed
    // on unchanged. runPopupAction below needs a live editor.
    static void handlePopupResult (int result, Editor* editor, PopupInfo info) { Editor::handlePopupResult (result, editor, info); }
    static void runPopupAction (Editor& e, int result, const PopupInfo& info) { e.runPopupAction (result, info); }
    static void toggleParameterLock (Editor& e, unsigned int index) { e.toggleParameterLock (index); }

    // The outside world, which tests replace before they act.
    static std::function<void (Point<int>, Component*)>& openEditorMenu (Editor& e) { return e.openEditorMenu; }
    // Assign a callable to replace the system query. Whatever it captures must outlive its use by
    // the editor, and calling an emptied std::function throws std::bad_function_call.
    static std::function<bool()>& isSystemDarkModeActive (Editor& e) { return e.isSystemDarkModeActive; }
    static std::function<bool (const URL&)>& openInBrowser (Editor& e) { return e.openInBrowser; }
    static std::shared_ptr<NXFClipboard>& clipboard (Editor& e) { return e.clipboard; }
};
} // namespace juce
