/*
 * Draws a one-line progress bar on stderr, only when stderr is a terminal. It redraws in place
 * with a carriage return and wipes the line when cleared or destroyed.
 */
#include "ProgressBar.h"

#include <cstdio>

#if JUCE_WINDOWS
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vexolot::render
{
namespace
{
    constexpr double showAfterMs = 1000.0;
    constexpr double redrawEveryMs = 100.0;
    constexpr int barWidth = 30;
} // namespace

ProgressBar::ProgressBar (double total)
    : totalSeconds (total)
    , startMs (juce::Time::getMillisecondCounterHiRes())
    , enabled (stderrIsTerminal())
{
}

ProgressBar::~ProgressBar() { clear(); }

bool ProgressBar::stderrIsTerminal()
{
#if JUCE_WINDOWS
    return _isatty (_fileno (stderr)) != 0;
#else
    return isatty (STDERR_FILENO) != 0;
#endif
}

void ProgressBar::update (double fraction)
{
    if (!enabled)
        return;

    const double now = juce::Time::getMillisecondCounterHiRes();
    // Nothing appears during the first second, and redraws come at most every 100 ms, so a render
    // that finishes in 0.8 s never draws.
    if (now - startMs < showAfterMs || now - lastDrawMs < redrawEveryMs)
        return;

    lastDrawMs = now;
    fraction = juce::jlimit (0.0, 1.0, fraction);
    // With 30 columns, a fraction of 0.5 gives 15 '#' and 15 '-'.
    const int filled = juce::roundToInt (fraction * barWidth);

    const auto line = "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString ("-", barWidth - filled) + "] "
                      + juce::String (juce::roundToInt (fraction * 100.0)).paddedLeft (' ', 3) + "%  "
                      + juce::String (fraction * totalSeconds, 1) + " / " + juce::String (totalSeconds, 1) + " s";

    std::fprintf (stderr, "\r%s", line.toRawUTF8());
    std::fflush (stderr);
    drawn = true;
}

void ProgressBar::clear()
{
    if (!drawn)
        return;

    // Blanks the line with spaces and returns to its start, so later output begins at column zero.
    std::fprintf (stderr, "\r%s\r", juce::String::repeatedString (" ", barWidth + 32).toRawUTF8());
    std::fflush (stderr);
    drawn = false;
}
} // namespace vexolot::render
