/*
 * Checks the filter path in three groups: the one-pole low-pass's clamped cutoff and trapezoidal
 * coefficient, then the cutoff modulation that adds each source's depth in octaves and turns the
 * sum into a clamped frequency, then the ladder filter. The ladder helpers build each filter at
 * 88.2 kHz, twice 44.1 kHz. They feed it constant, impulse or square input and read back its
 * output, gains and four state values.
 */
#include "dsp/CutoffModulation.h"
#include "dsp/LadderFilter.h"
#include "dsp/OnePoleLowpass.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexolot::dsp;

TEST (OnePoleLowpass, CoefficientIsTheTrapezoidalGainOfTheClampedCutoff)
{
    struct Case
    {
        double rate;
        float cutoff;
        float expectedCutoff;
    };

    // The cutoff is clamped to 10 Hz below and to 0.49 of the rate above, so 2 Hz becomes 10 Hz,
    // and 9000 Hz at 8 kHz becomes 3920 Hz.
    for (const auto& c : { Case{ 44100.0, 1000.0f, 1000.0f },
                           Case{ 48000.0, 2.0f, 10.0f },
                           Case{ 8000.0, 9000.0f, 0.49f * 8000.0f } })
    {
        OnePoleLowpass lp;
        lp.prepare (c.rate, c.cutoff);
        // At 1000 Hz and 44.1 kHz, g is about 0.0714, so the expected coefficient g / (1 + g) is
        // about 0.0666.
        const auto g = std::tan (3.14159265f * c.expectedCutoff / (float) c.rate);
        EXPECT_FLOAT_EQ (lp.getCutoff(), c.expectedCutoff);
        EXPECT_FLOAT_EQ (lp.getCoefficient(), g / (1.0f + g));
    }
}

TEST (OnePoleLowpass, SettlesOnAConstantInputAndResetClearsIt)
{
    OnePoleLowpass lp;
    lp.prepare (44100.0, 500.0f);
    auto y = 0.0f;

    // 4410 samples is a tenth of a second at 44.1 kHz, which is hundreds of time constants of a
    // 500 Hz pole, so the output reaches 1 within 1e-5.
    for (int i = 0; i < 4410; ++i)
        y = lp.process (1.0f);

    EXPECT_NEAR (y, 1.0f, 1.0e-5f);
    lp.reset();
    EXPECT_EQ (lp.getState(), 0.0f);
}

TEST (CutoffModulation, WorkedExampleOpensEightHundredHertzToAboutNineKilohertz)
{
    EngineParams p; // 800 Hz, env mod 0.6, 50 % key tracking
    p.velToCut = 0.0f;
    // After the params come accent, envelope, LFO, note, velocity and sequencer value. Envelope 1
    // at depth 0.6 gives 0.6 × 5 = 3 octaves. Note 72, one octave over 60, at half key tracking
    // adds 0.5, making 3.5.
    const auto octaves = cutoffOctaves (p, 0.0f, 1.0f, 0.0f, 72, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (octaves, 3.5f);
    // 800 · 2^3.5 ≈ 9051 Hz, well under the 19845 Hz ceiling.
    EXPECT_NEAR (modulatedCutoff (p.fltCutoff, octaves, 0.45f * 44100.0f), 9051.0f, 1.0f);
}

TEST (CutoffModulation, EachSourceMovesTheCutoffByItsOwnDepth)
{
    EngineParams p;
    p.fltEnvMod = 1.0f;
    p.lfoToCut = 1.0f;
    p.velToCut = 1.0f;
    p.seqCutDepth = 1.0f;
    p.fltKeyTrack = 2;

    // With every depth at 1, these cases fix each source's scale. The envelope gives 5 octaves.
    // Accent adds 2 more on top of a full envelope but nothing without it. LFO and sequencer give
    // 2 each and velocity gives 3. Full key tracking gives one octave per 12 semitones away from
    // note 60.
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 0.0f, 0.0f, 60, 0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 1.0f, 0.0f, 60, 0.0f, 0.0f), 5.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 1.0f, 1.0f, 0.0f, 60, 0.0f, 0.0f), 7.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 1.0f, 0.0f, 0.0f, 60, 0.0f, 0.0f), 0.0f); // accent rides the envelope
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 0.0f, -1.0f, 60, 0.0f, 0.0f), -2.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 0.0f, 0.0f, 48, 0.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 0.0f, 0.0f, 60, 1.0f, 0.0f), 3.0f);
    EXPECT_FLOAT_EQ (cutoffOctaves (p, 0.0f, 0.0f, 0.0f, 60, 0.0f, -1.0f), -2.0f);

    EXPECT_EQ (keyTrackFactor (0), 0.0f);
    EXPECT_EQ (keyTrackFactor (1), 0.5f);
    EXPECT_EQ (keyTrackFactor (2), 1.0f);
}

TEST (CutoffModulation, CutoffStaysBetweenTwentyHertzAndFortyFivePercentOfTheRate)
{
    const auto maxHz = (float) (0.45 * 48000.0);
    EXPECT_EQ (modulatedCutoff (20.0f, -8.0f, maxHz), 20.0f);
    EXPECT_EQ (modulatedCutoff (20000.0f, 7.0f, maxHz), maxHz);
    EXPECT_FLOAT_EQ (modulatedCutoff (1000.0f, 1.0f, maxHz), 2000.0f);
}

namespace
{
LadderFilter makeLadder (int type, float cutoff, float reso, float drive = 0.0f, double rate = 88200.0)
{
    LadderFilter f;
    f.prepare (rate);
    f.setType (type);
    f.setDrive (drive);
    f.setCutoff (cutoff);
    f.setResonance (reso);
    return f;
}

float settle (LadderFilter& f, float input, int samples = 20000)
{
    auto y = 0.0f;

    for (int i = 0; i < samples; ++i)
        y = f.process (input);

    return y;
}

// Feeds one impulse, then one second of silence at 88.2 kHz. The peak is taken only over the
// second half, after the impulse has decayed, so it measures the sustained self-oscillation.
float ringPeak (float drive)
{
    auto f = makeLadder (LadderFilter::lowpass24, 1000.0f, 1.0f, drive);
    f.process (1.0f);
    auto peak = 0.0f;

    for (int i = 0; i < 88200; ++i)
    {
        const auto y = f.process (0.0f);
        EXPECT_TRUE (std::isfinite (y));

        if (i > 44100)
            peak = std::max (peak, std::abs (y));
    }

    return peak;
}
} // namespace

TEST (LadderFilter, ResponsesAtDc)
{
    struct Case
    {
        int type;
        float expected;
    };

    // Without resonance the low-passes pass DC at unity, the band- and high-pass reject it.
    for (const auto& c : { Case{ LadderFilter::lowpass24, 1.0f }, Case{ LadderFilter::lowpass12, 1.0f },
                           Case{ LadderFilter::bandpass, 0.0f }, Case{ LadderFilter::highpass, 0.0f } })
    {
        auto f = makeLadder (c.type, 1000.0f, 0.0f);
        EXPECT_NEAR (settle (f, 1.0f), c.expected, 1.0e-3f) << "type " << c.type;
    }
}

TEST (LadderFilter, LowPassesGetInputGainWithResonanceOthersDoNot)
{
    for (int type = 0; type < 4; ++type)
    {
        auto f = makeLadder (type, 1000.0f, 1.0f);
        // Resonance 1 gives feedback 4.5 for every type, but only the two low-passes, types 0 and
        // 1, raise the input gain.
        EXPECT_FLOAT_EQ (f.getFeedback(), 4.5f);
        EXPECT_FLOAT_EQ (f.getInputGain(), type < 2 ? 3.25f : 1.0f) << "type " << type;
    }
}

TEST (LadderFilter, FullResonanceSelfOscillatesBoundedAndDriveLowersTheRing)
{
    const auto clean = ringPeak (0.0f);
    const auto driven = ringPeak (1.0f);
    EXPECT_GT (clean, 0.05f);
    EXPECT_LT (clean, 10.0f);
    EXPECT_GT (driven, 0.0f);
    EXPECT_LT (driven, clean);
}

TEST (LadderFilter, HighestCutoffStaysStable)
{
    const auto rate = 44100.0;
    // A cutoff of 19845 Hz at 88.2 kHz is the top of the range. The input is a square wave with a
    // 50-sample period.
    auto f = makeLadder (LadderFilter::lowpass24, (float) (0.45 * rate), 0.8f, 0.5f, 2.0 * rate);

    for (int i = 0; i < 10000; ++i)
    {
        const auto y = f.process (i % 50 < 25 ? 1.0f : -1.0f);
        ASSERT_TRUE (std::isfinite (y));
        ASSERT_LT (std::abs (y), 20.0f);
    }
}

TEST (LadderFilter, TinyStatesAreFlushedToZero)
{
    auto f = makeLadder (LadderFilter::lowpass24, 5000.0f, 0.0f);
    settle (f, 1.0f, 1000);
    // 200000 silent samples let the decay run far below any audible level; each of the four states
    // must then read exactly zero rather than a tiny residue.
    settle (f, 0.0f, 200000);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (f.getState (i), 0.0f) << "state " << i;
}
