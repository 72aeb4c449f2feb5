/*
 * Rewrites one terminal line with the percentage and the time rendered so far. Whether it shows at
 * all is settled once, in the constructor; after that update redraws at most once per
 * redrawInterval. lineLength is zero while the line is clear, which lets finish run twice, by hand
 * and again from the destructor.
 */
#include "RenderProgress.h"

#include "tools/common/NumberText.h"

#include <algorithm>

namespace
{
constexpr auto redrawInterval = std::chrono::milliseconds (100);

/** m:ss, or h:mm:ss from an hour up. */
std::string clockTime (double seconds)
{
    // Fractions of a second are cut off: 3725.9 gives 1:02:05 and 65 gives 1:05.
    const auto whole = static_cast<long long> (std::max (0.0, seconds));
    const auto twoDigits = [] (long long v) { return (v < 10 ? "0" : "") + NumberText::number (v); };
    const long long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0)
        return NumberText::number (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (rest);
    return NumberText::number (minutes) + ":" + twoDigits (rest);
}
} // namespace

RenderProgress::RenderProgress (std::ostream& terminal, bool showOnTerminal, std::int64_t numFrames, double rate)
    : out (terminal),
      shown (showOnTerminal && rate > 0.0 && static_cast<double> (numFrames) / rate > minimumSeconds),
      totalFrames (numFrames),
      sampleRate (rate)
{
    // This first draw also sets lastDrawn, from which update measures.
    if (shown)
        draw (0);
}

RenderProgress::~RenderProgress()
{
    finish();
}

void RenderProgress::update (std::int64_t framesDone)
{
    if (shown && std::chrono::steady_clock::now() - lastDrawn >= redrawInterval)
        draw (framesDone);
}

void RenderProgress::finish()
{
    if (lineLength == 0)
        return;
    out << '\r' << std::string (lineLength, ' ') << '\r' << std::flush;
    lineLength = 0;
}

void RenderProgress::draw (std::int64_t framesDone)
{
    // An empty input counts as complete, which also avoids dividing by zero.
    const long long percent = totalFrames > 0 ? std::min<std::int64_t> (100, framesDone * 100 / totalFrames) : 100;
    std::string line = "rendering " + NumberText::number (percent) + "%  " + clockTime (framesDone / sampleRate) + " of "
                       + clockTime (totalFrames / sampleRate);
    const std::size_t length = line.size();
    if (length < lineLength)
        line.append (lineLength - length, ' '); // cover what a longer line left
    out << '\r' << line << std::flush;
    lineLength = std::max (length, lineLength);
    lastDrawn = std::chrono::steady_clock::now();
}
