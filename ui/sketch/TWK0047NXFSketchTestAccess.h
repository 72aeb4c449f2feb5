#pragma once

#include "ui/sketch/TWK0047NXFSketch.h"

namespace juce
{
/** The product sketch's layers and tilt curve as its tests and the editor's
    tests reach them. For the tests only. */
class TWK0047NXFSketchTestAccess
{
public:
    using Sketch = TWK0047NXFSketch;

    static std::shared_ptr<TWKGoniometer>& goniometer (Sketch& s) { return s.goniometer; }
    static std::shared_ptr<TWKLevelMeter>& midLevelBefore (Sketch& s) { return s.midLevelBefore; }
    static std::shared_ptr<TWKLevelMeter>& midLevelAfter (Sketch& s) { return s.midLevelAfter; }
    static std::shared_ptr<TWKLevelMeter>& sideLevelBefore (Sketch& s) { return s.sideLevelBefore; }
    static std::shared_ptr<TWKLevelMeter>& sideLevelAfter (Sketch& s) { return s.sideLevelAfter; }
    static std::shared_ptr<TWKFreqResp>& midTiltView (Sketch& s) { return s.midTiltView; }
    static std::shared_ptr<TWKFreqResp>& sideTiltView (Sketch& s) { return s.sideTiltView; }
    static std::uint32_t& numDisplayPoints (Sketch& s) { return s.numDisplayPoints; }
    static TWKArray<float>& tiltCurveDb (Sketch& s) { return s.tiltCurveDb; }
};
} // namespace juce
