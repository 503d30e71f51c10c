/*
 * Tests the band-limited oscillator. It checks the polynomial step correction on its own, then
 * each waveform's start value, mean, frequency clamp, leak and bounds. Most cases run at 88.2 kHz,
 * where 441 Hz gives a 200-sample period.
 */
#include "dsp/BlepOscillator.h"

#include <gtest/gtest.h>

#include <cmath>

using vexolot::dsp::BlepOscillator;
using vexolot::dsp::blepResidual;

namespace
{
constexpr double oversampledRate = 88200.0;

BlepOscillator makeOscillator (int waveform, float hz, double rate = oversampledRate)
{
    BlepOscillator osc;
    osc.prepare (rate);
    osc.setWaveform (waveform);
    osc.setFrequency (hz);
    return osc;
}
} // namespace

TEST (BlepResidual, IsHalfAPolyBlepAroundTheJump)
{
    const auto dt = 0.1f;
    // Within one increment of the jump the residual is half of a polynomial BLEP. It is -0.5 at
    // the jump and -0.125 halfway in, since 2·0.5 − 0.25 − 1 = -0.25, halved. It is +0.125 at the
    // mirrored point just before the jump and zero once the distance reaches one increment.
    EXPECT_FLOAT_EQ (blepResidual (0.0f, dt), -0.5f);
    EXPECT_FLOAT_EQ (blepResidual (0.05f, dt), -0.125f);
    EXPECT_NEAR (blepResidual (0.95f, dt), 0.125f, 1.0e-6f);
    EXPECT_FLOAT_EQ (blepResidual (0.5f, dt), 0.0f);
    EXPECT_FLOAT_EQ (blepResidual (0.1f, dt), 0.0f);
}

TEST (BlepOscillator, SawAndSquareSitMidJumpAtPhaseZero)
{
    for (auto waveform : { BlepOscillator::saw, BlepOscillator::square })
    {
        auto osc = makeOscillator (waveform, 1000.0f);
        EXPECT_EQ (osc.process(), 0.0f) << "waveform " << waveform;
    }
}

TEST (BlepOscillator, SawAtHalfAnIncrementGivesIncrementMinusThreeQuarters)
{
    const auto hz = 2000.0f;
    auto osc = makeOscillator (BlepOscillator::saw, 0.5f * hz);
    osc.process(); // phase moves to dt / 2 of the faster rate below
    osc.setFrequency (hz);
    const auto dt = osc.getIncrement();
    ASSERT_FLOAT_EQ (osc.getPhase(), 0.5f * dt);
    // One sample at half the frequency left the phase at half the new increment, inside the
    // correction band. The expected dt − 0.75 is the ramp value 2·phase − 1 = dt − 1 plus 0.25,
    // which is twice the 0.125 residual magnitude found halfway into the band.
    EXPECT_NEAR (osc.process(), dt - 0.75f, 1.0e-6f);
}

TEST (BlepOscillator, PulseHasZeroMean)
{
    auto osc = makeOscillator (BlepOscillator::pulse, 441.0f); // 200 samples per period
    double sum = 0.0;

    for (int i = 0; i < 200 * 20; ++i)
        sum += osc.process();

    EXPECT_NEAR (sum / (200 * 20), 0.0, 1.0e-3);
}

TEST (BlepOscillator, FrequencyIsClampedBelowTheNyquistOfItsRate)
{
    auto osc = makeOscillator (BlepOscillator::saw, 1.0e7f);
    // 0.49 × 88200 = 43218 Hz is the ceiling; below, 1 Hz is the floor.
    EXPECT_FLOAT_EQ (osc.getFrequency(), (float) (0.49 * oversampledRate));
    EXPECT_LE (osc.getIncrement(), 0.49f);

    osc.setFrequency (0.01f);
    EXPECT_EQ (osc.getFrequency(), 1.0f);
}

TEST (BlepOscillator, LeakIsAFiveHertzPole)
{
    auto osc = makeOscillator (BlepOscillator::triangle, 100.0f);
    // 0.9996439 lies within 1e-7 of exp(−2π·5 / 88200), a pole at 5 Hz at this rate.
    EXPECT_NEAR (osc.getLeak(), 0.9996439f, 1.0e-7f);
}

TEST (BlepOscillator, TriangleStartsAtTheBottomAndRises)
{
    auto osc = makeOscillator (BlepOscillator::triangle, 441.0f);
    auto previous = osc.process();
    EXPECT_NEAR (previous, -1.0f, 0.05f);

    for (int i = 0; i < 99; ++i)
    {
        const auto y = osc.process();
        EXPECT_GT (y, previous);
        previous = y;
    }

    // 100 samples is half of the 200-sample period, so the output has climbed from about -1 to
    // about +1.
    EXPECT_NEAR (previous, 1.0f, 0.1f);
}

TEST (BlepOscillator, LowTriangleLosesAmplitudeToTheLeak)
{
    auto osc = makeOscillator (BlepOscillator::triangle, 1.0f);
    auto peak = 0.0f;

    // Three full periods at 1 Hz, far below the 5 Hz leak pole, so the leak keeps the integrated
    // wave short of full scale.
    for (int i = 0; i < (int) oversampledRate * 3; ++i)
        peak = std::max (peak, std::abs (osc.process()));

    EXPECT_LT (peak, 1.0f);
}

TEST (BlepOscillator, ResetPhaseRestartsAtZeroWithTheIntegratorAtMinusOne)
{
    auto osc = makeOscillator (BlepOscillator::triangle, 300.0f);

    for (int i = 0; i < 123; ++i)
        osc.process();

    osc.resetPhase();
    EXPECT_EQ (osc.getPhase(), 0.0f);
    EXPECT_EQ (osc.getIntegrator(), -1.0f);
}

TEST (BlepOscillator, EveryWaveformStaysBoundedAcrossTheRange)
{
    for (int waveform = 0; waveform < 4; ++waveform)
        for (auto hz : { 1.0f, 55.0f, 3000.0f, 20000.0f, 1.0e6f })
        {
            // At a 16 kHz rate, 3000 Hz sits below the 7840 Hz ceiling, while 20000 Hz and 1 MHz
            // are clamped to it. So every waveform is run at low, high and clamped frequencies.
            auto osc = makeOscillator (waveform, hz, 16000.0);

            for (int i = 0; i < 20000; ++i)
            {
                const auto y = osc.process();
                ASSERT_TRUE (std::isfinite (y));
                ASSERT_LE (std::abs (y), 1.5f) << "waveform " << waveform << " at " << hz << " Hz";
                ASSERT_GE (osc.getPhase(), 0.0f);
                ASSERT_LT (osc.getPhase(), 1.0f);
            }
        }
}
