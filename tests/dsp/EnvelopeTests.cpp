/*
 * Tests the building blocks of a monophonic voice: a sixteen-entry note stack, a linear glide
 * between notes, the acid envelope with its accent smoothing, and a clamped ADSR amp envelope.
 * Each object is prepared with a sample rate, reset and configured before use. The tests then step
 * it one sample at a time, count samples until a state changes, and compare the results with
 * values worked out from the rate.
 */
#include "dsp/AcidEnvelope.h"
#include "dsp/AmpEnvelope.h"
#include "dsp/GlideRamp.h"
#include "dsp/NoteStack.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexolot::dsp;

//==================================================================================================
TEST (NoteStack, SeventeenthNoteDropsTheOldestAndReleasingItReturnsToTheSixteenth)
{
    NoteStack stack;
    stack.clear();

    // push reports true whenever a note was already held, so only the first push returns false.
    // The seventeenth push drops note 40, the oldest, which leaves 41 in slot 0 and 56 on top.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (stack.push (40 + i, 0.5f), i > 0);

    EXPECT_EQ (stack.size(), 16);
    EXPECT_EQ (stack[0].note, 41);
    EXPECT_EQ (stack.top().note, 56);

    // Removing the top note reveals 55. Removing 40 fails because it was already dropped, and the
    // size goes from 16 to 15.
    EXPECT_TRUE (stack.remove (56));
    EXPECT_EQ (stack.top().note, 55);
    EXPECT_FALSE (stack.remove (40));
    EXPECT_EQ (stack.size(), 15);
}

TEST (NoteStack, RepressingAHeldNoteMovesItToTheTopWithItsNewVelocity)
{
    NoteStack stack;
    stack.push (60, 0.2f);
    stack.push (62, 0.3f);
    stack.push (64, 0.4f);
    // Pressing 60 again moves it from the bottom to the top with the new velocity. No duplicate
    // entry is made, so the size stays 3.
    EXPECT_TRUE (stack.push (60, 0.9f));

    EXPECT_EQ (stack.size(), 3);
    EXPECT_EQ (stack[0].note, 62);
    EXPECT_EQ (stack[1].note, 64);
    EXPECT_EQ (stack.top().note, 60);
    EXPECT_EQ (stack.top().velocity, 0.9f);
}

TEST (NoteStack, RemovingShiftsNewerEntriesDownAndClearsTheFreedSlot)
{
    NoteStack stack;
    stack.push (60, 0.2f);
    stack.push (62, 0.3f);
    stack.push (64, 0.4f);
    stack.remove (62);

    EXPECT_EQ (stack[0].note, 60);
    EXPECT_EQ (stack[1].note, 64);
    // The freed slot is reset to note -1 and velocity 0, and top() of an empty stack also reports
    // note -1.
    EXPECT_EQ (stack[2].note, -1);
    EXPECT_EQ (stack[2].velocity, 0.0f);

    stack.clear();
    EXPECT_TRUE (stack.isEmpty());
    EXPECT_FALSE (stack.isLegato());
    EXPECT_EQ (stack.top().note, -1);
}

//==================================================================================================
TEST (GlideRamp, SixtyMillisecondsIsLinearInNotesAndLands)
{
    // At 44100 Hz, 0.06 s is 2646 samples. Gliding from the reset note 60 to 72 moves 12/2646 of a
    // note per sample, so after 1323 samples, halfway, the value is 66.
    GlideRamp glide;
    glide.prepare (44100.0);
    glide.reset();
    glide.setTime (0.06f);
    glide.setTarget (72.0f, false);
    ASSERT_EQ (glide.getTotalSamples(), 2646);

    for (int i = 1; i <= 1323; ++i)
        glide.advance();

    EXPECT_NEAR (glide.getCurrent(), 66.0f, 1.0e-4f);

    // Every sample before the last stays below the target. The 2646th sample lands exactly on 72,
    // and further advances hold it there.
    for (int i = 1324; i < 2646; ++i)
        EXPECT_LT (glide.advance(), 72.0f);

    EXPECT_EQ (glide.advance(), 72.0f);
    EXPECT_EQ (glide.advance(), 72.0f);
}

TEST (GlideRamp, ImmediateTargetJumps)
{
    GlideRamp glide;
    glide.prepare (48000.0);
    glide.reset();
    EXPECT_EQ (glide.getCurrent(), 60.0f);
    // The second argument makes the jump immediate, so both the current value and the next advance
    // give 36.
    glide.setTarget (36.0f, true);
    EXPECT_EQ (glide.getCurrent(), 36.0f);
    EXPECT_EQ (glide.advance(), 36.0f);
}

TEST (GlideRamp, NewTimeAppliesFromTheNextTarget)
{
    GlideRamp glide;
    glide.prepare (44100.0);
    glide.reset();
    // setTarget uses the time in force when it is called (2646 samples here). The later 0.5 s
    // applies only from the next target, which takes 22050 samples.
    glide.setTarget (72.0f, false);
    glide.setTime (0.5f);

    for (int i = 0; i < 2646; ++i)
        glide.advance();

    EXPECT_EQ (glide.getCurrent(), 72.0f);

    glide.setTarget (60.0f, false);
    EXPECT_EQ (glide.getTotalSamples(), 22050);
}

TEST (GlideRamp, TimeIsClamped)
{
    GlideRamp glide;
    // Glide times are clamped into 0.005..0.5 seconds.
    glide.setTime (0.0f);
    EXPECT_EQ (glide.getTime(), 0.005f);
    glide.setTime (10.0f);
    EXPECT_EQ (glide.getTime(), 0.5f);
}

//==================================================================================================
namespace
{
// Setup order is prepare, reset, decay, then accent amount. The defaults are a 0.25 s decay and a
// 0.6 accent.
AcidEnvelope makeAcid (double rate, float decay = 0.25f, float accentAmount = 0.6f)
{
    AcidEnvelope acid;
    acid.prepare (rate);
    acid.reset();
    acid.setDecayTime (decay);
    acid.setAccentAmount (accentAmount);
    return acid;
}

void stepAcid (AcidEnvelope& acid, int samples)
{
    // Each sample advances the accent smoother before the envelope, in the same order as the other
    // stepping loops.
    for (int i = 0; i < samples; ++i)
    {
        acid.stepAccent();
        acid.step();
    }
}

int samplesUntilDecay (AcidEnvelope& acid)
{
    int n = 0;

    // The 100000-step cap keeps a stuck envelope from hanging the test.
    while (acid.getState() == AcidEnvelope::attack && n < 100000)
    {
        acid.stepAccent();
        acid.step();
        ++n;
    }

    return n;
}
} // namespace

TEST (AcidEnvelope, AttackAndAccentCoefficientsFollowTheRate)
{
    struct Case
    {
        double rate;
        int attackLength;
        float rise;
        float fall;
    };

    // The attack lasts 132 samples at 44100 Hz and 144 at 48000 Hz, about 3 ms. The accent
    // coefficients are 1 − e^(−1/n) for n = 0.005 s and 0.12 s times the rate: at 44100 Hz, n =
    // 220.5 gives 0.0045249 and n = 5292 gives 0.00018895.
    for (const auto& c : { Case{ 44100.0, 132, 0.0045249f, 0.00018895f },
                           Case{ 48000.0, 144, 0.0041580f, 0.00017360f } })
    {
        const auto acid = makeAcid (c.rate);
        EXPECT_EQ (acid.getAttackLength(), c.attackLength);
        EXPECT_NEAR (acid.getRiseCoefficient(), c.rise, 5.0e-8f);
        EXPECT_NEAR (acid.getFallCoefficient(), c.fall, 5.0e-9f);
    }
}

TEST (AcidEnvelope, QuarterSecondDecayEndsAfter11025Samples)
{
    auto acid = makeAcid (44100.0);
    acid.trigger();
    samplesUntilDecay (acid);
    ASSERT_EQ (acid.getValue(), 1.0f);

    int n = 0;

    while (!acid.isIdle() && n < 100000)
    {
        acid.stepAccent();
        acid.step();
        ++n;
    }

    // 0.25 s at 44100 Hz is 11025 samples, after which the value is exactly 0 and the envelope is
    // idle.
    EXPECT_EQ (n, 11025);
    EXPECT_EQ (acid.getValue(), 0.0f);
}

TEST (AcidEnvelope, AttackRisesLinearlyFromWhereItIsAndReleaseCutsItShort)
{
    auto acid = makeAcid (44100.0);
    acid.trigger();
    // Half of the 132-sample attack brings the value to 0.5. Retriggering there still takes about
    // 132 samples to reach 1, so the per-sample rise depends on the distance left.
    stepAcid (acid, 66);
    EXPECT_NEAR (acid.getValue(), 0.5f, 1.0e-4f);

    acid.trigger(); // from 0.5 it takes the same time to reach 1
    EXPECT_NEAR ((float) samplesUntilDecay (acid), 132.0f, 1.0f);

    auto cut = makeAcid (44100.0);
    cut.trigger();
    stepAcid (cut, 10);
    // Releasing during the attack, near 10/132 ≈ 0.076, switches straight to decay from that
    // level.
    cut.noteReleased();
    EXPECT_EQ (cut.getState(), AcidEnvelope::decay);
    EXPECT_LT (cut.getValue(), 0.1f);
}

TEST (AcidEnvelope, FullAccentPullsLongDecaysDownToTwoHundredMilliseconds)
{
    // With a full accent level, a 1 s decay takes on the coefficient of a 0.2 s decay, while a 0.1
    // s decay, already shorter, keeps its own. setDecayTime is called again after the level
    // settles, so the coefficient is worked out with that accent level.
    const auto reference = makeAcid (44100.0, 0.2f).getDecayCoefficient();

    auto accented = makeAcid (44100.0, 1.0f, 1.0f);
    accented.setAccented (true);
    stepAcid (accented, 20000); // the level settles at 1
    ASSERT_NEAR (accented.getAccentLevel(), 1.0f, 1.0e-5f);
    accented.setDecayTime (1.0f);
    EXPECT_NEAR (accented.getDecayCoefficient(), reference, 1.0e-7f);

    auto shortDecay = makeAcid (44100.0, 0.1f, 1.0f);
    const auto unaccented = shortDecay.getDecayCoefficient();
    shortDecay.setAccented (true);
    stepAcid (shortDecay, 20000);
    shortDecay.setDecayTime (0.1f);
    EXPECT_FLOAT_EQ (shortDecay.getDecayCoefficient(), unaccented);
}

TEST (AcidEnvelope, AccentRisesFastAndFallsSlowly)
{
    auto acid = makeAcid (44100.0, 0.25f, 0.6f);
    acid.setAccented (true);
    EXPECT_EQ (acid.getAccentTarget(), 0.6f);
    // 221 samples is about 5 ms at 44100 Hz, one rise time constant, so the level reaches 0.6 × (1
    // − e⁻¹) ≈ 0.379. Later, 5292 samples (120 ms) is one fall time constant, leaving 0.6 × e⁻¹ ≈
    // 0.221.
    stepAcid (acid, 221); // one 5 ms time constant
    EXPECT_NEAR (acid.getAccentLevel(), 0.6f * (1.0f - std::exp (-1.0f)), 0.01f);

    stepAcid (acid, 5000);
    acid.setAccented (false);
    EXPECT_EQ (acid.getAccentTarget(), 0.0f);
    stepAcid (acid, 5292); // one 120 ms time constant
    EXPECT_NEAR (acid.getAccentLevel(), 0.6f * std::exp (-1.0f), 0.01f);
}

TEST (AcidEnvelope, SilentAccentDecayMatchesStepping)
{
    auto stepped = makeAcid (44100.0);
    stepped.setAccented (true);
    stepAcid (stepped, 3000);
    // The copy is taken partway through the accent, so both branches start from the same level.
    // The closed-form jump over 4000 silent samples must match stepping to within 1e-4 and set the
    // target to 0, and ten seconds of silence must reach exactly 0.
    auto closedForm = stepped;

    stepped.setAccented (false);
    stepAcid (stepped, 4000);
    closedForm.decayAccentWhileSilent (4000);

    EXPECT_NEAR (closedForm.getAccentLevel(), stepped.getAccentLevel(), 1.0e-4f);
    EXPECT_EQ (closedForm.getAccentTarget(), 0.0f);

    closedForm.decayAccentWhileSilent (44100 * 10);
    EXPECT_EQ (closedForm.getAccentLevel(), 0.0f);
}

//==================================================================================================
namespace
{
AmpEnvelope makeAmp (float attack, float decay, float sustain, float release, double rate = 44100.0)
{
    // Setup order is prepare, reset, then parameters, with the rate defaulting to 44100 Hz.
    AmpEnvelope amp;
    amp.prepare (rate);
    amp.reset();
    amp.setParameters (attack, decay, sustain, release);
    return amp;
}

int stepWhile (AmpEnvelope& amp, int state)
{
    int n = 0;

    // Returns how many steps the envelope spent in the given state, capped at a million.
    while (amp.getState() == state && n < 1000000)
    {
        amp.step();
        ++n;
    }

    return n;
}
} // namespace

TEST (AmpEnvelope, TwoMillisecondAttackReachesOneOnThe89thSample)
{
    // A 2 ms attack at 44100 Hz, with the other stages set so that only the attack length matters
    // here.
    auto amp = makeAmp (0.002f, 0.4f, 0.0f, 0.1f);
    EXPECT_NEAR (amp.getAttackCoefficient(), 0.9490198f, 1.0e-7f);
    amp.trigger();
    EXPECT_EQ (stepWhile (amp, AmpEnvelope::attack), 89);
    EXPECT_EQ (amp.getValue(), 1.0f);
}

TEST (AmpEnvelope, HundredMillisecondReleaseEndsAfter5880Samples)
{
    // A 1 ms attack, a 5 ms decay and sustain 1 make the release start from exactly 1. The 5880
    // samples it then takes are about 133 ms at 44100 Hz, longer than the nominal 0.1 s.
    auto amp = makeAmp (0.001f, 0.005f, 1.0f, 0.1f);
    amp.trigger();
    stepWhile (amp, AmpEnvelope::attack);
    stepWhile (amp, AmpEnvelope::decay);
    ASSERT_EQ (amp.getValue(), 1.0f);

    amp.noteReleased();
    EXPECT_EQ (stepWhile (amp, AmpEnvelope::release), 5880);
    EXPECT_TRUE (amp.isIdle());
    EXPECT_EQ (amp.getValue(), 0.0f);
}

TEST (AmpEnvelope, DecayEndsCloseToTheSustainLevel)
{
    struct Case
    {
        float sustain;
        float tolerance;
    };

    // Per-sustain thresholds that tighten as sustain rises. The decay's final step returns exactly
    // the sustain level, and the probe checks that the value just before that step was at least
    // the tolerance away from it.
    for (const auto& c : { Case{ 0.0f, 0.001f }, Case{ 0.5f, 0.0005f }, Case{ 0.95f, 0.0001f } })
    {
        auto amp = makeAmp (0.001f, 0.1f, c.sustain, 0.1f);
        amp.trigger();
        stepWhile (amp, AmpEnvelope::attack);
        auto last = 1.0f;

        while (amp.getState() == AmpEnvelope::decay)
            last = amp.step();

        // The value just before the jump to sustain was already within the threshold.
        EXPECT_EQ (amp.getState(), AmpEnvelope::sustain);
        EXPECT_EQ (last, c.sustain);
        EXPECT_EQ (amp.step(), c.sustain);

        auto probe = makeAmp (0.001f, 0.1f, c.sustain, 0.1f);
        probe.trigger();
        stepWhile (probe, AmpEnvelope::attack);
        auto before = 1.0f;

        while (probe.getState() == AmpEnvelope::decay)
        {
            before = probe.getValue();
            probe.step();
        }

        EXPECT_GE (std::abs (before - c.sustain), c.tolerance) << "sustain " << c.sustain;
    }
}

TEST (AmpEnvelope, TriggerRestartsFromZeroAndReleaseIgnoresIdle)
{
    auto amp = makeAmp (0.01f, 0.4f, 0.5f, 0.1f);
    // Releasing an idle envelope leaves it idle.
    amp.noteReleased();
    EXPECT_TRUE (amp.isIdle());

    amp.trigger();
    stepWhile (amp, AmpEnvelope::attack);
    // Retriggering after the attack restarts from 0 instead of the current level, and the first
    // step stays below 0.1.
    amp.trigger();
    EXPECT_EQ (amp.getValue(), 0.0f);
    EXPECT_LT (amp.step(), 0.1f);
}

TEST (AmpEnvelope, TimesAreClamped)
{
    // Attack and release are clamped to at least 1 ms and 5 ms and at most 0.5 s and 2 s. Only
    // those two coefficients are compared, so equality with the limit settings shows the clamp.
    auto fastest = makeAmp (0.0f, 0.0f, -1.0f, 0.0f);
    auto clamped = makeAmp (0.001f, 0.005f, 0.0f, 0.005f);
    EXPECT_EQ (fastest.getAttackCoefficient(), clamped.getAttackCoefficient());
    EXPECT_EQ (fastest.getReleaseCoefficient(), clamped.getReleaseCoefficient());

    auto slowest = makeAmp (10.0f, 10.0f, 2.0f, 10.0f);
    auto top = makeAmp (0.5f, 2.0f, 1.0f, 2.0f);
    EXPECT_EQ (slowest.getAttackCoefficient(), top.getAttackCoefficient());
    EXPECT_EQ (slowest.getReleaseCoefficient(), top.getReleaseCoefficient());
}
