#pragma once

#include "TempoMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace vexolot::render
{
/** The transport a host would show while playing the file: always rolling, with the tempo, time
    signature and musical position of the file's tempo map at the start of each block. */
class FilePlayHead final : public juce::AudioPlayHead
{
public:
    /** Follows the given map (which must outlive this) at the given sample rate. */
    FilePlayHead (const TempoMap& tempoMap, double sampleRate);

    /** Sets the position reported until the next move: the first sample of the coming block. */
    void moveTo (juce::int64 samplePosition);

    /** The position of the current block. */
    juce::Optional<PositionInfo> getPosition() const override { return info; }

private:
    const TempoMap& tempoMap;
    double sampleRate = 48000.0;
    PositionInfo info;
};
} // namespace vexolot::render
