#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFModalViewer.h"

#include <memory>

namespace juce
{
class NXFPresetController;

/** The preset panel the editor shows over its controls while the presets are
    browsed: for now an empty panel on the panel background colour, with the
    three requests the editor connects. Escape asks to close it.

    Threading: message thread; the painter runs on the render thread. */
class NXFPresetView : public NXFComponent, public NXFSignals::Trackable
{
public:
    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFPresetView& owner);
        void paint (SkCanvas* canvas) override;
    };

    explicit NXFPresetView (std::shared_ptr<NXFPresetController> controller);
    ~NXFPresetView() override;

    /** Escape emits closeRequested; every other key is left to the parent. */
    bool keyPressed (const KeyPress& key) override;

    NXFSignals::Signal<void (NXFModalViewer::ModalSettings)> modalRequested; // asks the editor for a preset dialog
    NXFSignals::Signal<void()> closeRequested;
    NXFSignals::Signal<void (bool)> popupStateChanged; // a popup menu of the panel opened (true) or closed

    const std::shared_ptr<NXFPresetController> presetController;
    std::shared_ptr<Painter> painter;
};
} // namespace juce
