#pragma once

#include "framework/NXFSignals.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFModalViewer.h"

#include <array>
#include <memory>

namespace juce
{
class NXFPresetController;

/** The settings of a preset dialog of `kind` (0 save a new preset, 1 update,
    2 edit, 3 delete, 4 replace): dismissable, {0: kind, 3: the identifier of
    the preset concerned}. With no controller, key 3 is left out. */
NXFModalViewer::ModalSettings makePresetModalSettings (int kind, const NXFPresetController* controller = nullptr);

/** A preset dialog shown by the editor's modal viewer: for now a plain panel
    that says which dialog it stands for, with the two requests the editor
    connects. Escape (through the viewer) closes one level.

    Threading: message thread; the painter runs on the render thread. */
class NXFPresetModal : public NXFComponent, public NXFSignals::Trackable
{
public:
    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFPresetModal& owner);
        void paint (SkCanvas* canvas) override;
    };

    /** The dialog that key 0 of `settings` names, for an editor of
        `editorWidth` whose parameters stand at `values` (normalised). */
    static std::shared_ptr<NXFPresetModal> create (std::shared_ptr<NXFPresetController> controller, const String& settingsUrl,
                                                   const NXFModalViewer::ModalSettings& settings, int editorWidth,
                                                   const std::array<float, 33>& values);

    NXFPresetModal (std::shared_ptr<NXFPresetController> controller, NXFModalViewer::ModalSettings settings, int editorWidth);
    ~NXFPresetModal() override;

    /** Escape and Return close this dialog (one level). */
    bool keyPressed (const KeyPress& key) override;

    NXFSignals::Signal<void (int)> closed;                                    // the number of modal levels to leave
    NXFSignals::Signal<void (NXFModalViewer::ModalSettings)> modalRequested;  // asks for a further dialog

    const std::shared_ptr<NXFPresetController> presetController;
    const NXFModalViewer::ModalSettings settings;
    const int kind;
    const int editorWidth;
    std::shared_ptr<Painter> painter;
};
} // namespace juce
