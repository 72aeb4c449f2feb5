#pragma once

#include <juce_core/juce_core.h>

namespace juce
{
/** How a change of the user presets file ended. The store reports, it never
    throws at the preset dialogs: they show describe() to the person. */
struct PresetEditResult
{
    enum class Outcome
    {
        done,           // the file was rewritten and the presets reloaded
        unchanged,      // nothing was to be done; the file was not touched
        presetNotFound, // no preset of the file has the uuid (or index)
        fileUnreadable, // no regular file is in the file's place and it could not be set aside: it is left alone
        readFailed,     // the reading of the file failed (a fault of the system, not of the file): it is left alone
        fileNotValid,   // the file is damaged and could not be set aside: it is left alone
        entryTwice,     // the file holds this product's entry twice: it is left alone
        writeFailed,    // the new file could not be written: the old one is still there
        notLocked,      // the file's lock could not be taken: nothing was read or written
        heldElsewhere,  // another program held the file's lock for the whole wait: nothing was read or written
        folderReadOnly, // the file's folder may not be written: the file is as it was
        nameTaken       // a save of a new preset found the name in the file: uuid names that preset
    };

    PresetEditResult (Outcome how = Outcome::done) : outcome (how) {}

    Outcome outcome;
    String uuid; // the saved preset's uuid, after a save; the namesake's after nameTaken

    bool succeeded() const noexcept { return outcome == Outcome::done || outcome == Outcome::unchanged; }
    String describe() const;
};
} // namespace juce
