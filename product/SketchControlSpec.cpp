/*
 * Builds the constant regions table from literal rows. Each row is a SketchRow; entry copies it
 * into a SketchControlSpec and pairs that with the row's own id, so key and record id cannot
 * differ. The table takes the five pairs during static initialisation.
 */
#include "product/SketchControlSpec.h"

#include "product/ParameterIndex.h"

namespace
{
// Filled by position from the brace lists of the table, so reordering members shifts the values of
// those rows.
struct SketchRow
{
    std::int32_t id;
    const char* name;
    const char* compactName;
    Rect bounds;
    std::int32_t a;
    bool b;
    bool c;
    std::array<float, 6> colourComponents;
    bool d;
    std::int32_t e;
    std::int32_t f;
    std::int32_t parameterIndex;
};

std::pair<const std::int32_t, SketchControlSpec> entry (const SketchRow& row)
{
    // The fields that a row lacks, such as editedParameters and intMap, stay at their empty
    // defaults.
    SketchControlSpec spec;
    spec.id = row.id;
    spec.a = row.a;
    spec.b = row.b;
    spec.name = row.name;
    spec.compactName = row.compactName;
    spec.bounds = row.bounds;
    spec.c = row.c;
    spec.colourComponents = row.colourComponents;
    spec.d = row.d;
    spec.e = row.e;
    spec.f = row.f;
    spec.parameterIndex = row.parameterIndex;
    spec.g = true;
    return { row.id, spec };
}

constexpr float tiltBlueRed = 65.0f / 255.0f;
constexpr float tiltBlueGreen = 95.0f / 255.0f;
constexpr float tiltBlueBlue = 164.0f / 255.0f;
constexpr std::array<float, 6> blackAndWhite { 0, 0, 0, 1, 1, 1 };
constexpr std::array<float, 6> white { 1, 1, 1, 1, 1, 1 };
// The same triple twice: the tilt views keep this blue in light and dark themes alike.
constexpr std::array<float, 6> tiltBlue { tiltBlueRed, tiltBlueGreen, tiltBlueBlue, tiltBlueRed, tiltBlueGreen, tiltBlueBlue };

using namespace TWK0047Param;
} // namespace

const KeyedTable<std::int32_t, SketchControlSpec> sketchControlSpecs {
    entry ({ 0, "Mid Level", "MidLevel", { 0, 36, 97, 176 }, 1, true, true, blackAndWhite, false, 0, -1, midGain }),
    entry ({ 1, "Side Level", "SideLevel", { 293, 36, 98, 176 }, 5, true, true, blackAndWhite, false, 0, -1, sideGain }),
    entry ({ 2, "Sidebar", "Sidebar", { 395, 58, 54, 54 }, 0, false, true, white, false, 1, -1, power }),
    entry ({ 3, "Mid Tilt", "MidTilt", { 567, 302, 54, 108 }, 0, false, false, tiltBlue, true, 2, 0, midTiltLoudnessMode }),
    entry ({ 4, "Side Tilt", "SideTilt", { 735, 302, 54, 108 }, 0, false, false, tiltBlue, true, 2, 0, sideTiltLoudnessMode }),
};
