#pragma once

/** lumenfold-control-gallery --window [--theme light|dark] [--screenshot file.png]:
    the controls of every parameter in a window that the render pipeline
    draws on JUCE's OpenGL context, as the editor draws them, once per state
    (plain, hovered, locked, dimmed; see GalleryWindowLayout), in one theme;
    writes the settled frame as a PNG and returns the exit code. argv[0] is
    the "--window" argument. Needs an X display (Xvfb will do). */
int runGalleryWindow (int argc, char** argv);
