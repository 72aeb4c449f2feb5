/*
 * Shows, edits and arms MIDI mappings for the editor. The menu is built from midiMap, the editor's
 * own copy, and its items clear mappings by calling midiClearMap. Clearing edits the map held by
 * the plugin state and then hands a whole new map to the audio side, where a full queue leaves it
 * waiting in pendingAudioMidiMap. Arming learn mode is a separate path: toggleMidiLearn spreads
 * one flag to the processor, toolbar button, controls and sketch host, then adds or removes an
 * outline over the main container.
 */
#include "ui/editor/NXFAudioProcessorEditor.h"

#include "framework/ProcessorCallables.h"
#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRect.h"
#include "product/ButtonLayout.h"
#include "product/ParameterTable.h"
#include "ui/controls/Latin1Text.h"
#include "ui/controls/NXFControl.h"
#include "ui/controls/NXFToolbar.h"
#include "ui/editor/EditorMenuNumbers.h"
#include "ui/editor/MidiLearnOverlay.h"
#include "ui/render/NXFInterfaceText.h"

namespace juce
{
//==============================================================================
NXFAudioProcessorEditor::MidiLearnOverlay::Painter::Painter (MidiLearnOverlay& owner) : PainterBase (owner, 0) {}

NXFAudioProcessorEditor::MidiLearnOverlay::Painter::~Painter() = default;

void NXFAudioProcessorEditor::MidiLearnOverlay::Painter::paint (SkCanvas* canvas)
{
    // The rectangle runs along the component's edge and the stroke is centred on it, so half of
    // the line and of its blur lies outside the bounds.
    const auto width = static_cast<float> (scaffold->bounds[2]);
    const auto height = static_cast<float> (scaffold->bounds[3]);
    SkPaint paint;
    paint.setAntiAlias (true);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setStrokeWidth (strokeWidth);
    paint.setColor4f (SkColor4f { 1.0f, 20.0f / 255.0f, 147.0f / 255.0f, 1.0f });
    // Skia blurs by sigma, so the radius is converted first. The last argument makes the blur
    // scale with the canvas matrix, as the stroke does.
    paint.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (blurRadius), true));
    canvas->drawRect (SkRect::MakeLTRB (0.0f, 0.0f, width, height), paint);
}

NXFAudioProcessorEditor::MidiLearnOverlay::MidiLearnOverlay()
{
    // The overlay lies in front of the controls, so it has to let clicks through; otherwise none
    // could be picked while learn mode is armed.
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
    setOpaque (false);
    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
}

NXFAudioProcessorEditor::MidiLearnOverlay::~MidiLearnOverlay()
{
    painter.reset();
}

// Keeps the outline around the whole parent when that is resized while learn mode is armed.
void NXFAudioProcessorEditor::MidiLearnOverlay::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

//==============================================================================
String NXFAudioProcessorEditor::midiMappingLabel (const MidiMappingKey& key, std::int32_t parameterIndex)
{
    // The empty text tells buildMidiLearnMenu to leave the entry out. The check also keeps at()
    // below from throwing.
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return {};

    // In the interface language: the English texts are the keys of the translations.
    using NXFInterfaceText::translate;
    String label;
    switch (key.first)
    {
        case MidiMessageType::pitchBend: label = String (translate ("Pitch Bend")); break;
        // Controller 74 gives "CC #74", followed by a colon and the translated parameter name.
        case MidiMessageType::controlChange: label = "CC #" + String (key.second); break;
        case MidiMessageType::note:
            // Notes are named with flats and an octave, middle C being C4: note 61 reads "Db4".
            label = String (NXFInterfaceText::format ("Note {}", { MidiMessage::getMidiNoteName (key.second, false, true, 4).toStdString() }));
            break;
        default: break;
    }
    const std::string name = latin1ToString (kParameterDescriptors.at (static_cast<std::size_t> (parameterIndex)).name).toStdString();
    return label + ": " + String (translate (name));
}

PopupMenu NXFAudioProcessorEditor::buildMidiLearnMenu()
{
    PopupMenu mapped;
    // Counts listed entries, not the map's size: three mappings of which one has a bad index show
    // as 2.
    int shown = 0;
    for (const auto& [key, parameterIndex] : midiMap)
    {
        // A damaged map may carry an index no parameter has: nothing to
        // show for it, and Clear All below still removes it.
        const String label = midiMappingLabel (key, parameterIndex);
        if (label.isEmpty())
            continue;
        // The key is copied into the action, so the item still clears its own mapping if midiMap
        // changes while the menu is open.
        mapped.addItem (label, true, true, [this, key = key] { midiClearMap ({ key }); });
        ++shown;
    }
    if (! midiMap.empty())
    {
        // A copy of the keys as they are now: a mapping learned after the menu was built is not
        // among those cleared.
        std::vector<MidiMappingKey> all;
        for (const auto& entry : midiMap)
            all.push_back (entry.first);
        mapped.addItem (String (NXFInterfaceText::translate ("Clear All")), true, false, [this, all] { midiClearMap (all); });
    }

    PopupMenu menu;
    // Enabled even when empty, which JUCE's addSubMenu would not allow.
    PopupMenu::Item list (String (NXFInterfaceText::format ("Mapped ({}) ", { std::to_string (shown) })));
    list.subMenu = std::make_unique<PopupMenu> (std::move (mapped));
    menu.addItem (std::move (list));
    menu.addSeparator();
    menu.addItem (menuItemId (PopupAction::midiLearn, 0), String (NXFInterfaceText::translate ("MIDI Learn\xe2\x80\xa6")), true,
                  midiLearnArmed);
    return menu;
}

void NXFAudioProcessorEditor::midiClearMap (std::vector<MidiMappingKey> keys)
{
    // Starts from the stored map rather than the editor's copy, so mappings added there since are
    // kept. Erasing a key that is already gone does nothing.
    midiMap = processor.getPluginState().getMidiMap();
    for (const auto& key : keys)
        midiMap.erase (key);
    processor.getPluginState().setMidiMap (midiMap);
    // Replaces a map still waiting to be sent. Each message carries the full map, so only the
    // newest one matters.
    pendingAudioMidiMap = midiMap;
    pushPendingMidiMap();
}

void NXFAudioProcessorEditor::pushPendingMidiMap()
{
    if (! pendingAudioMidiMap.has_value())
        return;
    // If the queue refuses the message, the map stays pending and a later call tries again.
    if (processor.toAudioFifo.push (ProcessorCallables::InstallMidiMapping { *pendingAudioMidiMap }))
        pendingAudioMidiMap.reset();
}

void NXFAudioProcessorEditor::toggleMidiLearn()
{
    midiLearnArmed = ! midiLearnArmed;
    processor.midiLearnArmed.store (midiLearnArmed);

    auto& button = bannerToolbar->button (NXTaskButtonId::midiLearnButton);
    auto& glow = button.painter->animators[1];
    if (midiLearnArmed)
    {
        // An earlier disarm leaves the stop request set, so it is cleared before the flash starts.
        glow.stopRequested.store (false);
        button.flash();
    }
    else
        glow.stopRequested.store (true);
    button.needsUpdate = true;

    for (auto& control : controls)
    {
        if (control == nullptr)
            continue;
        control->midiLearnActive = midiLearnArmed;
        // The same rule as in setDoubleClickKeyEntry: in mode 1 a click leaves the keyboard focus
        // where it is.
        control->setMouseClickGrabsKeyboardFocus (control->doubleClickKeyEntry.load() != 1);
        control->updateCursor();
    }

    sketchHost.midiLearnActive.store (midiLearnArmed);

    if (midiLearnArmed)
    {
        if (midiLearnOverlay == nullptr)
            midiLearnOverlay = std::make_shared<MidiLearnOverlay>();
        // Sized here because parentSizeChanged only answers later changes. Bringing it to the
        // front with false leaves the keyboard focus alone.
        midiLearnOverlay->setBounds (0, 0, mainContainer.getWidth(), mainContainer.getHeight());
        midiLearnOverlay->setVisible (true);
        mainContainer.addChildComponent (*midiLearnOverlay);
        midiLearnOverlay->toFront (false);
    }
    else if (midiLearnOverlay != nullptr)
    {
        // Detached from the container before the editor lets go of it; the next arming makes a new
        // overlay.
        mainContainer.removeChildComponent (midiLearnOverlay.get());
        midiLearnOverlay.reset();
    }
}
} // namespace juce
