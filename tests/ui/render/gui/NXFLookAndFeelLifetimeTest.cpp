#include "tests/ui/render/gui/GuiTestSupport.h"

#include "ui/render/NXFLookAndFeelWrapper.h"
#include "ui/render/NXFTooltipWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
using namespace juce;

/** The host's window around a plug-in editor: it stays while editors come
    and go, and notes on which thread it hears of look-and-feel changes. */
struct HostWindow : Component
{
    HostWindow()
    {
        setBounds (0, 0, 400, 300);
        addToDesktop (0);
        setVisible (true);
    }

    void lookAndFeelChanged() override
    {
        ++changes;
        if (! MessageManager::getInstance()->isThisTheMessageThread())
            ++changesOffTheMessageThread;
    }

    std::atomic<int> changes { 0 }, changesOffTheMessageThread { 0 };
};

/** Laid out like the editor: the shared look-and-feel is an early member, so
    it is let go after the widgets and the tooltip window but before the JUCE
    base, while the editor is still inside the host's window. */
struct EditorLike : Component
{
    EditorLike()
    {
        lookAndFeel->lookAndFeel.setTheme (1);
        widget.setBounds (10, 10, 60, 20);
        addAndMakeVisible (widget);
        setBounds (0, 0, 300, 200);
    }

    ~EditorLike() override { closing = true; }

    void lookAndFeelChanged() override
    {
        if (closing)
            ++changesWhileClosing;
    }

    static inline bool closing = false;
    static inline int changesWhileClosing = 0;

    std::shared_ptr<NXFLookAndFeelWrapper> lookAndFeel = NXFLookAndFeelWrapper::getShared();
    NXFTooltipWindow tooltipWindow;
    FilledComponent widget;
};

bool defaultIsOurs()
{
    return dynamic_cast<NXFLookAndFeel*> (&LookAndFeel::getDefaultLookAndFeel()) != nullptr;
}

TEST (NXFLookAndFeelLifetimeTest, ClosingAndReopeningEditorsNeverDestroysTheLookAndFeelUnderThem)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<HostWindow> host;
    std::unique_ptr<EditorLike> editor;
    Component explicitUser; // a JUCE component given the look-and-feel by pointer

    runMessageLoopWhile ([&] {
        for (int opening = 0; opening < 2; ++opening)
        {
            onMessageThread ([&] {
                if (host == nullptr)
                    host = std::make_unique<HostWindow>();
                EXPECT_FALSE (defaultIsOurs()) << "opening " << opening << ": none before the editor";
                editor = std::make_unique<EditorLike>();
                EXPECT_TRUE (defaultIsOurs());
                host->addAndMakeVisible (*editor);
                host->addChildComponent (explicitUser);
                explicitUser.setLookAndFeel (&editor->lookAndFeel->lookAndFeel);
            });
            onMessageThread ([&] {
                EditorLike::closing = false;
                editor.reset();
                EXPECT_EQ (EditorLike::changesWhileClosing, 0) << "opening " << opening << ": nothing reaches a closing editor";
                EXPECT_TRUE (defaultIsOurs()) << "the look-and-feel outlives the editor's close";
            });
            onMessageThread ([&] {
                EXPECT_FALSE (defaultIsOurs()) << "then it goes, with the message loop";
                EXPECT_EQ (dynamic_cast<NXFLookAndFeel*> (&explicitUser.getLookAndFeel()), nullptr);
            });
        }

        // A later editor gets a fresh one.
        onMessageThread ([&] {
            auto fresh = NXFLookAndFeelWrapper::getShared();
            EXPECT_EQ (fresh->lookAndFeel.theme.load(), 2);
            EXPECT_EQ (fresh->lookAndFeel.uiScalePercent.load(), 100);
            EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &fresh->lookAndFeel);
            fresh.reset();
            host->removeChildComponent (&explicitUser);
            host.reset();
        });
    });
}

TEST (NXFLookAndFeelLifetimeTest, TheLastHolderLettingGoOnAnotherThreadLeavesTheDestructionToTheMessageThread)
{
    ensureJuceGuiOnXServer();
    std::unique_ptr<HostWindow> host;
    std::shared_ptr<NXFSkiaComponent::Scaffold> lastHolder; // as a render snapshot keeps it

    runMessageLoopWhile ([&] {
        onMessageThread ([&] {
            host = std::make_unique<HostWindow>();
            auto widget = std::make_unique<FilledComponent>();
            lastHolder = widget->scaffold;
            widget.reset();
            host->changes = 0;
        });
        lastHolder.reset(); // on this, the script's, thread
        onMessageThread ([&] {
            EXPECT_FALSE (defaultIsOurs());
            EXPECT_GE (host->changes.load(), 1) << "the desktop heard of the change";
            EXPECT_EQ (host->changesOffTheMessageThread.load(), 0);
            host.reset();
        });
    });
}
} // namespace
