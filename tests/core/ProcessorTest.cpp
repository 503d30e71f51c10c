/*
 * Checks VexolotAudioProcessor as a host sees it: name, buses and bypass parameter, latency,
 * sample-exact note starts, bypass that keeps the meters running, and mono metering. It also
 * checks an allocation-free callback and finite, bounded output across extreme rates and block
 * sizes. setParameter denormalises raw values and notifies the host as automation would. maxAbs
 * and allFiniteAndBounded inspect the rendered buffers.
 */
#include "AllocationCounter.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void setParameter (VexolotAudioProcessor& p, const char* id, float rawValue)
{
    auto* param = p.getValueTreeState().getParameter (id);
    // Goes through setValueNotifyingHost, so the processor receives the change the same way it
    // receives host automation.
    param->setValueNotifyingHost (param->convertTo0to1 (rawValue));
}

// Returns the largest magnitude over samples from 'from' up to but not including 'to'. An empty
// range gives 0.
float maxAbs (const float* data, int from, int to)
{
    float m = 0.0f;
    for (int i = from; i < to; ++i)
        m = std::max (m, std::abs (data[i]));
    return m;
}

bool allFiniteAndBounded (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float v = buffer.getSample (c, i);
            // Fails on NaN, infinity, or any sample beyond full scale on any channel.
            if (! std::isfinite (v) || std::abs (v) > 1.0f)
                return false;
        }
    return true;
}
} // namespace

TEST (Processor, DescribesItselfToHosts)
{
    VexolotAudioProcessor p;
    EXPECT_EQ (p.getName(), "VEXOLOT");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getParameters().size(), 49);
    // MASTER_BYPASS is also the parameter offered to hosts as the bypass control.
    EXPECT_EQ (p.getBypassParameter(), p.getValueTreeState().getParameter ("MASTER_BYPASS"));

    juce::AudioProcessor::BusesLayout mono;
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // A mono output layout is refused.
    EXPECT_FALSE (p.checkBusesLayoutSupported (mono));
}

TEST (Processor, ReportsTheOversamplerLatency)
{
    VexolotAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    // prepareToPlay must leave a non-zero latency for the host to compensate.
    EXPECT_GT (p.getLatencySamples(), 0);
}

TEST (Processor, NoteSoundsFromItsExactSample)
{
    VexolotAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 100);
    p.processBlock (buffer, midi);

    // A note at sample 100 must leave samples 0 to 99 exactly zero.
    EXPECT_EQ (maxAbs (buffer.getReadPointer (0), 0, 100), 0.0f);
    EXPECT_GT (maxAbs (buffer.getReadPointer (0), 100, 256) + maxAbs (buffer.getReadPointer (0), 0, 256), 0.0f);

    // The voice keeps sounding in the following blocks.
    juce::MidiBuffer none;
    p.processBlock (buffer, none);
    // The next, event-free block is checked on channel 1, so the voice must outlive its start
    // block and reach the second channel.
    EXPECT_GT (maxAbs (buffer.getReadPointer (1), 0, 256), 1.0e-4f);
}

TEST (Processor, BypassSilencesOutputButKeepsMeters)
{
    VexolotAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    setParameter (p, "MASTER_BYPASS", 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 127), 0);
    for (int block = 0; block < 4; ++block)
    {
        p.processBlock (buffer, midi);
        midi.clear();
    }
    // After four bypassed blocks the buffer is exactly silent, while the peak and RMS meters still
    // read above zero.
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_GT (p.getPeakLevels().first, 0.0f);
    EXPECT_GT (p.getRmsLevels().second, 0.0f);
}

TEST (Processor, MonoBufferGetsBothMetersFromChannelZero)
{
    VexolotAudioProcessor p;
    setParameter (p, "MASTER_PAN", -1.0f); // everything on the left
    p.prepareToPlay (44100.0, 256);
    // This is a one-channel buffer with the sound panned hard left. The two meter readings must be
    // identical, both taken from channel 0.
    juce::AudioBuffer<float> buffer (1, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 127), 0);
    p.processBlock (buffer, midi);
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.getPeakLevels().first, p.getPeakLevels().second);
    EXPECT_EQ (p.getRmsLevels().first, p.getRmsLevels().second);
}

TEST (Processor, AudioCallbackDoesNotAllocate)
{
    VexolotAudioProcessor p;
    setParameter (p, "DIST_TYPE", 3.0f);
    setParameter (p, "LFO_TO_CUT", 0.5f);
    p.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // MIDI space is reserved before counting, so adding events inside the loop does not allocate.
    midi.ensureSize (1024);

    // Warm up once so lazily built framework state exists before counting.
    p.processBlock (buffer, midi);

    // Two hundred blocks mix notes, note-offs for other keys, pitch-bend and periodic
    // all-notes-off and all-sound-off messages. For example, block 49 adds all-notes-off at sample
    // 400, and block 69 adds all-sound-off at sample 10.
    vexolot::test::ScopedAllocationCounter counter;
    for (int block = 0; block < 200; ++block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 24, (juce::uint8) (block % 2 ? 110 : 80)), block % 512);
        midi.addEvent (juce::MidiMessage::noteOff (1, 35 + block % 24), (block * 7) % 512);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 300) % 16384), 300);
        if (block % 50 == 49)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 400);
        if (block % 70 == 69)
            midi.addEvent (juce::MidiMessage::allSoundOff (3), 10);
        p.processBlock (buffer, midi);
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (Processor, AnyRateAndBlockSizeGivesFiniteBoundedOutput)
{
    // Sample rates range from 0 to 384 kHz. Block sizes run from one sample to 8192, past the 512
    // passed to prepareToPlay, in mono and stereo. Every processor runs at full resonance, +12 dB
    // volume and distortion type 2.
    const double rates[] = { 0.0, 8000.0, 44100.0, 192000.0, 384000.0 };
    const int blockSizes[] = { 1, 7, 64, 512, 8192 };

    for (const auto rate : rates)
    {
        VexolotAudioProcessor p;
        setParameter (p, "FLT_RESO", 1.0f);
        setParameter (p, "MASTER_VOLUME", 12.0f);
        setParameter (p, "DIST_TYPE", 2.0f);
        p.prepareToPlay (rate, 512);

        for (const auto blockSize : blockSizes)
            for (const int channels : { 1, 2 })
            {
                juce::AudioBuffer<float> buffer (channels, blockSize);
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + blockSize % 80, (juce::uint8) 127), blockSize / 2);
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
                // This event is stamped beyond the block's end. The same MidiBuffer is processed
                // three times for each rate, block size and channel count.
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), blockSize + 100); // past the end
                for (int i = 0; i < 3; ++i)
                {
                    p.processBlock (buffer, midi);
                    // ASSERT stops the test at the first bad block and reports its rate and block
                    // size.
                    ASSERT_TRUE (allFiniteAndBounded (buffer)) << "rate " << rate << " block " << blockSize;
                }
            }
    }
}
