#pragma once

/** How a clip shape changes the current clip. */
enum class SkClipOp
{
    kDifference, // keep what lies outside the shape
    kIntersect,  // keep what lies inside the shape
};
