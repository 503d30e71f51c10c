#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace vexolot::dsp
{
/** One row of the scale table: a display name and its semitone offsets within an octave. */
struct Scale
{
    const char* name;
    int32_t noteCount;
    std::array<int32_t, 12> offsets;
};

/** The scales in SEQ_SCALE order; the names are also the parameter's choice labels. */
inline constexpr std::array<Scale, 12> scaleTable{ {
    { "MINOR", 7, { 0, 2, 3, 5, 7, 8, 10 } },
    { "MAJOR", 7, { 0, 2, 4, 5, 7, 9, 11 } },
    { "DORIAN", 7, { 0, 2, 3, 5, 7, 9, 10 } },
    { "PHRYGIAN", 7, { 0, 1, 3, 5, 7, 8, 10 } },
    { "MIXOLYDIAN", 7, { 0, 2, 4, 5, 7, 9, 10 } },
    { "HARM MINOR", 7, { 0, 2, 3, 5, 7, 8, 11 } },
    { "MEL MINOR", 7, { 0, 2, 3, 5, 7, 9, 11 } },
    { "PHRYG DOM", 7, { 0, 1, 4, 5, 7, 8, 10 } },
    { "PENT MIN", 5, { 0, 3, 5, 7, 10 } },
    { "PENT MAJ", 5, { 0, 2, 4, 7, 9 } },
    { "BLUES", 6, { 0, 3, 5, 6, 7, 10 } },
    { "CHROMATIC", 12, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
} };

/** The table row for a scale index; out-of-range indexes take the nearest end. */
constexpr const Scale& scaleAt (int scale) noexcept
{
    const auto last = static_cast<int> (scaleTable.size()) - 1;
    return scaleTable[static_cast<std::size_t> (scale < 0 ? 0 : (scale > last ? last : scale))];
}

/** Semitone offset of note `index` of a scale, the index clamped into the scale. */
constexpr int scaleOffset (const Scale& scale, int index) noexcept
{
    const auto last = scale.noteCount - 1;
    return scale.offsets[static_cast<std::size_t> (index < 0 ? 0 : (index > last ? last : index))];
}

/** Number of notes per octave of a scale (clamped index). */
constexpr int scaleNoteCount (int scale) noexcept { return scaleAt (scale).noteCount; }

/** Display name of a scale (clamped index). */
constexpr const char* scaleName (int scale) noexcept { return scaleAt (scale).name; }

/** Division rounding toward minus infinity; the divisor must be positive. */
constexpr int64_t floorDiv (int64_t value, int64_t divisor) noexcept
{
    const auto quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

/** Semitones above the scale's root for a degree counted from it (may be negative). */
constexpr int degreeToSemitone (int scale, int degree) noexcept
{
    const auto& row = scaleAt (scale);
    const auto octave = floorDiv (degree, row.noteCount);
    const auto index = static_cast<int> (degree - row.noteCount * octave);
    // Whole octaves are counted in 64 bits so that extreme degrees saturate instead of overflowing.
    const auto semitones = scaleOffset (row, index) + 12 * octave;
    constexpr int64_t lowest = std::numeric_limits<int>::min();
    constexpr int64_t highest = std::numeric_limits<int>::max();
    return static_cast<int> (semitones < lowest ? lowest : (semitones > highest ? highest : semitones));
}
} // namespace vexolot::dsp
