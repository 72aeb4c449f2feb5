#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace juce
{
/** Mix-in of every focusable widget that can show a keyboard focus ring. The
    widget describes the ring it wants (shape, rectangle, colour, dashes,
    visibility) in its Data; the editor hands the focused widget's Data to the
    focus ring parent, whose painter draws it.

    A published Data is never written again: the render thread copies it while
    the widget may be changing its ring, so a change publishes a fresh Data
    (editFocusRing) and the copy always sees one consistent description.

    Threading: editFocusRing and setFocusRingData on the message thread;
    getFocusRingData from any thread. */
class NXFFocusRing
{
public:
    /** The ring a widget wants. Coordinates are the owner's own. */
    struct Data
    {
        /** Field by field; two NaNs count as equal, so that a ring whose fields
            did not change compares equal to its copy. */
        bool operator== (const Data& other) const noexcept;
        bool operator!= (const Data& other) const noexcept { return ! (*this == other); }

        std::int32_t ownerId = -1;                 // a control's parameter index; −1 in the hidden Data
        std::array<float, 4> colour {};            // red, green, blue, alpha in 0..1; drawn at 0.65 of the alpha
        float dashOn = 4.0f;
        float dashOff = 3.0f;
        float outset = 3.0f;                       // distance of the ring outside the rectangle
        bool visible = false;                      // the ring is drawn only when set
        float x = 0.0f, y = 0.0f;
        float cornerRadius = 0.0f;                 // shapes 0 and 2
        float width = 0.0f, height = 0.0f;
        float strokeWidth = 2.0f;
        std::int32_t shape = 0;                    // 0 rounded rectangle, 2 right-hand bracket, 3 lines above and below, else one line
        std::array<float, 6> transform { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f }; // scale x, skew x, translate x, skew y, scale y, translate y
        std::uint32_t flags = 0;                   // any bit other than bit 1 lifts a control's ring by 1 pixel
    };

    /** The Data of a widget that shows no ring: owner −1, everything else new. */
    static const Data& hiddenData() noexcept;

    /** True when `flags` asks the controls to draw their ring 1 pixel higher. */
    static bool liftsRing (std::uint32_t flags) noexcept { return (flags & ~2u) != 0; }

    /** Starts with a new Data whose ownerId is `ownerId`. */
    explicit NXFFocusRing (std::int32_t ownerId = -1);

    /** Message thread: publishes a copy of the current Data changed by `edit`. */
    template <typename Edit>
    void editFocusRing (Edit&& edit)
    {
        auto next = std::make_shared<Data> (*getFocusRingData());
        edit (*next);
        setFocusRingData (std::move (next));
    }

    /** Message thread: publishes `data`; it must not be written afterwards. */
    void setFocusRingData (std::shared_ptr<const Data> data);

    /** Any thread: the Data published last. */
    std::shared_ptr<const Data> getFocusRingData() const;

protected:
    ~NXFFocusRing() = default;

private:
    std::shared_ptr<const Data> focusRingData;
};
} // namespace juce
