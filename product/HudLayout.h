#pragma once

#include "product/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

/** One state a HUD cell cycles through: the parameter's plain value and the
    text shown for it. */
struct HudChoice
{
    float value = 0.0f;
    std::string label;
};

/** One cell of the HUD control: it shows and switches one parameter. */
struct HudItem
{
    bool remember = false;           // false for every cell of this product
    std::int32_t parameterIndex = 0;
    Rect bounds;
    std::vector<HudChoice> choices;  // in cycling order
};

/** The HUD control: its bounds and its cells in order. */
struct HudLayout
{
    Rect bounds;
    std::vector<HudItem> items;
};

/** The product's HUD: the input and output modes. Built by static
    initialisation (it allocates): read it from functions, never from another
    static initialiser. Any thread reads it without locking. */
extern const HudLayout hudLayout;
