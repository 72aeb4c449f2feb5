#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

/** How far a render has come, on one line of a terminal that it rewrites in
    place (carriage return, no escape sequences), about ten times a second.
    It shows only when asked to (standard error is a terminal) and the input
    is longer than minimumSeconds: a short render finishes before anyone could
    read it, and a log file gets no lines of carriage returns.

    Threading: the rendering thread. */
class RenderProgress
{
public:
    static constexpr double minimumSeconds = 5.0;

    /** totalFrames at sampleRate is the whole input. */
    RenderProgress (std::ostream& terminal, bool showOnTerminal, std::int64_t totalFrames, double sampleRate);

    /** Clears the line if anything is on it. */
    ~RenderProgress();

    RenderProgress (const RenderProgress&) = delete;
    RenderProgress& operator= (const RenderProgress&) = delete;

    bool isShown() const noexcept { return shown; }

    /** framesDone of the total are rendered. */
    void update (std::int64_t framesDone);

    /** Clears the line, so that what follows starts at its beginning. */
    void finish();

private:
    void draw (std::int64_t framesDone);

    std::ostream& out;
    const bool shown;
    const std::int64_t totalFrames;
    const double sampleRate;
    std::chrono::steady_clock::time_point lastDrawn;
    std::size_t lineLength = 0; // characters on the line now
};
