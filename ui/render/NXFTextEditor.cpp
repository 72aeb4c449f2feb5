/*
 * Runs a text field that scrolls sideways: it keeps the text, a caret and a selection as character
 * indices, and turns keys, mouse events, clipboard actions and input-method calls into edits on
 * them. Edits meet in insertTextAtCaret and moves in placeCaret; both lay the text out anew in
 * updateParagraph, which corrects the scroll offset and ends in pushPainterData. That method
 * converts the state to component coordinates and publishes it to the painter, and markDirty asks
 * for the repaint. The painter shares nothing else with the editor but an atomically swapped
 * paragraph, a blink flag and the scaffold's colours and focus.
 */
#include "ui/render/NXFTextEditor.h"

#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkRRect.h"
#include "platform/skia/SkRect.h"
#include "ui/render/NXFInterfaceText.h"
#include "ui/render/TextEditUnits.h"

#include <algorithm>
#include <cmath>

namespace juce
{
namespace
{
using skia::textlayout::RectHeightStyle;
using skia::textlayout::RectWidthStyle;

// Resting x offset of the text, and also the margin kept free at the right when a long line
// scrolls.
constexpr float leftLimit = 7.0f;
constexpr float textTop = 3.0f;
constexpr float shownTextSize = 14.5f;
constexpr float layoutWidth = 10000.0f; // one line unless the text holds line breaks
constexpr juce_wchar bullet = 0x2022;

// The modifier flags the key rules are written in. Command is Ctrl here, and
// Ctrl is the only control key JUCE reports, so the rules' separate Control
// never shows up on its own.
constexpr int shiftFlag = 1;
constexpr int optionFlag = 4;
constexpr int commandFlag = 8;

// keyPressed compares the result as a whole, so `m == commandFlag` means Ctrl with neither Shift
// nor Alt.
int modifierFlags (const ModifierKeys& mods)
{
    return (mods.isShiftDown() ? shiftFlag : 0) | (mods.isAltDown() ? optionFlag : 0) | (mods.isCommandDown() ? commandFlag : 0);
}

// Shift does not count: Shift+Ctrl gives 1, Ctrl+Alt gives 2.
int numControlKeys (int flags)
{
    return ((flags & optionFlag) != 0 ? 1 : 0) + ((flags & commandFlag) != 0 ? 1 : 0);
}

// Key codes above 255 can match by equality alone, so a special key is not folded into a letter.
// For 'v' both 118 and 86 ('V') match.
bool isLetter (int keyCode, char letter)
{
    if (keyCode == letter)
        return true;
    // The C library's tolower in the "C" locale changes A..Z only.
    const auto lower = [] (int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return keyCode >= 0 && keyCode <= 255 && lower (keyCode) == lower (letter);
}

// The comparisons are strict, so the all-zero box that stands for "no selection" has no area and
// is not painted.
bool hasArea (const NXFTextEditor::Painter::Box& box)
{
    return box[2] > box[0] && box[3] > box[1];
}

void markDirty (NXFSkiaComponent& component)
{
    component.scaffold->dirty.exchange (true);
}

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven (float value)
{
    return static_cast<int> (std::lrint (value));
}
} // namespace

// Binds the editor to the real clipboard and host. The users of these functions test them for null
// first, so an environment may leave some of them out.
NXFTextEditor::Environment NXFTextEditor::Environment::system()
{
    return { [] { return SystemClipboard::getTextFromClipboard(); },
             [] (const String& t) { SystemClipboard::copyTextToClipboard (t); },
             [] { return PluginHostType().type; } };
}

NXFTextEditor::Painter::Painter (NXFTextEditor& owner) : PainterBase (owner, 0)
{
    data.push();
}

// The size and colour given to textStyle here do not reach the screen: updateParagraph overrides
// both on a copy at each layout.
NXFTextEditor::NXFTextEditor() : textStyle (1, 0xFFFFFFFFu, 0, 0xFF111111u, 0, 11.0f)
{
    setMouseCursor (MouseCursor::IBeamCursor);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);

    painter = std::make_shared<Painter> (*this);
    setPainter (painter);
    // Makes the first updatePainter call push the state even if nothing has been edited by then.
    needsUpdate.store (true);
}

NXFTextEditor::~NXFTextEditor() = default;

// Does not raise textChangedSignal; that reports edits that go through insertTextAtCaret.
void NXFTextEditor::setText (const String& newText)
{
    text = newText;
    updateParagraph();
    markDirty (*this);
}

void NXFTextEditor::setPlaceholder (const String& newPlaceholder, std::uint32_t colour)
{
    placeholder = newPlaceholder;
    placeholderColour = colour;
    updateParagraph();
    markDirty (*this);
}

// Guards each use of the inner paragraph, which may be null or hold nothing to measure.
bool NXFTextEditor::isLaidOut() const
{
    return paragraph != nullptr && ! paragraph->empty && paragraph->paragraph != nullptr;
}

// Takes the right edge of the character before the caret: caret 3 measures the range 2..3. The
// result is relative to the paragraph, so callers add textOffset. It is 0 at the start of the text
// or without a layout.
float NXFTextEditor::caretX() const
{
    if (! isLaidOut() || caret < 1)
        return 0.0f;
    const auto boxes = paragraph->paragraph->getRectsForRange (static_cast<unsigned> (caret - 1), static_cast<unsigned> (caret),
                                                               RectHeightStyle::kTight, RectWidthStyle::kTight);
    return boxes.empty() ? 0.0f : boxes.front().rect.fRight;
}

std::vector<int> NXFTextEditor::boundaries() const
{
    return TextEditUnits::graphemeBoundaries (text);
}

void NXFTextEditor::updateParagraph()
{
    String shown = text;
    std::uint32_t colour = scaffold->findColour (TextEditor::textColourId);
    // One bullet per character keeps layout indices equal to text indices, so caret placement and
    // hit tests work unchanged on a hidden text.
    if (passwordMode)
        shown = String::repeatedString (String::charToString (bullet), getTotalNumChars());
    // Tested after the password case, so a placeholder reads as plain words and not as bullets.
    if (! hasKeyboardFocus (false) && placeholder.isNotEmpty() && text.isEmpty())
    {
        shown = placeholder;
        colour = placeholderColour;
    }

    auto style = textStyle;
    style.size = shownTextSize;
    style.colour = colour;

    // A fresh paragraph is built instead of changing the current one, because paint may be drawing
    // that one through its own shared pointer. The atomic store below pairs with the atomic load
    // in paint.
    auto p = std::make_shared<NXFParagraph>();
    buildParagraph (*p, false);
    p->addText (shown.toStdString(), style);
    p->layout (layoutWidth);
    paragraph = p;
    std::atomic_store (&painter->paragraph, p);

    // Starting from the previous offset keeps the view still as long as the caret stays between
    // the limits.
    float h = textOffset[0];
    if (p->empty)
    {
        h = leftLimit;
    }
    else
    {
        const float rightLimit = static_cast<float> (getWidth() - 2 * border) - leftLimit;
        const float x = caretX();
        const float lineWidth = p->paragraph != nullptr ? p->paragraph->getLongestLine() : 0.0f;
        // With limits 7 and 189, a caret at x 300 under offset 7 would land at 307, so the offset
        // becomes -111 and the caret sits at 189. Moving it back to x 50 gives -61, so the offset
        // becomes -43 and the caret sits at 7. The last case closes a gap at the right after a
        // deletion: a line of 250 gets offset -61 to end at 189, while a line of 100 fits and
        // returns to 7.
        if (h + x > rightLimit)
            h = rightLimit - x;
        else if (h + x < leftLimit)
            h = leftLimit - x;
        else if (h + lineWidth < rightLimit)
            h = lineWidth > rightLimit - leftLimit ? rightLimit - lineWidth : leftLimit;
    }
    textOffset = { h, textTop };

    // Has to follow the new offset and paragraph, since the caret, selection and underline boxes
    // are computed from both.
    pushPainterData();
}

// Fills the staging copy completely and then publishes it in one push, so the painter does not see
// a new offset with old boxes. Call it again after any change to the selection or the underlines.
void NXFTextEditor::pushPainterData()
{
    const auto b = static_cast<float> (border);
    const auto w = static_cast<float> (getWidth());
    const auto hgt = static_cast<float> (getHeight());
    const auto [ox, oy] = textOffset;
    auto& d = painter->data.staging;

    // A selection with extent hides the caret; paint also requires focus before it draws one.
    d.showCaret = ! readOnly && selection.isEmpty();
    d.textOffset = textOffset;
    d.textArea = { b, b, w - b, hgt - b };

    const float x = caretX();
    d.caretRect = { x + ox, b + oy, x + 2.0f + ox, hgt - b - 6.0f + oy };

    // Cleared before the layout test, so a text without a layout does not keep the boxes of an
    // earlier push.
    d.selectionRect = {};
    d.underlinePath = SkPath();
    if (isLaidOut())
    {
        const auto& laidOut = *paragraph->paragraph;
        const auto boxes = laidOut.getRectsForRange (static_cast<unsigned> (selection.getStart()), static_cast<unsigned> (selection.getEnd()),
                                                     RectHeightStyle::kTight, RectWidthStyle::kTight);
        if (! boxes.empty())
        {
            const auto& r = boxes.front().rect;
            d.selectionRect = { r.fLeft + ox, r.fTop + oy, r.fRight + ox, r.fBottom + oy };
        }

        for (const auto& range : underlines)
        {
            // Negative indices are raised to 0 first, as the cast to unsigned would turn them into
            // huge ones.
            const auto underlineBoxes = laidOut.getRectsForRange (static_cast<unsigned> (std::max (0, range.getStart())),
                                                                  static_cast<unsigned> (std::max (0, range.getEnd())),
                                                                  RectHeightStyle::kTight, RectWidthStyle::kTight);
            if (underlineBoxes.empty())
                continue;
            const auto& r = underlineBoxes.front().rect;
            // The underline is a strip 2 high along the bottom edge of the range's box.
            d.underlinePath.addRect (SkRect::MakeLTRB (r.fLeft + ox, r.fBottom - 2.0f + oy, r.fRight + ox, r.fBottom + oy));
        }
    }

    painter->data.push();
}

// Moves the caret alone. The index must already lie within the text on a character boundary, and
// the push inside still carries the old selection, so a caller that changes the selection must
// push again.
void NXFTextEditor::placeCaret (int index)
{
    caret = index;
    // Makes the caret show solid at its new place; paint consumes the flag.
    painter->blinkReset.exchange (true);
    updateParagraph();
    markDirty (*this);
}

// Clamps the index and snaps it back to a character boundary, then either collapses the selection
// there or moves one end of it. dragSide remembers which end follows the caret: 0 undecided, 1 the
// start, 2 the end.
void NXFTextEditor::moveCaretTo (int index, bool extend)
{
    index = jlimit (0, getTotalNumChars(), index);
    index = TextEditUnits::boundaryAtOrBefore (boundaries(), index);
    if (! extend)
        dragSide = 0;

    const auto old = selection;
    placeCaret (index);

    if (! extend)
    {
        selection = { caret, caret };
    }
    else
    {
        // The end nearer to the new caret starts to move: with 3..8 and the caret going to 4 it is
        // the start. A tie picks the end, which is the usual case for a collapsed selection.
        if (dragSide == 0)
            dragSide = std::abs (caret - old.getStart()) < std::abs (caret - old.getEnd()) ? 1 : 2;

        if (dragSide == 1)
        {
            // When the caret passes the fixed end the roles swap. Dragging the start of 3..8 to 10
            // gives 8..10 with the end now moving, so 8 stays put. The min and max keep the range
            // ordered.
            if (caret >= old.getEnd())
                dragSide = 2;
            selection = { std::min (caret, old.getEnd()), std::max (caret, old.getEnd()) };
        }
        else
        {
            if (caret < old.getStart())
                dragSide = 1;
            selection = { std::min (caret, old.getStart()), std::max (caret, old.getStart()) };
        }
    }

    pushPainterData();
    markDirty (*this);
}

// Anchors one end and lets the caret run to the other, so the order of the arguments decides where
// the caret ends up. fixedEnd is used as given; caretEnd is clamped and snapped by moveCaretTo.
void NXFTextEditor::selectRange (int fixedEnd, int caretEnd)
{
    dragSide = 0;
    placeCaret (fixedEnd);
    selection = { caret, caret };
    pushPainterData();
    markDirty (*this);
    moveCaretTo (caretEnd, true);
}

void NXFTextEditor::insertTextAtCaret (const String& textToInsert)
{
    const int n = textToInsert.length();
    const int s = selection.getStart();
    text = (s < 1 ? String() : text.substring (0, s)) + textToInsert + text.substring (selection.getEnd(), getTotalNumChars());

    dragSide = 0;
    // The new text may join what follows into one character (a combining
    // mark after the insertion): the caret then goes behind that character.
    const int after = jlimit (0, getTotalNumChars(), s + n);
    placeCaret (TextEditUnits::boundaryAtOrAfter (boundaries(), after));
    selection = { caret, caret };
    pushPainterData();
    markDirty (*this);

    // Raised once text, caret, selection and painter data agree, so listeners see a finished edit.
    // The layout is repeated afterwards to take in what they may have changed.
    textChangedSignal();

    updateParagraph();
    markDirty (*this);
}

// Deletes by inserting an empty text over the selection. With nothing selected the text stays the
// same, and textChangedSignal is raised all the same.
void NXFTextEditor::deleteSelection()
{
    if (readOnly)
        return;
    placeCaret (jlimit (0, getTotalNumChars(), selection.getEnd()));
    insertTextAtCaret ({});
}

void NXFTextEditor::deleteBackward()
{
    const int start = selection.getStart();
    // Selects the whole character before the caret, which may span several indices: a letter with
    // a combining mark at 0..2 goes in one step.
    if (selection.isEmpty() && start > 0)
        selection = { TextEditUnits::previousBoundary (boundaries(), start), start };
    deleteSelection();
}

void NXFTextEditor::deleteForward()
{
    const int start = selection.getStart();
    if (selection.isEmpty() && start < getTotalNumChars())
        selection = { start, TextEditUnits::nextBoundary (boundaries(), start) };
    deleteSelection();
}

void NXFTextEditor::copy()
{
    // A hidden text must not reach the clipboard. The edit menu leaves out Cut and Copy for the
    // same case.
    if (passwordMode)
        return;
    const auto selected = getTextInRange (selection);
    if (selected.isNotEmpty() && environment.writeClipboard)
        environment.writeClipboard (selected);
}

void NXFTextEditor::cut()
{
    // Copies first, while the selected text still exists. In a read-only editor the deletion does
    // nothing.
    copy();
    deleteSelection();
}

void NXFTextEditor::paste()
{
    if (readOnly || ! environment.readClipboard)
        return;
    // Trimmed by Unicode's white space, not the C library's space class,
    // which is undefined above 255 and misses the no-break and wide spaces.
    // Bytes another program put on the clipboard that are not UTF-8 become
    // U+FFFD rather than stray bytes inside the text.
    const auto trimmed = TextEditUnits::trimUnicodeWhiteSpace (TextEditUnits::replaceInvalidUtf8 (environment.readClipboard()));
    // A clipboard with nothing but white space leaves the selection in place instead of deleting
    // it.
    if (trimmed.isNotEmpty())
        insertTextAtCaret (trimmed);
}

// Anchors at the end and puts the caret at 0, so a long text scrolls to show its beginning.
void NXFTextEditor::selectAll()
{
    selectRange (getTotalNumChars(), 0);
}

PopupMenu NXFTextEditor::makeEditMenu() const
{
    PopupMenu menu;
    // Within this method the name hides the member `text`.
    const auto text = [] (const char* english) { return String (NXFInterfaceText::translate (english)); };
    if (! passwordMode)
    {
        menu.addItem (cutItemId, text ("Cut"), ! readOnly, false);
        menu.addItem (copyItemId, text ("Copy"), ! selection.isEmpty(), false);
    }
    menu.addItem (pasteItemId, text ("Paste"), ! readOnly, false);
    menu.addItem (deleteItemId, text ("Delete"), ! readOnly, false);
    menu.addSeparator();
    menu.addItem (selectAllItemId, text ("Select All"), true, false);
    return menu;
}

// A dismissed menu gives 0, which matches no item and falls to the default.
void NXFTextEditor::handleEditMenuResult (int result)
{
    switch (result)
    {
        case deleteItemId: deleteSelection(); break;
        case cutItemId: cut(); break;
        case copyItemId: copy(); break;
        case pasteItemId: paste(); break;
        case selectAllItemId: selectAll(); break;
        default: break;
    }
}

// The unary plus turns the lambda into a plain function pointer, the form from which forComponent
// can deduce its template arguments.
void NXFTextEditor::showEditMenu()
{
    const auto options = PopupMenu::Options()
                             .withTargetComponent (this)
                             .withMousePosition()
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (22);
    // The menu outlives nothing: a result that arrives after the editor has
    // gone is dropped by the component-bound callback.
    makeEditMenu().showMenuAsync (options, ModalCallbackFunction::forComponent (
                                               +[] (int result, NXFTextEditor* editor) {
                                                   if (result > 0 && editor != nullptr)
                                                       editor->handleEditMenuResult (result);
                                               },
                                               this));
}

void NXFTextEditor::mouseDown (const MouseEvent& event)
{
    // In this mode focusGained has selected everything, and a click would collapse that selection.
    if (selectAllOnFocus)
        return;
    if (event.mods.isPopupMenu())
    {
        showEditMenu();
        return;
    }
    // A plain press also resets dragSide, so a drag that follows extends from this point: press at
    // 4, drag to 9 gives 4..9, then back to 2 gives 2..4.
    moveCaretTo (getCharIndexForPoint (event.getPosition()), event.mods.isShiftDown());
}

void NXFTextEditor::mouseDrag (const MouseEvent& event)
{
    if (selectAllOnFocus || event.mods.isPopupMenu())
        return;
    moveCaretTo (getCharIndexForPoint (event.getPosition()), true);
}

void NXFTextEditor::mouseUp (const MouseEvent& event)
{
    if (selectAllOnFocus || event.mods.isPopupMenu() || event.mouseWasDraggedSinceMouseDown())
        return;
    const int index = jlimit (0, getTotalNumChars(), getCharIndexForPoint (event.getPosition()));
    // Uses placeCaret and not moveCaretTo, so the range left by a Shift-click survives the
    // release.
    placeCaret (TextEditUnits::boundaryAtOrBefore (boundaries(), index));
}

// Two clicks select the word under the pointer; more clicks, or a text without a layout, select
// everything.
void NXFTextEditor::mouseDoubleClick (const MouseEvent& event)
{
    const int total = getTotalNumChars();
    if (event.getNumberOfClicks() == 2 && isLaidOut())
    {
        const auto word = paragraph->paragraph->getWordBoundary (static_cast<unsigned> (std::max (0, getCharIndexForPoint (event.getPosition()))));
        const int start = static_cast<int> (word.start);
        const int end = jlimit (0, total, std::max (start, static_cast<int> (word.end)));
        selectRange (end, start);
    }
    else if (event.getNumberOfClicks() >= 2)
    {
        selectRange (total, 0);
    }
}

// The order of the tests matters, as several later ones are looser than those before them.
// Returning false leaves the key to others, such as the host.
bool NXFTextEditor::keyPressed (const KeyPress& key)
{
    const int k = key.getKeyCode();
    const int m = modifierFlags (key.getModifiers());
    const int n = numControlKeys (m);
    const bool shift = (m & shiftFlag) != 0;
    const int total = getTotalNumChars();

    // One host also sends its own paste shortcut to the plug-in after pasting
    // itself: a text that already ends with the clipboard text is left alone.
    if (m == commandFlag && isLetter (k, 'v') && environment.hostType && environment.hostType() == PluginHostType::AvidProTools)
    {
        const auto clip = environment.readClipboard ? environment.readClipboard() : String();
        // For text "abcabc" and clipboard "abc" the tail 3..6 matches and the key is passed on. An
        // empty clipboard matches too. If the clipboard is longer than the text, start is negative
        // and substring treats it as 0.
        const int start = total - clip.length();
        if (getTextInRange ({ start, std::max (start, total) }) == clip)
            return false;
    }

    // Read-only leaves just copy and select all; even the arrow keys are passed on.
    if (readOnly && ! (m == commandFlag && (isLetter (k, 'c') || isLetter (k, 'a'))))
        return false;

    const bool isArrow = k == KeyPress::upKey || k == KeyPress::downKey || k == KeyPress::leftKey || k == KeyPress::rightKey;
    // Must come before the block below, which accepts one control key and would take Ctrl+Left for
    // a step of one character.
    if ((m & ~shiftFlag) == commandFlag && isArrow)
    {
        moveCaretTo (k == KeyPress::upKey || k == KeyPress::leftKey ? 0 : total, shift);
        return true;
    }

    if (n <= 1)
    {
        const bool byWord = (m & optionFlag) != 0;
        if (k == KeyPress::leftKey)
        {
            int target = 0;
            // Looks up the word at caret - 1, so that a caret at the end of a word finds that
            // word: in "one two" caret 7 asks at 6 and goes to 4.
            if (byWord)
                target = isLaidOut() && caret > 0 ? static_cast<int> (paragraph->paragraph->getWordBoundary (static_cast<unsigned> (caret - 1)).start) : 0;
            else
                target = shift || selection.isEmpty() ? TextEditUnits::previousBoundary (boundaries(), caret) : selection.getStart();
            moveCaretTo (target, shift);
            return true;
        }
        if (k == KeyPress::rightKey)
        {
            int target = total;
            if (byWord)
            {
                if (isLaidOut())
                {
                    // Asks at the caret itself, so in "one two" caret 0 goes to 3. Without a
                    // layout the target stays at the end of the text.
                    const auto word = paragraph->paragraph->getWordBoundary (static_cast<unsigned> (caret));
                    target = static_cast<int> (std::max (word.start, word.end));
                }
            }
            else
            {
                target = shift || selection.isEmpty() ? TextEditUnits::nextBoundary (boundaries(), caret) : selection.getEnd();
            }
            moveCaretTo (target, shift);
            return true;
        }
        if (k == KeyPress::homeKey || k == KeyPress::endKey)
        {
            moveCaretTo (k == KeyPress::homeKey ? 0 : total, shift);
            return true;
        }
        // Vertical keys jump to the ends of the text. With Ctrl the up and down arrows were
        // handled above; with Alt they are not taken here.
        if (n == 0 && (k == KeyPress::upKey || k == KeyPress::pageUpKey || k == KeyPress::downKey || k == KeyPress::pageDownKey))
        {
            moveCaretTo (k == KeyPress::upKey || k == KeyPress::pageUpKey ? 0 : total, shift);
            return true;
        }
    }

    // The Insert forms are the other platforms' clipboard keys; Ctrl is both
    // Command and Control here.
    if ((m == commandFlag && isLetter (k, 'c')) || (m == commandFlag && k == KeyPress::insertKey))
    {
        copy();
        return true;
    }
    // Shift+Delete has to be tested before the plain Delete below, which ignores Shift and would
    // delete without copying.
    if ((m == commandFlag && isLetter (k, 'x')) || (m == shiftFlag && k == KeyPress::deleteKey))
    {
        cut();
        return true;
    }
    if ((m == commandFlag && isLetter (k, 'v')) || (m == shiftFlag && k == KeyPress::insertKey))
    {
        paste();
        return true;
    }

    if (n <= 1 && k == KeyPress::deleteKey)
    {
        deleteForward();
        return true;
    }
    if (n <= 1 && k == KeyPress::backspaceKey)
    {
        deleteBackward();
        return true;
    }

    if (m == commandFlag && isLetter (k, 'a'))
    {
        selectAll();
        return true;
    }

    if (k == KeyPress::escapeKey)
    {
        // Listeners may change the editor, so its state is pushed again after the signal.
        // consumeReturnAndEscape decides whether the key also travels on.
        escapeSignal();
        pushPainterData();
        markDirty (*this);
        return consumeReturnAndEscape;
    }
    if (k == KeyPress::returnKey && m == 0)
    {
        returnSignal();
        pushPainterData();
        markDirty (*this);
        return consumeReturnAndEscape;
    }

    const auto character = key.getTextCharacter();
    // Rejects control characters and 0, the value for a key without a character; a space (0x20) is
    // the first one accepted.
    if (character < 0x20)
        return false;
    insertTextAtCaret (String::charToString (character));
    return true;
}

void NXFTextEditor::focusGained (FocusChangeType)
{
    if (selectAllOnFocus)
        selectRange (0, getTotalNumChars());
    painter->blinkReset.exchange (true);
    // Focus decides whether the placeholder shows, so gaining it requires a new layout.
    updateParagraph();
    needsUpdate.store (true);
}

// Ends the editing session: input-method underlines go, and the caret at 0 scrolls a long text
// back to its beginning. The selection is cleared after placeCaret, which does not touch it, hence
// the extra push.
void NXFTextEditor::focusLost (FocusChangeType)
{
    underlines.clear();
    dragSide = 0;
    placeCaret (0);
    selection = {};
    pushPainterData();
    markDirty (*this);
    updateParagraph();
    needsUpdate.store (true);
}

bool NXFTextEditor::updatePainter (bool force)
{
    // The exchange comes first so that the flag is cleared even when `force` is set. Focus counts
    // as a change because the caret's blink advances with painted frames and would stop without
    // repaints.
    const bool changed = needsUpdate.exchange (false) || force || hasKeyboardFocus (false);
    if (changed)
    {
        pushPainterData();
        markDirty (*this);
    }
    return changed;
}

bool NXFTextEditor::isTextInputActive() const
{
    return ! readOnly && isEnabled();
}

Range<int> NXFTextEditor::getHighlightedRegion() const
{
    return selection;
}

// The first call collapses the selection and resets dragSide, the second extends it: 2..5 becomes
// 2..2, then 2..5 with the caret at 5.
void NXFTextEditor::setHighlightedRegion (const Range<int>& newRange)
{
    moveCaretTo (newRange.getStart(), false);
    moveCaretTo (newRange.getEnd(), true);
}

void NXFTextEditor::setTemporaryUnderlining (const Array<Range<int>>& underlinedRegions)
{
    // The caller may pass the editor's own array, in which case there is nothing to copy.
    if (&underlinedRegions != &underlines)
        underlines = underlinedRegions;
    pushPainterData();
    markDirty (*this);
}

String NXFTextEditor::getTextInRange (const Range<int>& range) const
{
    return text.substring (range.getStart(), range.getEnd());
}

int NXFTextEditor::getCaretPosition() const
{
    return caret;
}

// Answers for the current caret whatever index is asked for, in the geometry of the painted caret:
// height 24 and border 2 give 24 - 4 - 6 = 14.
Rectangle<int> NXFTextEditor::getCaretRectangleForCharIndex (int) const
{
    return { roundHalfEven (caretX() + textOffset[0]), roundHalfEven (static_cast<float> (border) + textOffset[1]), 2,
             getHeight() - 2 * border - 6 };
}

int NXFTextEditor::getTotalNumChars() const
{
    return text.length();
}

// The result is neither clamped nor snapped to a character boundary; moveCaretTo and mouseUp do
// both.
int NXFTextEditor::getCharIndexForPoint (Point<int> point) const
{
    if (! isLaidOut())
        return 0;
    // The paragraph is painted at textOffset in component coordinates, so a
    // point maps back by that offset alone.
    return paragraph->paragraph
        ->getGlyphPositionAtCoordinate (static_cast<float> (point.x) - textOffset[0], static_cast<float> (point.y) - textOffset[1])
        .position;
}

// Gives one rectangle in component coordinates, or an empty list when there is no layout or no box
// for the range.
RectangleList<int> NXFTextEditor::getTextBounds (Range<int> textRange) const
{
    RectangleList<int> bounds;
    if (! isLaidOut())
        return bounds;
    const auto boxes = paragraph->paragraph->getRectsForRange (static_cast<unsigned> (std::max (0, textRange.getStart())),
                                                               static_cast<unsigned> (std::max (0, textRange.getEnd())),
                                                               RectHeightStyle::kTight, RectWidthStyle::kTight);
    if (boxes.empty())
        return bounds;
    const auto& r = boxes.front().rect;
    bounds.add (Rectangle<int> (roundHalfEven (r.fLeft + textOffset[0]), roundHalfEven (r.fTop + textOffset[1]), roundHalfEven (r.width()),
                                roundHalfEven (r.height())));
    return bounds;
}

// Paints back to front from one published snapshot: field, inner shadow and outline, then text,
// selection, underlines and caret.
void NXFTextEditor::Painter::paint (SkCanvas* canvas)
{
    const auto& d = data.read();

    // The inset of 1 leaves room for the outer half of the focused outline, which is 2 wide.
    const auto rr = SkRRect::MakeRectXY (SkRect::MakeLTRB (d.textArea[0] + 1.0f, d.textArea[1] + 1.0f, d.textArea[2] - 1.0f, d.textArea[3] - 1.0f),
                                         2.0f, 2.0f);

    SkPaint fill;
    fill.setAntiAlias (true);
    fill.setColor (scaffold->findColour (TextEditor::backgroundColourId));
    canvas->drawRRect (rr, fill);

    SkPaint shadow;
    shadow.setAntiAlias (true);
    shadow.setStyle (SkPaint::kStroke_Style);
    // Width 0 is Skia's hairline, one pixel wide at any scale; the blur then spreads it.
    shadow.setStrokeWidth (0.0f);
    shadow.setColor (0xBF000000u);
    shadow.setMaskFilter (SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (2.0f), true));
    canvas->drawRRect (rr, shadow);

    const bool focused = scaffold->focus == 1;
    SkPaint outline;
    outline.setAntiAlias (true);
    outline.setStyle (SkPaint::kStroke_Style);
    outline.setStrokeWidth (focused ? 2.0f : 1.0f);
    outline.setColor (scaffold->findColour (focused ? TextEditor::focusedOutlineColourId : TextEditor::outlineColourId));
    canvas->drawRRect (rr, outline);

    // Set after the outline, which would otherwise lose its outer half, and before the text, which
    // may be scrolled past the edges.
    canvas->clipRRect (rr, SkClipOp::kIntersect, true);

    // The local pointer keeps this paragraph alive while updateParagraph may be swapping in
    // another.
    const auto shown = std::atomic_load (&paragraph);
    if (shown != nullptr && ! shown->empty && shown->paragraph != nullptr)
        shown->paragraph->paint (canvas, d.textOffset[0], d.textOffset[1]);

    // Drawn over the text, so the highlight colour needs some transparency for the text to stay
    // readable.
    if (hasArea (d.selectionRect))
    {
        SkPaint highlight;
        highlight.setAntiAlias (true);
        highlight.setColor (scaffold->findColour (TextEditor::highlightColourId));
        canvas->drawRect (SkRect::MakeLTRB (d.selectionRect[0], d.selectionRect[1], d.selectionRect[2], d.selectionRect[3]), highlight);
    }

    if (! d.underlinePath.isEmpty())
    {
        SkPaint underline;
        underline.setAntiAlias (true);
        underline.setColor (scaffold->findColour (TextEditor::textColourId));
        canvas->drawPath (d.underlinePath, underline);
    }

    if (focused && d.showCaret)
    {
        auto colour = scaffold->findColour (TextEditor::textColourId);
        if (blinkReset.exchange (false))
        {
            blinkPhase = 0.0f;
        }
        else
        {
            blinkPhase = std::fmod (blinkPhase + 0.015151517f, 1.0f); // one blink per 66 painted frames
            // Clearing the alpha hides the caret for the second half of the cycle.
            if (blinkPhase > 0.5f)
                colour &= 0x00FFFFFFu;
        }
        SkPaint caretPaint;
        caretPaint.setAntiAlias (true);
        caretPaint.setColor (colour);
        canvas->drawRect (SkRect::MakeLTRB (d.caretRect[0], d.caretRect[1], d.caretRect[2], d.caretRect[3]), caretPaint);
    }
}
} // namespace juce
