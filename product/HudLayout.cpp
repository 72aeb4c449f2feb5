/*
 * Supplies the HUD's constant table of two cells, one for each mode parameter.
 */
#include "product/HudLayout.h"

#include "product/ParameterIndex.h"

// The cells stack to fill the HUD's height: 127 + 15 = 142, and 142 + 15 = 157 = 127 + 30.
const HudLayout hudLayout {
    { 399, 127, 46, 30 },
    {
        { false, TWK0047Param::inputMode, { 421, 127, 24, 15 }, { { 0.0f, "Left-Right" }, { 1.0f, "Mid-Side" } } },
        { false, TWK0047Param::outputMode, { 421, 142, 24, 15 }, { { 0.0f, "Left-Right" }, { 1.0f, "Mid-Side" } } },
    }
};
