#include "framework/NXFAudioProcessor.h"

/** What every JUCE wrapper (VST3, LV2, Standalone) calls to make an instance:
    the framework's processor, as it is. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new juce::NXFAudioProcessor();
}
