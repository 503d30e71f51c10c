/*
 * Checks StepSequencer's pattern generation from a seed. The fixture applies a SequencerSettings,
 * calls generatePattern, then reads the 16 packed step words back. Whole patterns are compared
 * word for word against fixed references, while other tests check properties over many seeds and
 * settings. One sequencer serves every generate call in a test, so steps set before generation can
 * be checked afterwards.
 */
#include "sequencer/Scales.h"
#include "sequencer/StepSequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace vexolot::dsp;

namespace
{
using Words = std::array<uint32_t, 16>;

// Reference pattern for seed 12345 with default settings; any change to the generator's random
// draws or to the step packing breaks the comparisons with it.
constexpr Words seed12345Words{ 0x1220, 0x620, 0x620, 0x620, 0x3223, 0x623, 0x623, 0x2263,
                                0x1260, 0x660, 0x660, 0x660, 0x3263, 0x663, 0x261, 0x2223 };

class PatternGenerator : public ::testing::Test
{
protected:
    // Settings are applied before generating because generation reads them: density, range and
    // length all change the result in the tests below.
    Words generate (int seed, const SequencerSettings& settings = {})
    {
        sequencer.updateSettings (settings);
        sequencer.generatePattern (seed);
        return words();
    }

    Words words() const
    {
        Words result{};
        for (int i = 0; i < 16; ++i)
            result[static_cast<size_t> (i)] = sequencer.getStepWord (i);
        return result;
    }

    StepSequencer sequencer;
};
} // namespace

TEST_F (PatternGenerator, Seed12345WithDefaultSettingsGivesTheReferencePattern)
{
    EXPECT_EQ (generate (12345), seed12345Words);

    // Key, key mode, rate and swing take no part in generation.
    SequencerSettings unrelated;
    unrelated.key = 7;
    unrelated.keyMode = 1;
    unrelated.rate = 4;
    unrelated.swing = 0.8f;
    unrelated.on = true;
    EXPECT_EQ (generate (12345, unrelated), seed12345Words);
}

TEST_F (PatternGenerator, OctaveMovesFollowTheRange)
{
    // Seed 1 at density 0.9 makes octave moves: with range 0 they become steps of two degrees,
    // with range 2 some of them turn back toward the middle octave.
    struct Case
    {
        int range;
        Words words;
    };

    const Case cases[] = {
        { 0, { 0x1220, 0x220, 0x620, 0x222, 0x223, 0x3225, 0x1224, 0x624, 0x2226, 0x220, 0x620, 0x222, 0x223, 0x3225, 0x226, 0x624 } },
        { 2, { 0x1220, 0x220, 0x620, 0x1E0, 0x1E1, 0x31E5, 0x11E4, 0x5E4, 0x21E6, 0x1E0, 0x5E0, 0x1E0, 0x11E1, 0x3225, 0x1224, 0x624 } },
    };

    for (const auto& c : cases)
    {
        SequencerSettings settings;
        settings.density = 0.9f;
        settings.range = c.range;
        EXPECT_EQ (generate (1, settings), c.words) << "range " << c.range;
    }
}

TEST_F (PatternGenerator, SeedZeroActsAsSeedOne)
{
    const auto fromOne = generate (1);
    EXPECT_EQ (generate (0), fromOne);
    // Seed 2 must differ, so the equality above does not come from the seed being ignored.
    EXPECT_NE (generate (2), fromOne);
}

TEST_F (PatternGenerator, KeepsEveryStepsCutoffOffset)
{
    // Before generation, each step gets a different cutoffMod, from -100 at step 0 up to 95 at
    // step 15.
    for (int i = 0; i < 16; ++i)
        sequencer.setStep (i, Step{ 4, -2, 1, true, true, i * 13 - 100 });

    const auto generated = generate (12345);

    for (int i = 0; i < 16; ++i)
    {
        // The expected word is the reference step with only its cutoffMod swapped for the one set
        // above. Generation must therefore replace every other field and leave cutoffMod alone.
        auto expected = unpackStep (seed12345Words[static_cast<size_t> (i)]);
        expected.cutoffMod = i * 13 - 100;
        EXPECT_EQ (generated[static_cast<size_t> (i)], packStep (expected)) << i;
    }
}

TEST_F (PatternGenerator, DensityDecidesBetweenNotesAndRests)
{
    for (int seed = 1; seed <= 40; ++seed)
    {
        SequencerSettings settings;
        settings.density = 0.0f;
        generate (seed, settings);

        // Step 0 is left out at density 0; every later step must have a non-zero gate, degree 0
        // and octave 0.
        for (int i = 1; i < 16; ++i)
        {
            const auto step = sequencer.getStep (i);
            EXPECT_NE (step.gate, 0) << "seed " << seed << " step " << i;
            EXPECT_EQ (step.degree, 0);
            EXPECT_EQ (step.octave, 0);
        }

        settings.density = 1.0f;
        generate (seed, settings);

        // At density 1, all 16 steps have gate 0, the first included.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (sequencer.getStep (i).gate, 0) << "seed " << seed << " step " << i;
    }
}

TEST_F (PatternGenerator, StaysInsideScaleAndRange)
{
    // 12 scales × 3 ranges × 30 seeds give 1080 patterns; multiplying by 7919 spreads the seeds
    // from 7919 to 237570.
    for (int scale = 0; scale < 12; ++scale)
    {
        for (int range = 0; range <= 2; ++range)
        {
            for (int seed = 1; seed <= 30; ++seed)
            {
                SequencerSettings settings;
                settings.scale = scale;
                settings.range = range;
                settings.density = 0.9f;
                settings.accentAmount = 0.0f;
                generate (seed * 7919, settings);

                // With accentAmount 0, the first step is always degree 0, octave 0, gate 0 and
                // unaccented, whatever the scale, range and seed.
                const auto first = sequencer.getStep (0);
                EXPECT_EQ (first.degree, 0);
                EXPECT_EQ (first.octave, 0);
                EXPECT_EQ (first.gate, 0);
                EXPECT_FALSE (first.accent);

                for (int i = 0; i < 16; ++i)
                {
                    const auto step = sequencer.getStep (i);
                    EXPECT_GE (step.degree, 0);
                    EXPECT_LT (step.degree, scaleNoteCount (scale));
                    // Range 2 allows octaves from -2 to 2.
                    EXPECT_LE (std::abs (step.octave), range) << "scale " << scale << " seed " << seed;
                    EXPECT_LE (step.gate, 2);
                }
            }
        }
    }
}

TEST_F (PatternGenerator, ShortPatternsDoNotEchoTheFirstHalf)
{
    SequencerSettings settings;
    settings.length = 8;
    const auto eight = generate (12345, settings);
    EXPECT_EQ (eight, seed12345Words); // length acts only through the repeat rule

    settings.length = 7;
    const auto seven = generate (12345, settings);

    // With length 7, the first nine words still match the reference; the pattern must differ
    // somewhere after them.
    for (size_t i = 0; i <= 8; ++i)
        EXPECT_EQ (seven[i], seed12345Words[i]) << i;

    EXPECT_NE (seven, seed12345Words);
}

TEST_F (PatternGenerator, AccentAndSlideAmountsShapeThePattern)
{
    SequencerSettings settings;
    settings.accentAmount = 0.0f;
    settings.slideAmount = 0.0f;
    settings.density = 1.0f;

    for (int seed = 1; seed <= 20; ++seed)
    {
        generate (seed, settings);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_FALSE (sequencer.getStep (i).accent);
            EXPECT_FALSE (sequencer.getStep (i).slide);
        }
    }

    // Amounts of 1 accent every downbeat and slide into every note that changes pitch.
    settings.accentAmount = 1.0f;
    settings.slideAmount = 1.0f;
    settings.length = 7; // fresh steps only, no echoes of the first half

    for (int seed = 1; seed <= 20; ++seed)
    {
        generate (seed, settings);

        // Steps 0, 4, 8 and 12 are the downbeats that must all be accented.
        for (int i = 0; i < 16; i += 4)
            EXPECT_TRUE (sequencer.getStep (i).accent) << i;

        for (int i = 1; i < 16; ++i)
        {
            const auto previous = sequencer.getStep (i - 1), step = sequencer.getStep (i);
            // Pitches are compared as degreeToSemitone with a first argument of 0, plus 12 per
            // octave. A step on the same pitch as the one before must not slide, and every change
            // of pitch must.
            const auto moves = degreeToSemitone (0, previous.degree) + 12 * previous.octave
                               != degreeToSemitone (0, step.degree) + 12 * step.octave;
            EXPECT_EQ (step.slide, moves) << "seed " << seed << " step " << i;
        }
    }
}
