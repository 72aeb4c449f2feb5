#pragma once

#include "platform/skia/SkRect.h"

#include <cstdint>
#include <string>
#include <vector>

class SkCanvas;

/** A sheet of sample lines, one in every font id 0..13, drawn the way the
    painters draw single lines (drawTextLine), for a person to look over and
    for the tests to measure. */
namespace style_sheet
{
constexpr int sheetWidth = 760;
constexpr int rowHeight = 46;
constexpr int sheetHeight = rowHeight * 14 + 16;
constexpr std::uint32_t background = 0xFFFFFFFFu;

struct SampleLine
{
    std::int32_t fontId;
    std::string text;  // UTF-8
    SkRect box;        // the box the sample is drawn in; its ink stays inside
};

/** The sample of every font id, in id order, with its box on the sheet. */
std::vector<SampleLine> sampleLines();

/** Fills the canvas (sheetWidth × sheetHeight) with the background and draws
    every sample with a small caption on its left. Returns the samples. */
std::vector<SampleLine> drawStyleSheet (SkCanvas& canvas);
} // namespace style_sheet
