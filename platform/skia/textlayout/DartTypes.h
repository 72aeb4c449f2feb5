#pragma once

/** The small value types of paragraphs: alignment, direction, boxes and
    positions. Text positions are counted in Unicode code points (characters),
    everywhere in the paragraph interface, so that a caret never falls inside
    a character outside the Basic Multilingual Plane. */

#include "platform/skia/SkRect.h"

#include <cstddef>
#include <cstdint>

namespace skia::textlayout
{
enum class TextAlign
{
    kLeft,
    kRight,
    kCenter,
    kJustify, // laid out as kStart
    kStart,   // left in a left-to-right paragraph, right in a right-to-left one
    kEnd,
};

enum class TextDirection
{
    kRtl,
    kLtr,
};

enum class Affinity
{
    kUpstream,   // the position belongs with the character before it
    kDownstream, // with the character after it
};

enum class RectHeightStyle
{
    kTight,                   // the ascent and descent of the run's font
    kMax,                     // the whole line
    kIncludeLineSpacingMiddle, // the whole line
    kIncludeLineSpacingTop,   // the whole line
    kIncludeLineSpacingBottom, // the whole line
    kStrut,                   // the whole line
};

enum class RectWidthStyle
{
    kTight, // the glyphs' advances
    kMax,   // the same (no widening to the paragraph's width)
};

struct TextBox
{
    SkRect rect;
    TextDirection direction;
};

struct PositionWithAffinity
{
    std::int32_t position = 0;
    Affinity affinity = Affinity::kDownstream;
};

template <typename T>
struct SkRange
{
    T start {};
    T end {};

    T width() const noexcept { return end - start; }
    friend bool operator== (const SkRange& a, const SkRange& b) noexcept { return a.start == b.start && a.end == b.end; }
};
} // namespace skia::textlayout
