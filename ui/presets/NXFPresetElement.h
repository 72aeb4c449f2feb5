#pragma once

#include "framework/NXFPresetController.h"
#include "framework/NXFSignals.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFParagraph.h"

#include <atomic>
#include <memory>
#include <string>

namespace juce
{
/** One preset row of the preset list: the preset's name and note as one
    paragraph, a band with an accent bar while it is the current preset and a
    glyph while it is the default one. The row holds a copy of its entry, so
    it shows the preset as it was when the list was built; towards the store
    it names the preset by uuid.

    Threading: message thread, except the painter's paint (render thread),
    which reads only the painter's atomics and its atomically swapped
    paragraph. */
class NXFPresetElement : public NXFComponent, public NXFSignals::Trackable
{
public:
    class Painter : public PainterBase
    {
    public:
        Painter (NXFPresetElement& owner, int row);

        void paint (SkCanvas* canvas) override;

        std::shared_ptr<NXFParagraph> paragraph; // atomic shared-pointer operations only
        const int rowIndex;
        std::atomic<int> currentIndex { -1 };
        std::atomic<int> defaultIndex { -1 };
    };

    /** Space left of the text, where the accent bar and the default glyph go. */
    static constexpr int textLeft = 28;

    NXFPresetElement (std::shared_ptr<NXFPresetController> store, const PresetEntry& entry, int globalIndex);
    ~NXFPresetElement() override;

    /** Lays the row out for a list of `width` and gives it that width and the
        text's height plus 3, keeping its position. The paragraph is made
        anew only when the width changed since the last layout. Returns the
        row's height. */
    int layoutForWidth (int width);

    void resized() override;
    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDoubleClick (const MouseEvent&) override {}
    bool keyPressed (const KeyPress&) override { return false; }

    void onModifiedChanged (bool modified);
    void onCurrentPresetChanged (unsigned int index);
    void onDefaultPresetChanged();

    /** The row's only output: its preset's uuid, the event and whether it is a mouse-up. */
    NXFSignals::Signal<void (std::string, const MouseEvent&, bool)> presetMouseEvent;

    std::shared_ptr<NXFPresetController> store;
    PresetEntry entry;
    int layoutWidth = 0;  // 0: not laid out since the last resize
    int layoutHeight = 0;
    int globalIndex;
    bool modifiedMarker = false;
    std::shared_ptr<Painter> painter;

private:
    void dropLayout();
    std::shared_ptr<NXFParagraph> makeParagraph (float width) const;

    bool settingOwnSize = false;
};
} // namespace juce
