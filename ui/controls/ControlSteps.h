#pragma once

#include "product/StepRatio.h"

#include <cstdint>

/** The step grid of the parameter controls: how far one step goes in each
    speed mode, snapping plain and normalised values to it, and one step up or
    down. Every control kind, the wheel and the keys go through these.

    Speed modes: 0 fine, 1 standard, 2 coarse. The step of a mode is an exact
    ratio of the parameter's range record (fine = its resolution, standard =
    its medium step, coarse = its coarse step), scaled with the value's decade
    on logarithmic parameters and made ten times finer near zero where the
    record asks for it.

    Pure functions of the parameter tables; any thread. An index above 32
    throws std::out_of_range ("array::at"). Every walk is bounded. */
namespace ControlSteps
{
enum SpeedMode : std::int32_t
{
    fine = 0,
    standard = 1,
    coarse = 2
};

/** The step of `mode` at plain value x. */
StepRatio stepRatio (std::uint32_t index, std::int32_t mode, float x);

/** x snapped to the grid of `mode` at x (halves away from zero) and limited to
    the parameter's range, narrowed by the range factor on the range ends. */
float quantiseToStep (std::uint32_t index, std::int32_t mode, float x);

/** A normalised value snapped as quantiseToStep does; in the coarse mode it
    goes to the nearest detent (the lower one on a tie) where the parameter has
    detents. -0 becomes +0. */
float quantiseNormalised (std::uint32_t index, std::int32_t mode, float normalised);

/** The fine step that moves x to the adjacent fine grid value in the given
    direction; across a change of step size, the finer of the two. */
StepRatio fineStepToward (std::uint32_t index, bool up, float x);

/** The value one step of `mode` above x (up) or below it: the next detent
    in the coarse mode where there are detents; with wrapAtEnds, the minimum
    after the maximum going up and the maximum after the minimum going down. */
float nextStep (std::uint32_t index, bool up, std::int32_t mode, float x, bool wrapAtEnds);
} // namespace ControlSteps
