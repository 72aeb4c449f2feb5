#pragma once

#include <string_view>

/** The deepest nesting of arrays and objects in JSON text, counted on the raw
    bytes outside strings, so that a hostile file can be refused before it
    reaches the recursive parts of the JSON library (copying, comparing and
    writing values). The text need not be valid. Any thread; never throws. */
int jsonNestingDepth (std::string_view bytes) noexcept;
