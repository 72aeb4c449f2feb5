#pragma once

#include <string>

/** The window sizes one zoom step away from the current one.

    The editor offers 80, 100, 120, 140 and 200 percent of its base width (789
    with the advanced pane open, 453 with it closed), each only when that width
    lies within the host's limits. Pure functions; any thread. */
struct WindowScaleSteps
{
    bool canGrow = false;
    bool canShrink = false;
    float smaller = 100.0f; // percent
    float larger = 100.0f;  // percent
};

/** The offered sizes around `currentPercent`: the neighbours of the offered
    size nearest to it (the smaller one on a tie), or that size itself at
    either end. With no size inside the limits, nothing can change and both
    neighbours are 100. Widths are computed in single precision. */
WindowScaleSteps windowScaleSteps (int currentPercent, int minimumWidth, int maximumWidth, int baseWidth);

/** A size in percent as the zoom factor people read: rounded to one decimal
    (halves away from zero) and always written with it, whatever the locale:
    120 gives "1.2x", 200 "2.0x". */
std::string zoomFactorText (float percent);
