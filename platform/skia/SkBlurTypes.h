#pragma once

/** The style of a blur mask filter. */
enum SkBlurStyle
{
    kNormal_SkBlurStyle, // the shape's coverage blurred, inside and out
};
