// Realtime factor of the whole plug-in as a host runs it: 256-sample blocks at 48 and 44.1 kHz.
#include "core/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void processorBlocks (benchmark::State& state, bool sequencerOn, double sampleRate)
{
    // Declared before the processor, so JUCE stays initialised until after the processor is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr int blockSize = 256;

    VexolotAudioProcessor processor;
    if (sequencerOn)
    {
        // Switched on before prepareToPlay, so the processor is prepared with the sequencer
        // already running.
        auto* seqOn = processor.getValueTreeState().getParameter ("SEQ_ON");
        seqOn->setValueNotifyingHost (1.0f);
    }
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        midi.clear();
        // A 16th-note line at 120 BPM.
        const auto stepLength = static_cast<int64_t> (sampleRate / 8.0);
        const auto start = blocks * blockSize;
        // Rounds start up to the next step boundary. At 48 kHz a step is 6000 samples: block 23
        // starts at 5888, the boundary is 6000, and the note lands at offset 112. At 44.1 kHz a
        // step is truncated to 5512 samples.
        const auto next = ((start + stepLength - 1) / stepLength) * stepLength;
        // A step is longer than a 256-sample block, so at most one note-on falls in any block.
        // Notes climb chromatically from 36 and wrap every 12 steps.
        if (next < start + blockSize)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + int ((next / stepLength) % 12), (juce::uint8) 100), int (next - start));
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        ++blocks;
    }
    // blocks × 256 samples divided by the sample rate gives the seconds of audio rendered; kIsRate
    // turns that into a rate.
    state.counters["realtime_factor"] = benchmark::Counter (double (blocks * blockSize) / sampleRate,
                                                            benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (processorBlocks, midi_line_48k, false, 48000.0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processorBlocks, sequencer_48k, true, 48000.0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processorBlocks, midi_line_44k1, false, 44100.0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processorBlocks, sequencer_44k1, true, 44100.0)->Unit (benchmark::kMicrosecond);
