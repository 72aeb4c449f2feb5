// Feeds the parameter value texts what hosts and people may type or paste:
// any bytes as a value text of any parameter, and any float bit pattern as a
// value to quantise and print. Texts read back must lie in the parameter's
// range, and a value's host text must read back to the same quantised value.

#include "product/ParameterIndex.h"
#include "product/ParameterQuantiser.h"
#include "product/ParameterRangeSpec.h"
#include "product/ParameterValueText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{
void require (bool condition)
{
    if (! condition)
        std::abort();
}

/** A quantised value's host text reads back to the same value. */
void checkRoundTrip (std::uint32_t index, float plain)
{
    const float quantised = quantiseParameterValue (index, plain);
    if (std::isnan (quantised))
        return;
    const std::string text = ParameterValueText::hostText (index, quantised);
    const std::optional<float> readBack = ParameterValueText::parse (index, text);
    require (readBack.has_value());
    require (quantiseParameterValue (index, *readBack) == quantised);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint32_t index = data[0] % TWK0047Param::count;
    const std::string_view text (reinterpret_cast<const char*> (data + 1), size - 1);

    const ParameterRangeSpec& spec = kParameterRangeSpecs[index];
    if (const std::optional<float> value = ParameterValueText::parse (index, text))
    {
        require (*value >= spec.minValue && *value <= spec.maxValue);
        checkRoundTrip (index, *value);
    }

    if (text.size() >= sizeof (float))
    {
        float value = 0.0f;
        std::memcpy (&value, text.data(), sizeof (float));
        const float quantised = quantiseParameterValue (index, value);
        require (std::isnan (value) == std::isnan (quantised));
        if (! std::isnan (quantised))
        {
            const ParameterValueLimits limits = parameterValueLimits (spec);
            require (quantised >= limits.low && quantised <= limits.high);
            checkRoundTrip (index, value);
        }
        (void) ParameterValueText::unit (index, value, true);
        (void) ParameterValueText::unit (index, value, false);
        (void) parameterFlagIndex (value);
    }
    return 0;
}
