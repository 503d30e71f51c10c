/*
 * Drives the whole synth engine through its public calls: note-on and note-off, parameter
 * snapshots, block rendering, reset and prepare. A fixture prepares one engine at 44.1 kHz with
 * default parameters. Tests then read its oscillators, LFO, glide, envelopes and filter through
 * getters to check slides, retriggers, pitch, accent, silence and block splitting. A closing
 * property test plays a fixed phrase under extreme and random snapshots at four sample rates. It
 * requires finite output within unit range, and a reset that reproduces a reference render
 * exactly.
 */
#include "dsp/SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace vexolot::dsp;

namespace
{
// Both helpers index right by left's size, so the two vectors must have equal length, as
// renderBlock makes them.
struct Stereo
{
    std::vector<float> left, right;

    float peak() const
    {
        auto p = 0.0f;

        for (size_t i = 0; i < left.size(); ++i)
            p = std::max ({ p, std::abs (left[i]), std::abs (right[i]) });

        return p;
    }

    bool allZero() const
    {
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != 0.0f || right[i] != 0.0f)
                return false;

        return true;
    }
};

/** Renders into buffers pre-filled with NaN, so that anything the engine fails to write shows. */
Stereo renderBlock (SynthEngine& engine, int numSamples)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    Stereo out{ std::vector<float> ((size_t) numSamples, nan), std::vector<float> ((size_t) numSamples, nan) };
    engine.render (out.left.data(), out.right.data(), numSamples);
    return out;
}

class SynthEngineTest : public testing::Test
{
protected:
    void SetUp() override { prepare (engine); }

    // Rate and block size default to 44.1 kHz and 512. The fixture's params are applied after
    // prepare, so a test that edits params must call this or setParameters again.
    void prepare (SynthEngine& e, double rate = 44100.0, int maxBlock = 512)
    {
        e.prepare (rate, maxBlock);
        e.setParameters (params);
    }

    void renderUntilSilent (SynthEngine& e)
    {
        // Renders at most 10000 blocks of 64 samples, about 14.5 s at 44.1 kHz, before failing.
        for (int i = 0; i < 10000 && !e.isSilent(); ++i)
            renderBlock (e, 64);

        ASSERT_TRUE (e.isSilent());
    }

    EngineParams params;
    SynthEngine engine;
};
} // namespace

TEST_F (SynthEngineTest, ANoteSoundsWithinUnitRange)
{
    engine.noteOn (48, 0.6f);
    const auto out = renderBlock (engine, 4410);
    EXPECT_GT (out.peak(), 0.05f);
    EXPECT_LE (out.peak(), 1.0f);
    EXPECT_FALSE (engine.isSilent());
    EXPECT_EQ (out.left, out.right); // centred pan
}

TEST_F (SynthEngineTest, RenderLongerThanTheMaximumEqualsConsecutiveRenders)
{
    // Both engines get a 64-sample maximum, so the 300-sample request has to be split inside
    // render. The outside split 4 × 64 + 44 = 300 must give identical samples.
    SynthEngine whole, pieces;
    prepare (whole, 44100.0, 64);
    prepare (pieces, 44100.0, 64);
    whole.noteOn (45, 1.0f);
    pieces.noteOn (45, 1.0f);

    const auto all = renderBlock (whole, 300);
    std::vector<float> left, right;

    for (auto n : { 64, 64, 64, 64, 44 })
    {
        const auto part = renderBlock (pieces, n);
        left.insert (left.end(), part.left.begin(), part.left.end());
        right.insert (right.end(), part.right.begin(), part.right.end());
    }

    EXPECT_EQ (all.left, left);
    EXPECT_EQ (all.right, right);
}

TEST_F (SynthEngineTest, SilentVoiceWritesZerosAndHoldsItsPhasesWhileTheAccentFades)
{
    EXPECT_TRUE (engine.isSilent());
    EXPECT_TRUE (renderBlock (engine, 100).allZero());

    engine.noteOn (50, 1.0f);
    renderBlock (engine, 1000);
    engine.noteOff (50);
    renderUntilSilent (engine);

    const auto phaseA = engine.getOscillator (0).getPhase();
    const auto phaseB = engine.getOscillator (1).getPhase();
    const auto phaseSub = engine.getOscillator (2).getPhase();
    const auto lfoPhase = engine.getLfo().getPhase();
    const auto pitch = engine.getGlide().getCurrent();
    const auto accent = engine.getAcidEnvelope().getAccentLevel();
    // The accent has not died away by the time the voice is silent. So the next block checks that
    // the accent keeps falling while phases and pitch stay frozen.
    ASSERT_GT (accent, 0.0f);

    EXPECT_TRUE (renderBlock (engine, 1000).allZero());
    EXPECT_EQ (engine.getOscillator (0).getPhase(), phaseA);
    EXPECT_EQ (engine.getOscillator (1).getPhase(), phaseB);
    EXPECT_EQ (engine.getOscillator (2).getPhase(), phaseSub);
    EXPECT_EQ (engine.getLfo().getPhase(), lfoPhase);
    EXPECT_EQ (engine.getGlide().getCurrent(), pitch);

    const auto fall = (double) engine.getAcidEnvelope().getFallCoefficient();
    // The accent falls by a factor of (1 − fall) per sample, so 1000 silent samples scale it by (1
    // − fall)^1000.
    EXPECT_FLOAT_EQ (engine.getAcidEnvelope().getAccentLevel(), (float) (accent * std::pow (1.0 - fall, 1000.0)));
    EXPECT_EQ (engine.getAcidEnvelope().getAccentTarget(), 0.0f);
}

TEST_F (SynthEngineTest, OutputDropsToExactZerosOnceTheVoiceIsSilent)
{
    engine.noteOn (40, 0.6f);
    renderBlock (engine, 2000);
    engine.noteOff (40);

    auto lastSounding = renderBlock (engine, 64);

    while (!engine.isSilent())
        lastSounding = renderBlock (engine, 64);

    EXPECT_FALSE (lastSounding.allZero()); // the DC blockers still had a tail
    EXPECT_TRUE (renderBlock (engine, 64).allZero());
}

TEST_F (SynthEngineTest, FirstNoteAfterPrepareGlidesFromSixtyOnlyInAlwaysMode)
{
    engine.noteOn (72, 0.6f);
    EXPECT_EQ (engine.getGlide().getCurrent(), 72.0f); // LEGATO: a lone note jumps

    params.slideMode = 1;
    prepare (engine);
    engine.noteOn (72, 0.6f);
    renderBlock (engine, 1);
    // In mode 1 the first note glides from 60 over 2646 samples, which is 0.06 s at 44.1 kHz. One
    // sample moves it 12/2646 semitones, and all 2646 land exactly on 72.
    EXPECT_NEAR (engine.getGlide().getCurrent(), 60.0f + 12.0f / 2646.0f, 1.0e-5f);
    renderBlock (engine, 2645);
    EXPECT_EQ (engine.getGlide().getCurrent(), 72.0f);
}

TEST_F (SynthEngineTest, SlideGlidesWithoutRetriggeringButAPlainStepRetriggers)
{
    engine.noteOn (48, 0.6f);
    renderBlock (engine, 3000);
    const auto amp = engine.getAmpEnvelope().getValue();
    const auto acid = engine.getAcidEnvelope().getValue();
    const auto phaseA = engine.getOscillator (0).getPhase();
    ASSERT_GT (amp, 0.1f);

    // A slide: the new note arrives while the old one is still held.
    engine.noteOn (55, 0.6f);
    // 55 was pressed before 48 was released. So releasing 48 must leave the envelopes and the
    // phase untouched and only set a 2646-sample glide toward 55.
    engine.noteOff (48);
    EXPECT_EQ (engine.getAmpEnvelope().getValue(), amp);
    EXPECT_EQ (engine.getAcidEnvelope().getState(), AcidEnvelope::decay);
    EXPECT_EQ (engine.getAcidEnvelope().getValue(), acid);
    EXPECT_EQ (engine.getOscillator (0).getPhase(), phaseA);
    EXPECT_EQ (engine.getGlide().getTotalSamples(), 2646);
    EXPECT_EQ (engine.getGlide().getTarget(), 55.0f);

    renderBlock (engine, 1323);
    // Halfway through the ramp from 48 to 55: 48 + 7/2 = 51.5.
    EXPECT_NEAR (engine.getGlide().getCurrent(), 51.5f, 1.0e-3f);
    renderBlock (engine, 1323);
    EXPECT_EQ (engine.getGlide().getCurrent(), 55.0f);

    // A plain step: the old note is released first.
    engine.noteOff (55);
    engine.noteOn (43, 0.6f);
    // A note-on with nothing held jumps the pitch and restarts both envelopes from attack, with
    // the amp at zero. It also resets oscillator A's phase.
    EXPECT_EQ (engine.getGlide().getCurrent(), 43.0f);
    EXPECT_EQ (engine.getAmpEnvelope().getValue(), 0.0f);
    EXPECT_EQ (engine.getAmpEnvelope().getState(), AmpEnvelope::attack);
    EXPECT_EQ (engine.getAcidEnvelope().getState(), AcidEnvelope::attack);
    EXPECT_EQ (engine.getOscillator (0).getPhase(), 0.0f);
}

TEST_F (SynthEngineTest, ReleasingTheNewestOfManyNotesGlidesBackToTheOneBefore)
{
    for (int i = 0; i < 17; ++i)
        engine.noteOn (40 + i, 0.6f);

    // Seventeen note-ons leave sixteen on the stack; releasing the newest, 56, glides back to 55.
    EXPECT_EQ (engine.getNoteStack().size(), 16);
    engine.noteOff (56);
    EXPECT_EQ (engine.getGlide().getTarget(), 55.0f);
    EXPECT_GT (engine.getGlide().getTotalSamples(), 0);

    engine.noteOff (41); // not the top: the ramp restarts toward the top from where it is
    EXPECT_EQ (engine.getGlide().getTarget(), 55.0f);
}

TEST_F (SynthEngineTest, OscillatorPitchesFollowTuneDetuneAndBendAndStopBelowNyquist)
{
    params.oscATune = 12.0f;
    params.oscBTune = -12.0f;
    params.oscBDetune = 50.0f;
    params.pitchBend = 2.0f;
    engine.setParameters (params);
    engine.noteOn (55, 0.6f); // with the bend, osc A plays note 69
    renderBlock (engine, 1);

    EXPECT_FLOAT_EQ (engine.getOscillator (0).getFrequency(), 440.0f);
    EXPECT_FLOAT_EQ (engine.getOscillator (2).getFrequency(), 220.0f); // the sub follows osc A's tune
    // Osc B plays 55 − 12 + 2 = 45 plus 50 cents, which is 23.5 semitones under osc A's 69.
    EXPECT_NEAR (engine.getOscillator (1).getFrequency(), 440.0f * std::pow (2.0f, -23.5f / 12.0f), 1.0e-3f);

    params.oscATune = 24.0f;
    params.oscBTune = 24.0f;
    engine.setParameters (params);
    engine.allNotesOff(); // so that the next note jumps instead of gliding
    engine.noteOn (127, 0.6f);
    renderBlock (engine, 1);
    // The limit is 0.49 of the 88.2 kHz oscillator rate, twice the 44.1 kHz engine rate, which
    // gives 43218 Hz. Note 127 plus 24 semitones lies far above it.
    const auto limit = (float) (0.49 * 2.0 * 44100.0);
    EXPECT_EQ (engine.getOscillator (0).getFrequency(), limit);
    EXPECT_EQ (engine.getOscillator (1).getFrequency(), limit);
    EXPECT_LE (engine.getOscillator (0).getIncrement(), 0.49f);
}

TEST_F (SynthEngineTest, VelocityHundredIsAccentedAndNinetyNineIsNot)
{
    // 100/127 is the lowest velocity that sets the accent target to the accent amount; 99/127
    // clears it.
    engine.noteOn (60, 100.0f / 127.0f);
    EXPECT_EQ (engine.getAcidEnvelope().getAccentTarget(), params.acidAccent);
    engine.noteOn (62, 99.0f / 127.0f);
    EXPECT_EQ (engine.getAcidEnvelope().getAccentTarget(), 0.0f);
}

TEST_F (SynthEngineTest, FullResonanceSelfOscillationStaysBounded)
{
    params.fltReso = 1.0f;
    params.fltDrive = 0.0f;
    params.acidAccent = 1.0f;
    params.ampSustain = 1.0f;
    engine.setParameters (params);
    engine.noteOn (36, 1.0f);

    for (int block = 0; block < 100; ++block)
    {
        const auto out = renderBlock (engine, 441);
        ASSERT_LE (out.peak(), 1.0f);

        // Besides the output, the four filter states must stay under 100 while the filter
        // oscillates on its own.
        for (int i = 0; i < 4; ++i)
            ASSERT_LT (std::abs (engine.getFilter().getState (i)), 100.0f);
    }
}

TEST_F (SynthEngineTest, PrepareGuardsRateAndBlockSizeAndReportsAWholeLatency)
{
    engine.prepare (0.0, 0);
    // A zero rate falls back to 44.1 kHz, and the acid attack is then 132 samples long.
    EXPECT_EQ (engine.getSampleRate(), 44100.0);
    EXPECT_EQ (engine.getAcidEnvelope().getAttackLength(), 132);

    engine.setParameters (params);
    engine.noteOn (60, 0.6f);
    const auto out = renderBlock (engine, 100); // rendered one sample at a time
    EXPECT_GT (out.peak(), 0.0f);

    const auto latency = engine.getLatencyInSamples();
    EXPECT_GT (latency, 0.0);
    EXPECT_EQ (latency, std::round (latency));
}

TEST_F (SynthEngineTest, RenderIgnoresEmptyRequestsAndWritesZerosBeforePrepare)
{
    std::vector<float> left (8, 0.25f), right (8, 0.25f);
    engine.noteOn (60, 0.6f);
    // A zero count and a null left pointer must each leave both buffers untouched.
    engine.render (left.data(), right.data(), 0);
    engine.render (nullptr, right.data(), 8);
    EXPECT_EQ (left, std::vector<float> (8, 0.25f));
    EXPECT_EQ (right, std::vector<float> (8, 0.25f));

    SynthEngine unprepared;
    unprepared.noteOn (60, 0.6f);
    // Without prepare, render still fills the buffers, with zeros, despite the held note.
    unprepared.render (left.data(), right.data(), 8);
    EXPECT_EQ (left, std::vector<float> (8, 0.0f));
}

//==================================================================================================
namespace
{
// Pointers to members let one table pair each EngineParams field with its range, so a loop can
// write any of them through p.*field.
struct FloatRange
{
    float EngineParams::*field;
    float low, high;
};

struct ChoiceRange
{
    int EngineParams::*field;
    int low, high;
};

// The snapshot's ranges after the processor's conversions (seconds, linear gain, semitones).
const FloatRange floatRanges[] = {
    { &EngineParams::oscATune, -24.0f, 24.0f },
    { &EngineParams::oscALevel, 0.0f, 1.0f },
    { &EngineParams::oscBTune, -24.0f, 24.0f },
    { &EngineParams::oscBDetune, -50.0f, 50.0f },
    { &EngineParams::oscBLevel, 0.0f, 1.0f },
    { &EngineParams::subLevel, 0.0f, 1.0f },
    { &EngineParams::fltCutoff, 20.0f, 20000.0f },
    { &EngineParams::fltReso, 0.0f, 1.0f },
    { &EngineParams::fltDrive, 0.0f, 1.0f },
    { &EngineParams::fltEnvMod, 0.0f, 1.0f },
    { &EngineParams::acidDecay, 0.03f, 3.0f },
    { &EngineParams::acidAccent, 0.0f, 1.0f },
    { &EngineParams::velToCut, 0.0f, 1.0f },
    { &EngineParams::slideTime, 0.005f, 0.5f },
    { &EngineParams::ampAttack, 0.001f, 0.5f },
    { &EngineParams::ampDecay, 0.005f, 2.0f },
    { &EngineParams::ampSustain, 0.0f, 1.0f },
    { &EngineParams::ampRelease, 0.005f, 2.0f },
    { &EngineParams::lfoRate, 0.05f, 26.7f },
    { &EngineParams::lfoDelay, 0.0f, 2.0f },
    { &EngineParams::lfoToCut, 0.0f, 1.0f },
    { &EngineParams::lfoToPitch, 0.0f, 1.0f },
    { &EngineParams::distAmount, 0.0f, 1.0f },
    { &EngineParams::distMix, 0.0f, 1.0f },
    { &EngineParams::masterTone, -1.0f, 1.0f },
    { &EngineParams::masterVolume, 0.0f, 3.9810717f },
    { &EngineParams::masterPan, -1.0f, 1.0f },
    { &EngineParams::pitchBend, -2.0f, 2.0f },
    { &EngineParams::seqCutoff, -1.0f, 1.0f },
    { &EngineParams::seqCutDepth, 0.0f, 1.0f },
};

const ChoiceRange choiceRanges[] = {
    { &EngineParams::oscAWave, 0, 3 },
    { &EngineParams::oscBWave, 0, 3 },
    { &EngineParams::fltType, 0, 3 },
    { &EngineParams::fltKeyTrack, 0, 2 },
    { &EngineParams::slideMode, 0, 1 },
    { &EngineParams::lfoWave, 0, 3 },
    { &EngineParams::distType, 0, 3 },
};

/** All lows, all highs, two alternating mixes, then uniform random snapshots (fixed seed). */
std::vector<EngineParams> extremeAndRandomSnapshots()
{
    std::vector<EngineParams> snapshots;
    // A fixed seed makes the random snapshots, and any failure they expose, repeat from run to
    // run.
    std::mt19937 rng (20240611);

    // There are sixteen snapshots. Pattern 0 sets every field low and pattern 1 every field high.
    // Patterns 2 and 3 alternate low and high in opposite orders, and patterns 4 to 15 draw
    // uniformly within each range.
    for (int pattern = 0; pattern < 16; ++pattern)
    {
        EngineParams p;
        size_t index = 0;

        const auto pick = [&] (auto low, auto high)
        {
            // index counts across both tables, so the alternation continues from the last float
            // field into the choice fields. It is 1 at the first field, so pattern 2 starts high.
            ++index;

            if (pattern == 0)
                return low;
            if (pattern == 1)
                return high;
            if (pattern == 2)
                return index % 2 == 0 ? low : high;
            if (pattern == 3)
                return index % 2 == 0 ? high : low;

            // The type of low picks an integer or a float distribution, so the choice fields get
            // whole values within their ranges.
            if constexpr (std::is_integral_v<decltype (low)>)
                return std::uniform_int_distribution<int> (low, high) (rng);
            else
                return std::uniform_real_distribution<float> (low, high) (rng);
        };

        for (const auto& r : floatRanges)
            p.*r.field = pick (r.low, r.high);

        for (const auto& r : choiceRanges)
            p.*r.field = pick (r.low, r.high);

        snapshots.push_back (p);
    }

    return snapshots;
}

/** A phrase with plain steps, slides, accents, a retrigger, all-notes-off and extreme notes. */
void playPhrase (SynthEngine& engine, int stepSamples, float& peak, bool& finite)
{
    // Renders n samples and clears finite on the first NaN or infinity in either channel. It also
    // keeps the largest peak seen.
    const auto check = [&] (int n)
    {
        const auto out = renderBlock (engine, n);

        for (size_t i = 0; i < out.left.size(); ++i)
            finite = finite && std::isfinite (out.left[i]) && std::isfinite (out.right[i]);

        peak = std::max (peak, out.peak());
    };

    engine.noteOn (24, 1.0f);
    check (stepSamples);
    engine.noteOn (108, 0.6f); // slide up six octaves
    engine.noteOff (24);
    check (stepSamples);
    engine.noteOff (108);
    // Velocity 110/127 is above the 100/127 accent threshold.
    engine.noteOn (0, 110.0f / 127.0f);
    check (stepSamples);
    // The second press of the held note 127, at a lower velocity, is the phrase's retrigger.
    engine.noteOn (127, 1.0f);
    engine.noteOn (127, 0.2f);
    check (stepSamples);
    engine.allNotesOff();
    check (stepSamples * 3);
}
} // namespace

TEST (SynthEngineProperties, ExtremeAndRandomParametersStayFiniteWithinUnitAndResetCleanly)
{
    const auto snapshots = extremeAndRandomSnapshots();

    for (auto rate : { 8000.0, 44100.0, 192000.0, 384000.0 })
    {
        SynthEngine reference;
        reference.prepare (rate, 256);
        // A fresh engine at default parameters gives the exact samples that every reset engine
        // must match.
        reference.setParameters ({});
        reference.noteOn (45, 0.8f);
        const auto expected = renderBlock (reference, 2000);

        SynthEngine engine;
        engine.prepare (rate, 256);

        for (size_t s = 0; s < snapshots.size(); ++s)
        {
            engine.setParameters (snapshots[s]);
            auto peak = 0.0f;
            auto finite = true;
            // Each step of the phrase lasts 30 ms at the current rate, for example 240 samples at
            // 8 kHz.
            playPhrase (engine, (int) (rate * 0.03), peak, finite);

            ASSERT_TRUE (finite) << rate << " Hz, snapshot " << s;
            ASSERT_LE (peak, 1.0f) << rate << " Hz, snapshot " << s;

            // After reset the engine must be silent and write only zeros. It must also reproduce
            // the reference note bit for bit, so no state from a snapshot outlives reset.
            engine.reset();
            ASSERT_TRUE (engine.isSilent());
            ASSERT_TRUE (renderBlock (engine, 100).allZero());

            engine.setParameters ({});
            engine.noteOn (45, 0.8f);
            const auto recovered = renderBlock (engine, 2000);
            ASSERT_EQ (recovered.left, expected.left) << rate << " Hz, snapshot " << s;
            engine.reset();
        }
    }
}
