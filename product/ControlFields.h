#pragma once

#include "product/ParameterDescriptor.h"

#include <array>
#include <cstdint>

/** The parameter controls' view of a descriptor record. The controls speak of
    fields by what they mean; each is one field of ParameterDescriptor:

    | the controls read            | field                                                      |
    |------------------------------|------------------------------------------------------------|
    | parameter index              | index                                                      |
    | ordering key                 | focusOrder                                                 |
    | display name                 | name (Latin-1)                                             |
    | compact identifier           | compactName                                                |
    | short identifiers            | shortIds                                                   |
    | default, minimum, maximum    | defaultValue, minValue, maxValue                           |
    | number of values             | valueCount                                                 |
    | value class                  | valueClass                                                 |
    | control kind, face style     | controlKind, controlStyle                                  |
    | canvas bounds                | bounds                                                     |
    | placement group              | panel                                                      |
    | horizontal flag              | horizontal                                                 |
    | reversed flag                | reversed (false everywhere)                                |
    | light and dark accent        | colours[0..2] light, colours[3..5] dark (the lighter triple) |
    | control size, alternative    | bounds' size; altBounds' size when hasAltBounds (controlSize) |
    | face rectangle, corner radius| faceBounds, cornerRadius                                   |
    | thumb width                  | handleExtent                                               |
    | active area                  | faceBounds (activeArea)                                    |
    | marker area                  | faceBounds (markerArea)                                    |
    | excluded rectangles          | excludedRects (empty everywhere)                           |
    | per-state rectangles         | stateRects                                                 |
    | label click zones            | scaleMarks                                                 |
    | high and low range partner   | rangeHigh, rangeLow (-1 = none)                            |
    | value text styles            | textFonts (font id, size, feature map)                     |
    | text alignment               | textAlignment (0, centred, everywhere)                     |
    | face-layer mode              | faceLayerMode (0 everywhere)                               |
    | value labels, host texts     | valueLabels, hostValueTexts                                |
    | list-shows-art flag          | listShowsArt (0)                                           |
    | no-value-animation flag      | noValueAnimation (0)                                       |
    | momentary flag               | momentary (0 everywhere)                                   |
    | lock-exclusion flag          | lockExclusion (0 everywhere)                               |
    | step-filter flag             | stepFilter (0 everywhere; optionFlag is something else)    |
    | note-entry flag              | noteEntry (1 for Mono Below Freq and the four range ends)  |
    | tempo-sync-off flag          | tempoSyncOff (1 for the same five frequencies)             |
    | tap factor                   | tempoFactor (0 everywhere: no tap tempo)                   |
    | per-language offsets         | languageOffsets (empty everywhere)                         |
    | detents                      | detents                                                    |
    | choice values                | choiceValues (empty everywhere)                            |
    | value regexes                | valueRegexes (empty everywhere)                            |
    | choice-excluded flags        | excludedValues                                             |
    | forwarding integers          | forwarding (0 everywhere)                                  |
    | per-value hide / show lists  | inactiveListsA, inactiveListsB                             |
    | active-dependents map, list  | inactiveWhen, inactiveTargets                              |
    | dependency mode              | dimMode (0 everywhere)                                     |
    | dependencies                 | dimSources                                                 |
    | controlled parameters        | controlledParameters (empty everywhere)                    |
    | sketch control id            | sketchControlId (-1 everywhere)                            |
    | sketch-dependency map, ids   | sketchInactiveWhen, sketchTargets                          |
    | group key                    | groupCode                                                  |
    | linked-parameter list        | linkFollowers                                              |
    | link groups A, B, C          | linkGroup (its -1 is "no group", read as 0), extraLinkGroups |
    | follows master, master, switch | isLinkFollower, linkLeader, followerLinkSwitch           |

    The helpers below give the entries that are not a field read as is.
    Pure functions of a record; any thread. */
namespace ControlFields
{
/** The accent colour (red, green, blue in 0..1) for theme 1 (dark) or any other (light). */
inline std::array<float, 3> accentColour (const ParameterDescriptor& d, std::int32_t theme) noexcept
{
    const std::size_t first = theme == 1 ? 3 : 0;
    return { d.colours[first], d.colours[first + 1], d.colours[first + 2] };
}

/** The tooltip zone and drag scale, in control coordinates. */
inline Rect activeArea (const ParameterDescriptor& d) noexcept { return d.faceBounds; }

/** Where the hover corner marks sit, in control coordinates. */
inline Rect markerArea (const ParameterDescriptor& d) noexcept { return d.faceBounds; }

/** The control's size: the alternative size where the record selects it. */
inline std::array<float, 2> controlSize (const ParameterDescriptor& d) noexcept
{
    return d.hasAltBounds ? std::array<float, 2> { d.altBounds.width, d.altBounds.height }
                          : std::array<float, 2> { d.bounds.width, d.bounds.height };
}

/** Link group A, 0 when the parameter is in none. */
inline std::int32_t linkGroupA (const ParameterDescriptor& d) noexcept { return d.linkGroup < 0 ? 0 : d.linkGroup; }

/** True for the kinds that take scroll-wheel input while scrolling is on:
    sliders, number boxes and choices with inset arrows. */
inline bool takesWheelInput (const ParameterDescriptor& d) noexcept
{
    return d.controlKind == ParameterKind::slider || d.controlKind == ParameterKind::numberBox
           || d.controlKind == ParameterKind::insetArrowChoice;
}

/** True for the controls of the advanced pane (placement groups 2 and 3). */
inline bool isInAdvancedPane (const ParameterDescriptor& d) noexcept { return d.panel == 2 || d.panel == 3; }

/** True for the two ends of a frequency range. */
inline bool isRangeMember (const ParameterDescriptor& d) noexcept { return d.rangeHigh >= 0 || d.rangeLow >= 0; }
} // namespace ControlFields
