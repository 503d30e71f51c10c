#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace vexolot::render
{
/** A MIDI file's tempo and time-signature changes, answering where in the music a moment in
    seconds lies. Files timed in SMPTE frames have no beats: they play at 120 BPM in 4/4. */
class TempoMap
{
public:
    /** Musical position at a moment of the file. */
    struct Position
    {
        double bpm = 120.0;
        double ppq = 0.0;
        double lastBarStartPpq = 0.0;
        juce::int64 barCount = 0;
        int numerator = 4;
        int denominator = 4;
    };

    /** 120 BPM and 4/4 throughout. */
    TempoMap();

    /** Reads the tempo and time-signature events of a file whose timestamps are still in ticks. */
    explicit TempoMap (const juce::MidiFile& fileInTicks);

    /** The position at a time in seconds from the start of the file. */
    Position positionAt (double seconds) const;

    /** The times in seconds at which the tempo changes, in order (the start excluded). */
    std::vector<double> tempoChangeTimes() const;

private:
    struct TempoSegment
    {
        double startSeconds = 0.0;
        double startPpq = 0.0;
        double secondsPerQuarter = 0.5;
    };

    struct MeterSegment
    {
        double startPpq = 0.0;
        int numerator = 4;
        int denominator = 4;
        juce::int64 barsBefore = 0;
    };

    void readTempos (const juce::MidiFile& file, int ticksPerQuarter);
    void readMeters (const juce::MidiFile& file, int ticksPerQuarter);

    std::vector<TempoSegment> tempos{ TempoSegment{} };
    std::vector<MeterSegment> meters{ MeterSegment{} };
};
} // namespace vexolot::render
