#pragma once

#include "ui/editor/NXFEditorFrameObserver.h"
#include "ui/editor/NXFEditorTestAccess.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

/** The editor's frames as whoever watches them counts them: the picture
    tools and tests wait for drawn frames, the frame benchmark times them. */
namespace EditorFrames
{
/** The editor's frames, counted as it reports them. */
struct FrameCounts : juce::NXFEditorFrameObserver
{
    std::atomic<int> requested { 0 }, backgroundPaints { 0 }, drawn { 0 };
    /** Settled frames drawn one after the other up to the last frame. */
    std::atomic<int> settledInARow { 0 };
    /** The duration of the last drawn frame. */
    std::atomic<std::int64_t> lastFrameNanoseconds { 0 };

    void frameRequested() override { ++requested; }
    void backgroundPainted() override { ++backgroundPaints; }
    void frameSettled() override { settledPending = true; }
    void frameDrawn (std::chrono::nanoseconds duration) override
    {
        lastFrameNanoseconds.store (duration.count());
        settledInARow.store (settledPending ? settledInARow.load() + 1 : 0);
        settledPending = false;
        ++drawn;
    }

private:
    bool settledPending = false; // render thread
};

/** The counts of the editor's frames from the first call on: the editor's
    observer when it counts already, otherwise a new one set on the message
    thread. Any thread. */
inline FrameCounts& frameCountsOf (juce::NXFAudioProcessorEditor& editor)
{
    auto counting = [&editor]() -> FrameCounts& {
        if (auto* counts = dynamic_cast<FrameCounts*> (editor.getFrameObserver()))
            return *counts;
        auto counts = std::make_shared<FrameCounts>();
        auto& result = *counts;
        editor.setFrameObserver (std::move (counts));
        return result;
    };
    auto* messageManager = juce::MessageManager::getInstance();
    if (messageManager->isThisTheMessageThread())
        return counting();
    void* counts = messageManager->callFunctionOnMessageThread (
        [] (void* call) -> void* { return &(*static_cast<decltype (counting)*> (call))(); }, &counting);
    return *static_cast<FrameCounts*> (counts);
}

/** Waits (on a thread that is not the message thread) until the editor has
    drawn `frames` more frames; false after about `timeoutMs`, or at once
    when its OpenGL context turned out unusable. */
inline bool waitForFrames (juce::NXFAudioProcessorEditor& editor, int frames, int timeoutMs = 20000)
{
    const auto& counts = frameCountsOf (editor);
    const int target = counts.drawn.load() + frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (counts.drawn.load() < target)
    {
        if (std::chrono::steady_clock::now() > deadline || juce::NXFEditorTestAccess::glState (editor).load() == 1)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    return true;
}
} // namespace EditorFrames
