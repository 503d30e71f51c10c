/*
 * Checks StepSequencer's timing and note logic by driving it block by block into a RecordingVoice
 * and comparing the logged note events, stamped with the samples rendered so far, to hand-computed
 * lists. The SequencerClock fixture holds one sequencer, voice and settings copy. SetUp prepares
 * the sequencer at 48 kHz and switches it on, and every later settings change reaches the
 * sequencer only through applySettings. play feeds blocks with no host position, so the
 * free-running clock decides step times, while playHost feeds a position that advances at 120 BPM.
 * Most expected times follow from a 6000-sample step and a 3500-sample gate.
 */
#include "RecordingVoice.h"
#include "sequencer/StepSequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace vexolot::dsp;
using vexolot::test::off;
using vexolot::test::on;
using vexolot::test::RecordingVoice;
using vexolot::test::VoiceEvent;

namespace
{
constexpr double sampleRate = 48000.0;
// 48000 samples per second at two beats per second is 24000 samples per beat, and a quarter of
// that is 6000.
constexpr int stepLength = 6000; // a sixteenth at 120 BPM, 48 kHz
constexpr int gateLength = 3500; // 7/12 of it
// Two beats per second over 48000 samples per second gives the beats one sample moves the host
// position; playHost uses it to keep ppq in step with the samples it feeds.
constexpr double beatsPerSample = 120.0 / 60.0 / sampleRate;
// Scale index used so that degree i lands i semitones above the held key, which useNumberedSteps
// relies on.
constexpr int chromatic = 11;

/** Note-on and note-off pairs for plain sixteenths of one note, starting at sample 0. */
std::vector<VoiceEvent> plainSixteenths (int count, int note = 60)
{
    // Step i turns on at i * 6000 and off 3500 later; the default velocity of on() matches a step
    // with no accent.
    std::vector<VoiceEvent> events;
    for (int i = 0; i < count; ++i)
    {
        events.push_back (on (i * stepLength, note));
        events.push_back (off (i * stepLength + gateLength, note));
    }
    return events;
}

/** Drives a sequencer the way the processor does: block by block, on the audio thread. */
class SequencerClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sequencer.prepare (sampleRate);
        // The sequencer starts switched on, so tests that need it off must clear settings.on and
        // call applySettings again.
        settings.on = true;
        applySettings();
    }

    void applySettings() { sequencer.updateSettings (settings); }

    /** One segment of n samples at the start of a block. */
    void segment (int numSamples, const SequencerTiming& timing = {})
    {
        // Each call gets fresh zeroed buffers sized to the segment and always writes from offset
        // 0.
        left.assign (static_cast<size_t> (numSamples), 0.0f);
        right.assign (static_cast<size_t> (numSamples), 0.0f);
        sequencer.processSegment (voice, 0, numSamples, timing, params, left.data(), right.data());
    }

    /** Plays without a host position, in blocks of blockSize. */
    void play (int64_t numSamples, int blockSize = 512)
    {
        for (int64_t done = 0; done < numSamples;)
        {
            // The last block is shortened so the total is exact: 8000 samples in blocks of 512
            // ends with one of 320.
            const auto n = static_cast<int> (std::min<int64_t> (blockSize, numSamples - done));
            segment (n);
            done += n;
        }
    }

    /** Plays with a host position that starts at ppq and runs at 120 BPM. */
    void playHost (double ppq, int64_t numSamples, int blockSize = 1000)
    {
        for (int64_t done = 0; done < numSamples;)
        {
            const auto n = static_cast<int> (std::min<int64_t> (blockSize, numSamples - done));
            // The position advances with the samples already fed: from ppq 0 after three blocks of
            // 1000 it is 3000 * 2 / 48000 = 0.125 beats, half a sixteenth.
            segment (n, hostTiming (ppq + static_cast<double> (done) * beatsPerSample));
            done += n;
        }
    }

    static SequencerTiming hostTiming (double ppq)
    {
        SequencerTiming timing;
        timing.hasPosition = true;
        timing.ppqPosition = ppq;
        return timing;
    }

    /** Step i plays note 60 + i, so events name their step. */
    void useNumberedSteps()
    {
        // Each step gets degree i with no octave, gate, accent, slide or cutoff, so under key 60
        // step i plays note 60 + i.
        settings.scale = chromatic;
        applySettings();
        for (int i = 0; i < 16; ++i)
            sequencer.setStep (i, Step{ i, 0, 0, false, false, 0 });
    }

    std::vector<VoiceEvent> eventsFrom (int64_t time) const
    {
        // Keeps events at exactly the given time, so a resync or key press at a block boundary is
        // included.
        std::vector<VoiceEvent> result;
        for (const auto& e : voice.events)
            if (e.time >= time)
                result.push_back (e);
        return result;
    }

    SequencerSettings settings;
    StepSequencer sequencer;
    RecordingVoice voice;
    EngineParams params;
    std::vector<float> left, right;
};
} // namespace

TEST_F (SequencerClock, PlaysTheDefaultPatternOnTheSixteenthGrid)
{
    // Four 6000-sample steps give four on/off pairs, and after 24000 samples the last step reached
    // is index 3.
    sequencer.keyDown (60);
    play (4 * stepLength);

    EXPECT_EQ (voice.events, plainSixteenths (4));
    EXPECT_EQ (sequencer.getCurrentStepIndex(), 3);
    EXPECT_TRUE (sequencer.isRunning());
}

TEST_F (SequencerClock, EventTimesDoNotDependOnBlockSize)
{
    // The same second of audio in blocks from 1 sample to the whole second must log identical
    // events, with and without swing; the first block size's log becomes the reference for the
    // rest.
    for (const auto swing : { 0.0f, 1.0f })
    {
        std::vector<VoiceEvent> reference;

        for (const auto blockSize : { 48000, 1, 7, 127, 441, 4096, 6000 })
        {
            StepSequencer fresh;
            fresh.prepare (sampleRate);
            auto s = settings;
            s.swing = swing;
            fresh.updateSettings (s);
            // Step 3 is an accented slide and step 5 a tie, so the log also holds those kinds of
            // events.
            fresh.setStep (3, Step{ 2, 0, 0, true, true, 0 });
            fresh.setStep (5, Step{ 0, 0, 2, false, false, 0 });

            RecordingVoice recorder;
            std::vector<float> buffer (48000);
            fresh.keyDown (48);

            for (int done = 0; done < 48000; done += blockSize)
            {
                const auto n = std::min (blockSize, 48000 - done);
                // One buffer serves both channels, since the recorder only notes the pointers.
                fresh.processSegment (recorder, 0, n, {}, params, buffer.data(), buffer.data());
            }

            EXPECT_EQ (recorder.rendered, 48000);
            if (reference.empty())
                reference = recorder.events;
            else
                EXPECT_EQ (recorder.events, reference) << "swing " << swing << ", blocks of " << blockSize;
        }

        EXPECT_GE (reference.size(), 12u);
    }
}

TEST_F (SequencerClock, FullSwingDelaysEverySecondStepByAThirdOfAStep)
{
    settings.swing = 1.0f;
    // With full swing each odd step starts 2000 samples late (step 1 at 8000, step 3 at 20000) and
    // keeps its 3500-sample gate, while even steps stay on the grid.
    applySettings();
    sequencer.keyDown (60);
    play (4 * stepLength, 333);

    const std::vector<VoiceEvent> expected{ on (0, 60), off (3500, 60), on (8000, 60), off (11500, 60),
                                            on (12000, 60), off (15500, 60), on (20000, 60), off (23500, 60) };
    EXPECT_EQ (voice.events, expected);
}

TEST_F (SequencerClock, KeyPressJoinsTheFreeRunningClock)
{
    useNumberedSteps();
    // 48000 samples with no key is eight steps of the free-running clock, so the key joins at step
    // 8 and note 68 sounds at once instead of waiting for the next step boundary.
    play (48000, 500); // two beats with no key held

    EXPECT_TRUE (voice.events.empty());

    sequencer.keyDown (60);
    play (100);

    ASSERT_FALSE (voice.events.empty());
    EXPECT_EQ (voice.events.front(), on (48000, 68));
    EXPECT_EQ (sequencer.getCurrentStepIndex(), 8);
}

TEST_F (SequencerClock, HostJumpBackResyncsAndPlaysAtOnce)
{
    useNumberedSteps();
    sequencer.keyDown (60);
    // 44000 samples is 1.833 beats or 7.33 sixteenths, so step 7 started at 42000.
    playHost (0.0, 44000); // up to 1 5/6 beats: step 7 (note 67) sounds

    EXPECT_EQ (voice.events.back(), on (42000, 67));

    // Position 0.5 beats is step 2: the sounding 67 is released and 62 starts at 44000, its gate
    // ends 3500 later and step 3 follows 6000 after the jump.
    playHost (0.5, 7000); // loop back to step 2

    const std::vector<VoiceEvent> expected{ off (44000, 67), on (44000, 62), off (47500, 62), on (50000, 63) };
    EXPECT_EQ (eventsFrom (44000), expected);
}

TEST_F (SequencerClock, TieRestAndSlideOrderTheirEvents)
{
    settings.scale = chromatic;
    // Length 8 makes step 8 wrap to step 0 at 48000; the extra sample of play lets that note
    // start.
    settings.length = 8;
    applySettings();
    const Step pattern[] = {
        { 0, 0, 0, false, false, 0 }, // note 60, held through the tie
        { 0, 0, 2, false, false, 0 }, // tie
        { 0, 0, 1, false, false, 0 }, // rest: releases 60
        { 3, 0, 0, false, false, 0 }, // note 63, held into the slide
        { 5, 0, 0, true, true, 0 },   // slide to 65: new note before the old one's release
        { 0, 0, 2, false, false, 0 }, // tie
        { 6, 0, 0, false, false, 0 }, // note 66 replaces 65
        { 0, 0, 1, false, false, 0 }, // rest
    };
    for (int i = 0; i < 8; ++i)
        sequencer.setStep (i, pattern[i]);

    sequencer.keyDown (60);
    play (8 * stepLength + 1, 1000);

    // The accented slide step carries velocity 110/127, and its new note is logged before the old
    // one's release at the same sample.
    const std::vector<VoiceEvent> expected{
        on (0, 60),
        off (12000, 60),
        on (18000, 63),
        on (24000, 65, 110.0f / 127.0f),
        off (24000, 63),
        off (36000, 65),
        on (36000, 66),
        off (39500, 66),
        on (48000, 60),
    };
    EXPECT_EQ (voice.events, expected);
}

TEST_F (SequencerClock, LengthFiveLoopsTheFirstFiveSteps)
{
    useNumberedSteps();
    settings.length = 5;
    applySettings();
    sequencer.keyDown (60);

    std::vector<int> notes;
    // 72 blocks of 1000 cover twelve steps; after each block the index must stay inside the
    // five-step loop.
    for (int block = 0; block < 12 * stepLength / 1000; ++block)
    {
        play (1000);
        EXPECT_LT (sequencer.getCurrentStepIndex(), 5);
    }

    for (const auto& e : voice.events)
        if (e.isNoteOn)
            notes.push_back (e.note);

    EXPECT_EQ (notes, (std::vector<int>{ 60, 61, 62, 63, 64, 60, 61, 62, 63, 64, 60, 61 }));
}

TEST_F (SequencerClock, ReleasingOnlyTheHeldKeyStops)
{
    sequencer.keyDown (60);
    play (8000);
    // Releasing a key that is not the held one changes nothing.
    sequencer.keyUp (61); // some other key
    play (1000);

    EXPECT_TRUE (sequencer.isRunning());
    EXPECT_EQ (voice.events, (std::vector<VoiceEvent>{ on (0, 60), off (3500, 60), on (6000, 60) }));

    // Releasing the held key at 9000 sends the note-off at once, before the step's gate end of
    // 9500, and stops the sequencer with no note left held.
    sequencer.keyUp (60);
    play (20000);

    EXPECT_FALSE (sequencer.isRunning());
    EXPECT_EQ (eventsFrom (9000), (std::vector<VoiceEvent>{ off (9000, 60) }));
    EXPECT_TRUE (voice.held.empty());
}

TEST_F (SequencerClock, SecondKeyRetriggersTheStepUnderThePlayPosition)
{
    sequencer.keyDown (60);
    play (8000);
    // The new key at 8000 retriggers step 1 at once, releasing 60 and playing 64, while the gate
    // still ends at the step's own 6000 + 3500 = 9500.
    sequencer.keyDown (64);
    play (4001);

    const std::vector<VoiceEvent> expected{ off (8000, 60), on (8000, 64), off (9500, 64), on (12000, 64) };
    EXPECT_EQ (eventsFrom (8000), expected);

    sequencer.keyUp (60); // no longer the held key
    EXPECT_TRUE (sequencer.isRunning());
}

TEST_F (SequencerClock, SwitchingOffReleasesAndSwitchingOnResumes)
{
    for (int i = 0; i < 16; ++i)
        sequencer.setStep (i, Step{ 0, 0, 0, false, false, 50 });

    sequencer.keyDown (60);
    play (8000);
    EXPECT_FLOAT_EQ (voice.pieces.back().seqCutoff, 0.5f);

    // Switching off releases the note at once and sets the cutoff offset back to 0.
    settings.on = false;
    applySettings();
    play (12000);

    EXPECT_EQ (eventsFrom (8000), (std::vector<VoiceEvent>{ off (8000, 60) }));
    EXPECT_FLOAT_EQ (voice.pieces.back().seqCutoff, 0.0f);
    EXPECT_TRUE (voice.held.empty());

    settings.on = true;
    applySettings();
    play (4000);

    // Resumes with no new key press, at the step under the play position (step 3 of 18000..24000).
    EXPECT_EQ (eventsFrom (20000), (std::vector<VoiceEvent>{ on (20000, 60), off (21500, 60) }));
    EXPECT_EQ (sequencer.getCurrentStepIndex(), 3);
}

TEST_F (SequencerClock, ImplausibleHostTempoRunsAt120)
{
    for (const auto bpm : { 0.5, 1.0, 1000.0, -5.0, std::numeric_limits<double>::quiet_NaN() })
    {
        // Each tempo gets a fresh voice and a re-prepared sequencer; a tempo with no host position
        // must still give sixteenths of 6000 samples, so 12000 samples hold two.
        voice = {};
        sequencer.prepare (sampleRate);
        sequencer.keyDown (60);

        SequencerTiming timing;
        timing.bpm = bpm;
        for (int block = 0; block < 12; ++block)
            segment (1000, timing);

        EXPECT_EQ (voice.events, plainSixteenths (2)) << bpm;
    }
}

TEST_F (SequencerClock, CrowdedSegmentKeepsAtMost64Events)
{
    sequencer.keyDown (60);
    // One segment spanning 40 steps would need 80 events; the cap of 64 keeps steps 0 to 31, the
    // last being step 31's note-off at 189500.
    segment (40 * stepLength); // 40 steps, 80 events

    ASSERT_EQ (voice.events.size(), 64u);
    EXPECT_EQ (voice.events.back(), off (31 * stepLength + gateLength, 60));
    EXPECT_TRUE (voice.held.empty());

    // The next segment starts at 240000, where step 40 plays; steps 32 to 39 are not made up.
    segment (1000); // the skipped steps are left behind; play goes on from the position
    EXPECT_EQ (eventsFrom (40 * stepLength), (std::vector<VoiceEvent>{ on (40 * stepLength, 60) }));
}

TEST_F (SequencerClock, NoteThatDoesNotFitIsSkippedWhole)
{
    useNumberedSteps();
    for (int i = 0; i < 16; ++i)
        sequencer.setStep (i, Step{ i, 0, 0, false, true, 0 }); // every step slides: two events each

    sequencer.keyDown (60);
    segment (40 * stepLength);

    EXPECT_EQ (voice.events.size(), 63u);
    EXPECT_EQ (voice.held, (std::set<int>{ 75 })); // step 31, nothing dangling

    segment (1000);
    // Step 40 is index 8, note 68, sliding from the 75 still held.
    EXPECT_EQ (voice.held, (std::set<int>{ 68 })); // step 40 slid from 75

    settings.on = false;
    applySettings();
    segment (1000);
    EXPECT_TRUE (voice.held.empty());
}

TEST_F (SequencerClock, RendersTheSegmentInPiecesSplitAtEvents)
{
    sequencer.setStep (0, Step{ 0, 0, 0, false, false, 50 });
    sequencer.setStep (1, Step{ 0, 0, 0, false, false, -25 });
    sequencer.keyDown (60);

    std::vector<float> l (8100), r (8100);
    // The segment starts 100 samples into the buffers, and the gate end at 3500 and step 1's start
    // at 6000 split it into pieces of 3500, 2500 and 2000.
    sequencer.processSegment (voice, 100, 8000, {}, params, l.data(), r.data());

    // Every piece of one call carries the cutoff of the last step reached in it.
    ASSERT_EQ (voice.pieces.size(), 3u);
    const int starts[] = { 100, 3600, 6100 }, lengths[] = { 3500, 2500, 2000 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (voice.pieces[i].left, l.data() + starts[i]);
        EXPECT_EQ (voice.pieces[i].right, r.data() + starts[i]);
        EXPECT_EQ (voice.pieces[i].numSamples, lengths[i]);
        EXPECT_FLOAT_EQ (voice.pieces[i].seqCutoff, -0.25f);
    }
    EXPECT_FLOAT_EQ (sequencer.getCurrentCutoff(), -0.25f);

    // A zero-length segment renders no piece.
    sequencer.processSegment (voice, 0, 0, {}, params, l.data(), r.data());
    EXPECT_EQ (voice.pieces.size(), 3u); // an empty segment does nothing
}

TEST_F (SequencerClock, ResetForgetsTheNoteAndRestartsTheClock)
{
    sequencer.keyDown (60);
    play (8000);
    // reset logs no note-off and clears the running state and cutoff offset.
    sequencer.reset();
    play (7000);

    EXPECT_FALSE (sequencer.isRunning());
    EXPECT_TRUE (eventsFrom (8000).empty()); // the engine is silenced by its owner
    EXPECT_FLOAT_EQ (sequencer.getCurrentCutoff(), 0.0f);

    // The free-running counter restarted at the reset: 7000 samples later is 1000 into step 1.
    sequencer.keyDown (60);
    // The key at 15000 plays step 1 at once, and its gate ends at counter 6000 + 3500 = 9500,
    // which is sample 8000 + 9500 = 17500.
    play (3000);
    EXPECT_EQ (eventsFrom (15000), (std::vector<VoiceEvent>{ on (15000, 60), off (17500, 60) }));
}

TEST_F (SequencerClock, NotesBeforeTheHostsBeatZeroAreGatedToo)
{
    sequencer.keyDown (60);
    // Position -1 beat is four sixteenths before zero; those steps play with the same on/off
    // timing as any other.
    playHost (-1.0, 12000); // a count-in: steps -4 and -3

    EXPECT_EQ (voice.events, plainSixteenths (2));
}

TEST_F (SequencerClock, UnusableHostPositionFallsBackToTheFreeRunningClock)
{
    sequencer.keyDown (60);
    // Positions alternate between NaN and infinity, and 12000 samples must match two free-running
    // sixteenths.
    for (int block = 0; block < 12; ++block)
        segment (1000, hostTiming (block % 2 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                  : std::numeric_limits<double>::infinity()));

    EXPECT_EQ (voice.events, plainSixteenths (2));
}
