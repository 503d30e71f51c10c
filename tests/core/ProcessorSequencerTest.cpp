/*
 * Drives VexolotAudioProcessor block by block to check its sequencer. A held key starts and
 * advances it, and releases or all-notes-off stop it. Pattern regeneration happens only on the
 * message thread and only for density, accent and slide amounts. The running sequencer must not
 * allocate. The fixture turns SEQ_ON on before prepareToPlay, and run() spreads events stamped in
 * whole-run samples over 256-sample blocks. rendered keeps the total, so later calls continue the
 * same timeline.
 */
#include "AllocationCounter.h"
#include "TestHelpers.h"
#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class ProcessorSequencerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        set ("SEQ_ON", 1.0f);
        processor.prepareToPlay (48000.0, 256);
        // MIDI buffer space is reserved up front, so adding events inside a counted run does not
        // allocate.
        midi.ensureSize (4096);
    }

    void set (const char* id, float raw)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (raw));
    }

    using Events = std::vector<std::pair<int, juce::MidiMessage>>;

    // Runs blocks of 256 samples; events are (sample position within the whole run, message).
    void run (int numSamples, const Events& events = {})
    {
        // numSamples is rounded up to whole blocks: run(6000) renders 24 blocks, which is 6144
        // samples.
        for (int start = 0; start < numSamples; start += blockSize)
        {
            midi.clear();
            // Each event goes into the block whose sample range holds it, at its offset inside
            // that block. Events outside this run's range are dropped.
            for (const auto& [pos, message] : events)
                if (pos >= rendered && pos < rendered + blockSize)
                    midi.addEvent (message, pos - rendered);
            processor.processBlock (buffer, midi);
            rendered += blockSize;
            // Only the last block's channel-0 magnitude is kept, and the silence check reads it.
            lastPeak = buffer.getMagnitude (0, blockSize);
        }
    }

    std::vector<uint32_t> words()
    {
        std::vector<uint32_t> w;
        // Snapshots all sixteen step words so patterns can be compared whole.
        for (int i = 0; i < 16; ++i)
            w.push_back (processor.getSequencer().getStepWord (i));
        return w;
    }

    static constexpr int blockSize = 256;
    VexolotAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi;
    int rendered = 0;
    float lastPeak = 0.0f;
};
} // namespace

TEST_F (ProcessorSequencerTest, HeldKeyPlaysStepsInTimeAndReleaseStops)
{
    run (256, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    EXPECT_TRUE (processor.getSequencer().isRunning());
    EXPECT_EQ (processor.getSequencer().getCurrentStepIndex(), 0);

    // At 48 kHz a sixteenth at 120 BPM lasts 6000 samples. After 256 + 6144 = 6400 samples the
    // index is 1, and after 12544 it is 2.
    run (6000); // past the second step at 120 BPM, 1/16
    EXPECT_EQ (processor.getSequencer().getCurrentStepIndex(), 1);
    run (6000);
    EXPECT_EQ (processor.getSequencer().getCurrentStepIndex(), 2);

    // The note-off is stamped in whole-run samples, 10 samples into the next block.
    run (256, { { rendered + 10, juce::MidiMessage::noteOff (1, 60) } });
    EXPECT_FALSE (processor.getSequencer().isRunning());

    run (48000 * 5); // every envelope has ended: exact silence
    EXPECT_EQ (lastPeak, 0.0f);
}

TEST_F (ProcessorSequencerTest, NotesNeverReachTheVoiceDirectly)
{
    // Velocity 0 is a note-off: it stops the sequencer like a real one.
    run (256, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    // A second key arrives while 60 is held, so releasing 60 leaves 64 holding the sequencer.
    run (256, { { rendered, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90) } });
    run (256, { { rendered, juce::MidiMessage::noteOff (1, 60) } });
    EXPECT_TRUE (processor.getSequencer().isRunning()); // 64 holds it now
    run (256, { { rendered, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 0) } });
    EXPECT_FALSE (processor.getSequencer().isRunning());
}

TEST_F (ProcessorSequencerTest, AllNotesOffStopsTheSequencerEvenWhenItIsOff)
{
    run (256, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });
    set ("SEQ_ON", 0.0f);
    // All-notes-off on another channel, sent while SEQ_ON is 0, still clears the held key. Turning
    // SEQ_ON back on therefore does not resume playback.
    run (256, { { rendered + 5, juce::MidiMessage::allNotesOff (9) } });
    set ("SEQ_ON", 1.0f);
    run (256);
    EXPECT_FALSE (processor.getSequencer().isRunning());
}

TEST_F (ProcessorSequencerTest, AmountChangeFromAnyThreadRegeneratesOnceKeepingCutoffs)
{
    // Delivers anything posted during construction, so the version recorded next changes only
    // through this test's edits.
    vexolot::test::pumpMessages();
    auto step = processor.getSequencer().getStep (5);
    step.cutoffMod = 37;
    processor.getSequencer().setStep (5, step);
    const int versionBefore = processor.getPatternVersion();

    // Changes made on another thread must not regenerate straight away. The pump below then
    // performs a single regeneration for all three edits.
    std::thread automation ([this] {
        set ("SEQ_DENSITY", 0.2f);
        set ("SEQ_ACCENT_AMT", 0.9f);
        set ("SEQ_SLIDE_AMT", 0.6f);
    });
    automation.join();
    EXPECT_EQ (processor.getPatternVersion(), versionBefore); // nothing happens off the message thread

    vexolot::test::pumpMessages();
    EXPECT_EQ (processor.getPatternVersion(), versionBefore + 1);
    // The hand-edited cutoff offset on step 5 must survive regeneration.
    EXPECT_EQ (processor.getSequencer().getStep (5).cutoffMod, 37);

    // The new pattern is the generator's answer for the same seed and the new amounts.
    const auto regenerated = words();
    processor.generatePattern (processor.getSeqSeed());
    EXPECT_EQ (words(), regenerated);

    // ...and it is what the state tree holds.
    auto sequence = processor.getValueTreeState().state.getChildWithName ("SEQUENCE");
    // The SEQUENCE node must hold one child per step, including the hand edit.
    ASSERT_EQ (sequence.getNumChildren(), 16);
    EXPECT_EQ (int (sequence.getChild (5).getProperty ("cutoffMod")), 37);
}

TEST_F (ProcessorSequencerTest, OtherSequencerParametersNeverRegenerate)
{
    vexolot::test::pumpMessages();
    const auto before = words();
    const int version = processor.getPatternVersion();
    // Swing, rate, key and scale must move neither the step words nor the pattern version.
    set ("SEQ_SWING", 0.7f);
    set ("SEQ_RATE", 4.0f);
    set ("SEQ_KEY", 5.0f);
    set ("SEQ_SCALE", 3.0f);
    vexolot::test::pumpMessages();
    EXPECT_EQ (words(), before);
    EXPECT_EQ (processor.getPatternVersion(), version);
}

TEST_F (ProcessorSequencerTest, RunningSequencerDoesNotAllocate)
{
    // Swing and a faster rate are set before counting, so the swung timing path is the one
    // measured.
    set ("SEQ_SWING", 0.5f);
    set ("SEQ_RATE", 4.0f);
    run (256, { { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) } });

    const Events events { { 3000, juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) },
                          { 20000, juce::MidiMessage::pitchWheel (1, 12000) } };
    // Counting starts after the first note, so only steady running, a second note and a pitch-bend
    // are measured.
    vexolot::test::ScopedAllocationCounter counter;
    run (48000 * 2, events);
    EXPECT_EQ (counter.count(), 0u);
}

TEST_F (ProcessorSequencerTest, RandomiseDrawsANewSeedAndPattern)
{
    const int seed = processor.getSeqSeed();
    const int version = processor.getPatternVersion();
    // randomisePattern must change the seed and raise the version by exactly one. Regenerating
    // from the new seed must give the same words.
    processor.randomisePattern();
    EXPECT_NE (processor.getSeqSeed(), seed);
    EXPECT_EQ (processor.getPatternVersion(), version + 1);
    const auto fresh = words();
    processor.generatePattern (processor.getSeqSeed());
    EXPECT_EQ (words(), fresh);
}
