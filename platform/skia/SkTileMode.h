#pragma once

/** What a shader shows beyond its defined range. */
enum class SkTileMode
{
    kClamp, // the colour at the nearest end
};
