#pragma once

#include "SequencerSettings.h"

#include <cstdint>

namespace vexolot::dsp
{
/** One sequencer step; the sequencer stores it packed into a single 32-bit word. */
struct Step
{
    int32_t degree = 0; // scale degree from the reference tone, -32..31
    int32_t octave = 0; // extra octaves, -8..7
    int32_t gate = 0;   // 0 note, 1 rest, 2 tie (3 plays as a note)
    bool accent = false;
    bool slide = false;
    int32_t cutoffMod = 0; // cutoff offset in percent, -100..100
};

/** Step gate values. */
enum StepGate : int32_t
{
    gateNote = 0,
    gateRest = 1,
    gateTie = 2
};

/** The packed word of a default step. */
inline constexpr uint32_t defaultStepWord = 0x220;

/** Velocities of plain and accented sequencer notes. */
inline constexpr float plainVelocity = 0.6f;
inline constexpr float accentVelocity = 110.0f / 127.0f;

/** Packs a step; cutoffMod is clamped to -100..100, degree and octave keep only their low bits. */
uint32_t packStep (const Step& step) noexcept;
/** Unpacks a step word. */
Step unpackStep (uint32_t word) noexcept;

/** The gate field of a step word. */
constexpr int32_t stepGate (uint32_t word) noexcept { return static_cast<int32_t> ((word >> 10) & 3u); }
/** The slide bit of a step word. */
constexpr bool stepSlide (uint32_t word) noexcept { return ((word >> 13) & 1u) != 0; }
/** The cutoff offset of a step word in percent, as stored (a signed byte). */
constexpr int32_t stepCutoffPercent (uint32_t word) noexcept
{
    return static_cast<int32_t> (static_cast<int8_t> (static_cast<uint8_t> ((word >> 14) & 0xFFu)));
}

/** MIDI note 0..127 a step plays for the held key, in the settings' scale, key and key mode. */
int stepNote (uint32_t word, const SequencerSettings& settings, int heldNote) noexcept;
/** Note-on velocity of a step: accentVelocity with the accent bit, else plainVelocity. */
float stepVelocity (uint32_t word) noexcept;
/** Cutoff offset of a step, -1..1. */
float stepCutoff (uint32_t word) noexcept;
} // namespace vexolot::dsp
