/*
 * Checks a modal viewer that shows one dialog at a time: how it takes over and lets go of its
 * content, passes on keys and presses, places its dismiss button and dims what lies behind. The
 * tests call its handlers directly; a close request arrives as the dismissRequested signal, which
 * the fixture counts, while closeModal() does the closing. A dialog that is closed or replaced is
 * kept until the viewer's asynchronous update, which the tests run by hand with
 * handleUpdateNowIfNeeded(). Weak pointers tell whether the viewer has let a dialog go.
 */
#include "ui/render/NXFModalViewer.h"

#include "tests/ui/render/PipelineTestSupport.h"
#include "tests/ui/render/text/InkRaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace juce;

/** Counts the viewer's close requests. */
struct DismissCounter : NXFSignals::Trackable
{
    void note() { ++count; }
    int count = 0;
};

/** A dialog: notes the keys it gets and may run a callback from its own button. */
struct Dialog : NXFComponent
{
    Dialog() { ensureJuceGui(); }
    // Runs the callback before any member is destroyed, so that a test can call back into the
    // viewer in the middle of a release.
    ~Dialog() override
    {
        if (onDestroy)
            onDestroy();
    }

    bool keyPressed (const KeyPress& key) override
    {
        // Noted even when the key is then refused, so a test can tell a key that was offered from
        // one that was consumed; lastKey stays invalid if none came.
        lastKey = key;
        return handlesKeys;
    }

    void mouseDown (const MouseEvent&) override { ++presses; }

    KeyPress lastKey;
    bool handlesKeys = true;
    int presses = 0;
    std::function<void()> onDestroy;
};

struct PressCatcher : Component
{
    void mouseDown (const MouseEvent&) override { ++presses; }
    int presses = 0;
};

struct ViewerFixture
{
    ViewerFixture() { viewer.dismissRequested.connect (&DismissCounter::note, &dismissals); }

    // The comma expression sets up JUCE's GUI before the viewer's constructor runs. Its right side
    // is a prvalue, so the member is built in place, with no copy or move.
    NXFModalViewer viewer = (ensureJuceGui(), NXFModalViewer());
    DismissCounter dismissals;
};

NXFModalViewer::ModalSettings dismissableSettings (bool dismissable)
{
    NXFModalViewer::ModalSettings settings;
    settings.dismissable = dismissable;
    return settings;
}

TEST (NXFModalViewerTest, EscapeIsConsumedOnlyWhenTheDialogIsDismissable)
{
    struct Case
    {
        bool dismissable, hasContent, contentHandles;
        int key;
        bool handled;
        int dismissals;
        bool contentGotKey;
    };
    // Escape on a dismissable viewer is taken before the content sees it. Otherwise the key goes
    // to the content, whose answer is passed back: in the third row the dialog gets Escape,
    // refuses it, and the viewer reports it unhandled. With no content, nothing but a dismissing
    // Escape could be handled.
    const Case cases[] = {
        { true, true, true, KeyPress::escapeKey, true, 1, false },  // even though the content would take it
        { false, true, true, KeyPress::escapeKey, true, 0, true },
        { false, true, false, KeyPress::escapeKey, false, 0, true },
        { true, true, true, 'a', true, 0, true },
        { true, false, false, 'a', false, 0, false },
        { false, false, false, KeyPress::escapeKey, false, 0, false },
    };
    for (const auto& c : cases)
    {
        ViewerFixture f;
        auto dialog = std::make_shared<Dialog>();
        dialog->handlesKeys = c.contentHandles;
        f.viewer.showModal (c.hasContent ? dialog : nullptr, dismissableSettings (c.dismissable), false);
        // c is a reference into the array, so &c - cases is the row's index in the failure
        // message.
        EXPECT_EQ (f.viewer.keyPressed (KeyPress (c.key)), c.handled) << &c - cases;
        EXPECT_EQ (f.dismissals.count, c.dismissals) << &c - cases;
        EXPECT_EQ (dialog->lastKey.isValid(), c.contentGotKey) << &c - cases;
    }
}

TEST (NXFModalViewerTest, ADialogClosedFromItsOwnCallbackLivesUntilTheAsynchronousUpdate)
{
    ViewerFixture f;
    auto dialog = std::make_shared<Dialog>();
    NXFTextButton okButton (5, 1);
    dialog->addAndMakeVisible (okButton);
    std::weak_ptr<Dialog> watch = dialog;

    struct Closer : NXFSignals::Trackable
    {
        void close (unsigned int, unsigned int)
        {
            // The click is still being handled by a button inside the dialog, so dropping the last
            // reference here would destroy the dialog under its own callback.
            viewer->closeModal();
            aliveDuringCallback = ! watch->expired();
            buttonStillWhole = button->value == 5;
        }
        NXFModalViewer* viewer;
        std::weak_ptr<Dialog>* watch;
        NXFTextButton* button;
        bool aliveDuringCallback = false, buttonStillWhole = false;
    } closer;
    closer.viewer = &f.viewer;
    closer.watch = &watch;
    closer.button = &okButton;
    okButton.clickedSignal.connect (&Closer::close, &closer);

    // Moved in, so that no strong reference stays with the test and watch expires once the viewer
    // lets go.
    f.viewer.showModal (std::move (dialog), dismissableSettings (true), false);
    ASSERT_TRUE (f.viewer.shown.load());
    okButton.keyPressed (KeyPress (KeyPress::returnKey)); // the dialog's own button closes it

    EXPECT_TRUE (closer.aliveDuringCallback);
    EXPECT_TRUE (closer.buttonStillWhole);
    EXPECT_FALSE (f.viewer.shown.load());
    EXPECT_FALSE (f.viewer.isVisible());
    EXPECT_EQ (f.viewer.content, nullptr);
    EXPECT_EQ (f.viewer.getNumChildComponents(), 0);
    EXPECT_FALSE (watch.expired()); // still held after the callback returned
    EXPECT_TRUE (f.viewer.isUpdatePending());

    okButton.getParentComponent()->removeChildComponent (&okButton); // the test owns the button
    f.viewer.handleUpdateNowIfNeeded();
    EXPECT_TRUE (watch.expired());
}

TEST (NXFModalViewerTest, ReplacingADialogKeepsTheOldOneUntilTheUpdateEvenWhenItsDestructorShowsAnother)
{
    ViewerFixture f;
    auto first = std::make_shared<Dialog>();
    std::weak_ptr<Dialog> watchFirst = first;
    auto third = std::make_shared<Dialog>();
    std::weak_ptr<Dialog> watchThird = third;
    // The first dialog, once released, shows a third one.
    first->onDestroy = [&f, held = third] { f.viewer.showModal (held, dismissableSettings (false), false); };
    // The callback's capture is now the one owner of the third dialog. It goes away with the first
    // dialog, so afterwards the viewer alone can keep the third alive.
    third.reset();

    f.viewer.showModal (std::move (first), dismissableSettings (false), false);
    f.viewer.showModal (std::make_shared<Dialog>(), dismissableSettings (false), false);
    EXPECT_FALSE (watchFirst.expired());

    // Releasing the first dialog runs its callback, and that showModal call retires the second
    // dialog while the update is still under way. The viewer must accept an addition at that point
    // and schedule another update for it.
    f.viewer.handleUpdateNowIfNeeded();
    EXPECT_TRUE (watchFirst.expired());
    EXPECT_EQ (f.viewer.content, watchThird.lock()); // shown from inside the release
    EXPECT_TRUE (f.viewer.isUpdatePending());       // the second one waits for the next update
}

TEST (NXFModalViewerTest, TheDismissButtonShowsOnlyForDismissableDialogsAtTheTopRight)
{
    ViewerFixture f;
    EXPECT_FALSE (f.viewer.isVisible());
    EXPECT_EQ (f.viewer.dismissButton->pendingTooltip, "Dismiss");
    EXPECT_FALSE (f.viewer.dismissButton->toggles);
    EXPECT_EQ (f.viewer.dismissButton->painter->data.staging.shape, NXFTextButton::roundedRect);

    f.viewer.showModal (std::make_shared<Dialog>(), dismissableSettings (false), true);
    EXPECT_EQ (f.viewer.getNumChildComponents(), 1);
    EXPECT_FALSE (f.viewer.dismissButton->isVisible());
    // The last argument of showModal picks the width: 789 when true, 453 when false.
    EXPECT_EQ (f.viewer.getBounds(), Rectangle<int> (0, 0, 789, 432));
    EXPECT_EQ (f.viewer.components.size(), 1u);

    auto dialog = std::make_shared<Dialog>();
    auto settings = dismissableSettings (true);
    settings.values[3] = "kept";
    f.viewer.showModal (dialog, settings, false);
    ASSERT_EQ (f.viewer.getNumChildComponents(), 2);
    EXPECT_EQ (f.viewer.getChildComponent (0), dialog.get());
    EXPECT_EQ (f.viewer.getChildComponent (1), f.viewer.dismissButton.get()); // in front
    EXPECT_TRUE (f.viewer.dismissButton->isVisible());
    // Four pixels in from the top and right edges: 453 - 4 - 28 = 421.
    EXPECT_EQ (f.viewer.dismissButton->getBounds(), Rectangle<int> (421, 4, 28, 28));
    EXPECT_EQ (f.viewer.getBounds(), Rectangle<int> (0, 0, 453, 432));
    EXPECT_EQ (dialog->getBounds(), f.viewer.getLocalBounds());
    EXPECT_EQ (f.viewer.values.at (3).toString(), "kept");
    EXPECT_EQ (f.viewer.painter->opacity.load(), 0.925f);

    f.viewer.dismissButton->mouseDown (MouseEvent (Desktop::getInstance().getMainMouseSource(), {}, ModifierKeys::leftButtonModifier,
                                                   0.0f, 0.0f, 0.0f, 0.0f, 0.0f, f.viewer.dismissButton.get(),
                                                   f.viewer.dismissButton.get(), Time(), {}, Time(), 1, false));
    EXPECT_EQ (f.dismissals.count, 1);

    f.viewer.closeModal();
    EXPECT_TRUE (f.viewer.values.empty());
    EXPECT_FALSE (f.viewer.dismissable);
    EXPECT_TRUE (f.viewer.components.empty());
}

TEST (NXFModalViewerTest, ResizingResizesOnlyTheContent)
{
    ViewerFixture f;
    auto dialog = std::make_shared<Dialog>();
    f.viewer.showModal (dialog, dismissableSettings (true), true);
    f.viewer.setSize (500, 300);
    EXPECT_EQ (dialog->getBounds(), Rectangle<int> (0, 0, 500, 300));
    // showModal places the button and resizing does not move it: it stays at 789 - 4 - 28 = 757
    // although the viewer is now 500 wide.
    EXPECT_EQ (f.viewer.dismissButton->getBounds(), Rectangle<int> (757, 4, 28, 28));

    f.viewer.showModal (nullptr, dismissableSettings (true), true); // the button alone keeps its corner
    f.viewer.setSize (400, 300);
    EXPECT_EQ (f.viewer.dismissButton->getBounds(), Rectangle<int> (757, 4, 28, 28));
}

TEST (NXFModalViewerTest, APressOnTheBackdropGoesToTheParentAndClosesNothing)
{
    // Declared before the fixture so that it outlives the viewer, which becomes its child.
    PressCatcher editor;
    ViewerFixture f;
    editor.addAndMakeVisible (f.viewer);
    auto dialog = std::make_shared<Dialog>();
    f.viewer.showModal (dialog, dismissableSettings (true), false);

    bool clicks = false, childClicks = false;
    f.viewer.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks && childClicks);
    EXPECT_TRUE (f.viewer.getWantsKeyboardFocus());

    f.viewer.mouseDown (MouseEvent (Desktop::getInstance().getMainMouseSource(), {}, ModifierKeys::leftButtonModifier, 0.0f, 0.0f,
                                    0.0f, 0.0f, 0.0f, &f.viewer, &f.viewer, Time(), {}, Time(), 1, false));
    EXPECT_EQ (editor.presses, 1);
    EXPECT_EQ (dialog->presses, 0);
    EXPECT_EQ (f.dismissals.count, 0);
    EXPECT_TRUE (f.viewer.shown.load());
}

TEST (NXFModalViewerTest, TheBackdropReplacesThePixelsWithTheDimmedColour)
{
    struct Case
    {
        float opacity;
        std::uint32_t colour;
    };
    // The alpha is the opacity, limited to 0..1, times 255 and rounded: 0.925 gives 235.875 and so
    // 236 (0xEC), 0.5 gives 127.5 and so 128 (0x80). The colour bytes stay as they are.
    const Case cases[] = {
        { 0.925f, 0xEC31487Bu }, { 0.5f, 0x8031487Bu }, { 0.0f, 0x0031487Bu }, { -1.0f, 0x0031487Bu }, { 1.0f, 0xFF31487Bu }, { 2.0f, 0xFF31487Bu },
    };
    for (const auto& c : cases)
        EXPECT_EQ (NXFModalViewer::Painter::backdropColour (0xFF31487Bu, c.opacity), c.colour) << c.opacity;

    ViewerFixture f;
    EXPECT_EQ (f.viewer.painter->opacity.load(), 0.5f); // shown without showModal: half dimmed
    ink_test::InkRaster raster (4, 4);                  // white
    // The raster starts opaque, so ordinary blending would leave its alpha at 0xFF; reading 0x80
    // afterwards shows that the pixels were replaced.
    f.viewer.painter->paint (raster.canvas);
    const auto pixel = raster.pixels[5];                // premultiplied RGBA: 0x80 alpha, the colour at half
    EXPECT_EQ (pixel >> 24, 0x80u);
    // Red is in the low byte and blue in the third. 0x31 is 49, and 49 x 128 / 255 is about 24.6,
    // which the integer division cuts to 24, hence the tolerance of 1.
    EXPECT_NEAR (int (pixel & 0xFF), 0x31 * 128 / 255, 1);
    EXPECT_NEAR (int ((pixel >> 16) & 0xFF), 0x7B * 128 / 255, 1);
}
} // namespace
