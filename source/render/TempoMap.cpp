#include "TempoMap.h"

#include <algorithm>
#include <cmath>

namespace vexolot::render
{
namespace
{
    double quartersPerBar (int numerator, int denominator) { return numerator * 4.0 / denominator; }

    // Positions a hair below a bar line count as on it: ppq comes from seconds and back.
    constexpr double gridTolerance = 1.0e-9;
} // namespace

TempoMap::TempoMap() = default;

TempoMap::TempoMap (const juce::MidiFile& fileInTicks)
{
    const int timeFormat = fileInTicks.getTimeFormat();
    if (timeFormat <= 0)
        return;

    const int ticksPerQuarter = timeFormat & 0x7fff;
    readTempos (fileInTicks, ticksPerQuarter);
    readMeters (fileInTicks, ticksPerQuarter);
}

void TempoMap::readTempos (const juce::MidiFile& file, int ticksPerQuarter)
{
    juce::MidiMessageSequence events;
    file.findAllTempoEvents (events);

    // The same arithmetic as juce::MidiFile::convertTimestampTicksToSeconds, so tempo changes fall
    // on exactly the seconds the notes were converted with.
    const double tickLength = 1.0 / ticksPerQuarter;
    double lastTick = 0.0, seconds = 0.0;
    double secondsPerTick = tempos.front().secondsPerQuarter * tickLength;

    for (const auto* holder : events)
    {
        const auto& message = holder->message;
        const double tick = message.getTimeStamp();
        seconds += (tick - lastTick) * secondsPerTick;
        lastTick = tick;

        const double secondsPerQuarter = message.getTempoSecondsPerQuarterNote();
        if (secondsPerQuarter <= 0.0)
            continue;

        secondsPerTick = secondsPerQuarter * tickLength;
        const TempoSegment segment{ seconds, tick / ticksPerQuarter, secondsPerQuarter };

        // Several changes on one tick: the last one holds.
        if (tempos.back().startPpq >= segment.startPpq)
            tempos.back() = segment;
        else
            tempos.push_back (segment);
    }
}

void TempoMap::readMeters (const juce::MidiFile& file, int ticksPerQuarter)
{
    juce::MidiMessageSequence events;
    file.findAllTimeSigEvents (events);

    for (const auto* holder : events)
    {
        // Read the bytes here: JUCE shifts by the file's denominator exponent unchecked, and a
        // damaged file can hold any value there.
        const auto& message = holder->message;
        if (message.getMetaEventLength() < 2)
            continue;
        const auto* data = message.getMetaEventData();
        const int exponent = data[1];
        if (exponent > 6)
            continue;
        const int numerator = data[0];
        const int denominator = 1 << exponent;
        if (numerator <= 0)
            continue;

        const double ppq = holder->message.getTimeStamp() / ticksPerQuarter;
        auto& last = meters.back();

        if (last.startPpq >= ppq)
        {
            last.numerator = numerator;
            last.denominator = denominator;
            continue;
        }

        // A change in the middle of a bar starts a new bar there; the cut bar still counts.
        const double bars = (ppq - last.startPpq) / quartersPerBar (last.numerator, last.denominator);
        const auto barsBefore = last.barsBefore + static_cast<juce::int64> (std::ceil (bars - gridTolerance));
        meters.push_back ({ ppq, numerator, denominator, barsBefore });
    }
}

TempoMap::Position TempoMap::positionAt (double seconds) const
{
    const auto tempo = std::prev (std::upper_bound (tempos.begin() + 1, tempos.end(), seconds,
                                                    [] (double t, const TempoSegment& s)
                                                    { return t < s.startSeconds; }));

    Position position;
    position.bpm = 60.0 / tempo->secondsPerQuarter;
    position.ppq = tempo->startPpq + (seconds - tempo->startSeconds) / tempo->secondsPerQuarter;

    const auto meter = std::prev (std::upper_bound (meters.begin() + 1, meters.end(), position.ppq + gridTolerance,
                                                    [] (double ppq, const MeterSegment& m)
                                                    { return ppq < m.startPpq; }));

    const double barLength = quartersPerBar (meter->numerator, meter->denominator);
    const double barsIn = std::floor ((position.ppq - meter->startPpq) / barLength + gridTolerance);

    position.numerator = meter->numerator;
    position.denominator = meter->denominator;
    position.lastBarStartPpq = meter->startPpq + std::max (0.0, barsIn) * barLength;
    position.barCount = meter->barsBefore + static_cast<juce::int64> (std::max (0.0, barsIn));
    return position;
}

std::vector<double> TempoMap::tempoChangeTimes() const
{
    std::vector<double> times;
    for (size_t i = 1; i < tempos.size(); ++i)
        times.push_back (tempos[i].startSeconds);

    return times;
}
} // namespace vexolot::render
