#include "ui/presets/NXFPresetModal.h"

#include "framework/NXFPresetController.h"
#include "platform/skia/SkBlendMode.h"
#include "platform/skia/SkCanvas.h"
#include "ui/render/NXFColourIds.h"

namespace juce
{
NXFModalViewer::ModalSettings makePresetModalSettings (int kind, const NXFPresetController* controller)
{
    NXFModalViewer::ModalSettings settings;
    settings.dismissable = true;
    settings.values[0] = kind;
    if (controller != nullptr)
        settings.values[3] = controller->lastPresetRecorded();
    return settings;
}

NXFPresetModal::Painter::Painter (NXFPresetModal& owner) : PainterBase (owner, 0) {}

void NXFPresetModal::Painter::paint (SkCanvas* canvas)
{
    canvas->drawColor (scaffold->findColour (NXFColourIds::panelBackgroundColourId) | 0xFF000000u, SkBlendMode::kSrc);
}

std::shared_ptr<NXFPresetModal> NXFPresetModal::create (std::shared_ptr<NXFPresetController> controller, const String&,
                                                        const NXFModalViewer::ModalSettings& settings, int editorWidth,
                                                        const std::array<float, 33>&)
{
    return std::make_shared<NXFPresetModal> (std::move (controller), settings, editorWidth);
}

NXFPresetModal::NXFPresetModal (std::shared_ptr<NXFPresetController> controller, NXFModalViewer::ModalSettings settingsToUse, int width)
    : presetController (std::move (controller)),
      settings (std::move (settingsToUse)),
      kind ([this] {
          const auto found = settings.values.find (0);
          return found != settings.values.end() ? static_cast<int> (found->second) : 0;
      }()),
      editorWidth (width)
{
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
    setWantsKeyboardFocus (true);
}

NXFPresetModal::~NXFPresetModal() = default;

bool NXFPresetModal::keyPressed (const KeyPress& key)
{
    if (key.getKeyCode() != KeyPress::escapeKey && key.getKeyCode() != KeyPress::returnKey)
        return false;
    closed (1);
    return true;
}
} // namespace juce
