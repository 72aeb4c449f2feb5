#include "framework/NXFAudioProcessor.h"
#include "plugin/Vst3ComponentGuard.h"
#include "ui/editor/NXFAudioProcessorEditor.h"
#include "ui/editor/StandaloneWindowPlacement.h"

#include <juce_opengl/juce_opengl.h>

namespace
{
/** The framework's processor, which also puts a guard in front of the VST3
    wrapper's component when the wrapper asks for more interfaces. */
class PluginProcessor final : public juce::NXFAudioProcessor, public juce::VST3ClientExtensions
{
public:
    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** object) override
    {
        return componentGuard.query (*this, iid, object);
    }

private:
    Vst3ComponentGuard componentGuard;
};
} // namespace

/** What every JUCE wrapper (VST3, LV2, Standalone) calls to make an instance:
    the framework's processor, as it is, with the product's editor (kept on
    the screen as it grows in the Standalone's window). */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The editor's library comes after the plug-in's own archive on the link
    // line, and that archive holds JUCE's modules: this call (which finds no
    // context on this thread) makes the linker take JUCE's OpenGL module out
    // of it for the editor.
    (void) juce::OpenGLContext::getCurrentContext();

    juce::NXFAudioProcessor::setEditorFactory ([] (juce::NXFAudioProcessor& processor) -> juce::AudioProcessorEditor* {
        auto* editor = new juce::NXFAudioProcessorEditor (processor);
        // JUCE's Standalone window grows from its top-left corner; a host
        // places its own windows.
        if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
            StandaloneWindowPlacement::keepOnScreenWhenGrowing (*editor);
        return editor;
    });
    return new PluginProcessor();
}
