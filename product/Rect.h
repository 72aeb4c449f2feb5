#pragma once

/** A rectangle in units of the editor's 789 by 432 layout canvas, origin top
    left. On screen it is scaled by the window's zoom. */
struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};
