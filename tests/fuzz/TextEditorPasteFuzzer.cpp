// Clipboard text is outside input: arbitrary bytes reach the text editor as
// JUCE's clipboard reader makes a String of them, and are pasted or inserted
// between caret moves, selections, deletions and input-method ranges. After
// every step the caret and the selection must lie inside the text, on whole
// characters, with the caret at one end of the selection.
//
// Input: one byte of switches (password mode, read-only, width), then steps:
// an opcode byte followed by its operands; texts are a length byte and bytes.

#include "tests/fuzz/FuzzByteReader.h"
#include "tests/fuzz/FuzzCheck.h"
#include "ui/render/NXFTextEditor.h"
#include "ui/render/TextEditUnits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace
{
/** Arbitrary bytes, as JUCE makes a String of clipboard data. */
juce::String readText (FuzzByteReader& reader)
{
    std::string bytes;
    for (std::size_t n = reader.byte() % 48; n > 0 && ! reader.empty(); --n)
        bytes += static_cast<char> (reader.byte());
    return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
}

/** Text an input method or an owner hands over: always well-formed. */
juce::String readWellFormedText (FuzzByteReader& reader)
{
    const auto text = readText (reader);
    return juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), static_cast<int> (std::strlen (text.toRawUTF8()))) ? text : juce::String();
}

int readIndex (FuzzByteReader& reader)
{
    return static_cast<int> (static_cast<std::int8_t> (reader.byte()));
}

void checkCaretAndSelection (const juce::NXFTextEditor& editor)
{
    const int total = editor.getTotalNumChars();
    const auto selection = editor.getHighlightedRegion();
    check (total == editor.getText().length());
    check (0 <= selection.getStart() && selection.getStart() <= selection.getEnd() && selection.getEnd() <= total);
    check (editor.caret == selection.getStart() || editor.caret == selection.getEnd());

    const auto boundaries = juce::TextEditUnits::graphemeBoundaries (editor.getText());
    check (std::binary_search (boundaries.begin(), boundaries.end(), selection.getStart()));
    check (std::binary_search (boundaries.begin(), boundaries.end(), selection.getEnd()));
}
} // namespace

// fontconfig loses a few hundred bytes once, while it reads its configuration
// files for the system font manager; without frame pointers in it the stack
// ends inside the library, so the library is named. Everything ours stays
// checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// JUCE's GUI side is never shut down: its shutdown list does not survive the
// static destruction at exit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static auto* gui = new juce::ScopedJuceInitialiser_GUI();
    (void) gui;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using juce::KeyPress;
    using juce::ModifierKeys;

    FuzzByteReader reader (data, size);
    const std::uint8_t switches = reader.byte();

    juce::String clipboard;
    juce::NXFTextEditor editor;
    editor.environment = { [&clipboard] { return clipboard; }, [&clipboard] (const juce::String& t) { clipboard = t; },
                           [] { return juce::PluginHostType::AvidProTools; } };
    editor.passwordMode = (switches & 1) != 0;
    editor.readOnly = (switches & 2) != 0;
    editor.setSize (20 + (switches >> 2) * 8, 30);

    const int keys[] = { KeyPress::leftKey, KeyPress::rightKey, KeyPress::homeKey, KeyPress::endKey, KeyPress::backspaceKey,
                         KeyPress::deleteKey, KeyPress::upKey, KeyPress::insertKey, 'v', 'x', 'c', 'a' };
    const int modifierSets[] = { 0, ModifierKeys::shiftModifier, ModifierKeys::altModifier, ModifierKeys::commandModifier,
                                 ModifierKeys::commandModifier | ModifierKeys::shiftModifier,
                                 ModifierKeys::altModifier | ModifierKeys::shiftModifier };

    for (int step = 0; step < 24 && ! reader.empty(); ++step)
    {
        switch (reader.byte() % 9)
        {
            case 0:
            {
                clipboard = readText (reader);
                const auto before = editor.getText();
                editor.paste();
                const auto repaired = juce::TextEditUnits::trimUnicodeWhiteSpace (juce::TextEditUnits::replaceInvalidUtf8 (clipboard));
                check (juce::CharPointer_UTF8::isValidString (editor.getText().toRawUTF8(), static_cast<int> (std::strlen (editor.getText().toRawUTF8()))));
                check (editor.readOnly || repaired.isEmpty() || editor.getText().contains (repaired));
                check (! editor.readOnly || editor.getText() == before);
                break;
            }
            case 1: editor.insertTextAtCaret (readWellFormedText (reader)); break;
            case 2:
            {
                const int index = readIndex (reader);
                editor.moveCaretTo (index, (reader.byte() & 1) != 0);
                break;
            }
            case 3:
            {
                const int key = keys[reader.byte() % std::size (keys)];
                const int mods = modifierSets[reader.byte() % std::size (modifierSets)];
                editor.keyPressed (KeyPress (key, ModifierKeys (mods), 0));
                break;
            }
            case 4:
            {
                const int a = readIndex (reader);
                const int b = readIndex (reader);
                editor.setHighlightedRegion ({ a, b });
                break;
            }
            case 5:
            {
                const int a = readIndex (reader);
                const int b = readIndex (reader);
                editor.setTemporaryUnderlining ({ juce::Range<int> (a, b) });
                editor.getTextBounds ({ a, b });
                break;
            }
            case 6:
            {
                // A key brings one Unicode scalar value.
                auto character = static_cast<juce::juce_wchar> ((reader.byte() | (reader.byte() << 8) | (reader.byte() << 16)) % 0x110000);
                if (character >= 0xD800 && character <= 0xDFFF)
                    character = 0xFFFD;
                editor.keyPressed (KeyPress (static_cast<int> (character), ModifierKeys(), character));
                break;
            }
            case 7:
                // An owner's text (a stored preset name), followed as owners follow it.
                editor.setText (readWellFormedText (reader));
                editor.moveCaretTo (0, false);
                break;
            default:
                editor.getCharIndexForPoint ({ readIndex (reader), readIndex (reader) });
                editor.selectAll();
                editor.deleteSelection();
                break;
        }
        checkCaretAndSelection (editor);
    }
    return 0;
}
