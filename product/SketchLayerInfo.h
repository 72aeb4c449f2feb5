#pragma once

#include "product/EditorLayout.h"
#include "product/SketchControlSpec.h"

#include <array>
#include <cstdint>
#include <vector>

/** The visualiser layers' view of the regions table. The sketch panel calls
    a region a layer and its record a SketchLayerInfo; the controls and the
    editor's menus read the very same records as sketchControlSpecs. The layers
    speak of fields by what they mean; each is one field of SketchControlSpec:

    | the layers read                    | field                                   |
    |------------------------------------|-----------------------------------------|
    | layer id                           | id                                      |
    | metered parameter                  | a                                       |
    | metered parameter applies          | b (such layers are no mouse targets)    |
    | live metering                      | c                                       |
    | light colour, dark colour          | colourComponents[0..2], [3..5]          |
    | belongs to the advanced pane       | d                                       |
    | placement kind                     | e (0 meters, 1 side bar, 2 tilt views)  |
    | control parameters                 | editedParameters                        |
    | linked parameter, its valid flag   | parameterIndex, g                       |
    | canvas rectangle                   | bounds                                  |

    Pure functions of a record; any thread. */
using SketchLayerInfo = SketchControlSpec;
using SketchLayerTable = KeyedTable<std::int32_t, SketchLayerInfo>;

/** The product's layer records: the regions table under the layers' name. */
inline const SketchLayerTable& sketchLayerTable = sketchControlSpecs;

/** Inside this strip of the canvas (edges included) a layer keeps its light
    colours in the dark theme. */
inline constexpr Rect themeExemptStrip = taskStripArea;

/** The advanced pane's horizontal extent on the canvas. */
inline constexpr float advancedPaneLeft = sketchArea.x;
inline constexpr float advancedPaneWidth = sketchArea.width;

namespace SketchLayerFields
{
inline std::int32_t meteredParameter (const SketchLayerInfo& info) noexcept { return info.a; }
inline bool hasParameter (const SketchLayerInfo& info) noexcept { return info.b; }
inline bool liveMetering (const SketchLayerInfo& info) noexcept { return info.c; }
inline bool advancedPane (const SketchLayerInfo& info) noexcept { return info.d; }
inline std::int32_t placementKind (const SketchLayerInfo& info) noexcept { return info.e; }
inline const std::vector<std::int32_t>& controlParameters (const SketchLayerInfo& info) noexcept { return info.editedParameters; }
inline std::int32_t linkedParameter (const SketchLayerInfo& info) noexcept { return info.parameterIndex; }
inline bool linkedParameterValid (const SketchLayerInfo& info) noexcept { return info.g; }

/** Red, green, blue in 0..1. */
inline std::array<float, 3> lightColour (const SketchLayerInfo& info) noexcept
{
    return { info.colourComponents[0], info.colourComponents[1], info.colourComponents[2] };
}
inline std::array<float, 3> darkColour (const SketchLayerInfo& info) noexcept
{
    return { info.colourComponents[3], info.colourComponents[4], info.colourComponents[5] };
}

/** The placement kind the sketch draws into the advanced pane's own target,
    shifted with the pane's scroll offset. No product layer has it. */
inline constexpr std::int32_t panePlacementKind = 4;
} // namespace SketchLayerFields
