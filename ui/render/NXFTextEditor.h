#pragma once

#include "framework/NXFSignals.h"
#include "platform/skia/SkPath.h"
#include "ui/render/NXFComponent.h"
#include "ui/render/NXFParagraph.h"
#include "ui/render/NXFTextStyle.h"
#include "ui/render/TWKDataMover.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SkCanvas;

namespace juce
{
/** The editor's single-line text field: the preset dialogs' name and notes,
    the read-only share text, the labelled fields of forms.

    Text, caret and selection count Unicode code points, the unit of the
    paragraph queries. Moving, selecting and deleting go by whole characters
    as a reader sees them (grapheme clusters): a caret never lands inside an
    emoji sequence or between a letter and its combining marks.

    The field scrolls horizontally so the caret stays between x = 7 and the
    right limit (width − 2 × border − 7). It handles clicks, drags, double and
    triple clicks, a fixed key map (Command is Ctrl here), the right-click edit
    menu and the system's text input through TextInputTarget. It emits a
    signal on every edit, on Escape and on Return; validation and committing
    are the owner's.

    Threading: message thread, apart from the painter's paint (render thread).
    Every caret move lays the paragraph out again and publishes it. */
class NXFTextEditor : public NXFComponent, public TextInputTarget, public NXFSignals::Trackable
{
public:
    /** Draws the field, the text, the selection, the input-method underlines
        and the blinking caret on the render thread. */
    class Painter : public PainterBase
    {
    public:
        /** A rectangle as left, top, right, bottom in component coordinates. */
        using Box = std::array<float, 4>;

        struct Data
        {
            bool showCaret = true;             // not read-only and no selection
            std::array<float, 2> textOffset {}; // where the paragraph's origin is drawn
            Box textArea {};
            Box caretRect {};
            Box selectionRect {};              // all zero without a selection
            SkPath underlinePath;              // one 2-pixel bar per underline range
        };

        explicit Painter (NXFTextEditor& owner);
        void paint (SkCanvas* canvas) override;

        float blinkPhase = 0.0f;            // render thread only
        std::atomic<bool> blinkReset { false };
        TWKDataMover<Data> data;
        std::shared_ptr<NXFParagraph> paragraph; // atomic shared-pointer load and store only
    };

    /** What the editor asks of the world outside it; tests put their own in. */
    struct Environment
    {
        std::function<String()> readClipboard;
        std::function<void (const String&)> writeClipboard;
        std::function<PluginHostType::HostType()> hostType;

        /** The system clipboard and JUCE's host detection. */
        static Environment system();
    };

    NXFTextEditor();
    ~NXFTextEditor() override;

    /** Replaces the text without touching caret, selection or signals; owners
        follow it with moveCaretTo (0, false). */
    void setText (const String& newText);
    const String& getText() const noexcept { return text; }

    /** Text shown in `colour` while the text is empty and the editor has no focus. */
    void setPlaceholder (const String& newPlaceholder, std::uint32_t colour);

    /** Moves the caret to `index` (clamped, and moved back to the start of
        the character it falls in) and sets or, with `extend`, extends the
        selection on the side the caret is dragging. */
    void moveCaretTo (int index, bool extend);

    void updateParagraph();
    void pushPainterData();

    void deleteBackward();
    void deleteForward();
    void deleteSelection();
    void copy();
    void cut();
    void paste();
    void selectAll();

    /** The edit menu as it opens now; `handleEditMenuResult` acts on its ids. */
    PopupMenu makeEditMenu() const;
    void handleEditMenuResult (int result);

    enum EditMenuIds
    {
        deleteItemId = 0x1002,
        cutItemId = 0x1003,
        copyItemId = 0x1004,
        pasteItemId = 0x1005,
        selectAllItemId = 0x1006,
    };

    void mouseDown (const MouseEvent& event) override;
    void mouseDrag (const MouseEvent& event) override;
    void mouseUp (const MouseEvent& event) override;
    void mouseDoubleClick (const MouseEvent& event) override;
    bool keyPressed (const KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    bool updatePainter (bool force) override;

    bool isTextInputActive() const override;
    Range<int> getHighlightedRegion() const override;
    void setHighlightedRegion (const Range<int>& newRange) override;
    void setTemporaryUnderlining (const Array<Range<int>>& underlinedRegions) override;
    String getTextInRange (const Range<int>& range) const override;
    void insertTextAtCaret (const String& textToInsert) override;
    int getCaretPosition() const override;
    Rectangle<int> getCaretRectangleForCharIndex (int characterIndex) const override;
    int getTotalNumChars() const override;
    int getCharIndexForPoint (Point<int> point) const override;
    RectangleList<int> getTextBounds (Range<int> textRange) const override;

    NXFSignals::Signal<void()> textChangedSignal; // every insertTextAtCaret: typing, paste, cut, delete
    NXFSignals::Signal<void()> escapeSignal;
    NXFSignals::Signal<void()> returnSignal;      // Return without modifiers

    std::shared_ptr<Painter> painter;
    std::shared_ptr<NXFParagraph> paragraph;
    bool passwordMode = false;          // one U+2022 per character, nothing copied out
    bool readOnly = false;              // no editing and no caret; copy and select all only
    bool consumeReturnAndEscape = true; // what keyPressed answers for Return and Escape
    bool selectAllOnFocus = false;      // focus selects all; presses, drags and releases leave the caret
    std::int32_t border = 2;
    std::array<float, 2> textOffset { 7.0f, 3.0f }; // x scrolls
    std::int32_t caret = 0;
    Range<int> selection;
    Array<Range<int>> underlines;
    std::atomic<bool> needsUpdate { false };
    std::int32_t dragSide = 0; // 0 undecided, 1 the caret drags the selection's start, 2 its end
    String text;
    String placeholder;
    std::uint32_t placeholderColour = 0;
    NXFTextStyle textStyle;
    Environment environment = Environment::system();

private:
    bool isLaidOut() const;
    float caretX() const;
    std::vector<int> boundaries() const;
    void placeCaret (int index);
    void selectRange (int anchor, int end);
    void showEditMenu();
};
} // namespace juce
