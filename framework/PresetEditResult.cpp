/*
 * Turns the outcome of a preset file change into a sentence for the person. The two outcomes that
 * succeeded() accepts give an empty string, so a non-empty text means that the change did not
 * happen. The uuid field is not part of any text; a caller that needs it reads it from the result.
 */
#include "framework/PresetEditResult.h"

namespace juce
{
String PresetEditResult::describe() const
{
    // There is no default case, so compilers that check enum switches can point out an outcome
    // without a text.
    switch (outcome)
    {
        case Outcome::done:
        case Outcome::unchanged:
            return {};
        case Outcome::presetNotFound:
            return "The preset is no longer in the user presets file.";
        case Outcome::fileUnreadable:
            return "The user presets file cannot be read and could not be set aside, so it was left as it is.";
        case Outcome::readFailed:
            return "The user presets file could not be read just now, so it was left as it is and nothing was saved; try again.";
        case Outcome::fileNotValid:
            return "The user presets file is damaged and could not be set aside, so it was left as it is.";
        case Outcome::entryTwice:
            return "The user presets file holds this product's presets twice, so it was left as it is: join the two entries into one.";
        case Outcome::writeFailed:
            return "The user presets file could not be written; it still holds the presets it held before.";
        case Outcome::notLocked:
            return "The user presets file could not be locked against other programs' changes, so it was left as it is.";
        case Outcome::heldElsewhere:
            // The two seconds are fixed words here, so they must be changed together with the
            // length of the wait.
            return "Another program is holding the user presets file and did not let go of it within two seconds, so nothing was "
                   "changed; try again in a moment.";
        case Outcome::folderReadOnly:
            return "The folder of the user presets file is read-only, so nothing was saved; the file still holds the presets "
                   "it held before.";
        case Outcome::nameTaken:
            return "A preset of this name is already in the user presets file.";
    }
    return {};
}
} // namespace juce
