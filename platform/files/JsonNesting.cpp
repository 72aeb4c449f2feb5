/*
 * Finds the deepest bracket nesting in one pass over the bytes, carrying just two counters and two
 * string flags, so it neither recurses nor allocates.
 */
#include "platform/files/JsonNesting.h"

#include <algorithm>

int jsonNestingDepth (std::string_view bytes) noexcept
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : bytes)
    {
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max (deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}
