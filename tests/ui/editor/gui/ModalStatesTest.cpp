/*
 * Drives an editor through its modal states by calling its methods and emitting its views'
 * signals, then checks what shows and where a close leads. Opening a layer puts the state being
 * left on a stack; closing n levels takes n entries off and returns to the last one taken. The
 * helper seen() gathers all this into one value, so a scripted step is compared whole. The later
 * tests cover what comes with a dialog: the Dismiss button, the controls' highlight, the values it
 * receives and its lifetime while its own signal runs.
 */
#include "product/ParameterTable.h"
#include "ui/controls/NXFMainToolbar.h"
#include "ui/editor/SettingsUrl.h"
#include "ui/presets/NXFPresetDialogs.h"
#include "ui/presets/NXFPresetModal.h"
#include "ui/presets/NXFPresetView.h"

#include "tests/ui/editor/gui/EditorTestSupport.h"
#include "ui/editor/NXFEditorTestAccess.h"
#undef KeyPress // Xlib's, from the test support

#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace juce;
using Editor = NXFAudioProcessorEditor;
using Settings = NXFModalViewer::ModalSettings;

// Builds a fresh request on each call. Two such requests compare equal, which the repeated Save
// step and the settings comparison further down rely on.
Settings saveRequest() { return makePresetModalSettings (NXFPresetView::saveDialog); }

/** A Replace request as the Save dialog makes one for a taken name. */
Settings replaceRequest (const char* name)
{
    // Slot 0 keeps the kind that makePresetModalSettings put there; the lines below overwrite
    // slots 1 to 4, with the taken name in slot 1.
    Settings settings = makePresetModalSettings (NXFPresetView::replaceDialog);
    settings.values[1] = name;
    settings.values[2] = "";
    settings.values[3] = "00000000-0000-0000-0000-000000000001";
    settings.values[4] = false;
    return settings;
}

// The reference holds until the viewer's content changes. Steps therefore call this again after
// each push or close instead of keeping an earlier result.
NXFPresetModal& shownDialog (Editor& e)
{
    auto* dialog = dynamic_cast<NXFPresetModal*> (NXFEditorTestAccess::modalViewer (e)->content.get());
    // Throwing makes the running test fail with this text; a null result would be dereferenced by
    // the steps that emit the dialog's signals.
    if (dialog == nullptr)
        throw std::runtime_error ("no preset dialog shows");
    return *dialog;
}

/** What a person sees of the modal states, and the stack behind them. */
struct Seen
{
    int state;
    // Bottom entry first, and without the current state: a dialog over the presets panel is state
    // 2 with stack { 0, 1 }.
    std::vector<int> stack;
    bool panel, dialog;
    unsigned int presetsButton;

    bool operator== (const Seen& o) const
    {
        return state == o.state && stack == o.stack && panel == o.panel && dialog == o.dialog && presetsButton == o.presetsButton;
    }
};

// Lets GoogleTest print both sides of a failed comparison as readable text instead of raw bytes.
std::ostream& operator<< (std::ostream& out, const Seen& s)
{
    out << "state " << s.state << ", stack [";
    for (const int entry : s.stack)
        out << ' ' << entry;
    return out << " ], panel " << s.panel << ", dialog " << s.dialog << ", presets button " << s.presetsButton;
}

Seen seen (Editor& e)
{
    // The initialisers follow the member order of Seen. The dialog flag starts false because it
    // depends on the viewer, which is read below.
    Seen s { NXFEditorTestAccess::modalState (e).load(), {}, NXFEditorTestAccess::presetView (e)->isVisible(), false,
             NXFEditorTestAccess::mainToolbar (e)->button (presetsButton).currentIndex };
    for (const auto& [state, settings] : NXFEditorTestAccess::modalStack (e))
        s.stack.push_back (state);
    // A dialog shows when the viewer is up with one in it; the render thread
    // leaves the sketch out exactly while `shown` is set.
    const auto& viewer = *NXFEditorTestAccess::modalViewer (e);
    s.dialog = viewer.isVisible() && viewer.shown.load() && viewer.content != nullptr;
    // Runs on each call, so a step also fails when the component's visibility and the render
    // thread's flag disagree, even if the expected value matches.
    EXPECT_EQ (viewer.isVisible(), viewer.shown.load());
    return s;
}

TEST_F (EditorTest, ModalStatesStackAndReturn)
{
    // One action and the complete view expected right after it. Steps build on each other, so
    // their order within a case matters.
    struct Step
    {
        const char* what;
        std::function<void (Editor&)> act;
        Seen expected;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const auto openPanel = [] (Editor& e) { e.setModalState (Editor::presetsPanelState, true, {}); };
    // Goes through the panel's signal instead of calling the editor, so the connection between the
    // two is tested as well.
    const auto panelAsksToSave = [] (Editor& e) { NXFEditorTestAccess::presetView (e)->modalRequested (NXFPresetView::dialogRequest (NXFPresetView::saveDialog)); };
    // The inner lambda copies n, since the outer call has returned by the time the step runs. It
    // also looks up the dialog only then, because none exists while the table is being built.
    const auto dialogFinishes = [] (unsigned int n) { return [n] (Editor& e) { shownDialog (e).finished (n); }; };
    const auto dialogAsksToReplace = [] (Editor& e) { shownDialog (e).requestModal (replaceRequest ("Taken")); };

    // Expected values read state, stack, panel, dialog, button. In the Replace case the stack is {
    // 0, 1, 2 } with state 2; finished (2) takes off 2, which is Save, then 1, which is the panel,
    // and leaves state 1 over { 0 }. The button stays at 1 while the panel waits beneath a dialog,
    // and is 0 for a dialog opened from the main view.
    const Case cases[] = {
        { "the presets panel, a dialog from it and back",
          { { "Presets on", openPanel, { 1, { 0 }, true, false, 1 } },
            { "the panel asks for Save", panelAsksToSave, { 2, { 0, 1 }, false, true, 1 } },
            { "Save closes one level", dialogFinishes (1), { 1, { 0 }, true, false, 1 } },
            { "the panel closes", [] (Editor& e) { NXFEditorTestAccess::presetView (e)->closeRequested(); }, { 0, {}, false, false, 0 } } } },
        { "a dialog from the main view",
          { { "Create New Preset", [] (Editor& e) { e.setModalState (Editor::presetDialogState, true, saveRequest()); }, { 2, { 0 }, false, true, 0 } },
            { "it closes one level", dialogFinishes (1), { 0, {}, false, false, 0 } } } },
        { "equal requests are ignored",
          { { "Presets on", openPanel, { 1, { 0 }, true, false, 1 } },
            { "Presets on again", openPanel, { 1, { 0 }, true, false, 1 } },
            { "Save", panelAsksToSave, { 2, { 0, 1 }, false, true, 1 } },
            { "Save again", panelAsksToSave, { 2, { 0, 1 }, false, true, 1 } } } },
        { "a Replace over Save closes both, back to the panel",
          { { "Presets on", openPanel, { 1, { 0 }, true, false, 1 } },
            { "Save", panelAsksToSave, { 2, { 0, 1 }, false, true, 1 } },
            { "Replace", dialogAsksToReplace, { 2, { 0, 1, 2 }, false, true, 1 } },
            { "Replace's Cancel returns to Save", [] (Editor& e) { shownDialog (e).cancel(); }, { 2, { 0, 1 }, false, true, 1 } },
            { "Replace again", dialogAsksToReplace, { 2, { 0, 1, 2 }, false, true, 1 } },
            { "Replace done closes two levels", dialogFinishes (2), { 1, { 0 }, true, false, 1 } } } },
        { "a close deeper than the stack ends in the normal view",
          { { "Presets on", openPanel, { 1, { 0 }, true, false, 1 } },
            { "Save", panelAsksToSave, { 2, { 0, 1 }, false, true, 1 } },
            { "Replace", dialogAsksToReplace, { 2, { 0, 1, 2 }, false, true, 1 } },
            { "five levels", dialogFinishes (5), { 0, {}, false, false, 0 } },
            { "closing with nothing open", [] (Editor& e) { e.closeModalStates (2); }, { 0, {}, false, false, 0 } } } },
        { "no dialog for a request without one: the editor stays",
          { { "Presets on", openPanel, { 1, { 0 }, true, false, 1 } },
            { "an unknown kind", [] (Editor& e) { Settings s; s.values[0] = 7; e.pushModalState (Editor::presetDialogState, s); }, { 1, { 0 }, true, false, 1 } },
            { "no kind at all", [] (Editor& e) { e.pushModalState (Editor::presetDialogState, {}); }, { 1, { 0 }, true, false, 1 } } } },
        { "the dismiss button and Escape close a dismissable dialog",
          { { "Save", [] (Editor& e) { e.pushModalState (Editor::presetDialogState, saveRequest()); }, { 2, { 0 }, false, true, 0 } },
            { "Dismiss", [] (Editor& e) { NXFEditorTestAccess::modalViewer (e)->dismissButton->clickedSignal (0u, 0u); }, { 0, {}, false, false, 0 } },
            { "Save", [] (Editor& e) { e.pushModalState (Editor::presetDialogState, saveRequest()); }, { 2, { 0 }, false, true, 0 } },
            { "Escape", [] (Editor& e) { NXFEditorTestAccess::modalViewer (e)->keyPressed (KeyPress (KeyPress::escapeKey)); }, { 0, {}, false, false, 0 } } } },
        { "Escape leaves a dialog without the flag to the dialog",
          { { "Save without the flag",
              [] (Editor& e) {
                  Settings s = saveRequest();
                  // Without the flag the viewer must not act on Escape, so the expected view is
                  // the same before and after the key.
                  s.dismissable = false;
                  e.pushModalState (Editor::presetDialogState, s);
              },
              { 2, { 0 }, false, true, 0 } },
            { "Escape", [] (Editor& e) { NXFEditorTestAccess::modalViewer (e)->keyPressed (KeyPress (KeyPress::escapeKey)); }, { 2, { 0 }, false, true, 0 } } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new editor for each case starts at state 0 with an empty stack, which the first step
        // of each case assumes.
        editor.reset();
        auto& e = openEditor();
        for (const auto& step : c.steps)
        {
            SCOPED_TRACE (step.what);
            step.act (e);
            // Compared straight after the action with no message loop in between: the state, the
            // stack and the visibility must have changed by the time the call returns.
            EXPECT_EQ (seen (e), step.expected);
        }
        // The editor goes with whatever is still open.
    }
}

TEST_F (EditorTest, TheDismissButtonFollowsTheFlagAndThePaneState)
{
    struct Case
    {
        bool paneOpen, dismissable;
        // The 28 pixel button keeps 4 pixels from the right edge, so its x is the viewer width
        // less 32: 789 gives 757 and 453 gives 421.
        int viewerWidth, buttonX;
    };
    for (const Case c : { Case { true, true, 789, 757 }, Case { false, true, 453, 421 }, Case { true, false, 789, 757 }, Case { false, false, 453, 421 } })
    {
        SCOPED_TRACE (std::string ("pane ") + (c.paneOpen ? "open" : "closed") + (c.dismissable ? ", flag set" : ", flag clear"));
        editor.reset();
        auto& e = openEditor();
        // Set before the push, so this covers a viewer that opens at the final width, not one
        // resized while a dialog shows.
        e.setAdvancedPaneOpen (c.paneOpen, true);
        Settings s = saveRequest();
        s.dismissable = c.dismissable;
        e.pushModalState (Editor::presetDialogState, s);

        auto& viewer = *NXFEditorTestAccess::modalViewer (e);
        EXPECT_EQ (viewer.getBounds(), Rectangle<int> (0, 0, c.viewerWidth, 432));
        EXPECT_EQ (viewer.content->getBounds(), viewer.getLocalBounds());
        EXPECT_EQ (viewer.dismissButton->isVisible(), c.dismissable);
        // A dialog that cannot be dismissed has the button taken out of the viewer, not just
        // hidden.
        EXPECT_EQ (viewer.dismissButton->getParentComponent() == &viewer, c.dismissable);
        if (c.dismissable)
        {
            EXPECT_EQ (viewer.dismissButton->getBounds(), Rectangle<int> (c.buttonX, 4, 28, 28));
            // JUCE paints the last child on top and offers it the mouse first. The dialog fills
            // the whole viewer, so a button further down would be covered by it.
            EXPECT_EQ (viewer.getIndexOfChildComponent (viewer.dismissButton.get()), viewer.getNumChildComponents() - 1) << "above the dialog";
        }
        EXPECT_FLOAT_EQ (viewer.painter->opacity.load(), 0.925f);
    }
}

TEST_F (EditorTest, ControlsHideTheirTextsUnderTheLayerThatCoversThem)
{
    auto& e = openEditor();
    // With true, group 0 must be highlighted and the other groups must not; with false, all must
    // be. Comparing against `covered` catches a highlight too many as well as one too few, and the
    // failure names the first control that differs.
    const auto highlighted = [&e] (bool mainPanelOnly) {
        for (const auto& control : NXFEditorTestAccess::controls (e))
        {
            if (control == nullptr)
                continue;
            const bool covered = ! mainPanelOnly || control->getDescriptor().panel == 0;
            // Reads the staging side of the painter's data, so no frame has to be drawn first.
            if (control->getPainter()->mover.staging.modalHighlight != covered)
                return ::testing::AssertionFailure() << "control " << control->getIndex() << " of group " << control->getDescriptor().panel;
        }
        return ::testing::AssertionSuccess();
    };
    const auto noneHighlighted = [&e] {
        for (const auto& control : NXFEditorTestAccess::controls (e))
            if (control != nullptr && control->getPainter()->mover.staging.modalHighlight)
                return false;
        return true;
    };

    ASSERT_TRUE (noneHighlighted());
    e.setModalState (Editor::presetsPanelState, true, {});
    EXPECT_TRUE (highlighted (true)) << "the presets panel covers the main panel";
    e.pushModalState (Editor::presetDialogState, saveRequest());
    EXPECT_TRUE (highlighted (false)) << "a dialog covers everything";
    // Closing the dialog must clear the highlight outside the main panel yet keep it inside,
    // because the panel beneath still covers those controls.
    e.closeModalState();
    EXPECT_TRUE (highlighted (true)) << "back to the panel";
    e.closeModalState();
    EXPECT_TRUE (noneHighlighted());
}

TEST_F (EditorTest, ADialogGetsTheValuesAndSettingsAddressOfTheMomentItWasAskedFor)
{
    auto& e = openEditor();
    parameter (1).setValueNotifyingHost (0.25f);
    parameter (9).setValueNotifyingHost (0.8f);
    // Taken after both changes and before the push, so equality shows that the dialog received the
    // values current when it was asked for.
    const auto values = snapshotParameterValues (*processor);
    e.pushModalState (Editor::presetDialogState, saveRequest());

    auto& dialog = shownDialog (e);
    EXPECT_EQ (dialog.parameterValues, values);
    EXPECT_EQ (dialog.presetUrl, stateToUrl (values));
    // Checked separately, because the comparison above would also hold if stateToUrl left these
    // keys out on both sides.
    EXPECT_TRUE (dialog.presetUrl.contains ("mg=") && dialog.presetUrl.contains ("sw=")) << dialog.presetUrl;
    EXPECT_EQ (dialog.settings, saveRequest());
}

TEST_F (EditorTest, TheSaveDialogComesBackAsTheUserLeftItWhenItsReplaceDialogIsCancelled)
{
    auto& e = openEditor();
    e.pushModalState (Editor::presetDialogState, saveRequest());
    // Cast to the concrete dialog to reach its fields. The pointer is not used after requestModal
    // below, when another dialog takes its place in the viewer.
    auto* save = dynamic_cast<NXFPresetSaveModal*> (&shownDialog (e));
    ASSERT_NE (save, nullptr);
    save->nameField->editor->setText ("Taken");
    save->notesField->editor->setText ("typed notes");
    save->checkBox->component->setButtonDataIndex (1, false);
    save->requestModal (replaceRequest ("Taken"));
    ASSERT_NE (dynamic_cast<NXFPresetReplaceModal*> (&shownDialog (e)), nullptr);

    shownDialog (e).cancel();
    // Looked up anew and not compared with `save`: what counts is that the texts and the tick
    // survive, not that the same object returns.
    auto* back = dynamic_cast<NXFPresetSaveModal*> (&shownDialog (e));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->nameField->editor->getText(), "Taken");
    EXPECT_EQ (back->notesField->editor->getText(), "typed notes");
    EXPECT_TRUE (NXFPresetModal::isChecked (*back->checkBox));
}

TEST_F (EditorTest, ADialogOutlivesItsOwnCloseCallbackAndGoesWithTheNextUpdate)
{
    auto& e = openEditor();
    e.setModalState (Editor::presetDialogState, true, saveRequest());
    // Watches the dialog without owning it, so expired() tells exactly when the last owner lets
    // go.
    std::weak_ptr<Component> watch = NXFEditorTestAccess::modalViewer (e)->content;
    auto* dialog = &shownDialog (e);

    // Connected after the editor: runs once the editor has closed the dialog.
    struct Observer : NXFSignals::Trackable
    {
        // Called while the dialog's own signal is still being emitted. Destroying the dialog here
        // would pull the signal away under its caller, so the viewer must have emptied `content`
        // and scheduled an update instead.
        void finished (unsigned int)
        {
            aliveInCallback = ! watch.expired();
            retired = NXFEditorTestAccess::modalViewer (*editor)->content == nullptr && NXFEditorTestAccess::modalViewer (*editor)->isUpdatePending();
        }
        Editor* editor;
        std::weak_ptr<Component> watch;
        bool aliveInCallback = false, retired = false;
    } observer;
    observer.editor = &e;
    observer.watch = watch;
    dialog->finished.connect (&Observer::finished, &observer);

    dialog->cancel(); // the dialog's own Cancel button
    EXPECT_TRUE (observer.aliveInCallback);
    EXPECT_TRUE (observer.retired);
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), Editor::noModalState);
    EXPECT_FALSE (watch.expired()) << "kept until the viewer's asynchronous update";

    // Runs the pending update at once, so the release can be checked without a message loop.
    NXFEditorTestAccess::modalViewer (e)->handleUpdateNowIfNeeded();
    EXPECT_TRUE (watch.expired());

    // The released dialog took its connections along: the editor still works.
    e.pushModalState (Editor::presetDialogState, saveRequest());
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), Editor::presetDialogState);
    e.closeModalStates (1);
    EXPECT_EQ (NXFEditorTestAccess::modalState (e).load(), Editor::noModalState);
}
} // namespace
