/*
 * Renders a MIDI part offline through an audio processor, in blocks, handing each block's output
 * to a sink. render prepares the processor with a play head that follows the part's tempo map,
 * then loops: each block ends at the block size or the next tempo change, receives the MIDI events
 * that fall in it, and after processing has its first latency samples dropped. It stops at the
 * part's length plus the tail, after silenceToStop of digital silence past the part's end, when
 * the sink fails or when progress returns false, then releases the processor and detaches the play
 * head.
 */
#include "Renderer.h"

#include "FilePlayHead.h"

#include <algorithm>
#include <cmath>

namespace vexolot::render
{
Renderer::Renderer (juce::AudioProcessor& p, const MidiPart& midiPart, Settings s)
    : processor (p)
    , part (midiPart)
    , settings (s)
{
}

// At least one channel, even for a processor with no outputs.
int Renderer::getNumChannels() const { return std::max (1, processor.getTotalNumOutputChannels()); }

Renderer::Result Renderer::render (const Sink& sink, const Progress& progress)
{
    const double sampleRate = settings.sampleRate;
    // Rounds to the nearest sample: 0.5 s at 48000 Hz gives 24000.
    const auto toSamples = [sampleRate] (double seconds)
    { return static_cast<juce::int64> (std::llround (seconds * sampleRate)); };

    FilePlayHead playHead (part.tempoMap, sampleRate);
    // playHead is a local, so it is detached again before render returns.
    processor.setPlayHead (&playHead);
    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, settings.blockSize);
    processor.prepareToPlay (sampleRate, settings.blockSize);

    // The plug-in's output runs late by its latency: render that much longer and drop the start,
    // as a host's delay compensation would.
    const juce::int64 latency = std::max (0, processor.getLatencySamples());
    const juce::int64 endOfPart = toSamples (part.lengthSeconds);
    // For example a 10 s part with a 2 s tail at 48000 Hz gives 576000 samples.
    const juce::int64 maxOutput = endOfPart + toSamples (settings.tailSeconds);
    const juce::int64 silenceLimit = toSamples (silenceToStop);

    // Blocks end at tempo changes, so every block runs at one tempo from an exact position.
    std::vector<juce::int64> tempoChanges;
    for (const double seconds : part.tempoMap.tempoChangeTimes())
        tempoChanges.push_back (toSamples (seconds));

    const int numChannels = getNumChannels();
    juce::AudioBuffer<float> buffer (numChannels, settings.blockSize);
    std::vector<const float*> outputChannels (size_t (numChannels), nullptr);
    juce::MidiBuffer midi;

    Result result;
    size_t nextEvent = 0, nextChange = 0;
    juce::int64 position = 0, silentRun = 0;
    bool silentForLongEnough = false;

    while (result.numSamples < maxOutput && !silentForLongEnough)
    {
        // Input runs latency samples past the output's end, so the output can still reach
        // maxOutput samples.
        juce::int64 blockEnd = std::min (position + settings.blockSize, maxOutput + latency);
        while (nextChange < tempoChanges.size() && tempoChanges[nextChange] <= position)
            ++nextChange;
        if (nextChange < tempoChanges.size())
            blockEnd = std::min (blockEnd, tempoChanges[nextChange]);

        const int numSamples = static_cast<int> (blockEnd - position);

        midi.clear();
        // Events are taken in order and never revisited; one earlier than the block start goes at
        // offset 0.
        for (; nextEvent < part.events.size(); ++nextEvent)
        {
            const auto sample = toSamples (part.events[nextEvent].getTimeStamp());
            if (sample >= blockEnd)
                break;

            midi.addEvent (part.events[nextEvent], static_cast<int> (std::max (sample, position) - position));
        }

        playHead.moveTo (position);
        // A view over buffer's channels with this block's length, so short blocks need no new
        // allocation.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, numSamples);
        processor.processBlock (block, midi);

        // For example latency 100 and a 512-sample first block give offset 100 and 412 samples
        // kept.
        const juce::int64 firstOutput = std::max (position, latency);
        const int offset = static_cast<int> (firstOutput - position);
        int count = static_cast<int> (std::min (blockEnd - firstOutput, maxOutput - result.numSamples));

        for (int i = 0; i < count; ++i)
        {
            bool silent = true;
            for (int ch = 0; ch < numChannels; ++ch)
            {
                const float sample = block.getSample (ch, offset + i);
                result.peak = std::max (result.peak, std::abs (sample));
                silent = silent && sample == 0.0f;
            }

            // Silence counts only past the part's end, and silentRun carries across blocks; any
            // non-zero sample resets it.
            if (result.numSamples + i >= endOfPart)
            {
                silentRun = silent ? silentRun + 1 : 0;
                if (silentRun >= silenceLimit)
                {
                    // The output ends on the sample that completed the silent run.
                    count = i + 1;
                    silentForLongEnough = true;
                }
            }
        }

        if (count > 0)
        {
            for (int ch = 0; ch < numChannels; ++ch)
                outputChannels[size_t (ch)] = block.getReadPointer (ch, offset);

            if (!sink (outputChannels.data(), count))
            {
                result.outcome = Outcome::sinkFailed;
                break;
            }

            result.numSamples += count;
        }

        position = blockEnd;

        // Checked after the block was written, so a cancelled render has already passed that block
        // to the sink.
        if (progress && !progress (maxOutput > 0 ? double (result.numSamples) / double (maxOutput) : 1.0))
        {
            result.outcome = Outcome::cancelled;
            break;
        }
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return result;
}
} // namespace vexolot::render
