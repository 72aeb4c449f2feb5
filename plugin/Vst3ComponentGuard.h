#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstcomponent.h>

/** Stands in front of the VST3 wrapper's component wherever a host asks it
    for its IComponent side, so that a saved state reaches the wrapper only
    when the wrapper can read it safely: JUCE 7's wrapper trusts the size
    field of the trailer it appends to every state, and a damaged one makes
    it read far outside the state (SavedStateCheck). setState reads the
    host's stream first, refuses a state larger than any the plug-in writes,
    leaves a damaged trailer out, and hands the wrapper the rest in a stream
    of its own; why, it writes to standard error. Every other call goes to
    the wrapper's component as it is, reference counting included, so the
    guard lives as long as that component.

    The plug-in's processor answers the wrapper's question for additional
    IComponent interfaces (VST3ClientExtensions::queryIAudioProcessor) with
    query(): the wrapper's component is the play head it gives the
    processor.

    Threading: the host's message thread, as for the component's own calls. */
class Vst3ComponentGuard : public Steinberg::Vst::IComponent
{
public:
    /** For a query of IComponent: this guard in front of the wrapper's
        component (counted as a reference to it) and kResultOk; otherwise
        nothing and kNoInterface. */
    int32_t query (juce::AudioProcessor& processor, const Steinberg::TUID iid, void** object);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    Steinberg::tresult PLUGIN_API getControllerClassId (Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction) override;
    Steinberg::tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction,
                                              Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& in, Steinberg::Vst::RoutingInfo& out) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection direction,
                                               Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

private:
    Steinberg::Vst::IComponent* component = nullptr; // the wrapper's, which owns the processor that owns this
};
