/*
 * Fills the step sequencer's pattern from a seed by a random walk over scale degrees. A xorshift
 * generator works directly on the sequencer's generator state and draws each choice in a fixed
 * order, so a seed plus the settings determine the notes. Per-step weights set the chance of notes
 * and accents, a move table picks each melodic step, and the second half may echo the first. Each
 * step's cutoff offset is read from the current pattern and kept.
 */
#include "Scales.h"
#include "StepSequencer.h"

#include <algorithm>
#include <cmath>

namespace vexolot::dsp
{
namespace
{
    /** 32-bit xorshift over the sequencer's generator state; each draw is a float in 0..1. */
    struct Xorshift32
    {
        uint32_t& state;

        float next() noexcept
        {
            // Shifts of 13, 17 and 5 on 32 bits. A zero state would stay zero forever, which is
            // why generatePattern never seeds with 0.
            auto x = state;
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            state = x;
            return static_cast<float> (x & 0xFFFFFFu) * 0x1.0p-24f; // exact in single precision
        }
    };

    /** Chance of a fresh note and of its accent, by position in the beat. */
    struct PositionWeights
    {
        float noteExponent;
        float accentWeight;
    };

    // These exponents feed noteChance = 1 - (1 - density)^exponent. At density 0.5 a downbeat gets
    // about 0.71 and an in-between sixteenth about 0.32. Density 0 gives 0 and density 1 gives 1
    // for every position.
    constexpr PositionWeights weightsForStep (int i) noexcept
    {
        if (i % 4 == 0)
            return { 1.8f, 1.8f }; // downbeats
        if (i % 4 == 2)
            return { 1.0f, 1.0f }; // off-beat eighths
        return { 0.55f, 0.6f };    // sixteenths in between
    }

    /** Melodic moves: the first row whose bound exceeds the draw wins. */
    struct MoveRow
    {
        float bound;
        int degreeChange;
    };

    constexpr std::array<MoveRow, 9> degreeMoves{ {
        { 0.08f, 0 },
        { 0.26f, 1 },
        { 0.44f, -1 },
        { 0.55f, 2 },
        { 0.66f, -2 },
        { 0.71f, 3 },
        { 0.76f, -3 },
        { 0.79f, 4 },
        { 0.82f, -4 },
    } };
    // A draw of 0.82 or more matches no row and moves an octave instead: a draw of 0.85 goes up
    // and 0.95 goes down.
    constexpr float octaveUpBound = 0.91f; // below: octave up; at or above: octave down

    constexpr int patternHalf = 8;
    constexpr float restartChance = 0.45f;
    constexpr float repeatChance = 0.7f;
    constexpr float repeatOctaveChance = 0.18f;
    constexpr float towardZeroChance = 0.2f;
    constexpr float tieChance = 0.35f;

    /** One octave step up or down, bouncing back off the range limits. */
    int moveOctave (int octave, bool up, int range) noexcept
    {
        if (up)
            return octave + 1 <= range ? octave + 1 : octave - 1;

        return octave - 1 >= -range ? octave - 1 : octave + 1;
    }

    /** An octave move away from 0 turns toward 0 instead one time in five. */
    bool octaveDirection (bool up, int octave, Xorshift32& rng) noexcept
    {
        // A draw is taken only when the octave is not 0. This order of draws is part of what a
        // seed reproduces.
        if (octave != 0 && towardZeroChance > rng.next())
            return octave < 0;

        return up;
    }

    int reflectDegree (int degree, int top) noexcept
    {
        // A degree outside the scale mirrors off its ends: with top 6, 8 becomes 4 and -2 becomes
        // 2.
        while (degree < 0 || degree > top)
            degree = degree < 0 ? -degree : 2 * top - degree;

        return degree;
    }
} // namespace

void StepSequencer::generatePattern (int seed) noexcept
{
    const auto current = settings.load();
    const auto& scale = scaleAt (current.scale);
    const auto top = scale.noteCount - 1;
    const auto range = std::clamp (current.range, 0, 2);
    const auto density = std::clamp (current.density, 0.0f, 1.0f);

    // rng holds a reference, so every draw advances rngState itself.
    rngState = seed == 0 ? 1u : static_cast<uint32_t> (seed);
    Xorshift32 rng{ rngState };

    // Cutoff offsets belong to the user; a new pattern never touches them.
    std::array<int32_t, maxSteps> cutoffs{};
    for (int i = 0; i < maxSteps; ++i)
        cutoffs[static_cast<std::size_t> (i)] = stepCutoffPercent (loadWord (i));

    std::array<Step, maxSteps> pattern{};
    int degree = 0, octave = 0, lastDegree = 0, lastOctave = 0;
    bool previousWasNote = true;

    // Step 0 is not drawn. It keeps the default step except for its cutoff, plus an accent
    // whenever the accent amount is above zero.
    pattern[0].accent = current.accentAmount > 0.0f;
    pattern[0].cutoffMod = cutoffs[0];
    setStep (0, pattern[0]);

    for (int i = 1; i < maxSteps; ++i)
    {
        auto& step = pattern[static_cast<std::size_t> (i)];
        step.cutoffMod = cutoffs[static_cast<std::size_t> (i)];

        // Only step 8 draws for a restart, because short-circuiting stops other steps from using a
        // draw. A restart sends step 8's fresh note back to degree 0 and leaves the octave
        // unchanged.
        const auto restart = i == patternHalf && restartChance > rng.next();

        // The second half tends to echo the first, sometimes an octave away.
        if (current.length >= patternHalf && i > patternHalf && repeatChance > rng.next())
        {
            const auto& source = pattern[static_cast<std::size_t> (i - patternHalf)];

            // An echoed note may shift the running octave, and the shift carries on to later
            // steps. The degree is copied from the source, while the octave is the running one.
            if (source.gate == gateNote && range >= 1 && repeatOctaveChance > rng.next())
            {
                const auto up = 0.5f > rng.next();
                octave = moveOctave (octave, octaveDirection (up, octave, rng), range);
            }

            step.degree = source.degree;
            step.octave = octave;
            step.gate = source.gate;
            step.accent = source.accent;
            step.slide = source.slide;

            if (source.gate == gateNote)
            {
                degree = lastDegree = source.degree;
                lastOctave = octave;
                previousWasNote = true;
            }
            else
            {
                previousWasNote = source.gate == gateTie;
            }

            setStep (i, step);
            continue;
        }

        const auto weights = weightsForStep (i);
        const auto noteChance = 1.0f - std::pow (1.0f - density, weights.noteExponent);

        if (noteChance > rng.next())
        {
            if (restart)
            {
                degree = 0;
            }
            else
            {
                const auto u = rng.next();
                const auto row = std::find_if (degreeMoves.begin(), degreeMoves.end(),
                                               [u] (const MoveRow& r)
                                               { return r.bound > u; });
                // No matching row means an octave move. With range 0 it becomes a leap of two
                // degrees in the chosen direction.
                auto change = row != degreeMoves.end() ? row->degreeChange : 0;

                if (row == degreeMoves.end())
                {
                    const auto up = octaveDirection (octaveUpBound > u, octave, rng);

                    if (range == 0)
                        change = up ? 2 : -2;
                    else
                        octave = moveOctave (octave, up, range);
                }

                degree = reflectDegree (degree + change, top);
            }

            const auto accentChance = std::clamp (weights.accentWeight * current.accentAmount, 0.0f, 1.0f);
            step.accent = accentChance > rng.next();

            // The interval from the last note sets the slide chance. In minor, degree 2 after
            // degree 0 is 3 semitones, so the chance is twice the slide amount, capped at 1. A
            // repeated pitch never slides.
            const auto interval = scaleOffset (scale, degree) - scaleOffset (scale, lastDegree)
                                  + 12 * (octave - lastOctave);
            const auto slideChance = interval == 0              ? 0.0f
                                     : std::abs (interval) <= 2 ? current.slideAmount
                                                                : std::clamp (2.0f * current.slideAmount, 0.0f, 1.0f);
            step.slide = slideChance > rng.next();

            step.degree = degree;
            step.octave = octave;
            step.gate = gateNote;
            lastDegree = degree;
            lastOctave = octave;
            previousWasNote = true;
        }
        else
        {
            step.gate = gateRest;

            // A tie can follow only a note or a tie, and it is likelier when notes are sparse:
            // density 0.2 gives 0.8 × 0.35 = 0.28.
            if (previousWasNote && (1.0f - density) * tieChance > rng.next())
                step.gate = gateTie;

            step.degree = lastDegree;
            step.octave = lastOctave;
            previousWasNote = step.gate == gateTie;
        }

        setStep (i, step);
    }
}
} // namespace vexolot::dsp
