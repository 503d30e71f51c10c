#pragma once

#include <juce_core/juce_core.h>

namespace vexolot::render
{
/** A one-line progress bar on stderr, drawn only when stderr is a terminal and only once the
    work has taken longer than a second, so short renders and logs stay clean. */
class ProgressBar
{
public:
    /** Starts the clock; totalSeconds is the longest the output can get. */
    explicit ProgressBar (double totalSeconds);

    /** Erases the bar if it was drawn. */
    ~ProgressBar();

    /** Redraws the bar for a share of the work done (0..1), a few times a second at most. */
    void update (double fraction);

    /** Erases the bar (before anything else is printed). */
    void clear();

    /** True when stderr is a terminal. */
    static bool stderrIsTerminal();

private:
    double totalSeconds;
    double startMs;
    double lastDrawMs = 0.0;
    bool enabled;
    bool drawn = false;
};
} // namespace vexolot::render
