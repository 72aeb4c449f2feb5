#pragma once

#include "platform/skia/SkPath.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFFocusRing.h"

#include <memory>

class SkCanvas;

namespace juce
{
/** The one transparent layer of the editor that draws the keyboard focus
    ring: laid over the focused widget with a margin of `margin` pixels on
    every side, it paints a copy of that widget's ring Data with dashes that
    creep along the outline by 1/90 of a dash period per painted frame. It
    takes no clicks and never takes the keyboard focus.

    Threading: construction, handOff and updatePainter on the message thread;
    synchroniseFrame and the painter on the render thread. `current` is read
    and written only with atomic shared-pointer operations. */
class NXFFocusRingParent : public NXFComponent
{
public:
    static constexpr int margin = 8;

    class Painter : public PainterBase
    {
    public:
        /** Dash intervals fitted so that a whole number of periods covers a
            ring of a given length; `valid` is false when no period fits. */
        struct Dashes
        {
            bool valid = false;
            float on = 0.0f, off = 0.0f, phase = 0.0f;
        };

        explicit Painter (NXFFocusRingParent& owner);
        ~Painter() override;

        /** Draws the ring of `data` and advances `phase`; nothing when the ring
            is not visible. */
        void paint (SkCanvas* canvas) override;

        /** The ring's outline in the owner's coordinates, by shape. */
        static SkPath makeRingPath (const NXFFocusRing::Data& ring);

        /** n = length / (on + off) rounded (halves away from zero); both
            intervals stretched by length / (n × period); the dash phase is the
            stretched period times `phase`. */
        static Dashes fitDashes (float length, float dashOn, float dashOff, float phase);

        float phase = 0.0f;                          // always in (−1, 0]
        NXFFocusRing::Data data = NXFFocusRing::hiddenData(); // render thread only
    };

    NXFFocusRingParent();
    ~NXFFocusRingParent() override;

    /** Message thread, once per editor tick: `focused` is the component with
        the keyboard focus inside the editor, or null. Its ring Data (none when
        it is not a ring widget) becomes `current`; when that differs from the
        previous one the parent is marked changed and, for a ring widget, laid
        over it with the margin (bounds in this component's parent). Returns
        the Data handed over, for the frame that the tick prepares. */
    std::shared_ptr<const NXFFocusRing::Data> handOff (Component* focused);

    /** Message thread: marks the layer dirty while a ring widget has the focus
        (which animates the dashes), after a change, or when forced. */
    bool updatePainter (bool force) override;

    /** Render thread, once per frame: installs the Data of `current` when it
        is the one handed to this frame, else the hidden Data, and marks the
        layer dirty when that differs from what the painter holds. */
    void synchroniseFrame (const std::shared_ptr<const NXFFocusRing::Data>& handedToThisFrame);

    bool changed = false;
    std::shared_ptr<const NXFFocusRing::Data> current;
    NXFFocusRing::Data shown = NXFFocusRing::hiddenData(); // render thread only
    std::shared_ptr<Painter> painter;
};
} // namespace juce
