#pragma once

#include "framework/AtomicFloatPair.h"
#include "product/ParameterIndex.h"

#include <array>
#include <cstdint>
#include <map>

/** The records the sketch panel is built and fed from, shared by the sketch
    base, its layers and the editor's host of the panel. */

/** What every new sketch is built with: the canvas size and whether the
    editor asked for GPU drawing (kept and handed on; surfaces are raster). */
struct SketchConfig
{
    std::int32_t width = 789;
    std::int32_t height = 432;
    bool useGPU = false;
};

/** One parameter change a layer made during one input event. */
struct SketchParameterEdit
{
    std::uint32_t parameterIndex = 0; // 0..32
    float value = 0.0f;               // normalised
    std::int32_t modifiers = 0;       // juce::ModifierKeys flags of the gesture
    bool quantise = false;
};

/** A change gesture to open (begin) or close on one parameter. */
struct SketchGestureRequest
{
    std::uint32_t parameterIndex = 0;
    bool begin = false;
};

/** Layer id → parameter index → whether that parameter's value dims the layer. */
using ControlDependencyMap = std::map<int, std::map<int, bool>>;

/** The editor's value slot of one parameter: `first` the latest normalised
    value, `second` a passing value that the value went through since the
    last frame. Written whole by the editor, read and collapsed by the render
    thread. */
using SketchValueSlot = AtomicFloatPair;
using SketchValueSlots = std::array<SketchValueSlot, numParameters>;

/** Where a layer wants the keyboard-focus ring, in its own coordinates; all
    zero when it wants none. */
struct SketchFocusRingRecord
{
    std::uint32_t colour = 0; // 0xAARRGGBB
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    float cornerRadius = 0.0f;
};

/** What the sketch reads of the OpenGL context it draws with, so that it runs
    under JUCE's context in the editor and under a headless one in tests.
    Called on the render thread. */
class SketchGLContext
{
public:
    virtual ~SketchGLContext() = default;

    /** The context is the current OpenGL context of the calling thread. */
    virtual bool isActiveOnThisThread() const = 0;
    /** Device pixels per logical pixel of the context's window. */
    virtual double getRenderingScale() const = 0;
    /** The editor's zoom, which it stores with its context each frame. */
    virtual float getUIScale() const = 0;
};
