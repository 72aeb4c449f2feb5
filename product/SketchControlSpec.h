#pragma once

#include "product/KeyedTable.h"
#include "product/Rect.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

/** An interactive region of the visualiser panel and the parameter it belongs
    to. The visualiser panel, the sketch-kind controls and the editor's
    parameter menu read it. The fields named by a letter carry values whose
    meaning those readers give; this product only sets them. */
struct SketchControlSpec
{
    std::int32_t id = 0;                 // equals its key in sketchControlSpecs
    std::int32_t a = 0;
    bool b = false;
    std::string name;
    std::string compactName;             // without blanks
    std::string thirdText;               // empty in this product
    Rect bounds;
    bool c = false;
    std::array<float, 6> colourComponents {}; // 0..1
    bool d = false;
    std::int32_t e = 0;
    std::string extraText;               // empty in this product
    std::vector<std::int32_t> editedParameters; // the parameters the region edits; empty in this product
    std::int32_t f = 0;
    std::map<std::int32_t, std::int32_t> intMap; // empty in this product
    std::int32_t parameterIndex = 0;     // the associated parameter
    bool g = false;
};

/** The product's five regions by id: mid and side level, the side bar and the
    two tilt views. Built by static initialisation (it allocates): read it from
    functions, never from another static initialiser. Any thread reads it
    without locking; a missing id throws std::out_of_range
    ("map::at:  key not found"). */
extern const KeyedTable<std::int32_t, SketchControlSpec> sketchControlSpecs;
