#pragma once

#include "framework/NXFPresetController.h"
#include "framework/NXFSignals.h"
#include "ui/presets/NXFPresetElement.h"
#include "ui/render/NXFMetaComponent.h"
#include "ui/render/NXFTextButton.h"
#include "ui/render/NXFTextRun.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace juce
{
/** One section of the preset list: a 20 pixel title bar with an expand
    button and the section's name, and below it the section's preset rows,
    shown while the section is open. The open state lives in the store's
    section record, so it outlives the list. The header hears every mouse
    event of its rows: it asks for a row's menu, loads the clicked preset and,
    in a user section of two or more presets, runs the drag that reorders
    them through the store.

    Threading: message thread, except the painters' paint (render thread),
    which reads only atomics and the title run written before the painter is
    installed. */
class NXFHeaderElement : public NXFMetaComponentWithBackground, public NXFSignals::Trackable
{
public:
    static constexpr int titleBarHeight = 20;
    static constexpr int firstRowY = 21;

    class Painter : public PainterBase
    {
    public:
        explicit Painter (NXFHeaderElement& owner);

        void paint (SkCanvas* canvas) override;

        /** One of the title bar's shades of `base`: towards black by `factor`
            in the light theme, towards white in the dark one (theme 1). */
        static std::uint32_t shade (std::uint32_t base, float factor, bool dark);

        std::atomic<bool> open { false };
        std::atomic<bool> lastSection { false };
        NXFTextRun title; // shaped once, before the painter is installed
    };

    /** The overlay over a user section's rows that draws where a dragged
        preset would land. It takes no clicks (they reach the rows beneath)
        and is hidden except during a drag. */
    class DraggableElement : public NXFComponent
    {
    public:
        class Painter : public PainterBase
        {
        public:
            explicit Painter (DraggableElement& owner);
            void paint (SkCanvas* canvas) override;

            std::atomic<int> markerY { 0 };
            std::atomic<bool> markerVisible { false };
        };

        explicit DraggableElement (std::vector<std::shared_ptr<NXFPresetElement>> sectionRows);
        ~DraggableElement() override;

        /** Begins dragging `row` (an index within the section); nothing with
            fewer than two rows or for a row beyond them. */
        void startDrag (unsigned int row);

        /** The gap the dragged row would land before (the row count: after
            the last row), from the row's top moved by the drag offset: the
            first row whose middle is at or below that top, or the gap after
            it when dragging down. None past the last row's middle. */
        std::optional<unsigned int> dropTarget() const;

        /** Whether the target moves the dragged row at all. */
        bool changesOrder (std::optional<unsigned int> target) const;

        /** Ends any drag: hidden, no marker, nothing dragged. */
        void resetDrag();

        bool dragging = false;
        unsigned int draggedRow = 0;
        int dragOffset = 0;
        std::vector<std::shared_ptr<NXFPresetElement>> rows;
        std::shared_ptr<Painter> painter;
    };

    NXFHeaderElement (std::shared_ptr<NXFPresetController> store, unsigned int sectionIndex, bool fixed, int firstPreset);
    ~NXFHeaderElement() override;

    /** Adds a row, visible, as a child and a painter child, listening to its mouse events. */
    void addRow (std::shared_ptr<NXFPresetElement> row);
    /** Makes the drag overlay over the rows added so far; a user section shows it as its top child. */
    void createOverlay();
    /** Shapes the section's name into the painter's title and installs the painter. */
    void setTitle (const String& name);
    /** The button left of the title that opens and closes the section: its
        two glyphs, no keyboard focus, no state change of its own on a click. */
    void addExpandButton();
    /** Shows or hides the rows, sizes the header and tells the list (heightChanged). */
    void applyOpenState (bool open);

    void mouseDown (const MouseEvent& event) override;
    bool keyPressed (const KeyPress&) override { return false; }
    void resized() override;
    bool updatePainter (bool force) override;

    void toggleOpen();
    void updateOpenState (unsigned int section);
    /** A row's mouse event: the row menu on a right-button press, else the
        preset is loaded; then the drag steps, and on a mouse-up the drop.
        A row whose preset the store no longer has (the list is rebuilt one
        message-loop turn after a reload) does nothing. Never throws. */
    void handlePresetMouseEvent (std::string uuid, const MouseEvent& event, bool isUp);

    NXFSignals::Signal<void()> heightChanged;
    NXFSignals::Signal<void (std::string)> menuRequested;
    NXFSignals::Signal<void (const String&)> changeFailed; // why a dropped row's move failed

    std::shared_ptr<NXFPresetController> store;
    const unsigned int sectionIndex;
    const bool fixed;
    const int firstPreset;
    NXFTextButton expandButton { 0, 2 };
    std::vector<std::shared_ptr<NXFPresetElement>> rows;
    std::unique_ptr<DraggableElement> overlay;
    std::shared_ptr<Painter> painter;

private:
    void handlePress (const std::string& uuid, const MouseEvent& event);
    void drop();
    void showMarker();
    void markForRepaint();
};
} // namespace juce
