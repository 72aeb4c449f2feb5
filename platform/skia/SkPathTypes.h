#pragma once

/** The small enumerations of paths. */

#include <cstdint>

/** Which points a filled path covers. */
enum class SkPathFillType
{
    kWinding,        // a non-zero winding number
    kEvenOdd,        // an odd winding number
    kInverseWinding, // everything kWinding leaves out
    kInverseEvenOdd, // everything kEvenOdd leaves out
};

/** The order in which the add… shapes visit their corners (y grows downwards). */
enum class SkPathDirection
{
    kCW,  // clockwise on screen
    kCCW, // counter-clockwise on screen
};

/** The verbs as stored (and as numbered in serialised point/verb lists). */
enum class SkPathVerb : std::uint8_t
{
    kMove = 0,  // one point: starts a contour
    kLine = 1,  // one point
    kQuad = 2,  // control point, end point
    kConic = 3, // control point, end point, and a weight
    kCubic = 4, // two control points, end point
    kClose = 5, // no point: joins the contour back to its start
};
