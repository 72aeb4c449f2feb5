/*
 * Drives a text editor through keys, mouse, clipboard, edit menu and text-input calls, and checks
 * its text, caret, selection, scrolling and the data staged for painting. The fixture stands in
 * for the clipboard and the plug-in host: the editor reaches them through its environment, so a
 * test sets them before an action and reads the clipboard afterwards. Three counters record the
 * signals the editor sends. Selection and caret go together, the caret sitting at the end that
 * moves while the other end stays as the anchor. Moving the caret also builds the paragraph that
 * the pixel checks measure.
 */
#include "ui/render/NXFTextEditor.h"

#include "tests/ui/render/PipelineTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using namespace juce;

String utf8 (const char* s)
{
    return String::fromUTF8 (s);
}

/** An editor 200 by 30 pixels with a clipboard and a host of the test's own,
    counting the signals. */
class TextEditorTest : public testing::Test, public NXFSignals::Trackable
{
protected:
    // The GUI has to be up before the first component is made.
    TextEditorTest()
    {
        ensureJuceGui();
        makeEditor();
    }

    // Replaces the editor with a new one, so no selection, anchor, scroll offset or flag carries
    // over. The counters and the clipboard belong to the fixture and keep their values. The
    // lambdas capture the fixture, not copies, so a host or clipboard set later is seen at the
    // next key press.
    void makeEditor()
    {
        editor = std::make_unique<NXFTextEditor>();
        editor->setSize (200, 30);
        editor->environment = { [this] { return clipboard; }, [this] (const String& t) { clipboard = t; }, [this] { return host; } };
        editor->textChangedSignal.connect (&TextEditorTest::noteChange, this);
        editor->escapeSignal.connect (&TextEditorTest::noteEscape, this);
        editor->returnSignal.connect (&TextEditorTest::noteReturn, this);
    }

    void noteChange() { ++changes; }
    void noteEscape() { ++escapes; }
    void noteReturn() { ++returns; }

    // The caret move is needed as well as the text: it drops any selection and makes sure a
    // paragraph is laid out.
    void setText (const String& t, int caret = 0)
    {
        editor->setText (t);
        editor->moveCaretTo (caret, false);
    }

    // The result tells whether the editor handled the key; false leaves it to the parent or the
    // host.
    bool press (int keyCode, ModifierKeys mods = {}, juce_wchar character = 0)
    {
        return editor->keyPressed (KeyPress (keyCode, mods, character));
    }

    bool type (juce_wchar c) { return press (static_cast<int> (c), {}, c); }

    Range<int> selection() const { return editor->selection; }

    /** The x at which a click lands in the gap before character `index`. */
    float gapX (int index) const
    {
        // Needs a laid-out paragraph of a single line. The gap before a character is the left edge
        // of its box, and the gap after the last one is the line's width. The scroll offset then
        // turns text coordinates into editor coordinates. Skia counts these ranges in UTF-16
        // units, which match character indices for the plain text used with this helper.
        const auto& laidOut = *editor->paragraph->paragraph;
        const int total = editor->getTotalNumChars();
        float x = 0.0f;
        if (index < total)
            x = laidOut.getRectsForRange (unsigned (index), unsigned (index + 1), skia::textlayout::RectHeightStyle::kTight,
                                          skia::textlayout::RectWidthStyle::kTight)
                    .front()
                    .rect.fLeft;
        else
            x = laidOut.getLongestLine();
        return x + editor->textOffset[0];
    }

    // The point lies at half the editor's height of 30. The click count is what later separates
    // selecting a word from selecting everything.
    MouseEvent mouse (float x, ModifierKeys mods = {}, int clicks = 1, bool dragged = false) const
    {
        const Point<float> at (x, 15.0f);
        return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(),
                           editor.get(), Time(), at, Time(), clicks, dragged);
    }

    String clipboard;
    PluginHostType::HostType host = PluginHostType::UnknownHost;
    int changes = 0, escapes = 0, returns = 0;
    // Members are destroyed in reverse order, so as the last one the editor goes first, while the
    // clipboard and host its lambdas refer to still exist.
    std::unique_ptr<NXFTextEditor> editor;
};

const ModifierKeys shift (ModifierKeys::shiftModifier);
// JUCE maps this to the Command key on macOS and to Ctrl elsewhere, so the same shortcuts are
// tested on every platform.
const ModifierKeys command (ModifierKeys::commandModifier);
const ModifierKeys option (ModifierKeys::altModifier);
const ModifierKeys commandShift (ModifierKeys::commandModifier | ModifierKeys::shiftModifier);

TEST_F (TextEditorTest, TypingAndBackspaceEditAtTheCaretAndSignalEachEdit)
{
    EXPECT_TRUE (type ('h'));
    EXPECT_TRUE (type ('i'));
    EXPECT_EQ (editor->getText(), "hi");
    EXPECT_EQ (editor->caret, 2);
    EXPECT_EQ (changes, 2);

    EXPECT_TRUE (press (KeyPress::backspaceKey));
    EXPECT_EQ (editor->getText(), "h");
    EXPECT_EQ (editor->caret, 1);

    // Nothing to delete still counts as an edit.
    editor->moveCaretTo (0, false);
    changes = 0;
    // Backspace at the start and forward delete at the end remove nothing, yet both are handled
    // and both signal, which gives the 2 changes below.
    EXPECT_TRUE (press (KeyPress::backspaceKey));
    editor->moveCaretTo (1, false);
    EXPECT_TRUE (press (KeyPress::deleteKey));
    EXPECT_EQ (editor->getText(), "h");
    EXPECT_EQ (changes, 2);

    // Select all, then a typed character replaces everything.
    EXPECT_TRUE (press ('a', command));
    EXPECT_TRUE (type ('z'));
    EXPECT_EQ (editor->getText(), "z");
}

TEST_F (TextEditorTest, KeyRulesApplyInOrder)
{
    // Each row is caught by its rule and would come out otherwise without it.
    // Every row starts on "abcdef" with the clipboard "ef".
    struct Row
    {
        const char* rule;
        Range<int> before; // the caret ends up at its end
        int keyCode;
        ModifierKeys mods;
        juce_wchar character;
        bool readOnly, proTools;
        bool handled;
        const char* text;      // afterwards
        Range<int> selection;  // afterwards
        const char* clipboard; // afterwards
    };
    // In the first row the text already ends with the clipboard's "ef", so the guard refuses the
    // paste and reports the key as not handled. In the Shift and Insert row "cd" at 2 to 4 is
    // replaced by "ef", giving "abefef" with the caret at 2 + 2 = 4. Rows that expect false must
    // also leave text, selection and clipboard untouched.
    const Row rows[] = {
        { "host paste guard", { 2, 2 }, 'v', command, 0, false, true, false, "abcdef", { 2, 2 }, "ef" },
        { "read-only refuses typing", { 2, 2 }, 'x', {}, 'x', true, false, false, "abcdef", { 2, 2 }, "ef" },
        { "read-only still copies", { 2, 4 }, 'c', command, 0, true, false, true, "abcdef", { 2, 4 }, "cd" },
        { "command with an arrow goes to the start", { 2, 2 }, KeyPress::leftKey, command, 0, false, false, true, "abcdef", { 0, 0 }, "ef" },
        { "command and shift with an arrow extend to the end", { 2, 2 }, KeyPress::downKey, commandShift, 0, false, false, true,
          "abcdef", { 2, 6 }, "ef" },
        { "left moves one character", { 2, 2 }, KeyPress::leftKey, {}, 0, false, false, true, "abcdef", { 1, 1 }, "ef" },
        { "left collapses a selection to its start", { 2, 4 }, KeyPress::leftKey, {}, 0, false, false, true, "abcdef", { 2, 2 }, "ef" },
        { "end moves to the end", { 2, 2 }, KeyPress::endKey, {}, 0, false, false, true, "abcdef", { 6, 6 }, "ef" },
        { "page up without modifiers goes to the start", { 2, 2 }, KeyPress::pageUpKey, {}, 0, false, false, true, "abcdef", { 0, 0 }, "ef" },
        { "copy with command and C", { 2, 4 }, 'c', command, 0, false, false, true, "abcdef", { 2, 4 }, "cd" },
        { "copy with Ctrl and Insert", { 2, 4 }, KeyPress::insertKey, command, 0, false, false, true, "abcdef", { 2, 4 }, "cd" },
        { "cut with shift and forward delete", { 2, 4 }, KeyPress::deleteKey, shift, 0, false, false, true, "abef", { 2, 2 }, "cd" },
        { "paste with shift and Insert", { 2, 4 }, KeyPress::insertKey, shift, 0, false, false, true, "abefef", { 4, 4 }, "ef" },
        { "forward delete", { 2, 2 }, KeyPress::deleteKey, {}, 0x7F, false, false, true, "abdef", { 2, 2 }, "ef" },
        { "backspace with option", { 2, 2 }, KeyPress::backspaceKey, option, 8, false, false, true, "acdef", { 1, 1 }, "ef" },
        { "select all", { 2, 2 }, 'a', command, 0, false, false, true, "abcdef", { 0, 6 }, "ef" },
        { "escape with a modifier", { 2, 4 }, KeyPress::escapeKey, shift, 0x1B, false, false, true, "abcdef", { 2, 4 }, "ef" },
        { "command and Z are not handled", { 2, 4 }, 'z', command, 0x1A, false, false, false, "abcdef", { 2, 4 }, "ef" },
        { "tab is left to the parent", { 2, 4 }, KeyPress::tabKey, {}, '\t', false, false, false, "abcdef", { 2, 4 }, "ef" },
        { "a character replaces the selection", { 2, 4 }, 'q', {}, 'q', false, false, true, "abqef", { 3, 3 }, "ef" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.rule);
        makeEditor();
        clipboard = "ef";
        host = row.proTools ? PluginHostType::AvidProTools : PluginHostType::UnknownHost;
        editor->readOnly = row.readOnly;
        editor->setText ("abcdef");
        // Placing the caret at the start and then extending to the end makes the start the anchor,
        // so rows with Shift extend from a known side.
        editor->moveCaretTo (row.before.getStart(), false);
        editor->moveCaretTo (row.before.getEnd(), true);

        EXPECT_EQ (editor->keyPressed (KeyPress (row.keyCode, row.mods, row.character)), row.handled);
        EXPECT_EQ (editor->getText(), row.text);
        EXPECT_EQ (editor->selection, row.selection);
        EXPECT_EQ (clipboard, row.clipboard);
    }
}

TEST_F (TextEditorTest, HostPasteGuardOnlyHoldsBackARepeatedPaste)
{
    clipboard = "ef";
    host = PluginHostType::AvidProTools;
    setText ("abcd", 4);
    EXPECT_TRUE (press ('v', command)); // the text does not end with the clipboard yet
    EXPECT_EQ (editor->getText(), "abcdef");
    // The refused key is reported as not handled, so it can travel on to the host.
    EXPECT_FALSE (press ('v', command)); // now it does: the host's own paste happened
    EXPECT_EQ (editor->getText(), "abcdef");

    // The guard asks for the host at each key press. With this one the same repeated paste goes
    // through and adds a second "ef".
    host = PluginHostType::Ardour;
    EXPECT_TRUE (press ('v', command));
    EXPECT_EQ (editor->getText(), "abcdefef");
}

TEST_F (TextEditorTest, EscapeAndReturnSignalAndAnswerAsConfigured)
{
    setText ("abc", 1);
    // Escape signals with Shift held too, while Return signals only without it, as the counts
    // below show.
    EXPECT_TRUE (press (KeyPress::escapeKey, shift, 0x1B));
    EXPECT_TRUE (press (KeyPress::returnKey, {}, '\r'));
    EXPECT_FALSE (press (KeyPress::returnKey, shift, '\r')); // inserts nothing either
    EXPECT_EQ (escapes, 1);
    EXPECT_EQ (returns, 1);
    EXPECT_EQ (editor->getText(), "abc");

    // The flag changes only the answer given for the key; both signals are still sent.
    editor->consumeReturnAndEscape = false;
    EXPECT_FALSE (press (KeyPress::escapeKey, {}, 0x1B));
    EXPECT_FALSE (press (KeyPress::returnKey, {}, '\r'));
    EXPECT_EQ (escapes, 2);
    EXPECT_EQ (returns, 2);
}

TEST_F (TextEditorTest, ShiftArrowsGrowAndShrinkTheSelectionOnTheCaretSide)
{
    setText ("abcdef", 1);
    // Three steps from 1 take the caret to 4 while the anchor stays at 1. The two steps back below
    // then shrink the selection to 1 to 2 instead of moving its start.
    for (int i = 0; i < 3; ++i)
        press (KeyPress::rightKey, shift);
    EXPECT_EQ (selection(), Range<int> (1, 4));
    EXPECT_EQ (editor->caret, 4);

    press (KeyPress::leftKey, shift);
    press (KeyPress::leftKey, shift);
    EXPECT_EQ (selection(), Range<int> (1, 2));
    EXPECT_EQ (editor->caret, 2);

    // Without Shift a selection collapses to its start, 1, and the caret goes no further left than
    // that.
    press (KeyPress::leftKey);
    EXPECT_EQ (selection(), Range<int> (1, 1));
    EXPECT_EQ (editor->caret, 1);

    // Past the anchor the caret drags the other end.
    press (KeyPress::rightKey, shift);
    // The first step back empties the selection at the anchor, 1, and the second carries the caret
    // past it to 0, so the anchor becomes the selection's end.
    press (KeyPress::leftKey, shift);
    press (KeyPress::leftKey, shift);
    EXPECT_EQ (selection(), Range<int> (0, 1));
    EXPECT_EQ (editor->caret, 0);
}

TEST_F (TextEditorTest, MovementKeysReachTheEndsAndWords)
{
    setText ("one two three", 6);
    // The words start at 0, 4 and 8. From 6, inside "two", a word step left stops at the word's
    // start, 4, and a word step right at its end, 7, not at the start of the next word.
    press (KeyPress::leftKey, option);
    EXPECT_EQ (editor->caret, 4);
    press (KeyPress::rightKey, option);
    EXPECT_EQ (editor->caret, 7);
    // Shift keeps 7 as the anchor, so the selection runs from 0 to 7.
    press (KeyPress::homeKey, shift);
    EXPECT_EQ (selection(), Range<int> (0, 7));
    press (KeyPress::endKey);
    EXPECT_EQ (editor->caret, 13);
    press (KeyPress::upKey, command);
    EXPECT_EQ (editor->caret, 0);
    press (KeyPress::leftKey, option); // at the start it stays
    EXPECT_EQ (editor->caret, 0);
    press (KeyPress::rightKey, commandShift);
    EXPECT_EQ (selection(), Range<int> (0, 13));

    // Up and Page Down move only without Ctrl or Alt.
    editor->moveCaretTo (5, false);
    EXPECT_FALSE (press (KeyPress::upKey, option));
    EXPECT_EQ (editor->caret, 5);
    EXPECT_TRUE (press (KeyPress::pageDownKey));
    EXPECT_EQ (editor->caret, 13);
}

TEST_F (TextEditorTest, ClickDragAndShiftClickSelect)
{
    setText ("abcdefgh", 0);
    // Half a pixel past the gap is still nearest to that gap, so the click resolves to index 2.
    // The press also sets the anchor for the drags that follow.
    editor->mouseDown (mouse (gapX (2) + 0.5f));
    EXPECT_EQ (selection(), Range<int> (2, 2));
    editor->mouseDrag (mouse (gapX (5) + 0.5f, {}, 1, true));
    EXPECT_EQ (selection(), Range<int> (2, 5));
    EXPECT_EQ (editor->caret, 5);
    // The anchor stays at 2, so dragging to 1 turns the selection round to 1 to 2 with the caret
    // at its start.
    editor->mouseDrag (mouse (gapX (1) + 0.5f, {}, 1, true)); // back past where the drag began
    EXPECT_EQ (selection(), Range<int> (1, 2));
    EXPECT_EQ (editor->caret, 1);
    // Releasing the button must not collapse what the drag selected.
    editor->mouseUp (mouse (gapX (1) + 0.5f, {}, 1, true));
    EXPECT_EQ (selection(), Range<int> (1, 2));

    // A Shift-click extends from where the drag began.
    editor->mouseDown (mouse (gapX (6) + 0.5f, shift));
    EXPECT_EQ (selection(), Range<int> (2, 6));
    editor->mouseUp (mouse (gapX (6) + 0.5f, shift));
    EXPECT_EQ (editor->caret, 6);
    EXPECT_EQ (selection(), Range<int> (2, 6));

    // Far beyond the text the caret goes to the end.
    editor->mouseDown (mouse (190.0f));
    EXPECT_EQ (editor->caret, 8);
}

TEST_F (TextEditorTest, DoubleClickSelectsAWordAndTripleClickEverything)
{
    setText ("hello brave world", 0);
    // Index 8 lies in "brave", which covers 6 to 11. The caret is left at the start of the word,
    // unlike after a drag to the right.
    editor->mouseDoubleClick (mouse (gapX (8) + 0.5f, {}, 2));
    EXPECT_EQ (selection(), Range<int> (6, 11));
    EXPECT_EQ (editor->caret, 6);
    // A third click arrives through the same handler, told apart only by its click count of 3.
    editor->mouseDoubleClick (mouse (gapX (8) + 0.5f, {}, 3));
    EXPECT_EQ (selection(), Range<int> (0, 17));
    EXPECT_EQ (editor->caret, 0);
}

TEST_F (TextEditorTest, SelectAllOnFocusIgnoresThePressButNotTheDoubleClick)
{
    editor->selectAllOnFocus = true;
    setText ("hello world", 0);
    // Gaining focus selects everything with the caret at the end, 11, whereas a triple click
    // leaves it at 0.
    editor->focusGained (Component::focusChangedByMouseClick);
    EXPECT_EQ (selection(), Range<int> (0, 11));
    EXPECT_EQ (editor->caret, 11);
    // The click that gave the focus also sends a press and a release. If these set the caret as
    // usual, the new selection would vanish at once.
    editor->mouseDown (mouse (gapX (3) + 0.5f));
    editor->mouseUp (mouse (gapX (3) + 0.5f));
    EXPECT_EQ (selection(), Range<int> (0, 11));
    // The double click still works and narrows the selection to "world", 6 to 11.
    editor->mouseDoubleClick (mouse (gapX (8) + 0.5f, {}, 2));
    EXPECT_EQ (selection(), Range<int> (6, 11));
}

TEST_F (TextEditorTest, LosingFocusResetsTheCaretAndShowsThePlaceholder)
{
    editor->setPlaceholder ("Name", 0xFF808080u);
    editor->focusGained (Component::focusChangedDirectly);
    editor->insertTextAtCaret ("ab");
    // Underlining is staged for painting straight away, so the check after the focus loss has
    // something to see cleared.
    editor->setTemporaryUnderlining ({ Range<int> (0, 2) });
    EXPECT_FALSE (editor->painter->data.staging.underlinePath.isEmpty());
    editor->focusLost (Component::focusChangedDirectly);
    EXPECT_EQ (editor->caret, 0);
    EXPECT_EQ (selection(), Range<int> (0, 0));
    EXPECT_TRUE (editor->underlines.isEmpty());
    EXPECT_TRUE (editor->painter->data.staging.underlinePath.isEmpty());

    // The text "ab" outlives the loss of focus; its width is kept to show later that the
    // placeholder was laid out anew.
    const float withText = editor->paragraph->paragraph->getLongestLine();
    // With no text the paragraph holds the placeholder, while the character count stays 0, so the
    // placeholder never counts as content.
    editor->setText ({});
    EXPECT_EQ (editor->getTotalNumChars(), 0);
    EXPECT_GT (editor->paragraph->paragraph->getLongestLine(), 0.0f); // the placeholder is shown
    EXPECT_NE (editor->paragraph->paragraph->getLongestLine(), withText);
}

TEST_F (TextEditorTest, ScrollingKeepsTheCaretBetweenTheLimits)
{
    // 200 pixels wide with border 2: the right limit is at 189.
    setText ({}, 0);
    float lastWidth = 0.0f;
    // Text starts at 7 and may reach 189, which leaves 182 pixels. Up to that width the offset
    // stays at 7; beyond it the text slides left so that the caret remains at 189.
    for (int i = 0; i < 40; ++i)
    {
        type ('W');
        lastWidth = editor->paragraph->paragraph->getLongestLine();
        const float caretLeft = editor->painter->data.staging.caretRect[0];
        if (lastWidth + 7.0f > 189.0f)
            EXPECT_FLOAT_EQ (caretLeft, 189.0f) << "after " << i + 1 << " characters";
        else
            EXPECT_FLOAT_EQ (editor->textOffset[0], 7.0f);
    }
    // The text must be much wider than the visible part, or Home and End would have nothing to
    // scroll.
    ASSERT_GT (lastWidth, 400.0f);

    // Going to the start brings the start of the text to the left limit.
    press (KeyPress::homeKey);
    EXPECT_FLOAT_EQ (editor->textOffset[0], 7.0f);
    press (KeyPress::endKey);
    EXPECT_FLOAT_EQ (editor->painter->data.staging.caretRect[0], 189.0f);

    // Deleting back: a long text keeps ending at the right limit, a text of
    // at most 182 pixels starts at 7 again.
    while (editor->getTotalNumChars() > 0)
    {
        press (KeyPress::backspaceKey);
        // Once the last character is gone there may be no laid-out paragraph to measure, so empty
        // is checked before the pointer is followed.
        const float width = editor->paragraph->empty ? 0.0f : editor->paragraph->paragraph->getLongestLine();
        // A width of 300 puts the offset at 189 - 300 = -111, and a width of 100 puts it back at
        // 7. Without this the shrinking text would leave a gap on its right.
        if (width <= 182.0f)
            EXPECT_FLOAT_EQ (editor->textOffset[0], 7.0f) << width;
        else
            EXPECT_FLOAT_EQ (editor->textOffset[0] + width, 189.0f) << width;
    }
}

TEST_F (TextEditorTest, PasteTrimsUnicodeWhiteSpaceAndKeepsInnerLineBreaks)
{
    clipboard = utf8 ("\xc2\xa0\xe3\x80\x80word\xe2\x80\x83\n"); // no-break and ideographic spaces, em space
    editor->paste();
    EXPECT_EQ (editor->getText(), "word");
    EXPECT_EQ (changes, 1);

    setText ({}, 0);
    clipboard = "  two\nwords\n";
    editor->paste();
    // Trimming touches the two ends only, so the break between the words stays and makes two
    // lines.
    EXPECT_EQ (editor->getText(), "two\nwords");
    EXPECT_EQ (editor->paragraph->paragraph->lineNumber(), 2u);

    // Only white space: nothing happens, not even a signal.
    changes = 0;
    // The string mixes a space, a tab, the line separator U+2028 and an ideographic space, so
    // nothing is left after trimming.
    clipboard = utf8 (" \t\xe2\x80\xa8\xe3\x80\x80");
    editor->paste();
    EXPECT_EQ (editor->getText(), "two\nwords");
    EXPECT_EQ (changes, 0);

    // Bytes that are not UTF-8 arrive as replacement characters, and what
    // follows them is still text.
    setText ({}, 0);
    // The literal is split because the compiler would otherwise read the letters c and d as
    // further digits of the hex escape. The 6 counts bytes: a, b, the stray 0x80, c, d and the
    // space that is trimmed.
    clipboard = String::fromUTF8 ("ab\x80" "cd ", 6);
    editor->paste();
    EXPECT_EQ (editor->getText(), utf8 ("ab\xef\xbf\xbd" "cd"));
    EXPECT_TRUE (editor->getText().endsWith ("cd"));

    // Letters above 255 are not white space and stay.
    setText ({}, 0);
    // U+0100 and U+01FF stand at the two ends, where trimming looks, so a test on their low byte
    // alone could take them for something else.
    clipboard = utf8 ("\xc4\x80x\xc7\xbf");
    editor->paste();
    EXPECT_EQ (editor->getText(), clipboard);
}

TEST_F (TextEditorTest, ReadOnlyAndPasswordEditorsGuardTheirText)
{
    struct Item
    {
        int id;
        std::string name;
        bool enabled;
    };
    // The menu is made anew on each call, so the list reflects the selection and flags at that
    // moment.
    const auto items = [this] {
        std::vector<Item> out;
        const auto menu = editor->makeEditMenu();
        for (PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            out.push_back ({ item.itemID, item.isSeparator ? std::string ("-") : item.text.toStdString(), item.isEnabled });
            EXPECT_FALSE (item.isTicked);
        }
        return out;
    };
    const auto names = [] (const std::vector<Item>& list) {
        std::string joined;
        for (const auto& item : list)
            joined += item.name + (item.enabled ? "" : "(off)") + ";";
        return joined;
    };

    setText ("secret", 0);
    // Without a selection Copy alone is off; Cut and Delete stay enabled.
    EXPECT_EQ (names (items()), "Cut;Copy(off);Paste;Delete;-;Select All;");
    EXPECT_EQ (items()[0].id, NXFTextEditor::cutItemId);

    editor->readOnly = true;
    // Extends from 0 to 2 and so selects "se", which is why Copy is now enabled.
    editor->moveCaretTo (2, true);
    EXPECT_EQ (names (items()), "Cut(off);Copy;Paste(off);Delete(off);-;Select All;");
    // Typing, deleting, cutting, pasting and the menu's Delete are tried in turn, because each
    // reaches the text by its own route and must be refused there.
    EXPECT_FALSE (type ('x'));
    EXPECT_FALSE (press (KeyPress::deleteKey));
    EXPECT_FALSE (press ('x', command));
    EXPECT_FALSE (press ('v', command));
    editor->handleEditMenuResult (NXFTextEditor::deleteItemId);
    EXPECT_EQ (editor->getText(), "secret");
    EXPECT_FALSE (editor->isTextInputActive());
    EXPECT_FALSE (editor->painter->data.staging.showCaret);
    EXPECT_TRUE (press ('c', command));
    EXPECT_EQ (clipboard, "se");
    EXPECT_TRUE (press ('a', command));
    EXPECT_EQ (selection(), Range<int> (0, 6));

    editor->readOnly = false;
    editor->passwordMode = true;
    clipboard = "kept";
    // A password editor leaves Cut and Copy out of the menu instead of greying them out.
    EXPECT_EQ (names (items()), "Paste;Delete;-;Select All;");
    // Setting passwordMode directly does not by itself refresh the shown text, so the paragraph is
    // updated by hand.
    editor->updateParagraph();
    EXPECT_EQ (editor->paragraph->paragraph->lineNumber(), 1u);
    // Copy is reported as handled but must not put the password on the clipboard. Everything is
    // still selected from the select-all above, so the cut that follows empties the text.
    EXPECT_TRUE (press ('c', command));
    EXPECT_TRUE (press ('x', command)); // still deletes
    EXPECT_EQ (clipboard, "kept");
    EXPECT_EQ (editor->getText(), "");

    // The shown text is one bullet per character.
    editor->setText ("abc");
    // Measured once in password mode and compared below with three real bullet characters in
    // normal mode; equal widths show that "abc" was replaced one for one.
    const auto bulletWidth = editor->paragraph->paragraph->getLongestLine();
    editor->passwordMode = false;
    editor->setText (String::repeatedString (String::charToString (0x2022), 3));
    EXPECT_FLOAT_EQ (editor->paragraph->paragraph->getLongestLine(), bulletWidth);
}

TEST_F (TextEditorTest, MenuResultsRunTheirCommands)
{
    clipboard = "Z";
    setText ("abcd", 1);
    editor->moveCaretTo (3, true);
    editor->handleEditMenuResult (NXFTextEditor::copyItemId);
    EXPECT_EQ (clipboard, "bc");
    // Copying left "bc" selected, so pasting it over itself gives "abcd" again.
    editor->handleEditMenuResult (NXFTextEditor::pasteItemId);
    EXPECT_EQ (editor->getText(), "abcd");
    editor->handleEditMenuResult (NXFTextEditor::selectAllItemId);
    EXPECT_EQ (selection(), Range<int> (0, 4));
    editor->handleEditMenuResult (NXFTextEditor::cutItemId);
    EXPECT_EQ (clipboard, "abcd");
    EXPECT_EQ (editor->getText(), "");
    editor->handleEditMenuResult (0); // dismissed
    // Only the paste and the cut count as changes; setting the text, copying, selecting all and
    // dismissing the menu send no signal.
    EXPECT_EQ (changes, 2);
}

TEST_F (TextEditorTest, CharactersOfSeveralCodePointsMoveAndDeleteWhole)
{
    // a, thumbs up with a skin tone (2 code points), e with a combining
    // acute (2), the flag of Germany (2 regional indicators), b
    setText (utf8 ("a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "e\xcc\x81\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa" "b"), 1);
    // Indices count code points: a is 0, the thumb 1 and 2, the accented e 3 and 4, the flag 5 and
    // 6, and b is 7.
    ASSERT_EQ (editor->getTotalNumChars(), 8);

    // From 1 the caret steps over whole characters, so 2, 4 and 6, which lie inside one, are never
    // stops.
    const int stops[] = { 3, 5, 7, 8 };
    for (const int stop : stops)
    {
        press (KeyPress::rightKey);
        EXPECT_EQ (editor->caret, stop);
    }
    // From 8 the first step passes b to 7 and the second passes the whole flag to 5.
    press (KeyPress::leftKey, shift);
    press (KeyPress::leftKey, shift);
    EXPECT_EQ (selection(), Range<int> (5, 8));

    // Indices from outside snap back to the start of their character.
    editor->moveCaretTo (4, false);
    EXPECT_EQ (editor->caret, 3);
    // Both ends snap back: 2 lies inside the thumb and becomes 1, 6 lies inside the flag and
    // becomes 5.
    editor->setHighlightedRegion ({ 2, 6 });
    EXPECT_EQ (selection(), Range<int> (1, 5));

    editor->moveCaretTo (5, false);
    // Removes the e together with its accent, two code points, so the caret drops from 5 to 3. The
    // forward delete below then takes the whole flag.
    press (KeyPress::backspaceKey);
    EXPECT_EQ (editor->getText(), utf8 ("a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa" "b"));
    EXPECT_EQ (editor->caret, 3);
    press (KeyPress::deleteKey);
    EXPECT_EQ (editor->getText(), utf8 ("a\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd" "b"));
    press (KeyPress::backspaceKey);
    EXPECT_EQ (editor->getText(), "ab");

    // A combining mark typed after a letter joins it; the caret stays behind both.
    editor->moveCaretTo (1, false);
    editor->insertTextAtCaret (utf8 ("\xcc\x88"));
    // The a and its mark now form one character from 0 to 2, so one step left goes straight to 0.
    EXPECT_EQ (editor->caret, 2);
    press (KeyPress::leftKey);
    EXPECT_EQ (editor->caret, 0);

    // Typed before a lone mark at the start, a letter takes the mark with it.
    setText (utf8 ("\xcc\x81x"), 0);
    type ('o');
    // The typed letter lands at 0 and the mark moves to 1. Index 1 would lie inside the joined
    // character, so the caret goes on to 2.
    EXPECT_EQ (editor->caret, 2);
}

TEST_F (TextEditorTest, TextInputTargetAnswers)
{
    setText ("hello world", 0);
    editor->setHighlightedRegion ({ 6, 11 });
    EXPECT_EQ (editor->getHighlightedRegion(), Range<int> (6, 11));
    // Highlighting a region leaves the caret at its end.
    EXPECT_EQ (editor->getCaretPosition(), 11);
    EXPECT_EQ (editor->getTotalNumChars(), 11);
    EXPECT_EQ (editor->getTextInRange ({ 6, 11 }), "world");
    EXPECT_EQ (editor->getTextInRange ({ 8, 40 }), "rld"); // clamped as String::substring clamps
    EXPECT_EQ (editor->getTextInRange ({ -3, 2 }), "he");

    EXPECT_TRUE (editor->isTextInputActive());
    editor->setEnabled (false);
    EXPECT_FALSE (editor->isTextInputActive());
    editor->setEnabled (true);

    editor->moveCaretTo (5, false);
    const auto& laidOut = *editor->paragraph->paragraph;
    // With the caret at 5, its x is the right edge of character 4 plus the text's offset of 7.
    const float caretX = laidOut.getRectsForRange (4, 5, skia::textlayout::RectHeightStyle::kTight, skia::textlayout::RectWidthStyle::kTight)
                             .front()
                             .rect.fRight;
    const auto caretBox = editor->getCaretRectangleForCharIndex (0); // any index: the current caret
    // The box starts at y 5, is 2 wide and 30 - 4 - 6 = 20 high, so it ends at 25 like the staged
    // caret checked below.
    EXPECT_EQ (caretBox, Rectangle<int> (static_cast<int> (std::lrint (caretX + 7.0f)), 5, 2, 30 - 4 - 6));
    EXPECT_EQ (editor->getCaretRectangleForCharIndex (9), caretBox);

    // Painter data agree: caret from y 5 to height - 5, 2 pixels wide.
    const auto& data = editor->painter->data.staging;
    EXPECT_FLOAT_EQ (data.caretRect[0], caretX + 7.0f);
    EXPECT_FLOAT_EQ (data.caretRect[1], 5.0f);
    EXPECT_FLOAT_EQ (data.caretRect[2] - data.caretRect[0], 2.0f);
    EXPECT_FLOAT_EQ (data.caretRect[3], 25.0f);
    EXPECT_TRUE (data.showCaret);

    // A point maps back to the gap it is nearest.
    EXPECT_EQ (editor->getCharIndexForPoint ({ static_cast<int> (std::lrint (gapX (6))), 15 }), 6);

    const auto bounds = editor->getTextBounds ({ 6, 11 });
    ASSERT_EQ (bounds.getNumRectangles(), 1);
    EXPECT_NEAR (bounds.getRectangle (0).getX(), gapX (6), 0.5f);
    EXPECT_NEAR (bounds.getRectangle (0).getRight(), gapX (11), 1.0f);
    // A range wholly past the 11 characters gives no rectangles.
    EXPECT_TRUE (editor->getTextBounds ({ 20, 30 }).isEmpty());

    editor->setTemporaryUnderlining ({ Range<int> (0, 5), Range<int> (40, 50) });
    // The range from 40 to 50 stays in the list though it covers no text; the path bounds below
    // come from the first range alone.
    EXPECT_EQ (editor->underlines.size(), 2);
    // data refers to the live staging area and is not a copy, so it shows the underlines set after
    // it was taken.
    EXPECT_FALSE (data.underlinePath.isEmpty());
    EXPECT_NEAR (data.underlinePath.getBounds().left(), 7.0f, 0.5f);
    EXPECT_FLOAT_EQ (data.underlinePath.getBounds().height(), 2.0f);

    // The caret still stands at 5 from the earlier move, as underlining does not shift it, so the
    // mark lands after "hello".
    editor->insertTextAtCaret ("!");
    EXPECT_EQ (editor->getText(), "hello! world");
    EXPECT_EQ (editor->getCaretPosition(), 6);
}

TEST_F (TextEditorTest, WithoutALaidOutParagraphEverythingStillWorks)
{
    // A fresh editor has no paragraph until something moves the caret.
    EXPECT_EQ (editor->paragraph, nullptr);
    // With no paragraph to look into, any point maps to index 0.
    EXPECT_EQ (editor->getCharIndexForPoint ({ 50, 10 }), 0);
    EXPECT_TRUE (editor->getTextBounds ({ 0, 1 }).isEmpty());
    EXPECT_TRUE (editor->updatePainter (false)); // the first update publishes
    // Nothing has changed since the last update, so nothing is published. Passing true publishes
    // regardless.
    EXPECT_FALSE (editor->updatePainter (false));
    EXPECT_TRUE (editor->updatePainter (true));

    editor->mouseDoubleClick (mouse (30.0f, {}, 2));
    EXPECT_EQ (selection(), Range<int> (0, 0));
    // The key is handled even though the caret has nowhere to go.
    EXPECT_TRUE (press (KeyPress::leftKey, option));
    EXPECT_EQ (editor->caret, 0);
}
} // namespace
