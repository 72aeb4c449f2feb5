/*
 * Builds forms in a real JUCE window, feeds Tab, Shift+Tab and Return to the window's peer and
 * records which component holds the focus after each Tab key. In both tests a script runs beside
 * the message loop and hands its work on components to the message thread through onMessageThread.
 * The first focus comes from focusOn, because every expected sequence is counted from a known
 * starting child. Results land in locals of the test and are checked after the loop has ended.
 */
#include "tools/form-sheet/FormSheet.h"
#include "tools/menu-sheet/MenuSheet.h"

// Last: the X headers behind it define names that JUCE uses, such as
// KeyPress, which this file needs as JUCE's.
#include "tests/ui/render/gui/GuiTestSupport.h"
#undef KeyPress

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace juce;

/** A key as the window's peer receives it from the X server. */
void press (Component& window, const KeyPress& key)
{
    // A window that is not on the desktop has no peer, and then the key is dropped without a sign.
    if (auto* peer = window.getPeer())
        peer->handleKeyPress (key);
}

const KeyPress tab (KeyPress::tabKey);
const KeyPress shiftTab (KeyPress::tabKey, ModifierKeys::shiftModifier, 0);

TEST (FormFocusOrderTest, TabAndShiftTabGoRoundADialogInItsOrder)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<Component> window;
    std::unique_ptr<FormSheet::SampleDialog> dialog;
    std::vector<Component*> order, forwards, backwards;
    Component* first = nullptr;
    bool focused = false;
    std::vector<std::string> opened;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            window = MenuSheet::openHostWindow ({ 0, 0, 400, 300 });
            dialog = std::make_unique<FormSheet::SampleDialog>();
            // Stands in for the browser: the address is only recorded, and true tells the link it
            // was opened.
            dialog->link->openInBrowser = [&] (const URL& address) {
                opened.push_back (address.toString (true).toStdString());
                return true;
            };
            window->addAndMakeVisible (*dialog);
            dialog->setBounds (window->getLocalBounds());
            // The raw pointers stay useful as identities after the dialog is gone, since the
            // checks at the end compare them and never follow them.
            for (const auto& target : dialog->focusOrder)
                order.push_back (target.get());
            first = order.front();
        });
        // Called from the script and not inside onMessageThread, because it polls for up to five
        // seconds while the message loop must keep running.
        focused = focusOn (first);
        // As many presses as there are targets: from order[0] they visit 1, 2, 3, 4, 5 and wrap to
        // 0, so the Shift+Tab round starts from the same place.
        for (std::size_t i = 0; i < order.size(); ++i)
            onMessageThread ([&] {
                press (*window, tab);
                forwards.push_back (Component::getCurrentlyFocusedComponent());
            });
        for (std::size_t i = 0; i < order.size(); ++i)
            onMessageThread ([&] {
                press (*window, shiftTab);
                backwards.push_back (Component::getCurrentlyFocusedComponent());
            });
        // Return on the focused link opens its address.
        onMessageThread ([&] {
            order[3]->grabKeyboardFocus();
            press (*window, KeyPress (KeyPress::returnKey));
        });
        // Components have to be destroyed on the message thread, and the dialog goes while its
        // parent window still exists.
        onMessageThread ([&] {
            dialog.reset();
            window.reset();
        });
    });

    // Checked here and not in the script because a failing ASSERT only returns from the function
    // it stands in, which there would be a lambda.
    ASSERT_TRUE (focused) << "the name field took the focus";
    ASSERT_EQ (order.size(), 6u); // name, notes, check box, link, Save, Cancel
    EXPECT_EQ (forwards, (std::vector<Component*> { order[1], order[2], order[3], order[4], order[5], order[0] }));
    EXPECT_EQ (backwards, (std::vector<Component*> { order[5], order[4], order[3], order[2], order[1], order[0] }));
    EXPECT_EQ (opened, (std::vector<std::string> { "https://www.tarnwick.com/lumenfold" }));
}

// Two children that cannot take the focus stand between two that can, so each Tab has to step over
// both, and the last part leaves no child that can take it.
TEST (FormFocusOrderTest, AGenericFormSkipsWhatCannotTakeTheFocusAndNeverHangs)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<Component> window;
    std::unique_ptr<NXFGenericForm> form;
    // The test keeps its own shares of these children, so its pointers to them stay valid after
    // the form is reset.
    std::shared_ptr<NXFClickableLink> link;
    std::shared_ptr<NXFTextButton> disabled, enabled;
    std::vector<Component*> visited;
    Component* start = nullptr;
    bool focused = false, returned = false;

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            window = MenuSheet::openHostWindow ({ 0, 0, 400, 300 });
            form = std::make_unique<NXFGenericForm>();
            link = std::make_shared<NXFClickableLink>();
            link->setBounds (0, 0, 30, 24);
            disabled = std::make_shared<NXFTextButton> (0, 1);
            enabled = std::make_shared<NXFTextButton> (1, 1);
            for (auto* button : { disabled.get(), enabled.get() })
                button->setBounds (0, 6, 80, 24);
            auto label = std::make_shared<NXFComponentWithLabel<NXFTextButton>> (std::make_shared<NXFTextButton> (2, 2), "Default",
                                                                                  false, 108);
            // The label is left out, so it and the disabled button are passed over for different
            // reasons: one was never told to want the focus, the other wants it but is disabled.
            for (auto* component : std::initializer_list<Component*> { link.get(), disabled.get(), enabled.get() })
                component->setWantsKeyboardFocus (true);
            disabled->setEnabled (false);
            form->setChildren ({ link, disabled, label, enabled });
            window->addAndMakeVisible (*form);
            form->setBounds (window->getLocalBounds());
            start = link.get();
        });
        focused = focusOn (start);
        // From the link, Tab skips to the enabled button, the second Tab wraps to the link, and
        // Shift+Tab wraps backwards to the enabled button.
        for (const auto& key : { tab, tab, shiftTab })
            onMessageThread ([&] {
                press (*window, key);
                visited.push_back (Component::getCurrentlyFocusedComponent());
            });

        // Nothing in the form can take the focus any more: Tab from the
        // child that still holds it comes back.
        onMessageThread ([&] {
            link->grabKeyboardFocus();
            // Done only after the link has the focus, because a component that does not want it
            // would not take it.
            for (auto* component : std::initializer_list<Component*> { link.get(), enabled.get() })
                component->setWantsKeyboardFocus (false);
            press (*window, tab);
            press (*window, shiftTab);
            // Reached only when both key presses have come back, so it stays false if the search
            // for a next child never ends.
            returned = true;
        });
        onMessageThread ([&] {
            form.reset();
            window.reset();
        });
    });

    ASSERT_TRUE (focused) << "the link took the focus";
    EXPECT_EQ (visited, (std::vector<Component*> { enabled.get(), link.get(), enabled.get() }));
    EXPECT_TRUE (returned);
}
} // namespace
