/*
 * Keeps one PositionInfo that moveTo rewrites from the tempo map, so getPosition returns a
 * complete answer without any lookup of its own.
 */
#include "FilePlayHead.h"

namespace vexolot::render
{
FilePlayHead::FilePlayHead (const TempoMap& map, double rate)
    : tempoMap (map)
    , sampleRate (rate)
{
    info.setIsPlaying (true);
    info.setIsRecording (false);
    info.setIsLooping (false);
    // Fills every field at sample zero, so a position exists before the first block.
    moveTo (0);
}

void FilePlayHead::moveTo (juce::int64 samplePosition)
{
    const double seconds = static_cast<double> (samplePosition) / sampleRate;
    const auto position = tempoMap.positionAt (seconds);

    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds (seconds);
    info.setBpm (position.bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ position.numerator, position.denominator });
    info.setPpqPosition (position.ppq);
    info.setPpqPositionOfLastBarStart (position.lastBarStartPpq);
    info.setBarCount (position.barCount);
}
} // namespace vexolot::render
