/*
 * Copies the settings with each field forced into the sequencer's ranges: scale and rate to valid
 * table indices, length 1..16, swing 0..1, range 0..2, keyMode 0..1 and key wrapped into 0..11;
 * on, density, accent and slide pass through.
 */
#include "SequencerSettings.h"

#include "Scales.h"

#include <algorithm>

namespace vexolot::dsp
{
SequencerSettings clampSettings (const SequencerSettings& settings) noexcept
{
    constexpr auto lastRate = static_cast<int32_t> (stepsPerBeatTable.size()) - 1;
    constexpr auto lastScale = static_cast<int32_t> (scaleTable.size()) - 1;

    auto clamped = settings;
    clamped.scale = std::clamp (settings.scale, 0, lastScale);
    clamped.rate = std::clamp (settings.rate, 0, lastRate);
    clamped.length = std::clamp (settings.length, minPatternLength, maxSteps);
    // Written so that a NaN swing lands on 0 rather than passing through.
    clamped.swing = settings.swing > 0.0f ? std::min (settings.swing, 1.0f) : 0.0f;
    clamped.range = std::clamp (settings.range, 0, 2);
    // Wrapped rather than clamped, so -1 becomes 11 and 14 becomes 2.
    clamped.key = wrapPitchClass (settings.key);
    clamped.keyMode = std::clamp (settings.keyMode, 0, 1);
    return clamped;
}
} // namespace vexolot::dsp
