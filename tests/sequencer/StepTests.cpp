/*
 * Checks the packed 32-bit step word and the plain functions around it: packStep and unpackStep,
 * stepVelocity and stepCutoff, the scale table lookups, stepNote in both key modes, and the clamps
 * StepSequencer applies in setStep, setStepWord and updateSettings. Most tests are tables of
 * inputs with hand-computed results, checked in both directions where a round trip exists.
 */
#include "sequencer/Scales.h"
#include "sequencer/StepSequencer.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

using namespace vexolot::dsp;

namespace
{
// Compares every field, so a round trip through the word must keep all six.
bool sameStep (const Step& a, const Step& b)
{
    return a.degree == b.degree && a.octave == b.octave && a.gate == b.gate && a.accent == b.accent
           && a.slide == b.slide && a.cutoffMod == b.cutoffMod;
}

// Scale indexes used in the tables; 11 is also the top of the table, as the clamp cases show.
constexpr int minor = 0, major = 1, pentMinor = 8, chromatic = 11;
} // namespace

TEST (StepWord, PacksAndUnpacksTheDocumentedWords)
{
    struct Case
    {
        Step step;
        uint32_t word;
    };

    // The masks in the last test put the degree in the low six bits offset by 32 and the octave in
    // the next four offset by 8, so Step{} packs to (0 + 32) + (8 << 6) = 544.
    const Case cases[] = {
        { Step{}, 544u },
        { Step{ 0, 0, 0, true, false, 0 }, 4640u },
        { Step{ -3, 1, 2, true, true, -50 }, 0x33BA5Du },
        { Step{ 31, 7, 1, false, true, 100 }, 0x1927FFu },
        { Step{ -32, -8, 0, false, false, -100 }, 0x270000u },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (packStep (c.step), c.word);
        EXPECT_TRUE (sameStep (unpackStep (c.word), c.step)) << std::hex << c.word;
    }
}

TEST (StepWord, SetStepClampsCutoffAndKeepsLowBitsOfDegree)
{
    StepSequencer sequencer;

    // The cutoff offset clamps to -100..100, while degree 40 keeps only the low six bits of 40 +
    // 32 = 72, which is 8, read back as 8 - 32 = -24.
    sequencer.setStep (0, Step{ 0, 0, 0, false, false, 150 });
    sequencer.setStep (1, Step{ 0, 0, 0, false, false, -120 });
    sequencer.setStep (2, Step{ 40, 0, 0, false, false, 0 });

    EXPECT_EQ (sequencer.getStep (0).cutoffMod, 100);
    EXPECT_EQ (sequencer.getStep (1).cutoffMod, -100);
    EXPECT_EQ (sequencer.getStep (2).degree, -24);
    EXPECT_EQ (sequencer.getStepWord (3), 544u);
}

TEST (StepWord, OutOfRangeIndexesReadDefaultAndWriteNothing)
{
    StepSequencer sequencer;
    const Step loud{ 5, 2, 0, true, true, 80 };

    // Indexes 16 and -1 are outside 0..15: writes there are dropped and reads return Step{},
    // leaving every stored word at 544.
    sequencer.setStep (16, loud);
    sequencer.setStep (-1, loud);
    sequencer.setStepWord (16, 0x33BA5Du);

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (sequencer.getStepWord (i), 544u) << i;

    sequencer.setStep (15, loud);
    EXPECT_TRUE (sameStep (sequencer.getStep (16), Step{}));
    EXPECT_TRUE (sameStep (sequencer.getStep (-1), Step{}));
    EXPECT_TRUE (sameStep (sequencer.getStep (15), loud));
}

TEST (StepWord, VelocityAndCutoffComeFromTheWord)
{
    // A plain step plays at 0.6 and an accented one, 544 with the accent bit added, at 110/127;
    // the cutoff offset maps -100..100 to -1..1, so -50 reads -0.5.
    EXPECT_FLOAT_EQ (stepVelocity (544u), 0.6f);
    EXPECT_FLOAT_EQ (stepVelocity (4640u), 110.0f / 127.0f);
    EXPECT_FLOAT_EQ (stepCutoff (0x33BA5Du), -0.5f);
    EXPECT_FLOAT_EQ (stepCutoff (packStep (Step{ 0, 0, 0, false, false, 100 })), 1.0f);
    // A raw byte beyond the packing range still reads as a bounded offset.
    EXPECT_FLOAT_EQ (stepCutoff (0x80u << 14), -1.0f);
    EXPECT_FLOAT_EQ (stepCutoff (0x7Fu << 14), 1.0f);
}

TEST (Scales, DegreesMapThroughTheScaleAndClampTheIndex)
{
    struct Case
    {
        int scale, degree, semitones;
    };

    // Degrees wrap by whole octaves of the scale: minor degree 7 is 12 semitones up and -1 is 2
    // down; pentMinor degree 31 is six octaves of five notes plus one degree, 72 + 3 = 75. Scale
    // indexes below 0 read as 0 and above 11 as 11.
    const Case cases[] = {
        { minor, 7, 12 },
        { minor, -1, -2 },
        { minor, 0, 0 },
        { major, 6, 11 },
        { major, -8, -13 },
        { pentMinor, -32, -77 },
        { pentMinor, 31, 75 },
        { 10, 6, 12 },  // BLUES
        { -4, 2, 3 },   // below the table: MINOR
        { 12, 13, 13 }, // above the table: CHROMATIC
        { 99, -1, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (degreeToSemitone (c.scale, c.degree), c.semitones) << c.scale << " " << c.degree;

    EXPECT_EQ (scaleNoteCount (pentMinor), 5);
    EXPECT_EQ (scaleNoteCount (-1), 7);
    EXPECT_EQ (scaleNoteCount (40), 12);
    EXPECT_STREQ (scaleName (7), "PHRYG DOM");
    EXPECT_STREQ (scaleName (-1), "MINOR");
    EXPECT_STREQ (scaleName (12), "CHROMATIC");

    // Extreme degrees saturate rather than overflow.
    EXPECT_LT (degreeToSemitone (pentMinor, INT_MIN), 0);
    EXPECT_GT (degreeToSemitone (pentMinor, INT_MAX), 0);
}

TEST (StepNote, RootAndKeyModesPlayTheDocumentedNotes)
{
    struct Case
    {
        int keyMode, key, scale;
        Step step;
        int held, note;
    };

    // In ROOT mode the held key is the root: minor degree 2 lies 3 above, so 60 plays 63, and
    // results clamp to 0..127. In KEY mode the held key first snaps to the nearest scale tone and
    // ties go down (61 to 60, 66 to 65, 60 in D major to 59), then degrees count from there: 59
    // plus two degrees and an octave is 74.
    const Case cases[] = {
        // ROOT: the held key is the scale's root.
        { 0, 0, minor, Step{ 2, 0 }, 60, 63 },
        { 0, 5, minor, Step{ 2, 0 }, 61, 64 }, // SEQ_KEY plays no part
        { 0, 0, minor, Step{ -1, 1 }, 48, 58 },
        { 0, 0, pentMinor, Step{ -32, 0 }, 60, 0 },
        { 0, 0, minor, Step{ 0, 7 }, 127, 127 },
        { 0, 0, chromatic, Step{ 31, 7 }, 127, 127 },
        // KEY: the held key snaps to the nearest tone of the scale on SEQ_KEY.
        { 1, 0, minor, Step{ 0, 0 }, 61, 60 },
        { 1, 0, minor, Step{ 2, 0 }, 61, 63 },
        { 1, 0, minor, Step{ 0, 0 }, 66, 65 },
        { 1, 2, major, Step{ 0, 0 }, 60, 59 },
        { 1, 2, major, Step{ 1, 0 }, 60, 61 },
        { 1, 2, major, Step{ 2, 1 }, 60, 74 },
        { 1, 0, minor, Step{ 0, 0 }, 63, 63 },  // already in the set: itself
        { 1, 0, minor, Step{ -1, 0 }, 63, 62 }, // one degree below Eb in C minor: D
        { 1, 14, major, Step{ 1, 0 }, 60, 61 }, // key 14 reduces to D
        { 1, 0, pentMinor, Step{ -32, 0 }, 60, 0 },
    };

    for (const auto& c : cases)
    {
        // Fresh settings per case, so only key mode, key and scale differ from the defaults.
        SequencerSettings settings;
        settings.keyMode = c.keyMode;
        settings.key = c.key;
        settings.scale = c.scale;

        EXPECT_EQ (stepNote (packStep (c.step), settings, c.held), c.note)
            << "mode " << c.keyMode << " key " << c.key << " scale " << c.scale << " degree " << c.step.degree
            << " octave " << c.step.octave << " held " << c.held;
    }
}

TEST (SequencerSettingsStore, StoresWithTheDocumentedClamps)
{
    StepSequencer sequencer;
    SequencerSettings wild;
    wild.on = true;
    wild.scale = 12;
    wild.rate = -1;
    wild.length = 0;
    wild.swing = 1.5f;
    wild.density = 1.7f;
    wild.range = 3;
    wild.key = -1;
    wild.keyMode = 4;

    // Out-of-range values clamp to their bounds, except the key, which wraps modulo 12 (-1 to 11,
    // 25 to 1); NaN swing stores 0.
    sequencer.updateSettings (wild);
    auto stored = sequencer.getSettings();

    EXPECT_TRUE (stored.on);
    EXPECT_EQ (stored.scale, 11);
    EXPECT_EQ (stored.rate, 0);
    EXPECT_EQ (stored.length, 1);
    EXPECT_EQ (stored.swing, 1.0f);
    EXPECT_EQ (stored.density, 1.7f); // only the generator reads it, and clamps it there
    EXPECT_EQ (stored.range, 2);
    EXPECT_EQ (stored.key, 11);
    EXPECT_EQ (stored.keyMode, 1);

    wild.length = 40;
    wild.key = 25;
    wild.swing = std::numeric_limits<float>::quiet_NaN();
    sequencer.updateSettings (wild);
    stored = sequencer.getSettings();

    EXPECT_EQ (stored.length, 16);
    EXPECT_EQ (stored.key, 1);
    EXPECT_EQ (stored.swing, 0.0f);
}

TEST (StepWord, ExtremeDegreesAndOctavesWrapWithoutOverflow)
{
    // Loaded states may hold any int; only the low bits are kept, as for small values.
    Step step;
    step.degree = std::numeric_limits<int32_t>::max();
    step.octave = std::numeric_limits<int32_t>::min();
    const auto word = packStep (step);
    // The expected values add the offsets 32 and 8 in unsigned arithmetic, where wrapping is
    // defined.
    EXPECT_EQ (word & 0x3Fu, (0x7FFFFFFFu + 32u) & 0x3Fu);
    EXPECT_EQ ((word >> 6) & 0xFu, (0x80000000u + 8u) & 0xFu);
}
