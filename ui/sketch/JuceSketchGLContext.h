#pragma once

#include "ui/sketch/SketchTypes.h"

#include <juce_opengl/juce_opengl.h>

/** The sketch's view of JUCE's OpenGL context: current on the calling thread,
    its rendering scale, and the editor's zoom beside it. Render thread. */
class JuceSketchGLContext : public SketchGLContext
{
public:
    JuceSketchGLContext (const juce::OpenGLContext& openGLContext, float editorUIScale)
        : context (openGLContext), uiScale (editorUIScale)
    {
    }

    bool isActiveOnThisThread() const override { return juce::OpenGLContext::getCurrentContext() == &context; }
    double getRenderingScale() const override { return context.getRenderingScale(); }
    float getUIScale() const override { return uiScale; }

private:
    const juce::OpenGLContext& context;
    float uiScale;
};
