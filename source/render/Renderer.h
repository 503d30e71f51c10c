#pragma once

#include "MidiPart.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace vexolot::render
{
/** Plays a MIDI part through a plug-in the way a host bounces a track offline: prepared at the
    render rate, fed blocks with the MIDI at its sample positions under a play head that follows
    the file's tempo map, then the tail; the plug-in's latency is compensated. */
class Renderer
{
public:
    /** How to render. */
    struct Settings
    {
        double sampleRate = 48000.0;
        int blockSize = 512;
        double tailSeconds = 2.0;
    };

    /** How a render ended. */
    enum class Outcome
    {
        finished,
        cancelled,
        sinkFailed
    };

    /** What came out. */
    struct Result
    {
        Outcome outcome = Outcome::finished;
        juce::int64 numSamples = 0;
        float peak = 0.0f;
    };

    /** Receives the output, block by block; returns false to stop with an error. */
    using Sink = std::function<bool (const float* const* channels, int numSamples)>;

    /** Receives the share of the longest possible output rendered so far (0..1); returns false to
        cancel. */
    using Progress = std::function<bool (double fraction)>;

    /** Seconds of exact silence after the end of the part that end the render early. */
    static constexpr double silenceToStop = 1.0;

    Renderer (juce::AudioProcessor& processor, const MidiPart& part, Settings settings);

    /** Renders into the sink; numSamples is what the sink received. */
    Result render (const Sink& sink, const Progress& progress);

    /** Output channels of every block. */
    int getNumChannels() const;

private:
    juce::AudioProcessor& processor;
    const MidiPart& part;
    Settings settings;
};
} // namespace vexolot::render
