#pragma once

#include "product/Rect.h"
#include "product/StepRatio.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

/** Kind of quantity a parameter holds; decides its unit rules and its value text. */
enum class ValueClass : std::int32_t
{
    choice = 0,       // a mode or choice, shown by its label
    percent = 1,
    onOff = 2,        // a switch, 0 or 1
    decibels = 4,
    hertz = 5,        // "kHz" from 1000 up when the value curve is logarithmic
    rate = 6,         // tapped like hertz; no parameter of this product
    pan = 7,          // shown as a side and an amount around the centre
    milliseconds = 8  // "s" from 1000 up; no parameter of this product
    // Readers also test 10 and 13, which no parameter of this product has.
};

/** The control the editor creates for a parameter. Values without a name here
    (4, 5, 9, 10 and anything above 13) get no control. */
enum class ParameterKind : std::int32_t
{
    slider = 0,            // a range control over this parameter and the next when rangeHigh >= 0
    onOffButton = 1,       // choice control: on/off buttons
    cyclingChoice = 2,     // choice control: advances on a click
    arrowChoice = 3,       // choice control: list with an arrow on each side
    numberBox = 6,
    toggle = 7,            // switch with a drawn position per state
    toggleVariant = 8,     // created as a toggle too; no parameter of this product
    blank = 11,            // a control without a face
    sketch = 12,           // drawn by the product sketch
    insetArrowChoice = 13  // choice control: arrows inside the face
};

/** The font of a control's text. */
struct TextFont
{
    std::int32_t fontFamily = 0;                    // the renderer's family number: 3 symbols, 4 numbers, 5 narrow numbers
    float pointSize = 0.0f;
    std::map<std::string, std::int32_t> languageMap; // language code -> value; {"" -> 0} in every record
};

/** A plain value shown as a label instead of a number (and without unit). */
struct SpecialValue
{
    float value = 0.0f;
    const char* label = nullptr;
};

/** A clickable scale label: a click strictly between fromPixels and toPixels
    along the drag axis (pixels within the control) sets the parameter to value. */
struct ScaleMark
{
    float value = 0.0f;
    float fromPixels = 0.0f;
    float toPixels = 0.0f;
};

/** A bus-layout rule consulted by the processor's prepare step (none in this product). */
struct BusLayoutRule
{
    std::int32_t kind = 0;
    float value = 0.0f;
    bool hasValue = false;
};

// Element types of lists that are empty in every record of this product.
struct AuxItem {};
struct ChoiceItem {};
struct ChoiceExtra {};

/** Plain fields at the end of the record; zero and false in every record. */
struct TrailingFields
{
    std::array<std::int32_t, 3> values {};
    bool flag = false;
};

/** The product's definition of one parameter: what the framework needs to create
    the host parameter and its texts, what the editor needs to place, draw, link
    and dim its control. Plain values are in the parameter's own unit (dB, %, Hz,
    a mode number, a switch state). Positions are pixels of the layout canvas.

    A value type without behaviour: copying a record copies every list and map,
    so a copy stays valid and independent of the table. Texts point at constant
    strings that live for the whole process. Copying allocates.

    Threading: the table's records are read-only after load and read from any
    thread; copies belong to whoever took them. */
struct ParameterDescriptor
{
    std::int32_t index = 0;           // equals the position in the table; the host identifier is its decimal text
    std::int32_t focusOrder = 0;      // keyboard focus goes to (focusOrder + 1) % numParameters
    float defaultValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    bool horizontal = true;           // drag axis: x when true, y when false
    StepRatio mediumStep;
    StepRatio resolution;             // the value quantum
    StepRatio coarseStep;
    const char* name = nullptr;       // also the host parameter's name
    const char* compactName = nullptr;
    std::vector<std::int32_t> exclusiveWith;
    std::vector<std::int32_t> auxIndexList;
    std::array<float, 6> colours {};  // two colours, (r, g, b) each, components in 0..1
    Rect bounds;                      // on the layout canvas
    Rect faceBounds;                  // relative to bounds
    std::array<float, 2> edgeMeasures {};
    std::array<float, 2> labelAnchor {}; // relative to bounds
    Rect altBounds;                   // relative to bounds; only the tilt-range ends fill it
    bool hasAltBounds = false;
    std::vector<AuxItem> auxItems;
    float cornerRadius = 0.0f;
    std::vector<const char*> shortIds; // the first is the key in the settings URL
    std::int32_t rangeHigh = -1;      // on a range's low end: the high end's index
    std::int32_t rangeLow = -1;       // on a range's high end: the low end's index
    float rangeFactor = -1.0f;        // keeps the range ends apart: 2 on the low end, 0.5 on the high end
    ValueClass valueClass = ValueClass::choice;
    ParameterKind controlKind = ParameterKind::slider;
    std::int32_t controlStyle = 0;
    std::int32_t textTone = 0;
    std::vector<TextFont> textFonts;
    std::int32_t updateMode = 0;
    std::int32_t automationKind = 0;  // 0 continuous, 1 discrete, 2 not automatable
    std::int32_t valueCurve = 0;      // 0 linear, 1 logarithmic, 2 decibel gain law; also the value text's form
    std::int32_t panel = 0;           // 0 main panel, 1 Master On/Off, 2 (and 3) advanced pane
    std::int32_t linkGroup = -1;
    float tempoFactor = 0.0f;         // non-zero turns on tempo tapping
    std::int32_t bipolarDisplay = 0;
    std::int32_t handleExtent = 0;    // pixels
    std::vector<Rect> stateRects;     // one per value, on the canvas
    std::vector<const char*> valueLabels;       // one per value
    std::map<std::string, std::string> localisedFormats;
    std::vector<const char*> hostValueTexts;    // "<name>: <label>", one per value label
    const char* unit = nullptr;       // null for unit-less parameters
    const char* format = nullptr;     // printf format of the value
    std::vector<SpecialValue> specialValues;    // matched within 0.01
    std::vector<std::vector<std::int32_t>> inactiveListsA;
    std::vector<std::vector<std::int32_t>> inactiveListsB;
    std::map<float, std::vector<std::int32_t>> inactiveWhen; // plain value -> parameters shown inactive
    std::vector<std::int32_t> inactiveTargets;
    std::int32_t dimMode = 0;
    std::vector<std::int32_t> dimSources;
    std::map<float, std::vector<std::int32_t>> sketchInactiveWhen; // plain value -> sketch views shown inactive
    std::vector<std::int32_t> sketchTargets;
    std::map<std::int32_t, std::vector<std::int32_t>> linkMap; // on a link switch: leader -> followers
    std::int32_t linkSwitch = 0;      // on a leader
    bool isLinkLeader = false;
    std::vector<std::int32_t> linkFollowers;
    std::int32_t linkLeader = 0;      // on a follower
    bool isLinkFollower = false;
    std::int32_t followerLinkSwitch = 0;
    std::int32_t linkInverted = 0;    // 1: the follower takes one minus the leader's normalised value
    std::map<std::pair<std::int32_t, std::int32_t>, BusLayoutRule> busLayoutRules;
    std::map<std::int32_t, std::vector<std::int32_t>> busLayoutLists;
    std::vector<float> detents;       // ascending snap points for coarse dragging
    std::vector<ScaleMark> scaleMarks;
    float valueCount = 0.0f;          // (maxValue - minValue) / resolution + 1
    std::vector<std::int32_t> choiceOrder;
    std::vector<ChoiceItem> choiceItems;
    bool spareFlag = false;
    std::vector<ChoiceExtra> choiceExtras;
    std::vector<bool> excludedValues; // one bit per choice; a set bit makes it unselectable
    std::int32_t groupCode = -1;
    std::int32_t versionHint = 0;     // major * 65536 + minor * 256 + patch of the version that added the parameter;
                                      // part of the host's parameter identity, so saved sessions depend on it
    bool optionFlag = false;
    TrailingFields trailingFields;
    std::map<std::string, std::string> localisedNames;
    // Read by the value texts; the same in every record of this product.
    std::int32_t valueTextStyle = 0;  // 10: a compact number, without unit when the number is long
    std::map<std::string, std::vector<std::string>> localisedValueLabels; // language code -> one label per value; empty

    // What the parameter controls read besides the fields above; ControlFields.h
    // says which of the fields above stand for the rest of what they read.
    bool reversed = false;            // the control's direction is inverted
    std::int32_t momentary = 0;       // 1: springs back to the default on release, no typed entry, not lockable
    std::int32_t lockExclusion = 0;   // 1: the parameter can be neither locked nor linked
    std::int32_t stepFilter = 0;      // non-zero: never bipolar, no double-click reset; 1: stepping skips rejected values
    std::int32_t noteEntry = 0;       // 1: typed entry also takes note names (a hertz parameter)
    std::int32_t tempoSyncOff = 0;    // 1: typed entry takes no tempo-synced value (a hertz parameter)
    std::int32_t textAlignment = 0;   // of the value text: 1 left, 2 right, otherwise centred
    std::int32_t faceLayerMode = 0;   // 3: the face is drawn without an opacity layer
    std::uint8_t listShowsArt = 0;    // a choice control's value list shows the value art
    std::uint8_t noValueAnimation = 0;// the shown value jumps instead of easing
    std::array<std::int32_t, 3> forwarding {}; // read by a choice control's mouse-down; zero in every record
    std::vector<Rect> excludedRects;  // in control coordinates; a point inside refuses the mouse
    std::map<std::string, std::array<float, 2>> languageOffsets; // language code -> (dx, dy) of the control
    std::vector<std::int32_t> controlledParameters; // the parameters whose state this one's dimming follows
    std::int32_t sketchControlId = -1;// key of the sketch's control table; -1 for every non-sketch control
    std::array<std::int32_t, 2> extraLinkGroups {}; // link groups B and C; 0 = none
    std::vector<float> choiceValues;  // ascending plain values that typed numbers snap to, by nearest; empty everywhere
    std::vector<std::string> valueRegexes; // typed text matching the i-th (ECMAScript, whole text) names value i; empty everywhere
};

static_assert (sizeof (ValueClass) == 4 && sizeof (ParameterKind) == 4, "stored as 32-bit integers");
