#pragma once

// The headless OpenGL screen the sketch benchmarks draw on: a context, an
// offscreen target of the panel's size at the benchmark's render scale
// (its first argument), bound as the framebuffer.

#include "tests/support/HeadlessGL.h"
#include "ui/render/NXFRenderTarget.h"
#include "ui/render/OpenGL.h"
#include "ui/sketch/NXFSketchAbstract.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

struct HeadlessSketchContext : SketchGLContext
{
    bool isActiveOnThisThread() const override { return true; }
    double getRenderingScale() const override { return 1.0; }
    float getUIScale() const override { return scale; }
    float scale = 1.0f;
};

struct SketchBenchScreen
{
    /** Nothing, with the benchmark marked skipped, when the machine has no
        headless OpenGL. */
    static std::unique_ptr<SketchBenchScreen> open (benchmark::State& state)
    {
        auto screen = std::make_unique<SketchBenchScreen>();
        std::string whyNot;
        screen->glContext = HeadlessGLContext::create (HeadlessGLContext::Api::openGLCore, whyNot);
        if (screen->glContext == nullptr)
        {
            state.SkipWithError (("no headless OpenGL: " + whyNot).c_str());
            return nullptr;
        }
        state.SetLabel (reinterpret_cast<const char*> (glGetString (GL_RENDERER)));

        screen->context.scale = static_cast<float> (state.range (0));
        const float width = 789.0f * screen->context.scale, height = 432.0f * screen->context.scale;
        screen->target = NXFRenderTarget::createOffscreen ({ 0.0f, 0.0f, width, height });
        glBindFramebuffer (GL_FRAMEBUFFER, screen->target->framebuffer);
        glViewport (0, 0, GLsizei (width), GLsizei (height));
        return screen;
    }

    ~SketchBenchScreen()
    {
        if (target != nullptr)
            target->release();
    }

    std::unique_ptr<HeadlessGLContext> glContext;
    HeadlessSketchContext context;
    std::shared_ptr<NXFRenderTarget> target;
};
