#pragma once

#include "ui/sketch/NXFSketchPublic.h"

namespace juce
{
/** The sketch host's insides as its tests and the editor's tests reach
    them: the sketch factory and the parameter sink they replace, and the
    state they check. For the tests only; the editor goes through the host's
    public interface. */
class NXFSketchTestAccess
{
public:
    using Host = NXFSketchPublic;

    // What tests replace before the host builds a sketch or passes an edit.
    static Host::SketchFactory& makeSketch (Host& host) { return host.makeSketch; }
    static std::unique_ptr<Host::ParameterSink>& parameterSink (Host& host) { return host.parameterSink; }

    // What tests check.
    static std::atomic<bool>& hasKeyboardFocus (Host& host) { return host.hasKeyboardFocus; }
    static NXFAudioProcessor::AudioParamsForUI& audioParams (Host& host) { return host.audioParams; }
};
} // namespace juce
