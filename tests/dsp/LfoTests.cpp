/*
 * Tests the LFO's waveform values, its linear fade-in after each note-on, and the clamping of its
 * rate and delay. It uses a 400 Hz rate, where step n reads phase n/100.
 */
#include "dsp/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>

using vexolot::dsp::Lfo;

namespace
{
// 4 Hz at 400 Hz gives a phase step of exactly 0.01.
Lfo makeLfo (int waveform, float delaySeconds = 0.0f, float hz = 4.0f, double rate = 400.0)
{
    Lfo lfo;
    lfo.prepare (rate);
    lfo.setParameters (waveform, hz, delaySeconds);
    return lfo;
}

// Takes the Lfo by value, so each case steps a fresh copy. It returns the output of step number
// step, counting from zero.
float valueAtStep (Lfo lfo, int step)
{
    for (int i = 0; i < step; ++i)
        lfo.step();

    return lfo.step();
}
} // namespace

TEST (Lfo, WaveformsTakeTheValueBeforeThePhaseAdvances)
{
    struct Case
    {
        int waveform;
        int step;
        float expected;
    };

    const Case cases[] = {
        { Lfo::sine, 0, 0.0f },
        { Lfo::sine, 25, 1.0f },
        { Lfo::sine, 75, -1.0f },
        { Lfo::triangle, 0, -1.0f },
        { Lfo::triangle, 25, 0.0f },
        { Lfo::triangle, 50, 1.0f },
        { Lfo::triangle, 75, 0.0f },
        { Lfo::saw, 0, -1.0f },
        { Lfo::saw, 50, 0.0f },
        { Lfo::saw, 99, 0.98f },
        { Lfo::square, 0, 1.0f },
        { Lfo::square, 49, 1.0f },
        { Lfo::square, 60, -1.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (valueAtStep (makeLfo (c.waveform), c.step), c.expected, 1.0e-4f)
            << "waveform " << c.waveform << " step " << c.step;
}

TEST (Lfo, FadeRampsLinearlyAfterEachNoteOn)
{
    // 0.1 s at 400 Hz is 40 samples. Counting from zero, the gain reads 0 on step 0, 20/40 = 0.5
    // on step 20, and 1 from step 40.
    auto lfo = makeLfo (Lfo::square, 0.1f); // 40 samples of fade at 400 Hz
    lfo.noteOn();
    EXPECT_EQ (lfo.getFadeLength(), 40);
    EXPECT_EQ (lfo.step(), 0.0f);
    EXPECT_FLOAT_EQ (lfo.step(), 1.0f / 40.0f);

    for (int i = 2; i < 20; ++i)
        lfo.step();

    EXPECT_FLOAT_EQ (lfo.step(), 0.5f);

    for (int i = 21; i < 40; ++i)
        lfo.step();

    EXPECT_EQ (lfo.step(), 1.0f);

    lfo.noteOn();
    EXPECT_EQ (lfo.step(), 0.0f);
}

TEST (Lfo, NoDelayGivesFullDepthAndResetLeavesNoFadePending)
{
    auto lfo = makeLfo (Lfo::square, 0.0f);
    lfo.noteOn();
    EXPECT_EQ (lfo.step(), 1.0f);

    auto delayed = makeLfo (Lfo::square, 0.5f);
    delayed.noteOn();
    // reset after noteOn must drop the pending fade, so the next step plays at full depth.
    delayed.reset();
    EXPECT_EQ (delayed.step(), 1.0f);
}

TEST (Lfo, RateAndDelayAreClampedAndTheRateChangesWithoutAPhaseJump)
{
    // 100 Hz is clamped to 20 Hz. The next call's 0 Hz rises to 0.05 Hz, and its 10 s delay falls
    // to 2 s, which is 96000 samples at 48 kHz.
    auto lfo = makeLfo (Lfo::saw, 0.0f, 100.0f, 48000.0);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), (float) (20.0 / 48000.0));
    lfo.setParameters (Lfo::saw, 0.0f, 10.0f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), (float) (0.05 / 48000.0));

    lfo.noteOn();
    EXPECT_EQ (lfo.getFadeLength(), 96000);

    for (int i = 0; i < 1000; ++i)
        lfo.step();

    const auto phase = lfo.getPhase();
    lfo.setParameters (Lfo::saw, 10.0f, 0.0f);
    EXPECT_EQ (lfo.getPhase(), phase);
}
