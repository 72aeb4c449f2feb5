#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFTextButton.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class SkCanvas;

namespace juce
{
/** The layer that shows the editor's dialogs: it covers the whole editor with
    a dimmed, nearly opaque backdrop, hosts one content component in front of
    it and, for a dismissable dialog, a Dismiss button at the top right. It
    takes the clicks meant for the controls beneath, answers Escape, and
    releases a former content only from its next asynchronous update, so that
    a dialog may close itself from inside its own callbacks.

    Threading: message thread, except the backdrop painter (render thread),
    which reads its opacity atomically; `shown` is read by the render thread. */
class NXFModalViewer : public NXFMetaComponentWithBackground, public AsyncUpdater, public NXFSignals::Trackable
{
public:
    /** What a dialog asks of the viewer. The viewer stores `values` while the
        dialog shows and interprets none of them. */
    struct ModalSettings
    {
        bool dismissable = false;
        std::map<std::int32_t, var> values;

        /** Equal flags and equal entries in key order (values by var equality). */
        bool operator== (const ModalSettings& other) const { return dismissable == other.dismissable && values == other.values; }
        bool operator!= (const ModalSettings& other) const { return ! (*this == other); }
    };

    /** The editor's two widths: the narrow one without and the wide one with the advanced pane. */
    static constexpr int narrowWidth = 453, wideWidth = 789, height = 432;

    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFModalViewer& owner);
        ~Painter() override;

        /** Replaces every pixel with the backdrop colour at `opacity`. */
        void paint (SkCanvas* canvas) override;

        /** The backdrop colour `argb` at `opacity` (its own alpha replaced). */
        static std::uint32_t backdropColour (std::uint32_t argb, float opacity) noexcept;

        std::atomic<float> opacity { 0.5f };
    };

    NXFModalViewer();
    ~NXFModalViewer() override;

    /** Escape asks to close a dismissable dialog; every other key goes to the
        content. False when nothing handled the key. */
    bool keyPressed (const KeyPress& key) override;

    /** The content covers the whole viewer; other children keep their bounds. */
    void resized() override;

    /** Releases the former contents, last first. */
    void handleAsyncUpdate() override;

    /** Emits dismissRequested (the Dismiss button's click). */
    void requestDismiss();

    /** Takes every child off, forgets the settings and puts the content aside
        until the next asynchronous update. */
    void clearContent();

    /** Takes the settings' flag and values; the Dismiss button shows exactly
        for a dismissable dialog. */
    void applySettings (ModalSettings settings);

    /** The editor's way to show a dialog: replaces any dialog shown, dims the
        backdrop, lays the viewer over the editor of the given width and gives
        the content the keyboard focus once on screen. */
    void showModal (std::shared_ptr<Component> newContent, ModalSettings settings, bool wide);

    /** Gives the keyboard focus to the content, or to the viewer when it has none. */
    void focusContent();

    /** The editor's way to close the dialog: hides the viewer and clears it. */
    void closeModal();

    NXFSignals::Signal<void()> dismissRequested;
    bool dismissable = false;
    std::map<std::int32_t, var> values;
    std::shared_ptr<NXFTextButton> dismissButton;
    std::shared_ptr<Component> content;
    std::vector<std::shared_ptr<Component>> pendingRelease;
    std::atomic<bool> shown { false };
    std::shared_ptr<Painter> painter;
};
} // namespace juce
