/*
 * Assembles the full descriptor of every parameter once, during static initialisation, and
 * publishes the result as one constant table. Three constexpr tables give row i of names, value
 * display and control geometry for parameter i, and fillRows merges them with the numeric record i
 * of kParameterRangeSpecs. Later passes then add what does not fit a fixed-width row: texts,
 * colours, marks, links and dimming rules. The passes share one table by reference and run in a
 * fixed order, because each may read fields that an earlier one wrote.
 */
#include "product/ParameterTable.h"

#include "product/ParameterIndex.h"
#include "product/ParameterRangeSpec.h"

#include <cstddef>
#include <iterator>
#include <initializer_list>

namespace
{
// Hosts and saved sessions identify a parameter by its identifier and this
// version: the values must never change, or existing sessions lose their settings.
constexpr std::int32_t packVersion (std::int32_t major, std::int32_t minor, std::int32_t patch)
{
    // Major takes the bits from 16 up, minor and patch eight bits each, so 3.5.1 gives 196608 +
    // 1280 + 1 = 197889. Minor and patch must stay below 256: a patch of 256 would carry and yield
    // the same number as the next minor version.
    return major * 65536 + minor * 256 + patch;
}
constexpr std::int32_t v3_5_1 = packVersion (3, 5, 1);   // 197889: parameters 0..27
constexpr std::int32_t v3_12_0 = packVersion (3, 12, 0); // 199680: parameters 28..32
// Pins the packed results as literals, so an edit to packVersion or to its arguments that would
// change an identity stops the build.
static_assert (v3_5_1 == 197889 && v3_12_0 == 199680, "stored version hints");

// Row i belongs to parameter i purely by position, as the row carries no index. Swapping two rows
// still compiles and passes the row count check below, but gives both parameters the wrong name
// and version hint.
struct IdentityRow
{
    const char* name;
    // The name with its spaces and slashes removed: "Flip L/R" becomes "FlipLR". It is written by
    // hand, so a renamed parameter needs both strings changed.
    const char* compactName;
    // A permutation of 0..32 that is independent of the parameter index: Mid On/Off has index 28
    // but order 0. A new row needs a number not yet taken.
    std::int32_t focusOrder;
    // Follows the position on the canvas: rows with panel 0 end at x = 391 or before, the power
    // button alone has panel 1, and rows with panel 2 start at x = 453 or beyond.
    std::int32_t panel;
    std::int32_t versionHint;
    // 0 for parameters 15..27 and -1 for the others. It does not simply mirror the panel: the two
    // gains at 31 and 32 are on panel 2 with code -1.
    std::int32_t groupCode;
    bool optionFlag;
};

// The length is left to the initialiser so that std::size counts the rows really written. With a
// declared length, the compiler would zero-fill absent rows and the count check could no longer
// notice them.
constexpr IdentityRow identityRows[] = {
    { "Master On/Off", "MasterOnOff", 17, 1, v3_5_1, -1, false },
    { "Mid Gain", "MidGain", 1, 0, v3_5_1, -1, false },
    { "Mid Tilt Gain", "MidTiltGain", 2, 0, v3_5_1, -1, false },
    { "Mid Solo", "MidSolo", 3, 0, v3_5_1, -1, true },
    { "Mid Mute", "MidMute", 4, 0, v3_5_1, -1, true },
    { "Side Gain", "SideGain", 9, 0, v3_5_1, -1, false },
    { "Side Tilt Gain", "SideTiltGain", 6, 0, v3_5_1, -1, false },
    { "Side Solo", "SideSolo", 7, 0, v3_5_1, -1, true },
    { "Side Mute", "SideMute", 8, 0, v3_5_1, -1, true },
    { "Stereo Width", "StereoWidth", 10, 0, v3_5_1, -1, false },
    { "Stereo Width Mode", "StereoWidthMode", 11, 0, v3_5_1, -1, true },
    { "Mono Below Strength", "MonoBelowStrength", 14, 0, v3_5_1, -1, true },
    { "Mono Below Freq", "MonoBelowFreq", 15, 0, v3_5_1, -1, false },
    { "Mono Below Bass Makeup", "MonoBelowBassMakeup", 16, 0, v3_5_1, -1, true },
    { "Mono Below Listen", "MonoBelowListen", 13, 0, v3_5_1, -1, false },
    { "Input Mode", "InputMode", 18, 2, v3_5_1, 0, true },
    { "Output Mode", "OutputMode", 19, 2, v3_5_1, 0, true },
    { "Flip L/R", "FlipLR", 20, 2, v3_5_1, 0, true },
    { "Advanced Pan Link", "AdvancedPanLink", 22, 2, v3_5_1, 0, false },
    { "Mid Pan", "MidPan", 21, 2, v3_5_1, 0, false },
    { "Side Pan", "SidePan", 23, 2, v3_5_1, 0, false },
    { "Advanced Tilt Link", "AdvancedTiltLink", 26, 2, v3_5_1, 0, false },
    { "Mid Tilt Range Low", "MidTiltRangeLow", 24, 2, v3_5_1, 0, false },
    { "Mid Tilt Range High", "MidTiltRangeHigh", 25, 2, v3_5_1, 0, false },
    { "Mid Tilt Loudness Mode", "MidTiltLoudnessMode", 27, 2, v3_5_1, 0, true },
    { "Side Tilt Range Low", "SideTiltRangeLow", 28, 2, v3_5_1, 0, false },
    { "Side Tilt Range High", "SideTiltRangeHigh", 29, 2, v3_5_1, 0, false },
    { "Side Tilt Loudness Mode", "SideTiltLoudnessMode", 30, 2, v3_5_1, 0, true },
    { "Mid On/Off", "MidOnOff", 0, 0, v3_12_0, -1, false },
    { "Side On/Off", "SideOnOff", 5, 0, v3_12_0, -1, false },
    { "Mono Below On/Off", "MonoBelowOnOff", 12, 0, v3_12_0, -1, false },
    { "Preprocess Input Gain", "PreprocessInputGain", 31, 2, v3_12_0, -1, true },
    { "Postprocess Output Gain", "PostprocessOutputGain", 32, 2, v3_12_0, -1, true },
};

// How values are counted, shown and automated. The range, the default, the
// steps, the range factor and the short identifier come from kParameterRangeSpecs,
// which is constant-initialised and so complete before this table is built.
struct ValueRow
{
    // Number of steps of the plain resolution across the record's whole range, plus one: 4..24000
    // Hz in 1 Hz steps gives 23997. Neither the coarser logarithmic snapping nor the range factor
    // is taken into account, so both ends of a tilt range carry 23991, for 10..24000 Hz.
    float valueCount;
    // 1 on the frequency rows, 2 on the two gains that go down to -96 dB, 0 on the rest, including
    // the other decibel rows.
    std::int32_t valueCurve;
    // Also steers a later pass: fillValueTexts gives excluded-value flags only to rows of class
    // choice, so an on/off row gets none although it has labels too.
    ValueClass valueClass;
    // Null on the on/off and choice rows and on the last two gains, so a reader has to test it
    // before using it as text.
    const char* unit;
    const char* format;
    // 1 exactly on the on/off and choice rows, 0 on the continuous ones. Keep it in step with
    // valueClass, since nothing checks the pair.
    std::int32_t automationKind;
    bool horizontal;
};

// Short names that keep the rows below readable. Inside the fill functions they hide an index of
// the same name from TWK0047Param, because a using directive makes those names visible only as if
// they were global.
constexpr ValueClass choice = ValueClass::choice;
constexpr ValueClass percent = ValueClass::percent;
constexpr ValueClass onOff = ValueClass::onOff;
constexpr ValueClass decibels = ValueClass::decibels;
constexpr ValueClass hertz = ValueClass::hertz;
constexpr ValueClass pan = ValueClass::pan;

constexpr ValueRow valueRows[] = {
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 1081, 2, decibels, "dB", "%0.1f", 0, false },
    { 241, 0, decibels, "dB", "%0.1f", 0, false },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 1081, 2, decibels, "dB", "%0.1f", 0, false },
    { 241, 0, decibels, "dB", "%0.1f", 0, false },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 201, 0, percent, "%", "%1.0f", 0, true },
    { 6, 0, choice, nullptr, "%1.0f", 1, true },
    { 101, 0, percent, "%", "%1.0f", 0, true },
    { 23997, 1, hertz, "Hz", "%1.0f", 0, true },
    { 201, 0, percent, "%", "%1.0f", 0, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 2, 0, choice, nullptr, "%1.0f", 1, true },
    { 2, 0, choice, nullptr, "%1.0f", 1, true },
    { 2, 0, choice, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 201, 0, pan, "%", "%1.0f", 0, true },
    { 201, 0, pan, "%", "%1.0f", 0, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 23991, 1, hertz, "Hz", "%1.0f", 0, true },
    { 23991, 1, hertz, "Hz", "%1.0f", 0, true },
    { 4, 0, choice, nullptr, "%1.0f", 1, true },
    { 23991, 1, hertz, "Hz", "%1.0f", 0, true },
    { 23991, 1, hertz, "Hz", "%1.0f", 0, true },
    { 4, 0, choice, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 2, 0, onOff, nullptr, "%1.0f", 1, true },
    { 601, 0, decibels, nullptr, "+%0.1f", 0, false },
    { 601, 0, decibels, nullptr, "+%0.1f", 0, false },
};

// Geometry and look of parameter i, again matched by position alone. fillDrawing later derives the
// state rectangles of most labelled controls from the two rectangles here.
struct ControlRow
{
    ParameterKind controlKind;
    std::int32_t controlStyle;
    // In canvas coordinates, unlike faceBounds.
    Rect bounds;
    // Its corner is an offset from the corner of bounds, not a canvas position. Moving a control
    // therefore means editing bounds only, except for the three toggles, whose state rectangles
    // are written out in fillDrawing.
    Rect faceBounds;
    std::array<float, 2> edgeMeasures;
    std::array<float, 2> labelAnchor;
    float cornerRadius;
    // Equals the face width on the button, choice and toggle rows (92 for Mid Solo), while sliders
    // and number boxes set their own figure. A new face width on the former needs a change here as
    // well.
    std::int32_t handleExtent;
    std::int32_t fontFamily;
    float fontPointSize;
    std::int32_t textTone;
    // 1 on the two pans only, whose range runs to both sides of zero.
    std::int32_t bipolarDisplay;
};

constexpr ParameterKind slider = ParameterKind::slider;
constexpr ParameterKind onOffButton = ParameterKind::onOffButton;
constexpr ParameterKind cyclingChoice = ParameterKind::cyclingChoice;
constexpr ParameterKind arrowChoice = ParameterKind::arrowChoice;
constexpr ParameterKind numberBox = ParameterKind::numberBox;
constexpr ParameterKind toggle = ParameterKind::toggle;

// The low and high end of a tilt range deliberately share the same bounds, for example { 453, 222,
// 168, 80 } for Mid, because both handles act on one strip. Move or resize the two rows together.
constexpr ControlRow controlRows[] = {
    { onOffButton, 5, { 396, 247, 52, 52 }, { 3, 3, 46, 46 }, { 1.5f, 1.5f }, { 49, 49 }, 23, 46, 4, 18, 0, 0 },
    { slider, 0, { 0, 36, 97, 176 }, { 0, 18, 97, 140 }, { 1.5f, 2 }, { 93.5f, 172 }, 4, 51, 4, 17, 0, 0 },
    { slider, 0, { 97, 36, 98, 112 }, { 0, 18, 98, 76 }, { 2, 2 }, { 94, 108 }, 4, 51, 4, 17, 0, 0 },
    { onOffButton, 4, { 97, 148, 98, 32 }, { 3, 3, 92, 26 }, { 2, 2 }, { 94, 28 }, 3, 92, 4, 18, 0, 0 },
    { onOffButton, 4, { 97, 180, 98, 32 }, { 3, 3, 92, 26 }, { 2, 2 }, { 94, 28 }, 3, 92, 4, 18, 0, 0 },
    { slider, 0, { 293, 36, 98, 176 }, { 0, 18, 98, 140 }, { 2, 2 }, { 94.5f, 172 }, 4, 51, 4, 17, 0, 0 },
    { slider, 0, { 195, 36, 98, 112 }, { 0, 18, 98, 76 }, { 2, 2 }, { 94, 108 }, 4, 51, 4, 17, 0, 0 },
    { onOffButton, 4, { 195, 148, 98, 32 }, { 3, 3, 92, 26 }, { 2, 2 }, { 94, 28 }, 3, 92, 4, 18, 0, 0 },
    { onOffButton, 4, { 195, 180, 98, 32 }, { 3, 3, 92, 26 }, { 2, 2 }, { 94, 28 }, 3, 92, 4, 18, 0, 0 },
    { slider, 0, { 0, 212, 249, 68 }, { 25, 0, 199, 58 }, { 1.5f, 2 }, { 245.5f, 64 }, 4, 41, 4, 17, 0, 0 },
    { arrowChoice, 2, { 249, 212, 142, 68 }, { 17, 15, 108, 26 }, { 2, 2 }, { 138.5f, 64 }, 13, 108, 4, 18, 0, 0 },
    { numberBox, 1, { 0, 316, 103, 64 }, { 12, 13, 79, 26 }, { 1.5f, 2 }, { 99.5f, 60 }, 4, 42, 4, 18, 0, 0 },
    { slider, 0, { 103, 316, 184, 64 }, { 25, 0, 134, 54 }, { 2, 2 }, { 180, 60 }, 4, 47, 4, 17, 0, 0 },
    { numberBox, 1, { 287, 316, 104, 64 }, { 12, 13, 80, 26 }, { 2, 2 }, { 100.5f, 60 }, 4, 42, 4, 18, 0, 0 },
    { onOffButton, 4, { 361, 280, 30, 36 }, { 3, 3, 24, 30 }, { 1.5f, 2 }, { 27, 32 }, 2, 24, 4, 18, 0, 0 },
    { cyclingChoice, 1, { 453, 0, 112, 76 }, { 10, 16, 92, 27 }, { 1.5f, 2 }, { 108.5f, 72 }, 6, 92, 4, 18, 0, 0 },
    { cyclingChoice, 1, { 565, 0, 112, 76 }, { 10, 16, 92, 27 }, { 2, 2 }, { 108, 72 }, 6, 92, 4, 18, 0, 0 },
    { cyclingChoice, 1, { 677, 0, 112, 76 }, { 10, 16, 92, 27 }, { 2, 2 }, { 108.5f, 72 }, 6, 92, 4, 18, 0, 0 },
    { onOffButton, 4, { 598, 76, 46, 36 }, { 3, 3, 40, 30 }, { 1.5f, 2 }, { 43, 32 }, 2, 40, 4, 18, 0, 0 },
    { slider, 0, { 453, 112, 168, 74 }, { 25, 0, 118, 74 }, { 1.5f, 2 }, { 164.5f, 70 }, 4, 45, 4, 17, 0, 1 },
    { slider, 0, { 621, 112, 168, 74 }, { 25, 0, 118, 74 }, { 2, 2 }, { 164.5f, 70 }, 4, 45, 4, 17, 0, 1 },
    { onOffButton, 4, { 598, 186, 46, 36 }, { 3, 3, 40, 30 }, { 1.5f, 2 }, { 43, 32 }, 2, 40, 4, 18, 0, 0 },
    { slider, 0, { 453, 222, 168, 80 }, { 25, 0, 118, 70 }, { 1.5f, 2 }, { 164.5f, 31 }, 4, 47, 4, 17, 0, 0 },
    { slider, 0, { 453, 222, 168, 80 }, { 25, 0, 118, 80 }, { 1.5f, 2 }, { 164.5f, 41 }, 4, 47, 4, 17, 0, 0 },
    { arrowChoice, 1, { 453, 302, 114, 108 }, { 17, 29, 80, 26 }, { 1.5f, 2 }, { 110.5f, 104.5f }, 13, 80, 4, 18, 0, 0 },
    { slider, 0, { 621, 222, 168, 80 }, { 25, 0, 118, 70 }, { 2, 2 }, { 164.5f, 31 }, 4, 47, 4, 17, 0, 0 },
    { slider, 0, { 621, 222, 168, 80 }, { 25, 0, 118, 80 }, { 2, 2 }, { 164.5f, 41 }, 4, 47, 4, 17, 0, 0 },
    { arrowChoice, 1, { 621, 302, 114, 108 }, { 17, 29, 80, 26 }, { 2, 2 }, { 110, 104.5f }, 13, 80, 4, 18, 0, 0 },
    { toggle, 7, { 0, 0, 195, 36 }, { 2, 1, 17, 34 }, { 1.5f, 2 }, { 191.5f, 32 }, 6, 17, 3, 14, 0, 0 },
    { toggle, 7, { 195, 0, 196, 36 }, { 177, 1, 17, 34 }, { 2, 2 }, { 192.5f, 32 }, 6, 17, 3, 14, 0, 0 },
    { toggle, 7, { 0, 280, 391, 36 }, { 2, 1, 17, 34 }, { 1.5f, 2 }, { 388, 32 }, 6, 17, 3, 14, 0, 0 },
    { numberBox, 9, { 579, 410, 42, 21 }, { 3, 3, 36, 15 }, { 1.5f, 1.5f }, { 38.5f, 18 }, 0, 38, 5, 18, 2, 0 },
    { numberBox, 9, { 621, 410, 42, 21 }, { 3, 3, 36, 15 }, { 2, 1.5f }, { 38.5f, 18 }, 0, 38, 5, 18, 2, 0 },
};

// A name added to the parameter index list without its rows (or a row without
// its name) stops the build here, instead of leaving records zeroed.
static_assert (std::size (identityRows) == numParameters && std::size (valueRows) == numParameters
                   && std::size (controlRows) == numParameters,
               "one row of each kind per parameter");

using Table = ParameterArray<ParameterDescriptor>;

// Maps 0..255 to 0..1, so 255 gives exactly 1.0 and 49 about 0.192. Nothing is clamped; the caller
// keeps the input in range.
constexpr float colourComponent (int eightBit)
{
    return static_cast<float> (eightBit) / 255.0f;
}

// Gives each listed parameter two RGB colours, stored as six consecutive components. The whole set
// is replaced, so if a parameter appeared in two calls the later one would win.
void setColours (Table& table, std::initializer_list<int> indexes, int r1, int g1, int b1, int r2, int g2, int b2)
{
    for (int i : indexes)
        table.records[i].colours = { colourComponent (r1), colourComponent (g1), colourComponent (b1),
                                     colourComponent (r2), colourComponent (g2), colourComponent (b2) };
}

// Position in both lists is the parameter's value: entry 0 describes value 0. The lists must have
// equal length, and the length of the labels later sets the number of excluded-value flags and
// state rectangles. Only pointers are stored, so pass string literals or other text that lives as
// long as the table.
void setLabels (ParameterDescriptor& d, std::vector<const char*> labels, std::vector<const char*> hostTexts)
{
    d.valueLabels = std::move (labels);
    d.hostValueTexts = std::move (hostTexts);
}

// The fixed part starts at 16, so the list stays ascending only while lowestHz is below that; the
// callers pass 4 and 10. Each fixed frequency has at most three significant digits and so survives
// logarithmic snapping unchanged: 3150 lies on the 10 Hz step and 12500 on the 100 Hz step.
std::vector<float> frequencyDetents (float lowestHz)
{
    return { lowestHz, 16, 20, 25, 31, 40, 50, 63, 80, 100, 125, 160, 200, 250, 315, 400, 500,
             630, 800, 1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000,
             12500, 16000, 20000, 24000 };
}

// Ties two parameters together as the ends of one range by storing each one's index in the other.
// The field that does not apply gets -1 rather than 0, because 0 is a valid index (power).
void setRangeEnds (Table& table, int low, int high)
{
    ParameterDescriptor& lowEnd = table.records[low];
    lowEnd.rangeHigh = high;
    lowEnd.rangeLow = -1;
    // The alternative heights of the two ends, 35 here and 45 below, add up to the 80 of the
    // bounds they share.
    lowEnd.altBounds = { 0, 0, 168, 35 };
    lowEnd.hasAltBounds = true;

    ParameterDescriptor& highEnd = table.records[high];
    highEnd.rangeHigh = -1;
    highEnd.rangeLow = low;
    highEnd.altBounds = { 0, 0, 168, 45 };
    highEnd.hasAltBounds = true;
}

// Records one leader and follower pair in three places: on the switch, on the leader and on the
// follower. Going through this function keeps them consistent. A follower has room for a single
// leader and switch, so linking it again would overwrite those while the old leader still listed
// it. Repeating a call would append the follower twice, as duplicates are not filtered.
void setLink (Table& table, int linkSwitch, int leader, int follower)
{
    // Entries accumulate over calls: after fillRelations the tilt link switch holds 22 to 25, 23
    // to 26 and 24 to 27, the pan link switch 19 to 20.
    table.records[linkSwitch].linkMap[leader].push_back (follower);

    ParameterDescriptor& l = table.records[leader];
    l.isLinkLeader = true;
    l.linkSwitch = linkSwitch;
    l.linkFollowers.push_back (follower);

    ParameterDescriptor& f = table.records[follower];
    f.isLinkFollower = true;
    f.linkLeader = leader;
    f.followerLinkSwitch = linkSwitch;
    f.linkInverted = 0;
}

// Declares which parameters become inactive while d has exactly this value. The key is a float, so
// use values that snapping reproduces exactly, such as 0, 1 or the bound 4. The rules are kept per
// value but the targets once per record: a second call for the same record would add a rule and
// replace the targets, so it would have to pass the union of both.
void setDimming (ParameterDescriptor& d, float value, std::vector<std::int32_t> inactive, std::vector<std::int32_t> targets)
{
    d.inactiveWhen[value] = std::move (inactive);
    d.inactiveTargets = std::move (targets);
}

// Works like setDimming, with the same single target list per record, but the numbers are views
// and not parameter indexes.
void setSketchDimming (ParameterDescriptor& d, float value, std::vector<std::int32_t> views, std::vector<std::int32_t> targets)
{
    d.sketchInactiveWhen[value] = std::move (views);
    d.sketchTargets = std::move (targets);
}

// Copies the four sources of each parameter into its record field by field. A field added to one
// of the row types reaches the descriptor only when a line is added here.
void fillRows (Table& table)
{
    for (std::size_t i = 0; i < numParameters; ++i)
    {
        ParameterDescriptor& d = table.records[i];
        const IdentityRow& id = identityRows[i];
        const ParameterRangeSpec& spec = kParameterRangeSpecs[i];
        const ValueRow& values = valueRows[i];
        const ControlRow& control = controlRows[i];

        // Taken from the loop position, so the index always matches the record's place in the
        // table.
        d.index = static_cast<std::int32_t> (i);
        d.focusOrder = id.focusOrder;
        d.defaultValue = spec.defaultValue;
        d.minValue = spec.minValue;
        d.maxValue = spec.maxValue;
        d.horizontal = values.horizontal;
        d.mediumStep = spec.mediumStep;
        d.resolution = spec.resolution;
        d.coarseStep = spec.coarseStep;
        d.name = id.name;
        d.compactName = id.compactName;
        d.bounds = control.bounds;
        d.faceBounds = control.faceBounds;
        d.edgeMeasures = control.edgeMeasures;
        d.labelAnchor = control.labelAnchor;
        d.cornerRadius = control.cornerRadius;
        // The descriptor holds a list of identifiers, and the numeric record supplies its first
        // and only entry here.
        d.shortIds = { spec.shortId };
        d.rangeFactor = spec.rangeFactor;
        d.valueClass = values.valueClass;
        d.controlKind = control.controlKind;
        d.controlStyle = control.controlStyle;
        d.textTone = control.textTone;
        d.textFonts = { TextFont { control.fontFamily, control.fontPointSize, { { "", 0 } } } };
        d.automationKind = values.automationKind;
        d.valueCurve = values.valueCurve;
        d.panel = id.panel;
        d.bipolarDisplay = control.bipolarDisplay;
        d.handleExtent = control.handleExtent;
        d.unit = values.unit;
        d.format = values.format;
        d.valueCount = values.valueCount;
        d.groupCode = id.groupCode;
        d.versionHint = id.versionHint;
        d.optionFlag = id.optionFlag;
    }
}

// Needs the value classes set by fillRows, which decide who gets excluded-value flags. Records
// without labels keep empty lists, and fillDrawing relies on that to pass over them.
void fillValueTexts (Table& t)
{
    using namespace TWK0047Param;

    // Each host text repeats the full parameter name before the label. The names are typed out
    // here rather than taken from identityRows, so a rename has to be made in both places.
    setLabels (t.records[power], { "Off", "On" }, { "Master On/Off: Off", "Master On/Off: On" });
    setLabels (t.records[midSolo], { "Off", "On" }, { "Mid Solo: Off", "Mid Solo: On" });
    setLabels (t.records[midMute], { "Off", "On" }, { "Mid Mute: Off", "Mid Mute: On" });
    setLabels (t.records[sideSolo], { "Off", "On" }, { "Side Solo: Off", "Side Solo: On" });
    setLabels (t.records[sideMute], { "Off", "On" }, { "Side Mute: Off", "Side Mute: On" });
    // Six labels for values 0..5, matching the value count of 6 in valueRows. No check ties the
    // two together, so a new mode must be added to both.
    setLabels (t.records[stereoWidthMode],
               { "Standard", "Natural", "Shuffler A", "Shuffler B", "Shuffler C", "M/S Blend" },
               { "Stereo Width Mode: Standard", "Stereo Width Mode: Natural", "Stereo Width Mode: Shuffler A",
                 "Stereo Width Mode: Shuffler B", "Stereo Width Mode: Shuffler C", "Stereo Width Mode: M/S Blend" });
    setLabels (t.records[monoBelowListen], { "Off", "On" }, { "Mono Below Listen: Off", "Mono Below Listen: On" });
    setLabels (t.records[inputMode], { "Left | Right", "Mid | Side" }, { "Input Mode: Left | Right", "Input Mode: Mid | Side" });
    setLabels (t.records[outputMode], { "Left | Right", "Mid | Side" }, { "Output Mode: Left | Right", "Output Mode: Mid | Side" });
    setLabels (t.records[flip], { "Left | Right", "Right | Left" }, { "Flip L/R: Left | Right", "Flip L/R: Right | Left" });
    setLabels (t.records[advancedPanLink], { "Off", "On" }, { "Advanced Pan Link: Off", "Advanced Pan Link: On" });
    setLabels (t.records[advancedTiltLink], { "Off", "On" }, { "Advanced Tilt Link: Off", "Advanced Tilt Link: On" });
    setLabels (t.records[midTiltLoudnessMode], { "Auto", "Standard", "Treble", "Bass" },
               { "Mid Tilt Loudness Mode: Auto", "Mid Tilt Loudness Mode: Standard",
                 "Mid Tilt Loudness Mode: Treble", "Mid Tilt Loudness Mode: Bass" });
    setLabels (t.records[sideTiltLoudnessMode], { "Auto", "Standard", "Treble", "Bass" },
               { "Side Tilt Loudness Mode: Auto", "Side Tilt Loudness Mode: Standard",
                 "Side Tilt Loudness Mode: Treble", "Side Tilt Loudness Mode: Bass" });
    setLabels (t.records[midOnOff], { "Off", "On" }, { "Mid On/Off: Off", "Mid On/Off: On" });
    setLabels (t.records[sideOnOff], { "Off", "On" }, { "Side On/Off: Off", "Side On/Off: On" });
    setLabels (t.records[monoBelowOnOff], { "Off", "On" }, { "Mono Below On/Off: Off", "Mono Below On/Off: On" });

    // The bottom of the range stands for silence and is shown as text instead of -96.0.
    t.records[midGain].specialValues = { { -96.0f, "-Inf" } };
    t.records[sideGain].specialValues = { { -96.0f, "-Inf" } };
    // Both bounds have a meaning of their own. The value 4 that reads "Off" is the same one that
    // makes strength and bass makeup inactive in fillRelations.
    t.records[monoBelowFreq].specialValues = { { 4.0f, "Off" }, { 24000.0f, "Mono" } };

    // One clear bit per choice, for the choice parameters only.
    for (ParameterDescriptor& d : t.records)
        if (d.valueClass == ValueClass::choice)
            d.excludedValues.assign (d.valueLabels.size(), false);
}

// Must run after fillRows and fillValueTexts: it reads the bounds and control kinds of the first
// and the labels of the second. With the labels still empty, the loop below would skip every
// record and leave the buttons without state rectangles.
void fillDrawing (Table& t)
{
    using namespace TWK0047Param;

    // The colour calls from here on name each of the 33 parameters exactly once. The row count
    // check does not cover them, so a new parameter has to be added to one of these lists by hand.
    setColours (t, { power, inputGain, outputGain }, 255, 255, 255, 255, 255, 255);
    setColours (t, { midGain, midTiltGain, midSolo, midMute, sideGain, sideTiltGain, sideSolo, sideMute, stereoWidth,
                     stereoWidthMode, midOnOff, sideOnOff },
                49, 95, 148, 49, 95, 148);
    setColours (t, { monoBelowStrength, monoBelowBassMakeup, monoBelowListen }, 89, 98, 108, 167, 175, 183);
    setColours (t, { monoBelowFreq, monoBelowOnOff }, 89, 98, 108, 112, 123, 136);
    setColours (t, { inputMode, outputMode, flip }, 111, 113, 118, 189, 190, 193);
    setColours (t, { advancedPanLink, advancedTiltLink, midTiltLoudnessMode, sideTiltLoudnessMode }, 58, 84, 146, 138, 162, 219);
    setColours (t, { midPan, sidePan, midTiltRangeLow, midTiltRangeHigh, sideTiltRangeLow, sideTiltRangeHigh },
                58, 84, 146, 72, 105, 182);

    // The buttons and choice controls draw every state in their face.
    for (ParameterDescriptor& d : t.records)
    {
        // Sliders and number boxes have no labels and so no separate states; the toggles get
        // different rectangles per state further down.
        if (d.valueLabels.empty() || d.controlKind == ParameterKind::toggle)
            continue;
        // Shifts the face from control to canvas coordinates: Mid Solo at (97, 148) with a face
        // offset of (3, 3) gives (100, 151), size 92 by 26.
        const Rect faceOnCanvas { d.bounds.x + d.faceBounds.x, d.bounds.y + d.faceBounds.y, d.faceBounds.width,
                                  d.faceBounds.height };
        d.stateRects.assign (d.valueLabels.size(), faceOnCanvas);
    }
    // The power toggles draw "off" at the bottom and "on" at the top.
    t.records[midOnOff].stateRects = { { 2, 16.5f, 17, 17 }, { 2, 3.5f, 17, 17 } };
    // These are canvas coordinates typed out, here x = 195 + 177 = 372 from the toggle's bounds
    // and face. Moving a toggle in controlRows does not move them.
    t.records[sideOnOff].stateRects = { { 372, 16.5f, 17, 17 }, { 372, 3.5f, 17, 17 } };
    // The toggle starts at y = 280, hence 280 + 16.5 for off and 280 + 3.5 for on.
    t.records[monoBelowOnOff].stateRects = { { 2, 296.5f, 17, 17 }, { 2, 283.5f, 17, 17 } };

    t.records[monoBelowFreq].detents = frequencyDetents (4);
    // Low and high ends get the same list although their limits differ. A detent outside the
    // limits ends at the bound when quantised: 16000 on a low end becomes 12000.
    for (Index i : { midTiltRangeLow, midTiltRangeHigh, sideTiltRangeLow, sideTiltRangeHigh })
        t.records[i].detents = frequencyDetents (10);

    // Mark positions are the gain law's drawn positions, stored to the last bit.
    for (Index i : { midGain, sideGain })
        t.records[i].scaleMarks = { { -96, 150, 166 }, { 12, 10, 26 }, { 0, 52.940144f, 68.94014f },
                                    { -24, 104.740036f, 120.740036f }, { -12, 83.28956f, 99.28956f },
                                    { 6, 33.328102f, 49.328102f } };
    // Each mark is a value followed by two positions, the second always 16 beyond the first. The
    // tilt scale is linear and runs downwards: 12 dB at 10, -12 dB at 86, and 0 dB halfway at 48.
    for (Index i : { midTiltGain, sideTiltGain })
        t.records[i].scaleMarks = { { -12, 86, 102 }, { 12, 10, 26 }, { 0, 48, 64 } };
    // Linear over the 199 wide face: 50 % lies at 17 + 199 / 4 = 66.75. The marks need not be in
    // ascending order.
    t.records[stereoWidth].scaleMarks = { { 0, 17, 33 }, { 200, 216, 232 }, { 100, 116.5f, 132.5f },
                                          { 50, 66.75f, 82.75f }, { 150, 166.25f, 182.25f } };
    // Logarithmic over the 134 wide face: 100 Hz lies at 17 + 134 * ln(100 / 4) / ln(24000 / 4),
    // about 66.58. A different range or face width means recomputing the inner marks.
    t.records[monoBelowFreq].scaleMarks = { { 100, 66.58086f, 82.58086f }, { 1000, 102.047935f, 118.047935f },
                                            { 4, 17, 33 }, { 24000, 151, 167 } };
    for (Index i : { midPan, sidePan })
        t.records[i].scaleMarks = { { -100, 17, 33 }, { 0, 76, 92 }, { 100, 135, 151 } };
    for (Index i : { midTiltRangeLow, midTiltRangeHigh, sideTiltRangeLow, sideTiltRangeHigh })
        t.records[i].scaleMarks = { { 10, 17, 33 }, { 24000, 135, 151 } };
}

void fillRelations (Table& t)
{
    using namespace TWK0047Param;

    setRangeEnds (t, midTiltRangeLow, midTiltRangeHigh);
    setRangeEnds (t, sideTiltRangeLow, sideTiltRangeHigh);

    // Mid leads and side follows in every link. The dimming rules for the two link switches below
    // name the same followers again, so a new link needs an entry there too.
    setLink (t, advancedPanLink, midPan, sidePan);
    setLink (t, advancedTiltLink, midTiltRangeLow, sideTiltRangeLow);
    setLink (t, advancedTiltLink, midTiltRangeHigh, sideTiltRangeHigh);
    setLink (t, advancedTiltLink, midTiltLoudnessMode, sideTiltLoudnessMode);

    // The exclusion is stored on both records, because each one lists only its own opponents.
    t.records[midSolo].exclusiveWith = { sideSolo };
    t.records[sideSolo].exclusiveWith = { midSolo };

    std::vector<std::int32_t> everyOtherParameter;
    // Starting after power leaves the switch itself usable while the product is off. This covers
    // all the others only because power is index 0. The loop grows with the parameter list, but
    // the 32 targets typed out below do not.
    for (std::int32_t i = power + 1; i < static_cast<std::int32_t> (count); ++i)
        everyOtherParameter.push_back (i);
    // The targets run in the alphabetical order of the parameters' names.
    setDimming (t.records[power], 0, everyOtherParameter,
                { advancedPanLink, advancedTiltLink, flip, inputMode, midGain, midMute, midOnOff, midPan, midSolo,
                  midTiltGain, midTiltLoudnessMode, midTiltRangeHigh, midTiltRangeLow, monoBelowBassMakeup,
                  monoBelowFreq, monoBelowListen, monoBelowOnOff, monoBelowStrength, outputMode, outputGain,
                  inputGain, sideGain, sideMute, sideOnOff, sidePan, sideSolo, sideTiltGain, sideTiltLoudnessMode,
                  sideTiltRangeHigh, sideTiltRangeLow, stereoWidth, stereoWidthMode });
    // A solo makes the other channel's gain and tilt gain inactive, whereas a mute does so for
    // those of its own channel.
    setDimming (t.records[midSolo], 1, { sideGain, sideTiltGain }, { sideGain, sideTiltGain });
    setDimming (t.records[midMute], 1, { midGain, midTiltGain }, { midGain, midTiltGain });
    setDimming (t.records[sideSolo], 1, { midGain, midTiltGain }, { midGain, midTiltGain });
    setDimming (t.records[sideMute], 1, { sideGain, sideTiltGain }, { sideGain, sideTiltGain });
    setDimming (t.records[monoBelowStrength], 0, { monoBelowBassMakeup }, { monoBelowBassMakeup });
    // Keyed on the lowest frequency, the one shown as "Off". Both lists hold the same parameters;
    // only the targets follow name order.
    setDimming (t.records[monoBelowFreq], 4, { monoBelowStrength, monoBelowBassMakeup },
                { monoBelowBassMakeup, monoBelowStrength });
    // While the link is on, the follower is the one made inactive and the leader stays in use.
    setDimming (t.records[advancedPanLink], 1, { sidePan }, { sidePan });
    setDimming (t.records[advancedTiltLink], 1, { sideTiltLoudnessMode, sideTiltRangeHigh, sideTiltRangeLow },
                { sideTiltLoudnessMode, sideTiltRangeHigh, sideTiltRangeLow });
    // Covers the mid channel's eight other parameters but not the switch itself, which must remain
    // active to turn the channel on again.
    setDimming (t.records[midOnOff], 0,
                { midGain, midTiltGain, midSolo, midMute, midPan, midTiltRangeLow, midTiltRangeHigh, midTiltLoudnessMode },
                { midGain, midMute, midPan, midSolo, midTiltGain, midTiltLoudnessMode, midTiltRangeHigh, midTiltRangeLow });
    setDimming (t.records[sideOnOff], 0,
                { sideGain, sideTiltGain, sideSolo, sideMute, sidePan, sideTiltRangeLow, sideTiltRangeHigh,
                  sideTiltLoudnessMode },
                { sideGain, sideMute, sidePan, sideSolo, sideTiltGain, sideTiltLoudnessMode, sideTiltRangeHigh,
                  sideTiltRangeLow });
    setDimming (t.records[monoBelowOnOff], 0, { monoBelowStrength, monoBelowFreq, monoBelowBassMakeup, monoBelowListen },
                { monoBelowBassMakeup, monoBelowFreq, monoBelowListen, monoBelowStrength });

    // Power affects all three views, while the mid and side switches affect one each, 3 and 4.
    setSketchDimming (t.records[power], 0, { 2, 3, 4 }, { 3, 4, 2 });
    setSketchDimming (t.records[midOnOff], 0, { 3 }, { 3 });
    setSketchDimming (t.records[sideOnOff], 0, { 4 }, { 4 });
}

// The loop names its parameters one by one and does not look at the value class. The five are
// exactly the hertz rows of valueRows, so another frequency parameter has to be added here too.
void fillControlFields (Table& t)
{
    using namespace TWK0047Param;

    // The frequencies take note names in typed entry ("A4", "C#2"), and no
    // tempo-synced values: nothing in the product runs at a rate of the beat.
    for (Index i : { monoBelowFreq, midTiltRangeLow, midTiltRangeHigh, sideTiltRangeLow, sideTiltRangeHigh })
    {
        t.records[i].noteEntry = 1;
        t.records[i].tempoSyncOff = 1;
    }
}

Table buildParameterDescriptors()
{
    // The empty braces value-initialise the records, so fields that no pass sets have a defined
    // value and the lists that setLink appends to start out empty.
    Table table {};
    fillRows (table);
    fillValueTexts (table);
    fillDrawing (table);
    fillRelations (table);
    fillControlFields (table);
    return table;
}
} // namespace

// Filled by running code at start-up, unlike kParameterRangeSpecs. A static initialiser in another
// source file may therefore run before this table is complete and must not read it.
const ParameterArray<ParameterDescriptor> kParameterDescriptors = buildParameterDescriptors();
