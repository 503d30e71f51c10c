#pragma once

#include <array>
#include <cstdint>

namespace vexolot::dsp
{
/** The sequencer's parameter-derived settings, refreshed once per audio block. */
struct SequencerSettings
{
    bool on = false;
    int32_t scale = 0;
    int32_t rate = 2;
    int32_t length = 16;
    float swing = 0.0f;
    float density = 0.75f;
    float accentAmount = 0.3f;
    float slideAmount = 0.25f;
    int32_t range = 1;
    int32_t key = 0;
    int32_t keyMode = 0;
};

/** SEQ_KEY_MODE values. */
enum class KeyMode : int32_t
{
    root = 0,
    key = 1
};

/** Steps per quarter note for each SEQ_RATE value ("1/8", "1/8T", "1/16", "1/16T", "1/32"). */
inline constexpr std::array<int32_t, 5> stepsPerBeatTable{ 2, 3, 4, 6, 8 };

/** Pattern length bounds; the pattern always holds maxSteps words. */
inline constexpr int32_t minPatternLength = 1;
inline constexpr int32_t maxSteps = 16;

/** Reduces a pitch class into 0..11. */
constexpr int32_t wrapPitchClass (int32_t key) noexcept { return ((key % 12) + 12) % 12; }

/** The settings with the clamps the sequencer stores them with. */
SequencerSettings clampSettings (const SequencerSettings& settings) noexcept;
} // namespace vexolot::dsp
