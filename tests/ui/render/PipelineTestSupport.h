#pragma once

#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFSkiaComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>

/** JUCE's GUI side, alive from the first call until the test program's
    environments are torn down (before static destruction, which JUCE's own
    shutdown list does not survive), with the calling (main) thread as the
    message thread.

    Without a DISPLAY, JUCE would open display :0 if a server answers there;
    the GUI tests' own virtual servers take the lowest free numbers, so a
    headless test could land on one of them and be killed by Xlib (exit from
    inside an X call, then JUCE's shutdown crashing) when that server ends.
    An unparsable display name keeps such a test headless as intended. */
inline void ensureJuceGui()
{
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        setenv ("DISPLAY", "headless", 1);
    struct JuceGui : testing::Environment
    {
        void TearDown() override { juce.reset(); }
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    };
    static JuceGui* gui = static_cast<JuceGui*> (testing::AddGlobalTestEnvironment (new JuceGui));
    (void) gui;
}

/** A JUCE component that the pipeline paints: fills its whole bounds with one
    colour and counts its paints. Set `failure` to make the next paints throw. */
class FilledComponent : public juce::NXFSkiaComponent
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (FilledComponent& owner) : PainterBase (owner, 0), component (owner) {}

        void paint (SkCanvas* canvas) override
        {
            ++component.paints;
            if (component.failure.load())
                throw std::runtime_error ("painter failure for the test");
            SkPaint paint;
            paint.setColor (component.colour.load());
            canvas->drawRect (SkRect::MakeWH (float (scaffold->bounds[2]), float (scaffold->bounds[3])), paint);
        }

        FilledComponent& component;
    };

    explicit FilledComponent (SkColor fill = 0xFFFF0000u) : colour (fill)
    {
        ensureJuceGui();
        setPainter (std::make_shared<Painter> (*this));
    }

    std::atomic<SkColor> colour;
    std::atomic<int> paints { 0 };
    std::atomic<bool> failure { false };
};

/** A snapshot node for `scaffold` placed at `position` (editor coordinates),
    wholly visible. */
inline juce::RenderNode makeNode (const std::shared_ptr<juce::NXFSkiaComponent::Scaffold>& scaffold, int width, int height,
                                  float x, float y, float opacity = 1.0f)
{
    juce::RenderNode node;
    node.scaffold = scaffold;
    node.record.opacity = opacity;
    node.record.visible = true;
    node.record.bounds = { int (x), int (y), width, height };
    node.record.position = { x, y };
    node.record.clip = { 0.0f, 0.0f, float (width), float (height) };
    return node;
}
