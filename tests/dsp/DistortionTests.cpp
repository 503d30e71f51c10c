/*
 * Tests the distortion stage and the master output section against worked numbers. A Distortion is
 * set up with prepare and then setParameters, and the tests check its shaping curve by type and
 * amount, the tone-filter cutoff derived from amount and rate, pass-through when off, and the
 * dry/wet blend. The MasterSection tests cover coefficients derived from the sample rate,
 * constant-power pan with volume, a ±6 dB tone tilt, DC removal, and a bound of one on the output.
 */
#include "dsp/Distortion.h"
#include "dsp/MasterSection.h"

#include <gtest/gtest.h>

#include <cmath>

using vexolot::dsp::Distortion;
using vexolot::dsp::MasterSection;

namespace
{
// Calls prepare before setParameters, so the cutoff is computed with the rate already known. At
// the default of 88200 Hz the 0.49 × rate ceiling is 43218 Hz, well above the 20000 Hz start.
Distortion makeDistortion (int type, float amount, float mix = 1.0f, double rate = 88200.0)
{
    Distortion d;
    d.prepare (rate);
    d.setParameters (type, amount, mix);
    return d;
}
} // namespace

TEST (Distortion, WorkedValuesAtFullAmount)
{
    struct Case
    {
        int type;
        float input;
        float expected;
    };

    // Expected outputs for input 0.5 at amount 1. Fuzz is checked at both +0.5 and -0.5 because
    // its curve is not odd: it gives 0.31580 and -0.31564.
    for (const auto& c : { Case{ Distortion::overdrive, 0.5f, 0.31494f },
                           Case{ Distortion::hard, 0.5f, 0.27334f },
                           Case{ Distortion::fuzz, 0.5f, 0.31580f },
                           Case{ Distortion::fuzz, -0.5f, -0.31564f } })
    {
        const auto d = makeDistortion (c.type, 1.0f);
        EXPECT_NEAR (d.shape (c.input), c.expected, 1.0e-5f) << "type " << c.type << " input " << c.input;
    }
}

TEST (Distortion, OverdriveAtZeroAmountIsPlainTanh)
{
    const auto d = makeDistortion (Distortion::overdrive, 0.0f);

    // At zero amount the overdrive curve equals tanh exactly, including at 0 and beyond ±1.
    for (auto x : { -3.0f, -0.4f, 0.0f, 0.7f, 2.0f })
        EXPECT_FLOAT_EQ (d.shape (x), std::tanh (x));
}

TEST (Distortion, FuzzFloorsLowInputsAtTheParabolasVertex)
{
    const auto d = makeDistortion (Distortion::fuzz, 1.0f);
    // b comes from the unfloored input, so compare against the curve with the floored Z.
    const auto expected = [] (float x)
    {
        // -2.5 is the vertex of z + 0.2z²: the derivative 1 + 0.4z is zero at z = -2.5. Inputs
        // below the vertex are held there, so -4 and -2.5 share z and differ only through b.
        const auto z = -2.5f;
        const auto b = 0.25f * std::abs (x) + 0.2f;
        return std::tanh ((z + 0.2f * z * z) * 9.0f) * std::tanh (b) / std::tanh (b * 9.0f);
    };

    EXPECT_FLOAT_EQ (d.shape (-4.0f), expected (-4.0f));
    EXPECT_FLOAT_EQ (d.shape (-2.5f), expected (-2.5f));
}

TEST (Distortion, CurvesStayWithinUnitAndMonotonic)
{
    // Sweeps types 1 to 3 at three amounts over -10..10 in steps of 0.01. Each output must stay
    // within ±1 and never fall more than 1e-6 below the previous one.
    for (int type = 1; type < 4; ++type)
        for (auto amount : { 0.0f, 0.35f, 1.0f })
        {
            const auto d = makeDistortion (type, amount);
            // Starts below any allowed output, so the first comparison always passes.
            auto previous = -2.0f;

            for (auto x = -10.0f; x <= 10.0f; x += 0.01f)
            {
                const auto y = d.shape (x);
                ASSERT_LE (std::abs (y), 1.0f);
                ASSERT_GE (y, previous - 1.0e-6f) << "type " << type << " amount " << amount << " at " << x;
                previous = y;
            }
        }
}

TEST (Distortion, ToneCutoffFollowsTheAmountWithinTheRate)
{
    struct Case
    {
        float amount;
        double rate;
        float expected;
    };

    // The cutoff halves from 20000 to 10000 to 5000 as amount goes 0, 0.5, 1. At 16000 Hz the
    // 20000 start is capped at 0.49 × 16000 = 7840.
    for (const auto& c : { Case{ 0.0f, 88200.0, 20000.0f }, Case{ 0.5f, 88200.0, 10000.0f },
                           Case{ 1.0f, 88200.0, 5000.0f }, Case{ 0.0f, 16000.0, 0.49f * 16000.0f } })
    {
        const auto d = makeDistortion (Distortion::overdrive, c.amount, 1.0f, c.rate);
        EXPECT_FLOAT_EQ (d.getToneCutoff(), c.expected);
    }
}

TEST (Distortion, OffPassesUnchangedAndKeepsTheToneState)
{
    auto d = makeDistortion (Distortion::overdrive, 0.5f);

    // Running a nonzero signal first gives the tone filter a nonzero state to preserve.
    for (int i = 0; i < 100; ++i)
        d.process (0.8f);

    const auto state = d.getToneState();
    ASSERT_NE (state, 0.0f);

    // Once switched off, the stage returns each input sample unchanged and leaves the filter state
    // exactly as it was.
    d.setParameters (Distortion::off, 0.5f, 1.0f);
    EXPECT_EQ (d.process (0.3f), 0.3f);
    EXPECT_EQ (d.getToneState(), state);
}

TEST (Distortion, MixBlendsDryAndFilteredWet)
{
    // With mix 0 the output is exactly the dry input. The half and full instances start from
    // identical fresh state, so half's first output must be 0.5 × dry + 0.5 × the full-wet output
    // for the same sample.
    auto dry = makeDistortion (Distortion::hard, 1.0f, 0.0f);
    EXPECT_EQ (dry.process (0.5f), 0.5f);

    auto half = makeDistortion (Distortion::hard, 1.0f, 0.5f);
    auto wet = makeDistortion (Distortion::hard, 1.0f, 1.0f);
    const auto w = wet.process (0.5f);
    EXPECT_FLOAT_EQ (half.process (0.5f), 0.5f * 0.5f + 0.5f * w);
}

//==================================================================================================
TEST (MasterSection, CoefficientsFollowTheRate)
{
    struct Case
    {
        double rate;
        float crossover;
        float dc;
    };

    // Expected one-pole coefficients at 44.1 and 48 kHz. As the rate rises, the crossover
    // coefficient falls and the DC coefficient moves closer to 1.
    for (const auto& c : { Case{ 44100.0, 0.1327915f, 0.9971545f }, Case{ 48000.0, 0.1226943f, 0.9973854f } })
    {
        MasterSection m;
        m.prepare (c.rate);
        EXPECT_NEAR (m.getCrossoverCoefficient(), c.crossover, 1.0e-7f);
        EXPECT_NEAR (m.getDcCoefficient(), c.dc, 1.0e-7f);
    }
}

TEST (MasterSection, PanIsConstantPowerAndToneTiltsSixDecibels)
{
    MasterSection m;
    m.prepare (44100.0);

    // Centre pan gives both sides 1/√2 ≈ 0.7071 at volume 1. Pan -5 acts as fully left, so left
    // gets the whole volume of 2 and right gets 0.
    m.setPanAndVolume (0.0f, 1.0f);
    EXPECT_FLOAT_EQ (m.getLeftGain(), 0.70710677f);
    EXPECT_FLOAT_EQ (m.getRightGain(), 0.70710677f);

    m.setPanAndVolume (-5.0f, 2.0f);
    EXPECT_FLOAT_EQ (m.getLeftGain(), 2.0f);
    EXPECT_NEAR (m.getRightGain(), 0.0f, 1.0e-7f);

    // Tone 1 gives the highs +6 dB (10^(6/20) ≈ 1.9953) and the lows -6 dB (≈ 0.5012). Tone -3
    // acts as -1, so the highs get the -6 dB gain.
    m.setTone (1.0f);
    EXPECT_NEAR (m.getHighGain(), 1.9952623f, 1.0e-6f);
    EXPECT_NEAR (m.getLowGain(), 0.5011872f, 1.0e-6f);
    m.setTone (-3.0f);
    EXPECT_NEAR (m.getHighGain(), 0.5011872f, 1.0e-6f);
}

TEST (MasterSection, ConstantInputDecaysThroughTheDcBlocker)
{
    MasterSection m;
    m.prepare (48000.0);
    m.setPanAndVolume (0.0f, 1.0f);
    float l = 0.0f, r = 0.0f;
    m.process (0.5f, l, r);
    EXPECT_GT (l, 0.0f);

    for (int i = 0; i < 384; ++i) // 8 ms, about one time constant
        m.process (0.5f, l, r);

    // From a first output near 0.5, the level drops below 0.2 after about one time constant and is
    // essentially zero on both sides after a further second.
    EXPECT_LT (l, 0.2f);

    for (int i = 0; i < 48000; ++i)
        m.process (0.5f, l, r);

    EXPECT_NEAR (l, 0.0f, 1.0e-4f);
    EXPECT_NEAR (r, 0.0f, 1.0e-4f);
}

TEST (MasterSection, OutputNeverExceedsOne)
{
    MasterSection m;
    m.prepare (44100.0);
    m.setTone (1.0f);
    m.setPanAndVolume (0.3f, 4.0f);
    float l = 0.0f, r = 0.0f;

    for (int i = 0; i < 2000; ++i)
    {
        // Alternating ±1000 with the tone and volume raised; every output sample must still stay
        // within ±1.
        m.process (i % 2 == 0 ? 1000.0f : -1000.0f, l, r);
        ASSERT_LE (std::abs (l), 1.0f);
        ASSERT_LE (std::abs (r), 1.0f);
    }
}
