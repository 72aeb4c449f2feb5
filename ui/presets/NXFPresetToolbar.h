#pragma once

#include "framework/NXFPresetController.h"
#include "ui/render/NXFComponent.h"

#include <memory>

namespace juce
{
/** The preset panel's title bar: "Presets" on a 24 pixel bar with a soft
    shadow below it. It lets clicks through to the panel behind it and takes
    no keyboard focus.

    Threading: message thread, except the painter's paint (render thread). */
class NXFPresetToolbar : public NXFComponent
{
public:
    static constexpr int barHeight = 24;

    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFPresetToolbar& owner);
        void paint (SkCanvas* canvas) override;
    };

    explicit NXFPresetToolbar (std::shared_ptr<NXFPresetController> store);
    ~NXFPresetToolbar() override;

    void resized() override {}

    std::shared_ptr<NXFPresetController> store;
    std::shared_ptr<Painter> painter;
};
} // namespace juce
