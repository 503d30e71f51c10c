/*
 * Packs a sequencer step into one 32-bit word, unpacks it, and turns a word into the MIDI note,
 * velocity and cutoff offset it plays. The fields sit at fixed bit positions: degree+32 in bits
 * 0-5, octave+8 in bits 6-9, gate in 10-11, accent 12, slide 13, and the cutoff percent as a
 * signed byte in 14-21. The inline accessors and unpackStep read the same layout that packStep
 * writes.
 */
#include "Step.h"

#include "Scales.h"

#include <algorithm>
#include <cstdlib>

namespace vexolot::dsp
{
namespace
{
    constexpr int32_t maxCutoffPercent = 100;
    constexpr int lowestNote = 0, highestNote = 127;

    int clampNote (int64_t note) noexcept
    {
        return static_cast<int> (std::clamp<int64_t> (note, lowestNote, highestNote));
    }

    /** KEY mode: the held key snaps to the nearest tone of the scale transposed to the key, and
        the degrees count from that tone. */
    int64_t keyModeNote (const Step& step, const Scale& scale, int32_t key, int heldNote) noexcept
    {
        const auto heldClass = wrapPitchClass (heldNote);
        int nearest = 0, distance = 0, bestMagnitude = 12;

        for (int j = 0; j < scale.noteCount; ++j)
        {
            const auto toneClass = wrapPitchClass (scale.offsets[static_cast<std::size_t> (j)] + key);
            // Signed distance from the held pitch class to the tone, in -6..5: held class 11 and
            // tone class 0 give (0-11+18)%12-6 = 1, one semitone up; a tone a tritone away counts
            // as -6.
            const auto d = ((toneClass - heldClass + 18) % 12) - 6;

            if (std::abs (d) < bestMagnitude) // ties keep the lower scale index
            {
                nearest = j;
                distance = d;
                bestMagnitude = std::abs (d);
            }
        }

        // Degrees count from the snapped tone; octave and k split the index into whole scale
        // cycles and a tone within the scale, and each cycle adds 12 semitones.
        const int64_t index = nearest + step.degree;
        const auto octave = floorDiv (index, scale.noteCount);
        const auto k = static_cast<int> (index - scale.noteCount * octave);

        // Moves the held note by distance onto the snapped tone, then by the offset gap between
        // tone k and that tone.
        return int64_t{ heldNote } + distance + (scaleOffset (scale, k) - scaleOffset (scale, nearest))
               + 12 * octave + 12 * int64_t{ step.octave };
    }
} // namespace

// A default step (degree 0, octave 0) packs to 0x20 | (8 << 6) = 0x220, which is defaultStepWord;
// degree 40 keeps only (40+32)&0x3F = 8 and so unpacks as -24.
uint32_t packStep (const Step& step) noexcept
{
    const auto cutoff = std::clamp (step.cutoffMod, -maxCutoffPercent, maxCutoffPercent);

    // Unsigned arithmetic keeps the same low bits for any int, without overflow.
    return ((static_cast<uint32_t> (step.degree) + 32u) & 0x3Fu)
           | (((static_cast<uint32_t> (step.octave) + 8u) & 0xFu) << 6)
           | ((static_cast<uint32_t> (step.gate) & 3u) << 10)
           | (step.accent ? 1u << 12 : 0u)
           | (step.slide ? 1u << 13 : 0u)
           | ((static_cast<uint32_t> (cutoff) & 0xFFu) << 14);
}

Step unpackStep (uint32_t word) noexcept
{
    Step step;
    step.degree = static_cast<int32_t> (word & 0x3Fu) - 32;
    step.octave = static_cast<int32_t> ((word >> 6) & 0xFu) - 8;
    step.gate = stepGate (word);
    step.accent = ((word >> 12) & 1u) != 0;
    step.slide = stepSlide (word);
    step.cutoffMod = stepCutoffPercent (word);
    return step;
}

int stepNote (uint32_t word, const SequencerSettings& settings, int heldNote) noexcept
{
    const auto step = unpackStep (word);
    const auto& scale = scaleAt (settings.scale);

    // keyMode 1 takes the key path; otherwise the held note is the root and the degree is looked
    // up in the scale directly.
    if (settings.keyMode >= static_cast<int32_t> (KeyMode::key))
        return clampNote (keyModeNote (step, scale, wrapPitchClass (settings.key), heldNote));

    return clampNote (int64_t{ heldNote } + degreeToSemitone (settings.scale, step.degree)
                      + 12 * int64_t{ step.octave });
}

float stepVelocity (uint32_t word) noexcept
{
    return ((word >> 12) & 1u) != 0 ? accentVelocity : plainVelocity;
}

float stepCutoff (uint32_t word) noexcept
{
    // A word written directly can hold any byte -128..127, so the clamp bounds, for example, 127
    // (1.27) to 1.
    return std::clamp (static_cast<float> (stepCutoffPercent (word)) / 100.0f, -1.0f, 1.0f);
}
} // namespace vexolot::dsp
