/*
 * Filters a fixed ascending table of zoom percentages down to those whose width fits the limits,
 * then takes the neighbours of the entry nearest the current percentage; a separate formatter
 * turns a percentage into text.
 */
#include "ui/controls/WindowScaleSteps.h"

#include <cmath>
#include <cstdlib>
#include <vector>

WindowScaleSteps windowScaleSteps (int currentPercent, int minimumWidth, int maximumWidth, int baseWidth)
{
    struct Offer
    {
        float percent;
        float factor;
    };
    static constexpr Offer offers[] = { { 80.0f, 0.8f }, { 100.0f, 1.0f }, { 120.0f, 1.2f }, { 140.0f, 1.4f }, { 200.0f, 2.0f } };

    const float lo = float (minimumWidth), hi = float (maximumWidth), base = float (baseWidth);
    std::vector<float> sizes;
    for (const Offer& offer : offers)
    {
        const float width = offer.factor * base;
        if (lo <= width && width <= hi)
            sizes.push_back (offer.percent);
    }

    WindowScaleSteps steps;
    if (sizes.empty())
        return steps;

    const float current = float (currentPercent);
    steps.canGrow = current < sizes.back();
    steps.canShrink = sizes.front() < current;

    std::size_t nearest = 0;
    // The strict comparison keeps the earlier entry on a tie: at 110 with all five sizes offered,
    // 100 stays nearest and the neighbours are 80 and 120.
    for (std::size_t i = 1; i < sizes.size(); ++i)
        if (std::abs (sizes[i] - current) < std::abs (sizes[nearest] - current))
            nearest = i;

    steps.smaller = sizes[nearest == 0 ? 0 : nearest - 1];
    steps.larger = sizes[nearest + 1 < sizes.size() ? nearest + 1 : nearest];
    return steps;
}

std::string zoomFactorText (float percent)
{
    // Tenths of the factor, as an integer: no locale can touch it.
    const long long tenths = std::llround (double (percent) / 10.0);
    const long long whole = std::llabs (tenths) / 10, tenth = std::llabs (tenths) % 10;
    // The sign is written apart because -5 percent has a whole part of 0, which would lose it.
    return (tenths < 0 ? "-" : "") + std::to_string (whole) + "." + std::to_string (tenth) + "x";
}
